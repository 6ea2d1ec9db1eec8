// SPDX-License-Identifier: GPL-3.0-or-later
// The rate, pitch and volume of speech: the character's own, a request's changes over them, and
// what they do to the real voice.
#include <algorithm>
#include <cstdlib>

#include "engine/voice/espeak_synthesizer.h"
#include "speech_fixture.h"

namespace quenmor::engine {
namespace {

using namespace testing;
using service::VoiceChanges;
using service::VoiceSettings;

// Speaks with `changes` and lets the device hear it all, until the request has ended.
class HeardEngine : protected SpeechEngine {
  protected:
    using SpeechEngine::SpeechEngine;

    void SayToTheEnd(const VoiceChanges& changes) {
        const service::RequestHandle request = merlin_->SpeakWith(
            QStringLiteral("The quick brown fox jumps over the lazy dog."), std::nullopt, changes);
        // Each check of the condition also does one refresh and then lets a second of sound be
        // heard. Words are jumped over, which does not matter here: the fake voice's nine words
        // last 1800 ms, so two steps end them.
        EXPECT_TRUE(WaitUntil([&] {
            Poll();
            player<FakePlayer>().position += 1000;
            return request->status() == service::Request::Status::Done;
        }));
    }
};

class SpeechSettingsTest : public ::testing::Test, protected HeardEngine {
  protected:
    SpeechSettingsTest() : HeardEngine(std::make_unique<FakeSynthesizer>()) {}

    FakeSynthesizer& voice_ = synthesizer<FakeSynthesizer>();
};

TEST_F(SpeechSettingsTest, ARequestChangesOnlyWhatItGivesAndOnlyForItself) {
    EXPECT_EQ(merlin_->Voice(), VoiceSettings());
    merlin_->SetVoice(VoiceSettings{150, 80, 60});
    SayToTheEnd({});
    // Only rate and volume are given: over 150, 80, 60 this makes 50, 80, 100, with the pitch
    // kept.
    SayToTheEnd({50, std::nullopt, 100});
    // A request without changes after one with them shows whether the changes stuck to the
    // character.
    SayToTheEnd({});
    ASSERT_EQ(voice_.voices.size(), 3u);
    EXPECT_EQ(voice_.voices[0], (VoiceSettings{150, 80, 60}));
    EXPECT_EQ(voice_.voices[1], (VoiceSettings{50, 80, 100}));
    EXPECT_EQ(voice_.voices[2], (VoiceSettings{150, 80, 60}));
}

TEST_F(SpeechSettingsTest, SettingsOutOfRangeAreRefusedAndChangeNothing) {
    // Values other than those tried below, so that a refusal which still altered a setting would
    // show at the end.
    merlin_->SetVoice(VoiceSettings{120, 90, 70});
    struct Case {
        VoiceChanges changes;
        QString message;
    };
    // Each case is one step outside a single range, so the message must name that setting and no
    // other.
    const Case cases[] = {
        {{24, {}, {}}, "the speech rate must be from 25 to 400 percent, not 24"},
        {{401, {}, {}}, "the speech rate must be from 25 to 400 percent, not 401"},
        {{{}, 24, {}}, "the speech pitch must be from 25 to 400 percent, not 24"},
        {{{}, 401, {}}, "the speech pitch must be from 25 to 400 percent, not 401"},
        {{{}, {}, -1}, "the speech volume must be from 0 to 100 percent, not -1"},
        {{{}, {}, 101}, "the speech volume must be from 0 to 100 percent, not 101"},
    };
    for (const Case& refused : cases) {
        // Over() fills what is not given from the current voice: the first case becomes 24, 90,
        // 70.
        EXPECT_EQ(ErrorOf([&] { merlin_->SetVoice(refused.changes.Over(merlin_->Voice())); }),
                  refused.message);
        EXPECT_EQ(ErrorOf([&] {
                      merlin_->SpeakWith(QStringLiteral("never"), std::nullopt, refused.changes);
                  }),
                  refused.message);
    }
    EXPECT_EQ(merlin_->Voice(), (VoiceSettings{120, 90, 70}));
    // Gives a speech that was queued despite the refusal its chance to reach the voice before the
    // check.
    QCoreApplication::processEvents();
    EXPECT_TRUE(voice_.asked.empty());
    // The ends of each range are taken.
    merlin_->SetVoice(VoiceSettings{25, 400, 0});
    merlin_->SetVoice(VoiceSettings{400, 25, 100});
}

// The real voice: a slower rate is a longer sound, a lower volume a quieter one.
class SpokenSettingsTest : public ::testing::Test, protected HeardEngine {
  protected:
    SpokenSettingsTest() : HeardEngine(std::make_unique<EspeakSynthesizer>()) {}

    Utterance Say(const VoiceChanges& changes) {
        SayToTheEnd(changes);
        const std::vector<Utterance>& started = player<FakePlayer>().started;
        // Returned by value, as the next speech adds to `started` and may move its elements.
        // back() on an empty vector would be undefined, hence the empty Utterance.
        return started.empty() ? Utterance() : started.back();
    }
    static int Peak(const Utterance& utterance) {
        int peak = 0;
        // Widened to int first: the absolute value of -32768 does not fit in 16 bits. Without
        // samples the peak is 0.
        for (int16_t sample : utterance.samples)
            peak = std::max(peak, std::abs(static_cast<int>(sample)));
        return peak;
    }
};

TEST_F(SpokenSettingsTest, RateAndVolumeReachTheVoice) {
    const Utterance normal = Say({});
    const Utterance slow = Say({50, {}, {}});
    const Utterance fast = Say({200, {}, {}});
    const Utterance quiet = Say({{}, {}, 25});
    ASSERT_GT(normal.duration_ms, 0);
    // Half the rate should about double the length, and twice the rate halve it; the limits leave
    // room for the voice's own rounding. For a normal 2000 ms, slow must exceed 3000 and fast stay
    // under 1500.
    EXPECT_GT(slow.duration_ms, normal.duration_ms * 3 / 2);
    EXPECT_LT(fast.duration_ms, normal.duration_ms * 3 / 4);
    EXPECT_LT(Peak(quiet), Peak(normal) / 2);
    // The mouth follows the slower words: its last change comes later too.
    ASSERT_FALSE(slow.mouths.empty());
    // Both lists must hold something before back() is called on them.
    ASSERT_FALSE(normal.mouths.empty());
    EXPECT_GT(slow.mouths.back().at_ms, normal.mouths.back().at_ms);
}

}  // namespace
}  // namespace quenmor::engine
