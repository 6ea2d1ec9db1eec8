// SPDX-License-Identifier: GPL-3.0-or-later
// The listening benchmark: recognition of espeak-ng's, flite's and festival's speech in quiet and
// in noise, with grammars of 2, 8 and 32 commands, and the time from the end of the words to the
// result. Each family is reported apart, its tuning voices apart from its held-out ones.
// Usage: quenmor_bench_listen [--threads N] [--dump FILE.tsv] and, to try other settings of the
// decoder, [--grammars 8,32] [--every N] [--trailing MS] [--loop-weight W] [--margin M]
// [--word-margin M] [--sentence-margin M (0: none)] [--agreed-margin M] [--sentence-hmms N]
// [--sentence-second-pass] [--noisy-below DB] [--noisy-above DB] [--noisy-margin M]
// [--noisy-word-margin M] [--noisy-sentence-margin M] [--floor RMS] [--no-dither]
// [--remove-silence] [--mean-from MS] [--carry-mean] [--fresh-mean] [--beam B] [--wbeam B]
// [--pbeam B]
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <tuple>

#include "bench_listener.h"
#include "corpus.h"
#include "engine/voice/listen/microphone_listener.h"

namespace quenmor::bench {
namespace {

using engine::Hearing;
using engine::SphinxDecoder;
using engine::VoicePhrase;

// The first `size` commands: 2 gives the first two spoken ones, 8 all the spoken ones, 32 these
// and the 24 extras. A larger size still gives 32, as there are no more texts.
std::vector<VoicePhrase> Grammar(int size) {
    std::vector<std::string> texts = CommandPhrases();
    // The minimum keeps resize from growing the list, which would put empty phrases into the
    // grammar when `size` is above 8.
    texts.resize(std::min<std::size_t>(texts.size(), static_cast<std::size_t>(size)));
    for (const std::string& extra : ExtraCommands())
        if (static_cast<int>(texts.size()) < size)
            texts.push_back(extra);
    std::vector<VoicePhrase> phrases;
    // Both fields get the same text, so main can compare the name that was heard directly with the
    // phrase that was spoken.
    for (const std::string& text : texts)
        phrases.push_back({QString::fromStdString(text), QString::fromStdString(text)});
    return phrases;
}

// Goals apply to the held-out voices, in these conditions and with these grammars.
bool GoalCondition(Condition condition) {
    // Babble is still run and printed in the table, but its shares stay out of the goals.
    return condition != Condition::Babble10dB;
}
bool GoalGrammar(int size) {
    return size == 8 || size == 32;
}
double AnsweredGoal(VoiceFamily family) {
    return family == VoiceFamily::EspeakNg ? 90.0 : 97.0;
}

// Each recording adds to either `expected` or `others`. Expected ones that are neither correct nor
// confused were not accepted as a phrase. With the grammar of 2, the other six spoken commands
// count under `others`.
struct Tally {
    int expected = 0;  // recordings of a phrase in the grammar
    int correct = 0;
    int confused = 0;  // heard as another phrase
    int others = 0;    // recordings of anything else
    int false_accepts = 0;
};

double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// Takes the nearest value by rank, without interpolating; `values` is a copy, so sorting leaves
// the caller's order alone. For 100 values and q = 0.95 the index is 0.95 * 99 + 0.5 = 94.55, cut
// to 94: the 95th smallest.
double Quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Spreads the corpus over `threads` workers, each with a decoder of its own for its whole run. The
// result at index i belongs to corpus[i], whichever worker did it, and main relies on that
// pairing.
std::vector<ListenResult> RunAll(const std::vector<Recording>& corpus,
                                 const std::vector<VoicePhrase>& phrases, int threads,
                                 const engine::DecoderSettings& settings, int trailing_ms) {
    // Sized before the workers start and not resized while they run: they write to different
    // elements, so the results need no lock.
    std::vector<ListenResult> results(corpus.size());
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // The library's log is one for the process: decoders are opened one at a time.
    std::mutex opening;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&] {
            QString error;
            // Held over both Open and SetPhrases. The early return below releases it too, through
            // the destructor, so the next worker can go on.
            std::unique_lock lock(opening);
            const std::unique_ptr<SphinxDecoder> decoder = SphinxDecoder::Open(
                QString::fromLatin1(SphinxDecoder::kModelFolder), &error, settings);
            // A worker without a decoder takes no index from `next`, so the workers that did open
            // one share out all the recordings.
            if (!decoder) {
                std::fprintf(stderr, "bench: %s\n", error.toUtf8().constData());
                return;
            }
            // Parsing a grammar uses the library's shared state too.
            decoder->SetPhrases(phrases);
            // Released before the decoding starts; held any longer, it would make the workers run
            // one after another.
            lock.unlock();
            // The atomic increment hands each index to one worker, and a worker with short
            // recordings simply fetches more. At the end `next` lies past the corpus size, as each
            // worker draws one index too many before it stops.
            for (std::size_t i = next++; i < corpus.size(); i = next++)
                results[i] = ListenTo(*decoder, corpus[i], trailing_ms);
        });
    // The workers hold references to this function's locals and arguments, so they must all be
    // done before it returns.
    for (std::thread& worker : workers)
        worker.join();
    return results;
}

// The phrase's words as "frames:score-above-loop" each, for tuning the acceptance rule.
std::string WordList(const SphinxDecoder::Scores& scores) {
    std::string list;
    // The score loses its fraction: 12 frames at 340.7 above the loop give "12:340". Words are
    // parted by a space, and no words give an empty string.
    for (const SphinxDecoder::Scores::Word& word : scores.words)
        list += (list.empty() ? "" : " ") + std::to_string(word.frames) + ":" +
                std::to_string(static_cast<long>(word.above_loop));
    return list;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

}  // namespace
}  // namespace quenmor::bench

// Reads the options, makes the corpus once, runs it with each grammar size while gathering the
// figures, then prints the goals. It returns 2 for a bad option, 1 for an empty corpus and
// otherwise 0, also when a goal is missed: the verdicts stand in the printed text alone.
int main(int argc, char** argv) {
    using namespace quenmor::bench;
    // hardware_concurrency may return 0 when the number is not known, hence the lower bound of 1.
    // Sixteen hardware threads give 8 workers.
    int threads = static_cast<int>(std::max(1u, std::min(8u, std::thread::hardware_concurrency())));
    FILE* dump = nullptr;
    quenmor::engine::DecoderSettings settings;
    int trailing_ms = quenmor::engine::MicrophoneListener::kTrailingSilenceMs;
    std::vector<int> sizes = {2, 8, 32};
    int every = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        // Empty when the option is the last argument, so `value` can be read without a null check.
        const char* value = i + 1 < argc ? argv[i + 1] : "";
        // The order of this chain matters: options without a value are tested before the check for
        // a missing one, so they may stand last on the command line. A new flag without a value
        // belongs above that check, an option with one below it.
        if (option == "--no-dither") {
            settings.dither = false;
        } else if (option == "--remove-silence") {
            settings.remove_silence = true;
        } else if (option == "--fresh-mean") {
            // Options take effect from left to right, so a --mean-from after this one replaces the
            // 0.
            settings.mean_from_ms = 0;
            settings.carry_mean = false;
        } else if (option == "--sentence-second-pass") {
            settings.sentence_second_pass = true;
        } else if (option == "--carry-mean") {
            settings.mean_from_ms = 0;
        } else if (i + 1 >= argc) {
            // An unknown word in last place also ends here, since the options that take a value
            // are compared further down.
            std::fprintf(stderr, "bench: %s wants a value\n", option.c_str());
            return 2;
        } else if (option == "--threads") {
            // atoi gives 0 for text that is no number, which becomes 1 here. The extra ++i steps
            // over the value so that the loop does not read it as an option.
            threads = std::max(1, std::atoi(value)), ++i;
        } else if (option == "--dump") {
            dump = std::fopen(value, "w"), ++i;
        } else if (option == "--longest-per-phone") {
            settings.longest_frames_per_phone = std::atof(value), ++i;
        } else if (option == "--every") {
            every = std::max(1, std::atoi(value)), ++i;
        } else if (option == "--loop-weight") {
            settings.loop_weight = std::atof(value), ++i;
        } else if (option == "--trailing") {
            trailing_ms = std::atoi(value), ++i;
        } else if (option == "--grammars") {
            // The list replaces the default sizes. For "8,32" atoi reads 8 and stops at the comma,
            // the inner loop moves to that comma, the step after it skips it, and 32 is read next.
            sizes.clear();
            for (const char* at = value; *at;) {
                sizes.push_back(std::atoi(at));
                while (*at && *at != ',')
                    ++at;
                if (*at == ',')
                    ++at;
            }
            ++i;
        } else if (option == "--mean-from") {
            settings.mean_from_ms = std::atoi(value), ++i;
        } else if (option == "--margin") {
            settings.accept_margin = std::atof(value), ++i;
        } else if (option == "--sentence-margin") {
            settings.sentence_margin = std::atof(value), ++i;
        } else if (option == "--noisy-below") {
            settings.noisy_below_db = std::atof(value), ++i;
        } else if (option == "--noisy-above") {
            settings.noisy_above_db = std::atof(value), ++i;
        } else if (option == "--noisy-margin") {
            settings.noisy_accept_margin = std::atof(value), ++i;
        } else if (option == "--noisy-word-margin") {
            settings.noisy_word_margin = std::atof(value), ++i;
        } else if (option == "--noisy-sentence-margin") {
            settings.noisy_sentence_margin = std::atof(value), ++i;
        } else if (option == "--agreed-margin") {
            settings.agreed_margin = std::atof(value), ++i;
        } else if (option == "--sentence-hmms") {
            settings.sentence_hmms = std::atoi(value), ++i;
        } else if (option == "--word-margin") {
            settings.word_margin = std::atof(value), ++i;
        } else if (option == "--floor") {
            settings.floor_rms = std::atof(value), ++i;
        } else if (option == "--beam") {
            settings.beam = QString::fromLatin1(value), ++i;
        } else if (option == "--wbeam") {
            settings.word_beam = QString::fromLatin1(value), ++i;
        } else if (option == "--pbeam") {
            settings.phone_beam = QString::fromLatin1(value), ++i;
        } else {
            std::fprintf(stderr, "bench: unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::vector<Recording> corpus = MakeCorpus();
    if (every > 1) {  // a quick look at a part of the corpus
        std::vector<Recording> part;
        // The step runs through the corpus order, where the four conditions take turns: a step of
        // 3 visits places 0, 3, 2, 1 of the groups of four and so reaches all conditions.
        for (std::size_t i = 0; i < corpus.size(); i += static_cast<std::size_t>(every))
            part.push_back(std::move(corpus[i]));
        corpus = std::move(part);
    }
    // Progress and errors go to stderr, so the tables on stdout can be redirected by themselves.
    std::fprintf(stderr, "bench: %zu recordings, %d threads\n", corpus.size(), threads);
    if (corpus.empty())
        return 1;

    // (family, held out) → the worst answered share and the worst false accepts where the goals
    // apply.
    std::map<std::pair<VoiceFamily, bool>, double> worst_answered;
    std::map<std::pair<VoiceFamily, bool>, double> worst_false;
    // ... and all their false accepts together: a few tens of other sentences per condition
    // cannot show 1 % alone.
    std::map<std::pair<VoiceFamily, bool>, std::pair<int, int>> goal_false;
    // Counted over all grammar sizes, conditions and voices, babble and tuning voices included,
    // unlike the goals above.
    int confusions = 0;
    std::vector<double> latencies_8;
    int never_ended_8 = 0;
    std::map<int, std::pair<int, int>> voice_correct_8;  // voice → correct, expected
    std::map<int, std::pair<int, int>> sentence_accepts_8;

    std::printf(
        "\nanswered (right command) and false accepts, by voice family: tuning voices | "
        "held-out voices\n%-7s %-22s",
        "grammar", "condition");
    for (const VoiceFamily family : kFamilies)
        std::printf(" %-33s", FamilyName(family));
    std::printf("\n");
    for (const int size : sizes) {
        const std::vector<quenmor::engine::VoicePhrase> phrases = Grammar(size);
        // The extra commands are never spoken, so this stops at 8: the grammar of 32 still has
        // eight phrases that a recording can match.
        const int spoken_in_grammar =
            std::min<int>(size, static_cast<int>(CommandPhrases().size()));
        const std::vector<ListenResult> results =
            RunAll(corpus, phrases, threads, settings, trailing_ms);
        // (condition, family, held out) → tally
        std::map<std::tuple<Condition, VoiceFamily, bool>, Tally> tallies;
        for (std::size_t i = 0; i < corpus.size(); ++i) {
            const Recording& recording = corpus[i];
            const ListenResult& result = results[i];
            const BenchVoice& voice = Voices()[static_cast<std::size_t>(recording.voice)];
            Tally& tally = tallies[{recording.condition, voice.family, voice.held_out}];
            // The index decides, as Grammar keeps the order of CommandPhrases. "Open my mail" has
            // index 5: with 2 commands it counts as something else and accepting it is a false
            // accept, with 8 it is expected.
            const bool expected = recording.command && recording.text < spoken_in_grammar;
            const bool heard = result.hearing.outcome == quenmor::engine::Hearing::Outcome::Heard;
            const std::string heard_name = result.hearing.name.toStdString();
            const std::string& text =
                recording.command ? CommandPhrases()[static_cast<std::size_t>(recording.text)]
                                  : OtherSentences()[static_cast<std::size_t>(recording.text)];
            if (expected) {
                ++tally.expected;
                const bool right = heard && heard_name == text;
                // The bools add 0 or 1. Accepted with the right name is correct, accepted with
                // another is a confusion, and not accepted raises neither.
                tally.correct += right;
                tally.confused += heard && !right;
                confusions += heard && !right;
                if (size == 8) {
                    // The bindings refer to the pair inside the map, so the increments change the
                    // stored counts; a voice seen for the first time starts at 0, 0.
                    auto& [c, e] = voice_correct_8[recording.voice];
                    c += right;
                    ++e;
                }
            } else {
                ++tally.others;
                tally.false_accepts += heard;
                if (size == 8 && !recording.command) {
                    auto& [a, n] = sentence_accepts_8[recording.text];
                    a += heard;
                    ++n;
                }
            }
            // Covers all recordings of this pass, commands and other sentences alike. When
            // listening did not end by itself, the latency would depend on where the recording
            // stops, so those are counted instead of timed.
            if (size == 8) {
                if (result.ended_by_itself)
                    latencies_8.push_back(result.latency_s);
                else
                    ++never_ended_8;
            }
            // One tab-separated line per recording and grammar size, without a heading line. The
            // arguments must keep the order and types of the format. A false accept shows as
            // expected 0 with a name in place of "-".
            if (dump)
                std::fprintf(dump,
                             "%d\t%s\t%d\t%s\t%d\t%s\t%s\t%.3f\t%.4f\t%s\t%.0f\t%.0f\t%d\t%d\t%s\t%"
                             ".3f\t%s\t%d\t%s\t%.0f\t%.0f\t%.0f\t%.3f\t%d\t%.1f\n",
                             size, voice.Label().c_str(), voice.held_out ? 1 : 0,
                             ConditionName(recording.condition), expected ? 1 : 0, text.c_str(),
                             heard ? heard_name.c_str() : "-", result.hearing.margin,
                             result.finish_cpu_s, result.scores.best_phrase.toUtf8().constData(),
                             result.scores.phrase_score, result.scores.loop_score,
                             result.scores.frames, result.scores.speech_frames,
                             result.scores.sounds.toUtf8().constData(),
                             result.scores.worst_word_margin, WordList(result.scores).c_str(),
                             result.scores.phones, result.scores.sentence.toUtf8().constData(),
                             result.scores.sentence_score, result.scores.phrase_acoustic,
                             result.scores.sentence_acoustic, result.scores.above_sentence,
                             result.scores.sentence_agrees ? 1 : 0, result.scores.spread_db);
        }
        for (const Condition condition : kConditions) {
            std::printf("%-7d %-22s", size, ConditionName(condition));
            for (const VoiceFamily family : kFamilies) {
                for (const bool held_out : {false, true}) {
                    // A combination without recordings, possible with --every, yields a new empty
                    // tally, which Percent turns into 0.0 %.
                    const Tally& t = tallies[{condition, family, held_out}];
                    const double answered = Percent(t.correct, t.expected);
                    const double false_accepts = Percent(t.false_accepts, t.others);
                    std::printf("%s%5.1f %% %4.1f %%fa", held_out ? " | " : " ", answered,
                                false_accepts);
                    if (GoalCondition(condition) && GoalGrammar(size)) {
                        const auto key = std::make_pair(family, held_out);
                        // The minimum has to start at 100: a new entry made by [] would be 0 and
                        // stay the lowest. The maximum below can start from that 0.
                        worst_answered.try_emplace(key, 100.0);
                        worst_answered[key] = std::min(worst_answered[key], answered);
                        worst_false[key] = std::max(worst_false[key], false_accepts);
                        // Sums the counts and not the percentages, so conditions with more
                        // recordings weigh more in the total share.
                        goal_false[key].first += t.false_accepts;
                        goal_false[key].second += t.others;
                    }
                }
            }
            std::printf("\n");
        }
    }

    std::printf("\n8 commands, right by voice (held-out marked *):");
    for (const auto& [voice, counts] : voice_correct_8) {
        const BenchVoice& v = Voices()[static_cast<std::size_t>(voice)];
        std::printf("  %s%s %d/%d", v.Label().c_str(), v.held_out ? "*" : "", counts.first,
                    counts.second);
    }
    std::printf("\n8 commands, accepted other sentences:");
    for (const auto& [sentence, counts] : sentence_accepts_8)
        if (counts.first > 0)
            std::printf("  \"%s\" %d/%d",
                        OtherSentences()[static_cast<std::size_t>(sentence)].c_str(), counts.first,
                        counts.second);
    std::printf("\n");
    std::printf("\n%-58s %-22s %-10s %s\n", "goal (silence, -40 dB, 15 dB; 8 and 32 commands)",
                "measured", "target", "verdict");
    for (const VoiceFamily family : kFamilies) {
        // Tuning voices get the same two lines, but with target and verdict left blank: the goals
        // judge the held-out voices.
        for (const bool held_out : {true, false}) {
            const auto key = std::make_pair(family, held_out);
            char label[96];
            char measured[32];
            char target[16];
            std::snprintf(label, sizeof label, "%s, %s voices: answered, worst", FamilyName(family),
                          held_out ? "held-out" : "tuning");
            std::snprintf(measured, sizeof measured, "%.1f %%", worst_answered[key]);
            std::snprintf(target, sizeof target, ">= %.0f %%", AnsweredGoal(family));
            std::printf("%-58s %-22s %-10s %s\n", label, measured, held_out ? target : "",
                        held_out ? Verdict(worst_answered[key] >= AnsweredGoal(family)) : "");
            std::snprintf(label, sizeof label, "%s, %s voices: false accepts, all",
                          FamilyName(family), held_out ? "held-out" : "tuning");
            // The verdict rests on this pooled share, with the worst single one shown beside it.
            // One false accept in 21 and none in another 21 give a worst of 4.8 % but 1 / 42 =
            // 2.38 % over all.
            const double all_false = Percent(goal_false[key].first, goal_false[key].second);
            std::snprintf(measured, sizeof measured, "%.2f %% (worst %.1f %%)", all_false,
                          worst_false[key]);
            std::printf("%-58s %-22s %-10s %s\n", label, measured, held_out ? "<= 1 %" : "",
                        held_out ? Verdict(all_false <= 1.0) : "");
        }
    }
    std::printf("%-58s %-22d %-10s %s\n", "confusions between commands, all grammars", confusions,
                "0", Verdict(confusions == 0));
    // Listening ends by itself: the whole wait is the endpointer's and the decoding's.
    char latency[96];
    // Taken over the recordings where listening ended by itself. With none of them Quantile
    // returns 0, so the verdict below also demands that `never_ended_8` is 0.
    const double p95 = Quantile(latencies_8, 0.95);
    std::snprintf(latency, sizeof latency, "p50 %.3f s, p95 %.3f s; %d never",
                  Quantile(latencies_8, 0.5), p95, never_ended_8);
    std::printf("%-58s %-22s %-10s %s\n", "end of words -> result (8 commands)", latency,
                "<= 0.3 s", Verdict(never_ended_8 == 0 && p95 <= 0.3));
    if (dump)
        std::fclose(dump);
    return 0;
}
