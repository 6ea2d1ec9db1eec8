// pocketsphinx behind one small class: a grammar of phrases in, the phrase heard (or none) out.
#include "engine/voice/listen/sphinx_decoder.h"

#include <pocketsphinx.h>
#include <sphinxbase/fsg_model.h>
#include <sphinxbase/jsgf.h>

#include <QFileInfo>
#include <algorithm>

namespace quenmor::engine {
namespace {

constexpr const char* kPhraseSearch = "phrases";
constexpr const char* kSoundLoopSearch = "sounds";

// The model's speech sounds, each a one-sound word of the free loop.
constexpr const char* kSounds[] = {"AA", "AE", "AH", "AO", "AW", "AY", "B",  "CH", "D",  "DH",
                                   "EH", "ER", "EY", "F",  "G",  "HH", "IH", "IY", "JH", "K",
                                   "L",  "M",  "N",  "NG", "OW", "OY", "P",  "R",  "S",  "SH",
                                   "T",  "TH", "UH", "UW", "V",  "W",  "Y",  "Z",  "ZH"};

// Words of the loop have a '_', which no spoken word has, so no phrase can collide with them.
QByteArray SoundWord(const char* sound) {
    return QByteArray("sound_") + QByteArray(sound).toLower();
}

QByteArray SoundLoopJsgf() {
    QByteArrayList words;
    for (const char* sound : kSounds)
        words << SoundWord(sound);
    return "#JSGF V1.0;\ngrammar sounds;\npublic <speech> = <sound>+;\n<sound> = " +
           words.join(" | ") + ";\n";
}

// Makes `jsgf` the search called `name`. The library's own ps_set_jsgf_string never frees the
// grammar it parses, so every new set of phrases would leak it; this frees what it builds.
int SetJsgfSearch(ps_decoder_t* decoder, const char* name, const QByteArray& jsgf) {
    jsgf_t* grammar = jsgf_parse_string(jsgf.constData(), nullptr);
    if (!grammar)
        return -1;
    jsgf_rule_t* top = nullptr;
    for (jsgf_rule_iter_t* it = jsgf_rule_iter(grammar); it; it = jsgf_rule_iter_next(it)) {
        if (jsgf_rule_public(jsgf_rule_iter_rule(it))) {
            top = jsgf_rule_iter_rule(it);
            jsgf_rule_iter_free(it);
            break;
        }
    }
    int result = -1;
    if (top) {
        const float language_weight = cmd_ln_float32_r(ps_get_config(decoder), "-lw");
        if (fsg_model_t* fsg =
                jsgf_build_fsg(grammar, top, ps_get_logmath(decoder), language_weight)) {
            result = ps_set_fsg(decoder, name, fsg);  // keeps its own reference
            fsg_model_free(fsg);
        }
    }
    jsgf_grammar_free(grammar);
    return result;
}

}  // namespace

std::unique_ptr<SphinxDecoder> SphinxDecoder::Open(const QString& model_folder, QString* error) {
    const QString acoustic = model_folder + QStringLiteral("/en-us");
    const QString dictionary = model_folder + QStringLiteral("/cmudict-en-us.dict");
    if (!QFileInfo::exists(acoustic + QStringLiteral("/mdef")) || !QFileInfo::exists(dictionary)) {
        if (error)
            *error =
                QStringLiteral("the English speech model is not installed (%1)").arg(model_folder);
        return nullptr;
    }
    const QByteArray acoustic_path = acoustic.toLocal8Bit();
    const QByteArray dictionary_path = dictionary.toLocal8Bit();
    // The library logs every utterance to stderr unless told otherwise.
    cmd_ln_t* config =
        cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", acoustic_path.constData(), "-dict",
                    dictionary_path.constData(), "-logfn", "/dev/null", nullptr);
    ps_decoder_t* decoder = config ? ps_init(config) : nullptr;
    if (config)
        cmd_ln_free_r(config);  // the decoder keeps its own reference
    if (!decoder) {
        if (error)
            *error = QStringLiteral("the English speech model in %1 could not be loaded")
                         .arg(model_folder);
        return nullptr;
    }
    for (const char* sound : kSounds)
        ps_add_word(decoder, SoundWord(sound).constData(), sound, FALSE);
    if (SetJsgfSearch(decoder, kSoundLoopSearch, SoundLoopJsgf()) < 0) {
        ps_free(decoder);
        if (error)
            *error = QStringLiteral("the speech model in %1 lacks the English speech sounds")
                         .arg(model_folder);
        return nullptr;
    }
    return std::unique_ptr<SphinxDecoder>(new SphinxDecoder(decoder));
}

SphinxDecoder::SphinxDecoder(ps_decoder_s* decoder) : decoder_(decoder) {}

SphinxDecoder::~SphinxDecoder() {
    ps_free(decoder_);
}

bool SphinxDecoder::KnowsWord(const QString& word) const {
    char* pronunciation = ps_lookup_word(decoder_, word.toUtf8().constData());
    const bool known = pronunciation != nullptr;
    ckd_free(pronunciation);
    return known;
}

void SphinxDecoder::SetPhrases(const std::vector<VoicePhrase>& phrases) {
    if (has_grammar_ && phrases == phrases_)
        return;
    phrases_ = phrases;
    grammar_ = PhraseGrammar(phrases, [this](const QString& word) { return KnowsWord(word); });
    has_grammar_ =
        !grammar_.empty() && SetJsgfSearch(decoder_, kPhraseSearch, grammar_.Jsgf().toUtf8()) >= 0;
}

SphinxDecoder::Pass SphinxDecoder::Run(const char* search, const std::vector<int16_t>& samples) {
    Pass pass;
    if (ps_set_search(decoder_, search) < 0 || ps_start_utt(decoder_) < 0)
        return pass;
    ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, TRUE);
    ps_end_utt(decoder_);
    int32 score = 0;
    const char* hypothesis = ps_get_hyp(decoder_, &score);
    const int frames = std::max(1, ps_get_n_frames(decoder_));
    pass.reached_end = hypothesis && *hypothesis;
    pass.hypothesis = QString::fromUtf8(hypothesis ? hypothesis : "");
    pass.score_per_frame = static_cast<double>(score) / frames;
    return pass;
}

Hearing SphinxDecoder::Decode(const std::vector<int16_t>& samples_16k) {
    Hearing hearing;
    if (samples_16k.empty())
        return hearing;  // silence
    hearing.outcome = Hearing::Outcome::NotUnderstood;
    if (!has_grammar_)
        return hearing;
    const Pass phrase = Run(kPhraseSearch, samples_16k);
    if (!phrase.reached_end)
        return hearing;  // no phrase fits the sound at all
    const Pass loop = Run(kSoundLoopSearch, samples_16k);
    hearing.margin = phrase.score_per_frame - loop.score_per_frame;
    const std::optional<VoicePhrase> found = grammar_.Find(phrase.hypothesis);
    if (found && loop.reached_end && hearing.margin >= kAcceptMargin) {
        hearing.outcome = Hearing::Outcome::Heard;
        hearing.name = found->name;
        hearing.phrase = found->voice;
    }
    return hearing;
}

}  // namespace quenmor::engine
