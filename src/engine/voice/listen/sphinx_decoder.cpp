// SPDX-License-Identifier: GPL-3.0-or-later
// pocketsphinx behind one small class: a grammar of phrases in, the phrase heard (or none) out.
#include "engine/voice/listen/sphinx_decoder.h"

#include "engine/voice/listen/resample.h"
#include "engine/voice/listen/sentence_words.h"
#include "engine/voice/listen/sphinx_search.h"

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/feat.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/jsgf.h>

#include <QFileInfo>
#include <algorithm>
#include <mutex>
#include <type_traits>

namespace quenmor::engine {
namespace {

// Scores the same sound with separate pocketsphinx searches: the grammar of phrases, a free loop
// of speech sounds and, if sentence_margin is above 0, an English language model. Open builds the
// decoders, SetPhrases gives the first its grammar, and Begin, Hear and End carry one utterance
// through them. Hear may hold sound back in kept_ until there is enough to estimate the cepstral
// mean from. End then accepts the phrase only if it beats its rivals by the margins in the
// settings.
constexpr const char* kPhraseSearch = "phrases";
constexpr const char* kSoundLoopSearch = "sounds";
constexpr const char* kSentenceSearch = "sentences";

// The model's speech sounds, each a one-sound word of the free loop.
constexpr const char* kSounds[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

static_assert(std::is_same_v<mfcc_t, float>, "the cepstral mean is handed over as floats");

// The library's log and its configuration reader are one for the whole process: decoders are
// made one at a time.
std::mutex g_opening;

// Words of the loop have a '_', which no spoken word has, so no phrase can collide with them.
QByteArray SoundWord(const char* sound) {
    return QByteArray("sound_") + QByteArray(sound).toLower();
}

QStringList SoundWords() {
    QStringList words;
    for (const char* sound : kSounds)
        words << QString::fromLatin1(SoundWord(sound));
    return words;
}

QByteArray SoundLoopJsgf() {
    return "#JSGF V1.0;\ngrammar sounds;\npublic <speech> = <sound>+;\n<sound> = " +
           SoundWords().join(QStringLiteral(" | ")).toLatin1() + ";\n";
}

// Makes `jsgf` the search called `name`. The library's own ps_set_jsgf_string never frees the
// grammar it parses, so every new set of phrases would leak it; this frees what it builds.
int SetJsgfSearch(ps_decoder_t* decoder, const char* name, const QByteArray& jsgf) {
    // The result stays -1 if the text doesn't parse, has no public rule or can't be built into a
    // search graph.
    jsgf_t* grammar = jsgf_parse_string(jsgf.constData(), nullptr);
    if (!grammar)
        return -1;
    jsgf_rule_t* top = nullptr;
    for (jsgf_rule_iter_t* it = jsgf_rule_iter(grammar); it; it = jsgf_rule_iter_next(it)) {
        if (jsgf_rule_public(jsgf_rule_iter_rule(it))) {
            top = jsgf_rule_iter_rule(it);
            // The iterator is freed by hand because the loop is left before its end.
            jsgf_rule_iter_free(it);
            break;
        }
    }
    int result = -1;
    if (top) {
        // Taken from the decoder's own configuration, so the grammar is weighted as that decoder
        // expects.
        const float language_weight = cmd_ln_float32_r(ps_get_config(decoder), "-lw");
        if (fsg_model_t* fsg =
                jsgf_build_fsg(grammar, top, ps_get_logmath(decoder), language_weight)) {
            result = ps_set_fsg(decoder, name, fsg);  // keeps its own reference
            fsg_model_free(fsg);
        }
    }
    jsgf_grammar_free(grammar);
    if (result >= 0)
        result = ps_set_search(decoder, name);
    return result;
}

}  // namespace

// Returns nullptr on failure, with the reason in `error` if one was passed. The files are looked
// for first, so a model that isn't installed gets a different message from one that won't load.
std::unique_ptr<SphinxDecoder> SphinxDecoder::Open(const QString& model_folder, QString* error,
                                                   const DecoderSettings& settings) {
    const QString acoustic = model_folder + QStringLiteral("/en-us");
    const QString dictionary = model_folder + QStringLiteral("/cmudict-en-us.dict");
    if (!QFileInfo::exists(acoustic + QStringLiteral("/mdef")) || !QFileInfo::exists(dictionary)) {
        if (error)
            *error =
                QStringLiteral("the English speech model is not installed (%1)").arg(model_folder);
        return nullptr;
    }
    // These byte arrays are named variables because only their raw pointers go to cmd_ln_init, so
    // they must live until the last decoder is made.
    const QByteArray acoustic_path = acoustic.toLocal8Bit();
    const QByteArray dictionary_path = dictionary.toLocal8Bit();
    const QByteArray beam = settings.beam.toLatin1();
    const QByteArray word_beam = settings.word_beam.toLatin1();
    const QByteArray phone_beam = settings.phone_beam.toLatin1();
    const std::lock_guard lock(g_opening);
    // The language model's search gives its first pass's best path, and follows fewer sounds at
    // once than the library would: more would only delay the answer, and measure no better.
    const QByteArray sentence_hmms = QByteArray::number(settings.sentence_hmms);
    const auto make = [&](bool language_model = false) -> std::unique_ptr<Search> {
        // The second pass and best-path search stay on for the phrase and sound searches. For the
        // language model they run only if the settings ask for them.
        const bool flat = !language_model || settings.sentence_second_pass;
        // The library logs every utterance to stderr unless told otherwise. A fixed seed makes
        // its dither, when on, the same on every run.
        cmd_ln_t* config =
            cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic_path.constData(), "-dict",
                        dictionary_path.constData(), "-logfn", "/dev/null", "-beam",
                        beam.constData(), "-wbeam", word_beam.constData(), "-pbeam",
                        phone_beam.constData(), "-dither", settings.dither ? "yes" : "no",
                        "-remove_silence", settings.remove_silence ? "yes" : "no", "-seed", "1",
                        "-fwdflat", flat ? "yes" : "no", "-bestpath", flat ? "yes" : "no",
                        "-maxhmmpf", language_model ? sentence_hmms.constData() : "30000", nullptr);
        ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
        if (config)
            cmd_ln_free_r(config);  // the decoder keeps its own reference
        if (!decoder)
            return nullptr;
        auto search = std::make_unique<Search>();
        search->decoder = decoder;
        // Read before this decoder has heard anything, so it is the starting mean and not one
        // shifted by earlier speech.
        if (cmn_t* mean = search->Mean()) {
            search->initial_mean.resize(static_cast<std::size_t>(mean->veclen));
            cmn_live_get(mean, search->initial_mean.data());
        }
        return search;
    };
    // Each decoder is tried only if the one before it loaded. A null `sentences` counts as a
    // failure only when the settings want that search.
    std::unique_ptr<Search> phrases = make();
    std::unique_ptr<Search> sounds = phrases ? make() : nullptr;
    const bool sentences_wanted = settings.sentence_margin > 0.0;
    std::unique_ptr<Search> sentences = sounds && sentences_wanted ? make(true) : nullptr;
    if (!phrases || !sounds || (sentences_wanted && !sentences)) {
        if (error)
            *error = QStringLiteral("the English speech model in %1 could not be loaded")
                         .arg(model_folder);
        return nullptr;
    }
    // The phrase decoder needs the sound words as well, since the <loop> in its grammar is made of
    // them. FALSE puts off updating the active search, which is enough here because the grammars
    // are set afterwards.
    for (const char* sound : kSounds) {
        ps_add_word(sounds->decoder, SoundWord(sound).constData(), sound, FALSE);
        ps_add_word(phrases->decoder, SoundWord(sound).constData(), sound, FALSE);
    }
    // Has to follow the loop above, as this grammar refers to the words added there.
    if (SetJsgfSearch(sounds->decoder, kSoundLoopSearch, SoundLoopJsgf()) < 0) {
        if (error)
            *error = QStringLiteral("the speech model in %1 lacks the English speech sounds")
                         .arg(model_folder);
        return nullptr;
    }
    if (sentences) {
        const QByteArray language_model =
            (model_folder + QStringLiteral("/en-us.lm.bin")).toLocal8Bit();
        if (ps_set_lm_file(sentences->decoder, kSentenceSearch, language_model.constData()) < 0 ||
            ps_set_search(sentences->decoder, kSentenceSearch) < 0) {
            if (error)
                *error = QStringLiteral("the English language model in %1 could not be loaded")
                             .arg(model_folder);
            return nullptr;
        }
    }
    // Made in a statement of its own because it reads the phrase decoder's configuration, and
    // `phrases` is moved away in the next one.
    auto mean = std::make_unique<CepstralMean>(ps_get_config(phrases->decoder));
    return std::unique_ptr<SphinxDecoder>(new SphinxDecoder(
        std::move(phrases), std::move(sounds), std::move(sentences), settings, std::move(mean)));
}

SphinxDecoder::SphinxDecoder(std::unique_ptr<Search> phrases, std::unique_ptr<Search> sounds,
                             std::unique_ptr<Search> sentences, DecoderSettings settings,
                             std::unique_ptr<CepstralMean> mean)
    : phrases_search_(std::move(phrases)),
      sounds_search_(std::move(sounds)),
      sentences_search_(std::move(sentences)),
      settings_(settings),
      floor_(settings.floor_rms),
      mean_(std::move(mean)) {}

SphinxDecoder::~SphinxDecoder() = default;

std::vector<SphinxDecoder::Search*> SphinxDecoder::Searches() const {
    std::vector<Search*> searches = {phrases_search_.get(), sounds_search_.get()};
    if (sentences_search_)
        searches.push_back(sentences_search_.get());
    return searches;
}

bool SphinxDecoder::KnowsWord(const QString& word) const {
    // The library returns an allocated string the caller must free, or null for a word not in the
    // dictionary. ckd_free accepts the null.
    char* pronunciation = ps_lookup_word(phrases_search_->decoder, word.toUtf8().constData());
    const bool known = pronunciation != nullptr;
    ckd_free(pronunciation);
    return known;
}

int SphinxDecoder::PhonesIn(const QString& words) const {
    int phones = 0;
    for (const QString& word : words.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        char* pronunciation = ps_lookup_word(phrases_search_->decoder, word.toUtf8().constData());
        // A pronunciation is phones separated by spaces, so "S T AA P" has three spaces and counts
        // as 4. A word not in the dictionary adds nothing.
        if (pronunciation)
            phones += QByteArray(pronunciation).simplified().count(' ') + 1;
        ckd_free(pronunciation);
    }
    return phones;
}

void SphinxDecoder::SetPhrases(const std::vector<VoicePhrase>& phrases) {
    // Unchanged phrases keep their grammar, which spares a rebuild at each listening. After a
    // failed or empty grammar has_grammar_ is false, so the same phrases are tried again.
    if (has_grammar_ && phrases == phrases_)
        return;
    Abandon();
    phrases_ = phrases;
    grammar_ = PhraseGrammar(phrases, [this](const QString& word) { return KnowsWord(word); });
    // While this is false, Begin and Hear leave the searches alone and End answers NotUnderstood
    // for whatever sound came.
    has_grammar_ = !grammar_.empty() &&
                   SetJsgfSearch(phrases_search_->decoder, kPhraseSearch,
                                 grammar_.Jsgf(SoundWords(), settings_.loop_weight).toUtf8()) >= 0;
}

void SphinxDecoder::Begin() {
    // Closes an utterance that was never ended before the searches start on a new one.
    Abandon();
    in_utterance_ = true;
    heard_samples_ = 0;
    floor_.Restart();
    spread_.Restart();
    kept_.clear();
    // With mean_from_ms at 0 or below, sound is decoded from the first sample on. Otherwise it
    // gathers in kept_ first.
    decoding_ = settings_.mean_from_ms <= 0;
    if (has_grammar_)
        for (Search* search : Searches())
            search->Start(settings_.carry_mean);
}

void SphinxDecoder::Hear(const int16_t* samples, std::size_t count) {
    if (!in_utterance_ || count == 0)
        return;
    // Counted even without a grammar, so that End can tell silence from speech that fits no
    // phrase.
    heard_samples_ += count;
    if (!has_grammar_)
        return;
    // The searches and the spread get the same samples, noise floor included. Their scores are
    // compared in End, which would mean little if each had heard something different.
    std::vector<int16_t> floored;
    floor_.Lay(samples, count, floored);
    spread_.Add(floored.data(), floored.size());
    if (decoding_) {
        for (Search* search : Searches())
            search->Hear(floored);
        return;
    }
    kept_.insert(kept_.end(), floored.begin(), floored.end());
    // With mean_from_ms at 500, for example, decoding starts once 500 * 16000 / 1000 = 8000
    // samples are kept.
    if (kept_.size() >= static_cast<std::size_t>(settings_.mean_from_ms) * kListenRateHz / 1000)
        StartDecoding();
}

// Moves from keeping sound to decoding it. Each search gets the mean before the kept sound, so the
// first words are normalised with it as well. If no mean could be taken, the searches go on with
// the one they have.
void SphinxDecoder::StartDecoding() {
    decoding_ = true;
    const std::vector<float> mean = mean_->Of(kept_);
    for (Search* search : Searches()) {
        if (!mean.empty())
            search->SetMean(mean);
        search->Hear(kept_);
    }
    kept_.clear();
    kept_.shrink_to_fit();
}

Hearing SphinxDecoder::End() {
    Hearing hearing;
    const bool heard_any = in_utterance_ && heard_samples_ > 0;
    if (heard_any && has_grammar_ && !decoding_)
        StartDecoding();  // an utterance shorter than the part the mean is taken from
    in_utterance_ = false;
    // The searches are finished before the early returns below, so scores_ describes this
    // utterance even when it ends as silence or with no fitting phrase.
    const SearchBest phrase = phrases_search_->Finish();
    const SearchBest loop = sounds_search_->Finish();
    const SearchBest sentence = sentences_search_ ? sentences_search_->Finish() : SearchBest{};
    scores_ = Scores{};
    scores_.best_phrase = phrase.hypothesis;
    scores_.sounds = loop.hypothesis;
    scores_.phrase_score = phrase.score;
    scores_.loop_score = loop.score;
    scores_.frames = phrase.frames;
    scores_.speech_frames = phrase.word_frames;
    scores_.words = WordsAboveLoop(phrase, loop);
    const QStringList words = phrase.hypothesis.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Word margins and hypothesis words are paired by position, and the loop stops at the shorter
    // of the two lists.
    for (std::size_t i = 0; i < scores_.words.size() && i < static_cast<std::size_t>(words.size());
         ++i) {
        scores_.words[i].phones = PhonesIn(words[static_cast<qsizetype>(i)]);
        scores_.phones += scores_.words[i].phones;
    }
    scores_.worst_word_margin = WorstWordMargin(scores_.words);
    scores_.sentence = sentence.hypothesis;
    scores_.sentence_score = sentence.score;
    scores_.phrase_acoustic = phrase.acoustic;
    scores_.sentence_acoustic = sentence.acoustic;
    // The 0.0 is only a placeholder for a sentence that didn't reach its end. The test below looks
    // at reached_end itself and doesn't compare the value then.
    scores_.above_sentence = sentence.reached_end ? AboveSentence(phrase, sentence) : 0.0;
    scores_.sentence_agrees =
        sentence.reached_end && HeardThePhrase(sentence.hypothesis, phrase.hypothesis);
    scores_.spread_db = spread_.Decibels();
    if (!heard_any)
        return hearing;  // silence
    hearing.outcome = Hearing::Outcome::NotUnderstood;
    if (!has_grammar_ || !phrase.reached_end)
        return hearing;  // no phrase fits the sound at all
    // Scores are taken per frame so that short and long phrases meet the same limits. A phrase at
    // -5 against a loop at -7 has a margin of 2.
    hearing.margin = phrase.score_per_frame - loop.score_per_frame;
    const std::optional<VoicePhrase> found = grammar_.Find(phrase.hypothesis);
    // Speech of 60 frames over 4 phones gives 15 frames each. The limit on this turns down a short
    // phrase stretched over much longer sound, and the 1 keeps a phrase without phones from
    // dividing by zero.
    const double frames_per_phone =
        static_cast<double>(scores_.speech_frames) / std::max(1, scores_.phones);
    // The noisy margins apply within a band, its lower bound included and its upper one not. With
    // bounds of 10 and 30 dB, a spread of 10 is noisy while 30 and 9 both get the plain margins.
    const bool noisy = scores_.spread_db < settings_.noisy_below_db &&
                       scores_.spread_db >= settings_.noisy_above_db;
    const double accept_margin = noisy ? settings_.noisy_accept_margin : settings_.accept_margin;
    const double word_margin = noisy ? settings_.noisy_word_margin : settings_.word_margin;
    const double sentence_margin =
        noisy ? settings_.noisy_sentence_margin : settings_.sentence_margin;
    // The agreed margin lies as far below the plain one in a noisy room as in a quiet one.
    const double agreed_margin = settings_.agreed_margin - settings_.accept_margin + accept_margin;
    // If the language model heard the phrase's own words, the agreed margin alone decides. With an
    // accept_margin of 2, an agreed_margin of 0.5 and a noisy_accept_margin of 1, that is 0.5 - 2
    // + 1 = -0.5 in noise. If it heard something else, the phrase must also beat that sentence,
    // unless the sentence never reached its end.
    const bool fits_better_than_english =
        scores_.sentence_agrees
            ? hearing.margin >= agreed_margin
            : hearing.margin >= accept_margin &&
                  (!sentence.reached_end || scores_.above_sentence >= sentence_margin);
    // The loop must have reached its end too, or the margin would be measured against an
    // unfinished rival. A failed condition leaves NotUnderstood, with the margin still filled in.
    if (found && loop.reached_end && fits_better_than_english &&
        scores_.worst_word_margin >= word_margin &&
        frames_per_phone <= settings_.longest_frames_per_phone) {
        hearing.outcome = Hearing::Outcome::Heard;
        hearing.name = found->name;
        hearing.phrase = found->voice;
    }
    return hearing;
}

// Also the first step of Begin and of SetPhrases, so it runs when no utterance is open as well.
// The grammar and the last scores_ are kept.
void SphinxDecoder::Abandon() {
    in_utterance_ = false;
    kept_.clear();
    for (Search* search : Searches())
        search->Stop();
}

// Takes a whole recording through the same steps as live sound, dropping an utterance still open.
// SetPhrases has to come first, since without a grammar the answer is NotUnderstood; an empty
// recording comes back as silence.
Hearing SphinxDecoder::Decode(const std::vector<int16_t>& samples_16k) {
    Begin();
    Hear(samples_16k.data(), samples_16k.size());
    return End();
}

}  // namespace quenmor::engine
