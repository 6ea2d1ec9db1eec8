// SPDX-License-Identifier: GPL-3.0-or-later
// One pocketsphinx search following the sound, the best path it found, and how paths compare.
#pragma once

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>

#include <QString>
#include <cstdint>
#include <vector>

#include "engine/voice/listen/sphinx_decoder.h"

namespace quenmor::engine {

// The best path of one search.
struct SearchBest {
    QString hypothesis;
    double score = 0.0;
    double score_per_frame = 0.0;
    int frames = 0;
    int word_frames = 0;    // frames of words rather than of quiet or noise
    double acoustic = 0.0;  // the path's acoustic score
    bool reached_end = false;
    struct Segment {
        int first = 0;
        int last = 0;
        double acoustic = 0.0;
        bool word = false;  // a word rather than quiet or noise
    };
    std::vector<Segment> segments;
};

// One pocketsphinx decoder with one search; the phrases, the free loop and the sentences each have
// their own, so that all follow the sound as it arrives.
struct SphinxDecoder::Search {
    ps_decoder_t* decoder = nullptr;
    std::vector<mfcc_t> initial_mean;  // the model's cepstral mean, to start utterances from
    bool started = false;

    Search() = default;
    Search(const Search&) = delete;
    Search& operator=(const Search&) = delete;
    ~Search();

    cmn_t* Mean() const;
    // Starts an utterance, from the model's mean unless `carry_mean`.
    void Start(bool carry_mean);
    void Hear(const std::vector<int16_t>& samples);
    void Stop();
    void SetMean(const std::vector<float>& values);
    // Ends the utterance and gives its best path.
    SearchBest Finish();
};

// How far each word of the phrase scores above the free loop over the same frames (the loop's
// sounds counted by how much of them lies in the word).
std::vector<SphinxDecoder::Scores::Word> WordsAboveLoop(const SearchBest& phrase,
                                                        const SearchBest& loop);

// How far the phrase's acoustic score lies above the language model's sentence, per frame of the
// phrase's words and at most `kQuietCounted` frames of the quiet around them: the listener ends
// an utterance by itself after a fixed stretch of quiet, but one held open by a button may end much
// later, and that quiet is no better fit for either. Only the sound is compared: the grammar and
// the language model each add scores of their own, on scales that have nothing in common.
double AboveSentence(const SearchBest& phrase, const SearchBest& sentence);

// The lowest of the words' margins per speech sound.
double WorstWordMargin(const std::vector<SphinxDecoder::Scores::Word>& words);

}  // namespace quenmor::engine
