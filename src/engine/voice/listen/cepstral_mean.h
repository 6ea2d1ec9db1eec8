// SPDX-License-Identifier: GPL-3.0-or-later
// The cepstral mean of the start of an utterance, from its speech alone.
#pragma once

#include <cstdint>
#include <vector>

struct cmd_ln_s;
struct fe_s;

namespace quenmor::engine {

// The recogniser subtracts a cepstral mean (the microphone's and the voice's colour, and the
// level) from every frame. Its live estimate starts from the model's training average and only
// moves between utterances, and a whole utterance's mean is only known at its end. This takes the
// mean of the first part of an utterance from a front end of the decoder's own settings, whose
// voice activity detection drops the quiet frames: silence before the words, however long or
// however digital, does not move it.
class CepstralMean {
  public:
    explicit CepstralMean(cmd_ln_s* decoder_config);
    ~CepstralMean();
    CepstralMean(const CepstralMean&) = delete;
    CepstralMean& operator=(const CepstralMean&) = delete;

    // The mean of the speech frames in `samples`; empty when there were none.
    std::vector<float> Of(const std::vector<int16_t>& samples);

  private:
    fe_s* front_end_ = nullptr;
};

}  // namespace quenmor::engine
