// SPDX-License-Identifier: GPL-3.0-or-later
// Without a sound device the engine keeps the timeline: words, mouths, order and ends as with one.
#include <map>

#include "engine/voice/server_audio_player.h"
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using Status = service::Request::Status;

// A perfect sound device: whatever it is given is heard in real time on the test's clock.
class ClockDevice final : public AudioPlayer {
  public:
    explicit ClockDevice(const Clock& clock) : clock_(clock) {}
    void Start(const Utterance& utterance) override {
        start_ms_ = clock_.now_ms();
        duration_ms_ = utterance.duration_ms;
        stopped_ = false;
    }
    void Stop() override { stopped_ = true; }
    int64_t position_ms() const override {
        return std::min<int64_t>(clock_.now_ms() - start_ms_, duration_ms_);
    }
    bool finished() const override { return stopped_ || position_ms() >= duration_ms_; }

  private:
    const Clock& clock_;
    int64_t start_ms_ = 0;
    int64_t duration_ms_ = 0;
    bool stopped_ = true;
};

// What the character shows at one moment, and how far its two requests are.
struct Moment {
    int64_t at_ms = 0;
    std::optional<QString> balloon;
    bool mouth_open = false;
    Status first = Status::Pending;
    Status second = Status::Pending;

    bool operator==(const Moment&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Moment& moment) {
    return out << moment.at_ms << " ms: " << moment.balloon.value_or("-").toStdString()
               << (moment.mouth_open ? " (open) " : " ") << static_cast<int>(moment.first) << "/"
               << static_cast<int>(moment.second);
}

enum class Output { Device, NoDevice };

// Speaks two texts in a row and records every change the eye could see, with a perfect sound
// device or with the real audio output told there is none, both timed on the test's clock.
class Recorder : public SpeechEngine {
  public:
    explicit Recorder(Output output)
        : SpeechEngine(std::make_unique<FakeSynthesizer>(),
                       [output](ManualClock& clock) -> std::unique_ptr<AudioPlayer> {
                           if (output == Output::Device)
                               return std::make_unique<ClockDevice>(clock);
                           return std::make_unique<ServerAudioPlayer>(
                               nullptr, nullptr, [&clock] { return clock.now_ms(); });
                       }) {}

    std::vector<Moment> Run() {
        const auto first = merlin_->Speak(QStringLiteral("one two three"), std::nullopt);
        const auto second = merlin_->Speak(QStringLiteral("four five"), std::nullopt);
        std::vector<Moment> moments;
        const auto same_sight = [](Moment a, Moment b) {
            a.at_ms = b.at_ms = 0;
            return a == b;
        };
        for (int poll = 0; poll < 1000 && second->status() != Status::Done; ++poll) {
            Poll();
            const Moment now{clock_.now_ms(), Balloon(), MouthOpen(), first->status(),
                             second->status()};
            if (moments.empty() || !same_sight(moments.back(), now))
                moments.push_back(now);
        }
        return moments;
    }
};

TEST(SpeechWithoutDeviceTest, KeepsTheTimelineOfASoundDevice) {
    const std::vector<Moment> with_sound = Recorder(Output::Device).Run();
    const std::vector<Moment> without = Recorder(Output::NoDevice).Run();
    EXPECT_EQ(without, with_sound);

    // And that timeline is the voice's: each word when it is heard, one request after the other.
    std::vector<QString> balloons;
    for (const Moment& moment : without)
        if (moment.balloon && (balloons.empty() || balloons.back() != *moment.balloon))
            balloons.push_back(*moment.balloon);
    EXPECT_EQ(balloons,
              (std::vector<QString>{"one", "one two", "one two three", "four", "four five"}));
    const int poll = Performer::kSpeechPollMs;
    const int word = FakeSynthesizer::kWordMs;
    std::map<QString, int64_t> first_seen_ms;
    for (const Moment& moment : without) {
        if (moment.balloon)
            first_seen_ms.try_emplace(*moment.balloon, moment.at_ms);
        if (moment.second == Status::Running) {
            EXPECT_EQ(moment.first, Status::Done);
        }
    }
    const int64_t third_word_ms = first_seen_ms["one two three"] - first_seen_ms["one"];
    EXPECT_GT(third_word_ms, 2 * word - poll);
    EXPECT_LT(third_word_ms, 2 * word + poll);
    ASSERT_FALSE(without.empty());
    EXPECT_EQ(without.back().second, Status::Done);
    EXPECT_FALSE(without.back().balloon);
}

}  // namespace
}  // namespace quenmor::engine
