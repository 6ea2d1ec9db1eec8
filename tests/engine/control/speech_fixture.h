// SPDX-License-Identifier: GPL-3.0-or-later
// The engine on a hand-moved clock with a stand-in voice and audio output, for the speech tests.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/manual_clock.h"
#include "engine/anim/performer.h"
#include "engine/control/engine_control.h"
#include "engine/voice/text_words.h"
#include "service/service_error.h"
#include "support/service_error_of.h"
#include "support/test_character.h"

namespace quenmor::engine::testing {

using quenmor::testing::ErrorOf;

// A voice that answers later on the event loop, as the real one does. Each word is heard
// kWordMs after the one before; the mouth opens half-way at each word and shuts kOpenMs later.
class FakeSynthesizer final : public Synthesizer {
  public:
    static constexpr int kWordMs = 200;
    static constexpr int kOpenMs = 120;

    bool HasLanguage(int32_t language) const override { return language != 1031; }
    using Synthesizer::Synthesize;
    void Synthesize(const QString& text, int32_t language, const service::VoiceSettings& voice,
                    QObject* context, std::function<void(Utterance)> done) override {
        asked.push_back(text);
        languages.push_back(language);
        voices.push_back(voice);
        const Utterance utterance = Timeline(text);
        QTimer::singleShot(0, context, [done, utterance] { done(utterance); });
    }

    static Utterance Timeline(const QString& text) {
        Utterance utterance;
        utterance.text = text;
        int at_ms = 0;
        for (const TextSpan& word : SplitWords(text)) {
            utterance.words.push_back(WordMark{at_ms, word.begin, word.length});
            utterance.mouths.push_back(MouthMark{at_ms, MouthShape::MidOpen});
            utterance.mouths.push_back(MouthMark{at_ms + kOpenMs, MouthShape::Closed});
            at_ms += kWordMs;
        }
        utterance.samples.assign(static_cast<size_t>(at_ms) * 22, 1000);
        utterance.duration_ms = at_ms;
        return utterance;
    }

    std::vector<QString> asked;
    std::vector<int32_t> languages;
    std::vector<service::VoiceSettings> voices;
};

// A sound device whose heard position the test sets; it has finished once all is heard.
class FakePlayer final : public AudioPlayer {
  public:
    void Start(const Utterance& utterance) override {
        started.push_back(utterance);
        position = 0;
        duration_ms = utterance.duration_ms;
        stopped = false;
    }
    void Stop() override { stopped = true; }
    int64_t position_ms() const override { return position; }
    bool finished() const override { return stopped || position >= duration_ms; }

    std::vector<Utterance> started;
    int64_t position = 0;
    int64_t duration_ms = 0;
    bool stopped = true;
};

// True once `condition` holds, running the event loop meanwhile; false after a generous limit.
inline bool WaitUntil(const std::function<bool()>& condition, int limit_ms = 60000) {
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > limit_ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// One shown character "Merlin" of the test character file on the engine, which owns the voice
// and the audio output it is given (they outlive the engine's requests).
class SpeechEngine {
  public:
    using MakePlayer = std::function<std::unique_ptr<AudioPlayer>(ManualClock& clock)>;
    using ReadSound = std::function<Utterance(const QString& url, const QString& text)>;

    static std::unique_ptr<AudioPlayer> MakeFakePlayer(ManualClock&) {
        return std::make_unique<FakePlayer>();
    }

    explicit SpeechEngine(std::unique_ptr<Synthesizer> synthesizer,
                          const MakePlayer& make_player = MakeFakePlayer,
                          int32_t default_language = 1033, ReadSound read_sound = {})
        : owned_synthesizer_(std::move(synthesizer)), owned_player_(make_player(clock_)) {
        Application();
        EngineParts parts;
        parts.load = [default_language](const QString&) {
            CharacterData data = TestCharacter();
            data.default_language = default_language;
            return data;
        };
        parts.read_sound = std::move(read_sound);
        parts.synthesizer = owned_synthesizer_.get();
        parts.player = owned_player_.get();
        parts.clock = &clock_;
        control_ = std::make_unique<EngineControl>(parts);
        control_->Load("Merlin", QStringLiteral("Tester.acs"));
        merlin_ = control_->Character("Merlin");
        engine_ = control_->Find("Merlin");
        merlin_->Show(1);
    }

    // The voice and the audio output as the test made them.
    template <class Part>
    Part& synthesizer() const {
        return dynamic_cast<Part&>(*owned_synthesizer_);
    }
    template <class Part>
    Part& player() const {
        return dynamic_cast<Part&>(*owned_player_);
    }

    // The balloon's words, or nothing while no balloon is up.
    std::optional<QString> Balloon() const {
        const BalloonWindow* balloon = engine_->stage()->balloon();
        if (!balloon->isVisible())
            return std::nullopt;
        return balloon->lines().join(QLatin1Char(' '));
    }
    // Whether the half-open mouth (the test character's one mouth picture) is drawn.
    bool MouthOpen() const {
        return engine_->stage()->window()->picture().pixelColor(15, 11) == QColor(Qt::white);
    }
    // One refresh of the speaking request, after the event loop had its turn.
    void Poll() {
        QCoreApplication::processEvents();
        clock_.Advance(Performer::kSpeechPollMs);
    }

    ManualClock clock_;
    std::unique_ptr<Synthesizer> owned_synthesizer_;
    std::unique_ptr<AudioPlayer> owned_player_;
    std::unique_ptr<EngineControl> control_;
    std::shared_ptr<service::Character> merlin_;
    std::shared_ptr<EngineCharacter> engine_;
};

}  // namespace quenmor::engine::testing
