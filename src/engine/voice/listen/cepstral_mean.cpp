// SPDX-License-Identifier: GPL-3.0-or-later
// The cepstral mean of the start of an utterance, from its speech alone.
#include "engine/voice/listen/cepstral_mean.h"

#include <sphinxbase/ckd_alloc.h>
#include <sphinxbase/cmd_ln.h>
#include <sphinxbase/fe.h>

namespace quenmor::engine {
namespace {

// Runs samples through a sphinxbase front end in blocks of up to 64 frames and averages each
// cepstral coefficient over the frames that come out. The constructor builds the front end once
// and the destructor frees it, while Of opens and closes one utterance on it per call. Without a
// front end or a single frame, the result is an empty vector rather than zeros.
constexpr int kFramesAtOnce = 64;

}  // namespace

CepstralMean::CepstralMean(cmd_ln_s* decoder_config) {
    if (!decoder_config)
        return;
    // The mean is of the speech alone, whether or not the decoder itself drops the quiet; the
    // decoder's own front end is made already and does not see the change.
    const bool removes_silence = cmd_ln_boolean_r(decoder_config, "-remove_silence");
    cmd_ln_set_boolean_r(decoder_config, "-remove_silence", true);
    front_end_ = fe_init_auto_r(decoder_config);
    cmd_ln_set_boolean_r(decoder_config, "-remove_silence", removes_silence);
}

CepstralMean::~CepstralMean() {
    if (front_end_)
        fe_free(front_end_);
}

std::vector<float> CepstralMean::Of(const std::vector<int16_t>& samples) {
    if (!front_end_ || samples.empty())
        return {};
    const int size = fe_get_output_size(front_end_);
    auto** cepstra = static_cast<mfcc_t**>(
        ckd_calloc_2d(kFramesAtOnce, static_cast<std::size_t>(size), sizeof(mfcc_t)));
    std::vector<double> sum(static_cast<std::size_t>(size), 0.0);
    long frames = 0;
    const auto add = [&](int32 count) {
        for (int32 f = 0; f < count; ++f)
            for (int i = 0; i < size; ++i)
                sum[static_cast<std::size_t>(i)] += cepstra[f][i];
        frames += count;
    };
    fe_start_utt(front_end_);
    const int16* at = samples.data();
    std::size_t left = samples.size();
    while (left > 0) {
        int32 count = kFramesAtOnce;
        const std::size_t before = left;
        if (fe_process_frames(front_end_, &at, &left, cepstra, &count, nullptr) < 0)
            break;
        add(count);
        // A block without frames can still have consumed input, so the loop gives up only when
        // neither happened; otherwise it would spin.
        if (count == 0 && left == before)
            break;
    }
    int32 last = 0;
    // Ending the utterance can yield one more frame from leftover samples; row 0 is free for it,
    // its block being summed already.
    fe_end_utt(front_end_, cepstra[0], &last);
    add(last);
    ckd_free_2d(cepstra);
    if (frames == 0)
        return {};
    std::vector<float> mean(static_cast<std::size_t>(size));
    for (std::size_t i = 0; i < mean.size(); ++i)
        mean[i] = static_cast<float>(sum[i] / static_cast<double>(frames));
    return mean;
}

}  // namespace quenmor::engine
