// SPDX-License-Identifier: GPL-3.0-or-later
// One pocketsphinx search following the sound, the best path it found, and how paths compare.
#include "engine/voice/listen/sphinx_search.h"

#include <sphinxbase/feat.h>

#include <algorithm>

namespace quenmor::engine {

SphinxDecoder::Search::~Search() {
    ps_free(decoder);
}

cmn_t* SphinxDecoder::Search::Mean() const {
    feat_t* features = ps_get_feat(decoder);
    return features ? features->cmn_struct : nullptr;
}

void SphinxDecoder::Search::Start(bool carry_mean) {
    Stop();
    if (cmn_t* mean = Mean(); mean && !carry_mean && !initial_mean.empty())
        cmn_live_set(mean, initial_mean.data());
    started = ps_start_utt(decoder) >= 0;
}

void SphinxDecoder::Search::Hear(const std::vector<int16_t>& samples) {
    if (started && !samples.empty())
        ps_process_raw(decoder, samples.data(), samples.size(), FALSE, FALSE);
}

void SphinxDecoder::Search::Stop() {
    if (started)
        ps_end_utt(decoder);
    started = false;
}

void SphinxDecoder::Search::SetMean(const std::vector<float>& values) {
    cmn_t* mean = Mean();
    if (mean && static_cast<int>(values.size()) == mean->veclen)
        cmn_live_set(mean, values.data());
}

SearchBest SphinxDecoder::Search::Finish() {
    SearchBest best;
    if (!started)
        return best;
    Stop();
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder, &score);
    const int frames = std::max(1, ps_get_n_frames(decoder));
    best.reached_end = hypothesis && *hypothesis;
    best.hypothesis = QString::fromUtf8(hypothesis ? hypothesis : "");
    best.score = score;
    best.frames = frames;
    best.score_per_frame = static_cast<double>(score) / frames;
    for (ps_seg_t* seg = ps_seg_iter(decoder); seg; seg = ps_seg_next(seg)) {
        const char* word = ps_seg_word(seg);
        SearchBest::Segment segment;
        ps_seg_frames(seg, &segment.first, &segment.last);
        int32 acoustic = 0, language = 0, back = 0;
        ps_seg_prob(seg, &acoustic, &language, &back);
        segment.acoustic = acoustic;
        best.acoustic += acoustic;
        segment.word = word && *word != '<' && *word != '[' && qstrcmp(word, "SIL") != 0;
        if (segment.word)
            best.word_frames += segment.last - segment.first + 1;
        best.segments.push_back(segment);
    }
    return best;
}

// How far each word of the phrase scores above the free loop over the same frames (the loop's
// sounds counted by how much of them lies in the word).
std::vector<SphinxDecoder::Scores::Word> WordsAboveLoop(const SearchBest& phrase,
                                                        const SearchBest& loop) {
    std::vector<SphinxDecoder::Scores::Word> words;
    for (const auto& word : phrase.segments) {
        if (!word.word)
            continue;
        double loop_score = 0.0;
        for (const auto& sound : loop.segments) {
            const int overlap =
                std::min(word.last, sound.last) - std::max(word.first, sound.first) + 1;
            if (overlap > 0)
                loop_score += sound.acoustic * overlap / (sound.last - sound.first + 1);
        }
        words.push_back({word.last - word.first + 1, word.acoustic - loop_score});
    }
    return words;
}

// How far the phrase's acoustic score lies above the language model's sentence, per frame of the
// phrase's words and at most `kQuietCounted` frames of the quiet around them: the listener ends
// an utterance by itself after a fixed stretch of quiet, but one held open by a button may end much
// later, and that quiet is no better fit for either. Only the sound is compared: the grammar and
// the language model each add scores of their own, on scales that have nothing in common.
double AboveSentence(const SearchBest& phrase, const SearchBest& sentence) {
    constexpr int kQuietCounted = 60;
    const int frames = std::min(phrase.frames, phrase.word_frames + kQuietCounted);
    return (phrase.acoustic - sentence.acoustic) / std::max(1, frames);
}

// The lowest of the words' margins per speech sound.
double WorstWordMargin(const std::vector<SphinxDecoder::Scores::Word>& words) {
    double worst = 0.0;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const double margin = words[i].above_loop / std::max(1, words[i].phones);
        worst = i == 0 ? margin : std::min(worst, margin);
    }
    return worst;
}

}  // namespace quenmor::engine
