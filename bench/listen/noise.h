// SPDX-License-Identifier: GPL-3.0-or-later
// Sound conditions for the listening benchmark: the words placed in quiet or mixed with noise.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "corpus.h"

namespace quenmor::bench {

double Rms(const std::vector<int16_t>& samples, std::size_t begin, std::size_t end);

// `speech` after `lead` samples and before `tail` more, in `condition`: exact zeros around the
// words, or noise over the whole recording at the condition's level below the words' RMS. Babble
// is several of `talkers` at once, each from a random place.
std::vector<int16_t> Mix(const std::vector<int16_t>& speech, long lead, long tail,
                         Condition condition, const std::vector<std::vector<int16_t>>& talkers,
                         std::mt19937& random);

}  // namespace quenmor::bench
