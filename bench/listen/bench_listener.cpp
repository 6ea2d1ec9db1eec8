// SPDX-License-Identifier: GPL-3.0-or-later
// The program's recogniser on one benchmark recording, fed the way the microphone listener feeds
// it.
#include "bench_listener.h"

#include <time.h>

#include <algorithm>

#include "engine/voice/listen/microphone_listener.h"
#include "engine/voice/listen/resample.h"
#include "engine/voice/listen/utterance_collector.h"

namespace quenmor::bench {
namespace {

constexpr long kChunk = engine::kListenRateHz / 10;  // the sound arrives 100 ms at a time

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

engine::UtteranceCollector::Limits Limits() {
    return {engine::MicrophoneListener::kTrailingSilenceMs, engine::MicrophoneListener::kNoSpeechMs,
            engine::MicrophoneListener::kLongestMs};
}

std::vector<int16_t> Piece(const std::vector<int16_t>& samples, long begin, long end) {
    end = std::min<long>(end, static_cast<long>(samples.size()));
    return std::vector<int16_t>(samples.begin() + begin, samples.begin() + std::max(begin, end));
}

}  // namespace

ListenResult ListenTo(engine::SphinxDecoder& decoder, const Recording& recording) {
    ListenResult result;
    const long release = recording.words_end +
                         static_cast<long>(kReleaseAfterWordsMs) * engine::kListenRateHz / 1000;
    const double words_end_s = static_cast<double>(recording.words_end) / engine::kListenRateHz;

    // From the menu: when does listening end by itself?
    engine::UtteranceCollector menu(engine::kListenRateHz, Limits());
    for (long at = 0; at < static_cast<long>(recording.samples.size()); at += kChunk) {
        menu.Add(Piece(recording.samples, at, at + kChunk));
        if (menu.Enough()) {
            result.menu_end_s = static_cast<double>(std::min<long>(
                                    at + kChunk, static_cast<long>(recording.samples.size()))) /
                                    engine::kListenRateHz -
                                words_end_s;
            break;
        }
    }

    // With the button: the sound goes to the decoder as it arrives, which decodes it at once; the
    // release ends the utterance. The decoder's clock runs behind when a piece takes it longer to
    // decode than the piece lasts.
    engine::UtteranceCollector button(engine::kListenRateHz, Limits());
    double decoder_free_s = 0.0;
    decoder.Begin();
    bool began = false;
    for (long at = 0; at < release; at += kChunk) {
        const long end = std::min(release, at + kChunk);
        button.Add(Piece(recording.samples, at, end));
        const std::vector<int16_t> fresh = button.TakeNew();
        if (fresh.empty())
            continue;
        began = true;
        const double arrived_s = static_cast<double>(end) / engine::kListenRateHz;
        const double started = ThreadSeconds();
        decoder.Hear(fresh.data(), fresh.size());
        decoder_free_s = std::max(decoder_free_s, arrived_s) + ThreadSeconds() - started;
    }
    const double release_s = static_cast<double>(release) / engine::kListenRateHz;
    const double started = ThreadSeconds();
    if (began) {
        result.hearing = decoder.End();
        result.scores = decoder.last_scores();
    } else {
        decoder.Abandon();
        result.hearing.outcome = engine::Hearing::Outcome::Silence;
    }
    result.finish_cpu_s = ThreadSeconds() - started;
    result.button_latency_s =
        std::max(decoder_free_s, release_s) + result.finish_cpu_s - words_end_s;
    return result;
}

}  // namespace quenmor::bench
