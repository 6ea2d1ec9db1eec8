// SPDX-License-Identifier: GPL-3.0-or-later
// The listening benchmark's corpus: phrases and other sentences spoken by several voices, each
// heard in several sound conditions.
#include "corpus.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/voice/listen/resample.h"
#include "noise.h"

namespace quenmor::bench {
namespace {

constexpr int kRateHz = engine::kListenRateHz;

// The words without the voice's own quiet around them: from the first to the last 10 ms block
// that is more than barely audible.
std::vector<int16_t> Trimmed(const std::vector<int16_t>& samples) {
    constexpr std::size_t kBlock = kRateHz / 100;
    long first = -1;
    long last = -1;
    for (std::size_t begin = 0; begin < samples.size(); begin += kBlock) {
        const std::size_t end = std::min(samples.size(), begin + kBlock);
        if (Rms(samples, begin, end) > 60.0) {
            // `first` is set once while `last` moves on with each loud block, so pauses between
            // words stay in: loud blocks 3, 4 and 9 keep samples 480 to 1600.
            if (first < 0)
                first = static_cast<long>(begin);
            last = static_cast<long>(end);
        }
    }
    // No block was loud enough, or there were no samples. For a spoken text MakeCorpus then adds
    // no recordings of that voice.
    if (first < 0)
        return {};
    return std::vector<int16_t>(samples.begin() + first, samples.begin() + last);
}

}  // namespace

const char* ConditionName(Condition condition) {
    switch (condition) {
        case Condition::DigitalSilence:
            return "digital silence";
        case Condition::NoiseFloor40dB:
            return "noise floor -40 dB";
        case Condition::Pink15dB:
            return "pink noise 15 dB SNR";
        case Condition::Babble10dB:
            return "babble 10 dB SNR";
    }
    return "?";
}

// The order carries meaning: Recording::text indexes this list and Grammar takes its first
// entries, so the grammar of 2 holds "What is Time" and "Read the news".
const std::vector<std::string>& CommandPhrases() {
    static const std::vector<std::string> phrases = {
        "What is Time",   "Read the news", "Show the calendar", "Go away",
        "Tell me a joke", "Open my mail",  "Play some music",   "Turn on the radio",
    };
    return phrases;
}

// Grammar appends these in order after the eight spoken ones until it has its size: 8 + 24 fills
// the grammar of 32.
const std::vector<std::string>& ExtraCommands() {
    static const std::vector<std::string> phrases = {
        "Stop the music",   "Close the window", "Show me the weather",
        "Set an alarm",     "What day is it",   "Call my mother",
        "Start the timer",  "Hide yourself",    "Say hello",
        "Open the browser", "Check my email",   "Turn off the lights",
        "Next song",        "Volume up",        "Volume down",
        "Take a note",      "Find my phone",    "Lock the screen",
        "Good night",       "Empty the trash",  "Print this page",
        "Save my work",     "Zoom in",          "Zoom out",
    };
    return phrases;
}

const std::vector<std::string>& OtherSentences() {
    static const std::vector<std::string> sentences = {
        // Sharing words with a command.
        "what time is it",
        "read me a story",
        "show me the door",
        "go to sleep",
        "tell me a story",
        "open the window",
        "play the piano",
        "what is this",
        "the news is good",
        "turn the page",
        "start the music",  // against "Stop the music" in the big grammar
        // Sharing none that matter.
        "Good morning everybody",
        "The weather is nice today",
        "How old are you",
        "Please close the door",
        "I like green apples",
        "Where is the station",
        "Can you help me",
        "Thank you very much",
        "It is raining outside",
        "Buy fresh bread",
    };
    return sentences;
}

// Commands come first, then the other sentences; inside a text the order is voice, then condition.
// So one text in one voice fills four neighbouring places, one per condition.
std::vector<Recording> MakeCorpus() {
    Speaker speaker;
    std::vector<Recording> corpus;
    std::vector<std::vector<int16_t>> babble_voices;
    for (const BenchVoice& voice : Voices())
        babble_voices.push_back(Trimmed(speaker.Speak(
            "They said the train was late again, so we walked along the river until the rain "
            "stopped and the shops opened their doors for the evening crowd.",
            voice)));
    // The fixed seed gives the same random sequence on each run. One generator is passed to the
    // Mix calls in turn, so a text or voice added early can change the noise of the recordings
    // after it.
    std::mt19937 random(20261224);
    const auto add = [&](bool command, int text, const std::string& words) {
        for (int voice = 0; voice < static_cast<int>(Voices().size()); ++voice) {
            const std::vector<int16_t> speech =
                Trimmed(speaker.Speak(words, Voices()[static_cast<std::size_t>(voice)]));
            if (speech.empty())
                continue;
            // The same speech goes into all four conditions, so they differ by the sound around
            // and under the words, not by the speaking.
            for (const Condition condition : kConditions) {
                Recording recording{command, text, voice, condition, {}, 0, 0};
                // Widened to long before multiplying. 500 ms at 16 kHz is 500 * 16000 / 1000 =
                // 8000 samples; the tail of 1200 ms is 19200.
                recording.words_begin = static_cast<long>(kLeadMs) * kRateHz / 1000;
                // One past the last loud block. ListenTo counts its latency from here, so the
                // voice's own trailing quiet has to be trimmed off first.
                recording.words_end = recording.words_begin + static_cast<long>(speech.size());
                recording.samples =
                    Mix(speech, recording.words_begin, static_cast<long>(kTailMs) * kRateHz / 1000,
                        condition, babble_voices, random);
                corpus.push_back(std::move(recording));
            }
        }
    };
    for (int i = 0; i < static_cast<int>(CommandPhrases().size()); ++i)
        add(true, i, CommandPhrases()[static_cast<std::size_t>(i)]);
    for (int i = 0; i < static_cast<int>(OtherSentences().size()); ++i)
        add(false, i, OtherSentences()[static_cast<std::size_t>(i)]);
    return corpus;
}

}  // namespace quenmor::bench
