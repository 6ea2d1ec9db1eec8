// SPDX-License-Identifier: GPL-3.0-or-later
// pocketsphinx behind one small class: a grammar of phrases in, the phrase heard (or none) out.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/voice/listen/cepstral_mean.h"
#include "engine/voice/listen/loudness_spread.h"
#include "engine/voice/listen/phrase_grammar.h"
#include "engine/voice/listen/sound_floor.h"
#include "engine/voice/listen/voice_phrase.h"

struct ps_decoder_s;

namespace quenmor::engine {

// How the decoder listens and decides; the defaults are tuned on the listening benchmark's corpus.
struct DecoderSettings {
    // The phrase is taken when its score per frame lies at least this far above the free loop's.
    double accept_margin = 1.5;
    // ... and no word of it lies further than this below the loop over that word's own frames,
    // per speech sound of the word (a long word is not let off more lightly than a short one) ...
    double word_margin = -70.0;
    // ... and its words last no longer than this many frames per speech sound: a sentence forced
    // onto a shorter phrase stretches its sounds.
    double longest_frames_per_phone = 15.0;
    // ... and its acoustic score per frame (of its words and the quiet just around them) lies at
    // least this far above that of the best English sentence the model's language model hears in
    // the sound: a sentence that shares words with a phrase fits the phrase less well than it fits
    // its own words. 0 or less: no sentence is looked for.
    double sentence_margin = 7.0;
    // How many sound models the language model's search follows at once per frame (the library's
    // -maxhmmpf), and whether it makes a second, flat pass over the words the first one found.
    // When that sentence is the phrase's own words, it cannot tell the phrase from other speech:
    // the phrase is then taken when its score per frame lies at least this far above the loop's
    // (instead of `accept_margin`), whatever its margin over the sentence.
    double agreed_margin = -1.0;
    // In a room this noisy (the utterance's LoudnessSpread below `noisy_below_db`), the three
    // margins above are these instead: noise lowers a real phrase's scores against the loop and
    // the sentence as much as other speech's. 0: every room is judged alike. In a louder room
    // still (below `noisy_above_db`), mostly other people talking, the words are too masked to
    // tell from other speech, and the quiet room's margins apply again.
    double noisy_below_db = 30.0;
    double noisy_above_db = 18.0;
    double noisy_accept_margin = -2.0;
    double noisy_word_margin = -110.0;
    double noisy_sentence_margin = 9.0;
    int sentence_hmms = 1500;
    bool sentence_second_pass = false;
    // Beams of the search (pocketsphinx's -beam, -wbeam, -pbeam), as the library takes them.
    QString beam = QStringLiteral("1e-48");
    QString word_beam = QStringLiteral("7e-29");
    QString phone_beam = QStringLiteral("1e-48");
    // How readily a word of a phrase is heard as a free run of speech sounds instead, which
    // refuses the phrase (PhraseGrammar::Jsgf); 0 never.
    double loop_weight = 0.0;
    // RMS of the faint noise laid under the sound (SoundFloor); 0 lays none.
    double floor_rms = SoundFloor::kRms;
    // The cepstral mean of each utterance is taken from its first `mean_from_ms` of sound
    // (CepstralMean), which is kept until then and decoded at once after; 0 carries the live mean
    // from one utterance to the next instead.
    int mean_from_ms = 800;
    // pocketsphinx's own 1/2-bit dither.
    bool dither = true;
    // pocketsphinx's own voice activity detection, which drops the frames it takes for quiet.
    bool remove_silence = false;
    // Without `mean_from_ms`: the cepstral mean starts each utterance where the last utterance's
    // speech left it (true), or at the model's initial value (false).
    bool carry_mean = true;
};

// Decodes utterances of 16 kHz mono speech as they arrive. Not thread-safe: one thread owns it.
//
// A grammar forces any speech onto one of its phrases, so each utterance is decoded three times at
// once: by the phrase grammar, by a free loop of the model's speech sounds, and by the model's
// English language model. Real speech of a phrase scores nearly as well as the free loop (often
// better, since the loop pays for every sound it adds); other speech forced onto a phrase scores
// far worse. The phrase is taken when its score per frame lies at least `accept_margin` above the
// loop's, none of its words at all far below it, and its sounds not drawn out: a sentence that
// shares most words with a phrase ("what time is it" against "what is time") fits the phrase well
// on average, but badly where the words it lacks were forced in. The loop fits any speech, but
// loosely; the sentence the language model hears fits English closely, so the phrase must also
// fit the sound clearly better than that sentence does, unless that sentence is the phrase's own
// words: then the two fit alike, and the loop alone decides ("start the music" is heard as such,
// and refuses "stop the music" unless the phrase fits far better).
class SphinxDecoder {
  public:
    // The model Debian's pocketsphinx-en-us installs.
    static constexpr const char* kModelFolder = "/usr/share/pocketsphinx/model/en-us";

    // Loads the model; null, with `error` saying why, when it is missing or broken.
    static std::unique_ptr<SphinxDecoder> Open(const QString& model_folder, QString* error,
                                               const DecoderSettings& settings = {});
    ~SphinxDecoder();
    SphinxDecoder(const SphinxDecoder&) = delete;
    SphinxDecoder& operator=(const SphinxDecoder&) = delete;

    bool KnowsWord(const QString& word) const;
    // The speech sounds of `words` as the dictionary pronounces them.
    int PhonesIn(const QString& words) const;
    // Listens for these phrases from now on; the grammar is rebuilt only when they changed. An
    // utterance being heard ends unreported.
    void SetPhrases(const std::vector<VoicePhrase>& phrases);
    const PhraseGrammar& grammar() const { return grammar_; }

    // One utterance in pieces: Begin, then Hear the sound as it arrives (it is decoded at once),
    // then End decides. Begin while an utterance runs drops that one.
    void Begin();
    void Hear(const int16_t* samples, std::size_t count);
    Hearing End();
    // Drops the utterance being heard, if any.
    void Abandon();
    // The whole utterance at once.
    Hearing Decode(const std::vector<int16_t>& samples_16k);

    // What the last decision rested on, for tuning.
    struct Scores {
        QString best_phrase;  // the grammar's best path, taken or not
        QString sounds;       // the free loop's best path
        double phrase_score = 0.0;
        double loop_score = 0.0;
        int frames = 0;
        int speech_frames = 0;  // frames of the phrase's words, without the quiet around them
        double worst_word_margin = 0.0;  // per speech sound
        // Each word of the phrase: its frames, and its score less the loop's over those frames.
        struct Word {
            int frames = 0;
            double above_loop = 0.0;
            int phones = 0;
        };
        std::vector<Word> words;
        int phones = 0;    // speech sounds in the phrase's pronunciation
        QString sentence;  // the language model's best sentence
        double sentence_score = 0.0;
        // The acoustic part of each path's score, without what its grammar or language model adds.
        double phrase_acoustic = 0.0;
        double sentence_acoustic = 0.0;
        double above_sentence = 0.0;   // the phrase's acoustic margin over the sentence, per frame
        bool sentence_agrees = false;  // the sentence is the phrase's words
        double spread_db = 0.0;        // the utterance's LoudnessSpread
    };
    const Scores& last_scores() const { return scores_; }

  private:
    struct Search;
    // Sets the utterance's cepstral mean from the sound kept so far and decodes that sound.
    void StartDecoding();

    SphinxDecoder(std::unique_ptr<Search> phrases, std::unique_ptr<Search> sounds,
                  std::unique_ptr<Search> sentences, DecoderSettings settings,
                  std::unique_ptr<CepstralMean> mean);
    // The searches that follow the sound.
    std::vector<Search*> Searches() const;

    std::unique_ptr<Search> phrases_search_;
    std::unique_ptr<Search> sounds_search_;
    std::unique_ptr<Search> sentences_search_;  // null without `sentence_margin`
    DecoderSettings settings_;
    SoundFloor floor_;
    LoudnessSpread spread_;
    std::vector<VoicePhrase> phrases_;
    PhraseGrammar grammar_;
    bool has_grammar_ = false;
    std::unique_ptr<CepstralMean> mean_;
    std::vector<int16_t> kept_;  // sound not yet decoded, while the mean is not known
    bool decoding_ = false;      // the utterance's mean is set, sound is decoded as it comes
    Scores scores_;
    bool in_utterance_ = false;
    std::size_t heard_samples_ = 0;
};

}  // namespace quenmor::engine
