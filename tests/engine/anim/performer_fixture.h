// SPDX-License-Identifier: GPL-3.0-or-later
// The request queue's tests share these: a view that records, a voice and a player the test drives.
#pragma once

#include <gtest/gtest.h>

#include <QTimer>
#include <optional>
#include <vector>

#include "engine/anim/manual_clock.h"
#include "engine/anim/performer.h"
#include "support/test_character.h"

namespace quenmor::engine {

using namespace testing;  // the test character and the application
using Status = service::Request::Status;

// Records what the queue does to the character's picture, place and balloon.
class RecordingView final : public CharacterView {
  public:
    Visibility visibility() const override { return visibility_; }
    void SetVisibility(Visibility visibility) override { visibility_ = visibility; }
    void SetFrame(int frame) override { frames.push_back(frame); }
    void SetMouth(std::optional<MouthShape> shape) override { mouth = shape; }
    QPoint place() const override { return place_; }
    void SetPlace(QPoint top_left) override { place_ = top_left; }
    void ShowBalloon(BalloonKind kind, const QString& text) override {
        balloon_kind = kind;
        balloon = text;
    }
    void HideBalloon() override { balloon.reset(); }

    Visibility visibility_ = Visibility::Hidden;
    QPoint place_;
    std::vector<int> frames;
    std::optional<MouthShape> mouth;
    std::optional<QString> balloon;
    BalloonKind balloon_kind = BalloonKind::Speech;
};

class PerformerTest : public ::testing::Test {
  protected:
    explicit PerformerTest(Voice voice = {}) : performer_(data_, view_, clock_, voice) {}

    void ShowNow() {
        performer_.Enqueue(ShowJob{Pace::Instant});
        view_.frames.clear();
    }

    CharacterData data_ = TestCharacter();
    RecordingView view_;
    ManualClock clock_;
    Performer performer_;
};

// A voice answering later, as the real one does, and a player whose position the test sets.
class FakeSynthesizer final : public Synthesizer {
  public:
    bool HasLanguage(int32_t language) const override { return language == 1033; }
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings&,
                    QObject* context, std::function<void(Utterance)> done) override {
        asked_text = text;
        asked_language = language;
        Utterance utterance;
        utterance.text = text;
        utterance.duration_ms = 600;
        // Like espeak-ng, the marks cover a word's letters and leave its punctuation out.
        for (int i = 0, count = 0; i < text.size(); ++count) {
            while (i < text.size() && !text.at(i).isLetterOrNumber())
                ++i;
            const int begin = i;
            while (i < text.size() && text.at(i).isLetterOrNumber())
                ++i;
            if (i > begin)
                utterance.words.push_back(WordMark{300 * count, begin, i - begin});
        }
        utterance.mouths = {{0, MouthShape::MidOpen}, {300, MouthShape::Closed}};
        QTimer::singleShot(0, context, [done, utterance] { done(utterance); });
    }
    QString asked_text;
    int32_t asked_language = 0;
};

class FakePlayer final : public AudioPlayer {
  public:
    void Start(const Utterance&) override {
        started = true;
        position = 0;
    }
    void Stop() override { stopped = true; }
    int64_t position_ms() const override { return position; }
    bool finished() const override { return stopped || position >= 600; }
    bool begun() const override { return heard; }
    bool started = false;
    bool stopped = false;
    bool heard = true;
    int64_t position = 0;
};

class VoicedPerformerTest : public PerformerTest {
  protected:
    VoicedPerformerTest() : PerformerTest(Voice{&synthesizer_, &player_}) {}
    inline static FakeSynthesizer synthesizer_;
    inline static FakePlayer player_;
};

}  // namespace quenmor::engine
