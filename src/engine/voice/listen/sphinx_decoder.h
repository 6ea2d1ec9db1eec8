// pocketsphinx behind one small class: a grammar of phrases in, the phrase heard (or none) out.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/voice/listen/phrase_grammar.h"
#include "engine/voice/listen/voice_phrase.h"

struct ps_decoder_s;

namespace quenmor::engine {

// Decodes whole utterances of 16 kHz mono speech. Not thread-safe: one thread owns it.
//
// A grammar forces any speech onto one of its phrases, so each utterance is decoded twice: by the
// phrase grammar and by a free loop of the model's speech sounds. Real speech of a phrase scores
// nearly as well as the free loop (often better, since the loop pays for every sound it adds);
// other speech forced onto a phrase scores far worse. The phrase is taken when its score per
// frame lies at least `kAcceptMargin` above the loop's.
class SphinxDecoder {
  public:
    // Tuned on espeak-ng recordings of phrases and of other sentences in both English voices:
    // recognised phrases lay above 2, other sentences forced onto a phrase at most about 1.
    static constexpr double kAcceptMargin = 1.5;

    // The model Debian's pocketsphinx-en-us installs.
    static constexpr const char* kModelFolder = "/usr/share/pocketsphinx/model/en-us";

    // Loads the model; null, with `error` saying why, when it is missing or broken.
    static std::unique_ptr<SphinxDecoder> Open(const QString& model_folder, QString* error);
    ~SphinxDecoder();
    SphinxDecoder(const SphinxDecoder&) = delete;
    SphinxDecoder& operator=(const SphinxDecoder&) = delete;

    bool KnowsWord(const QString& word) const;
    // Listens for these phrases from now on; the grammar is rebuilt only when they changed.
    void SetPhrases(const std::vector<VoicePhrase>& phrases);
    const PhraseGrammar& grammar() const { return grammar_; }
    // Decides what the utterance said.
    Hearing Decode(const std::vector<int16_t>& samples_16k);

  private:
    explicit SphinxDecoder(ps_decoder_s* decoder);
    struct Pass {
        QString hypothesis;
        double score_per_frame = 0.0;
        bool reached_end = false;
    };
    Pass Run(const char* search, const std::vector<int16_t>& samples);

    ps_decoder_s* decoder_ = nullptr;
    std::vector<VoicePhrase> phrases_;
    PhraseGrammar grammar_;
    bool has_grammar_ = false;
};

}  // namespace quenmor::engine
