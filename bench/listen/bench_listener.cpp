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

constexpr long kChunk = engine::kListenRateHz / 50;  // the sound arrives 20 ms at a time

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

engine::UtteranceCollector::Limits Limits(int trailing_silence_ms) {
    return {trailing_silence_ms, engine::MicrophoneListener::kNoSpeechMs,
            engine::MicrophoneListener::kLongestMs};
}

std::vector<int16_t> Piece(const std::vector<int16_t>& samples, long begin, long end) {
    end = std::min<long>(end, static_cast<long>(samples.size()));
    return std::vector<int16_t>(samples.begin() + begin, samples.begin() + std::max(begin, end));
}

}  // namespace

ListenResult ListenTo(engine::SphinxDecoder& decoder, const Recording& recording,
                      int trailing_silence_ms) {
    ListenResult result;
    const double words_end_s = static_cast<double>(recording.words_end) / engine::kListenRateHz;
    const auto length = static_cast<long>(recording.samples.size());

    // Listening from the menu: the sound goes to the decoder as it arrives, which decodes it at
    // once, and listening ends by itself when the collector has heard enough (or the recording
    // ends). The decoder's clock runs behind when a piece takes it longer to decode than the piece
    // lasts.
    engine::UtteranceCollector heard(engine::kListenRateHz, Limits(trailing_silence_ms));
    double decoder_free_s = 0.0;
    decoder.Begin();
    bool began = false;
    long end = 0;
    for (long at = 0; at < length && !heard.Enough(); at = end) {
        end = std::min(length, at + kChunk);
        heard.Add(Piece(recording.samples, at, end));
        bool restarted = false;
        const std::vector<int16_t> fresh = heard.TakeNew(&restarted);
        if (restarted)
            decoder.Begin();
        if (fresh.empty())
            continue;
        began = true;
        const double arrived_s = static_cast<double>(end) / engine::kListenRateHz;
        const double started = ThreadSeconds();
        decoder.Hear(fresh.data(), fresh.size());
        decoder_free_s = std::max(decoder_free_s, arrived_s) + ThreadSeconds() - started;
    }
    const double ended_s = static_cast<double>(end) / engine::kListenRateHz;
    const double started = ThreadSeconds();
    if (began) {
        result.hearing = decoder.End();
        result.scores = decoder.last_scores();
    } else {
        decoder.Abandon();
        result.hearing.outcome = engine::Hearing::Outcome::Silence;
    }
    result.finish_cpu_s = ThreadSeconds() - started;
    result.ended_by_itself = heard.Enough();
    result.latency_s = std::max(decoder_free_s, ended_s) + result.finish_cpu_s - words_end_s;
    return result;
}

}  // namespace quenmor::bench
