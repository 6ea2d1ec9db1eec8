// SPDX-License-Identifier: GPL-3.0-or-later
// The listening benchmark's corpus: phrases and other sentences spoken by espeak-ng voices, each
// heard in several sound conditions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "voices.h"

namespace quenmor::bench {

enum class Condition { DigitalSilence, NoiseFloor40dB, Pink15dB, Babble10dB };
inline constexpr Condition kConditions[] = {Condition::DigitalSilence, Condition::NoiseFloor40dB,
                                            Condition::Pink15dB, Condition::Babble10dB};
const char* ConditionName(Condition condition);

// One recording at 16 kHz: `text` is an index into the commands when `command` is true, else into
// the other sentences. The words lie in [words_begin, words_end) samples.
struct Recording {
    bool command = false;
    int text = 0;
    int voice = 0;
    Condition condition = Condition::DigitalSilence;
    std::vector<int16_t> samples;
    long words_begin = 0;
    long words_end = 0;
};

const std::vector<std::string>& CommandPhrases();  // the eight that are spoken
const std::vector<std::string>& ExtraCommands();   // 24 more, never spoken, for the big grammar
const std::vector<std::string>& OtherSentences();  // 21 out of the grammar

// Speaks every command and other sentence in every voice and mixes each into every condition.
// Quiet before the words: kLeadMs, after them: kTailMs.
inline constexpr int kLeadMs = 500;
inline constexpr int kTailMs = 1200;
std::vector<Recording> MakeCorpus();

}  // namespace quenmor::bench
