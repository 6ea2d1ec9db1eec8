// Loading Merlin.acs (read, check, decode) beside the floor: decoding its PNG pictures alone.
#include <benchmark/benchmark.h>
#include <zip.h>

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <cstdio>
#include <vector>

#include "engine/file/character_file.h"

namespace {

// The environment variable picks another character file for both benchmarks; set but empty counts
// as not set.
QString MerlinPath() {
    const QByteArray given = qgetenv("QUENMOR_BENCH_CHARACTER");
    return given.isEmpty() ? QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs")
                           : QString::fromLocal8Bit(given);
}

// Every PNG entry of the file, taken out once so that the floor measures decoding only.
std::vector<QByteArray> PngEntries(const QString& path) {
    // Stays empty when the archive can't be opened, which DecodePicturesAlone reports as an error.
    std::vector<QByteArray> pictures;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr) {
        return pictures;
    }
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // An entry without a readable name gives an empty array here, which fails the suffix test
        // below and is skipped.
        const QByteArray name(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
        zip_stat_t stat;
        if (!name.endsWith(".png") ||
            zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0) {
            continue;
        }
        // The buffer needs no clearing, because it is kept only if zip_fread filled all of it. An
        // entry that can't be opened or comes up short is left out.
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (entry != nullptr &&
            zip_fread(entry, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size)) {
            pictures.push_back(bytes);
        }
        if (entry != nullptr) {
            zip_fclose(entry);
        }
    }
    // Closes the archive without writing anything back.
    zip_discard(archive);
    return pictures;
}

// Each round reads the file anew, and the loaded character is also destroyed inside the timed
// loop, so its release counts too.
void LoadMerlin(benchmark::State& state) {
    const QString path = MerlinPath();
    size_t frames = 0;
    for (auto _ : state) {
        const quenmor::engine::CharacterData merlin = quenmor::engine::ReadCharacterFile(path);
        // The count leaves the loop so that it can be reported once, after the timing.
        frames = merlin.frames.size();
        benchmark::DoNotOptimize(merlin.frames.data());
    }
    state.counters["frames"] = static_cast<double>(frames);
}

// The archive is read before the timed loop, so neither file access nor unzipping is in the
// result.
void DecodePicturesAlone(benchmark::State& state) {
    const std::vector<QByteArray> pictures = PngEntries(MerlinPath());
    if (pictures.empty()) {
        state.SkipWithError("no pictures in the character file");
        return;
    }
    for (auto _ : state) {
        for (const QByteArray& bytes : pictures) {
            QImage image;
            // Naming the format spares QImage from working it out from the data.
            image.loadFromData(bytes, "PNG");
            // Makes the pixels count as used, so that the decoding can't be optimized away.
            benchmark::DoNotOptimize(image.constBits());
        }
    }
    state.counters["pictures"] = static_cast<double>(pictures.size());
}

}  // namespace

// Each benchmark runs for at least a second, so that a result in milliseconds rests on repeated
// rounds.
BENCHMARK(LoadMerlin)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(DecodePicturesAlone)->Unit(benchmark::kMillisecond)->MinTime(1.0);

BENCHMARK_MAIN();
