// SPDX-License-Identifier: GPL-3.0-or-later
// The engine's in-process benchmarks; prints "key value" lines for bench/run.sh to tabulate.
//   quenmor_bench_engine still-merlin PATH      writes Merlin without idle animations
//   quenmor_bench_engine decoded [PATH]         "decoded bytes" of a character (Merlin by default)
//   quenmor_bench_engine load FOLDER RUNS       load scaling (see bench_load.h)
//   quenmor_bench_engine peak PATH              one load's resident peak
//   quenmor_bench_engine many COUNT SECONDS     many characters animating (needs a desktop)
//   quenmor_bench_engine speak TEXT RUNS        Speak to first sample through the engine
//   quenmor_bench_engine after-stop LONG TEXT RUNS   the same after a long speech stopped
//   quenmor_bench_engine espeak TEXT RUNS       the same text through espeak-ng alone
//   quenmor_bench_engine startup                the program's start-up steps, timed
#include <QApplication>
#include <cstdio>
#include <exception>

#include "bench_characters.h"
#include "bench_load.h"
#include "bench_many.h"
#include "bench_speech.h"
#include "bench_startup.h"
#include "engine/file/character_file.h"

namespace {

int Run(const QStringList& args) {
    using namespace quenmor::bench;
    const QString mode = args.value(1);
    if (mode == "still-merlin" && args.size() == 3) {
        WriteStillMerlin(args[2]);
    } else if (mode == "decoded" && args.size() <= 3) {
        const QString path = args.size() == 3 ? args[2] : MerlinPath();
        const auto data = quenmor::engine::ReadCharacterFile(path);
        std::printf("decoded %lld\n", static_cast<long long>(DecodedBytes(data)));
        std::printf("decoded_1x %lld\n", static_cast<long long>(DecodedBytesAt1x(data)));
    } else if (mode == "load" && args.size() == 4) {
        RunLoadScaling(args[0], args[2], args[3].toInt());
    } else if (mode == "peak" && args.size() == 3) {
        PrintLoadPeak(args[2]);
    } else if (mode == "many" && args.size() == 4) {
        RunManyCharacters(args[2].toInt(), args[3].toInt());
    } else if (mode == "speak" && args.size() == 4) {
        RunEngineSpeech(args[2], args[3].toInt());
    } else if (mode == "after-stop" && args.size() == 5) {
        RunSpeechAfterStop(args[2], args[3], args[4].toInt());
    } else if (mode == "espeak" && args.size() == 4) {
        RunEspeakAlone(args[2], args[3].toInt());
    } else if (mode == "startup" && args.size() == 2) {
        RunStartupPhases();
    } else {
        std::fprintf(
            stderr,
            "usage: quenmor_bench_engine still-merlin PATH | decoded [PATH] | load FOLDER "
            "RUNS | peak PATH | many COUNT SECONDS | speak TEXT RUNS | after-stop LONG TEXT "
            "RUNS | espeak TEXT RUNS | "
            "startup\n");
        return 2;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The desktop parts want widgets; the file parts run anywhere.
    QApplication application(argc, argv);
    int status = 2;
    try {
        status = Run(QApplication::arguments());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quenmor_bench_engine: %s\n", error.what());
    }
    std::fflush(nullptr);
    // As the program does: Qt's PulseAudio backend may crash in its static destructors.
    std::_Exit(status);
}
