// SPDX-License-Identifier: GPL-3.0-or-later
// Load scaling: reading characters of growing size against decoding their pictures alone.
#include "bench_load.h"

#include <zip.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_characters.h"
#include "data_peak.h"
#include "engine/file/character_file.h"
#include "proc_stats.h"

namespace quenmor::bench {
namespace {

using Steady = std::chrono::steady_clock;

// Every PNG entry of the file, taken out once so that the floor measures decoding only.
std::vector<QByteArray> PngEntries(const QString& path) {
    std::vector<QByteArray> pictures;
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (archive == nullptr)
        return pictures;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const QByteArray name(zip_get_name(archive, static_cast<zip_uint64_t>(i), 0));
        zip_stat_t stat;
        if (!name.endsWith(".png") ||
            zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            continue;
        QByteArray bytes(static_cast<qsizetype>(stat.size), Qt::Uninitialized);
        zip_file_t* entry = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
        if (entry != nullptr &&
            zip_fread(entry, bytes.data(), stat.size) == static_cast<zip_int64_t>(stat.size))
            pictures.push_back(bytes);
        if (entry != nullptr)
            zip_fclose(entry);
    }
    zip_discard(archive);
    return pictures;
}

double LoadMs(const QString& path) {
    const auto start = Steady::now();
    const engine::CharacterData data = engine::ReadCharacterFile(path);
    const auto end = Steady::now();
    if (data.frames.empty())
        std::fprintf(stderr, "%s: no frames\n", qPrintable(path));
    return MsBetween(start, end);
}

double DecodeMs(const std::vector<QByteArray>& pictures) {
    const auto start = Steady::now();
    for (const QByteArray& bytes : pictures) {
        QImage image;
        image.loadFromData(bytes, "PNG");
        if (image.isNull())
            std::fprintf(stderr, "a picture does not decode\n");
    }
    return MsBetween(start, Steady::now());
}

}  // namespace

void RunLoadScaling(const QString& self, const QString& folder, int runs) {
    std::vector<std::pair<QString, QString>> files;  // key, path
    files.emplace_back(QStringLiteral("merlin"), MerlinPath());
    for (const int frames : {32, 128, 512, 2048}) {
        const QString path = folder + QStringLiteral("/scaled%1.acs").arg(frames);
        WriteScaledCharacter(path, frames);
        files.emplace_back(QString::number(frames), path);
    }
    for (const auto& [key, path] : files) {
        const std::vector<QByteArray> pictures = PngEntries(path);
        LoadMs(path);  // warm the page cache and the allocator
        DecodeMs(pictures);
        for (int run = 0; run < runs; ++run) {
            std::printf("load.%s %.3f\n", qPrintable(key), LoadMs(path));
            std::printf("decode.%s %.3f\n", qPrintable(key), DecodeMs(pictures));
        }
        // Each peak in a fresh process, where the load's code runs for the first time.
        for (int run = 0; run < runs; ++run) {
            QProcess peak;
            peak.start(self, {QStringLiteral("peak"), path});
            peak.waitForFinished(60000);
            for (const QByteArray& line : peak.readAllStandardOutput().split('\n')) {
                const QList<QByteArray> words = line.split(' ');
                if (words.size() == 2)
                    std::printf("%s.%s %s\n", words[0].constData(), qPrintable(key),
                                words[1].constData());
            }
        }
        std::fflush(stdout);
    }
}

void PrintLoadPeak(const QString& path) {
    DataPeakSampler sampler;
    ReadMemoryStatus();  // its own code and buffers in place before the first reading counts
    // Start the kernel's high-water mark over where it allows it, so only the load counts there.
    if (QFile clear(QStringLiteral("/proc/self/clear_refs")); clear.open(QIODevice::WriteOnly))
        clear.write("5");
    const MemoryStatus before = ReadMemoryStatus();
    const int64_t data_before = sampler.StartBytes();
    const engine::CharacterData data = engine::ReadCharacterFile(path);
    const int64_t sampled = sampler.Stop() - data_before;
    const MemoryStatus after = ReadMemoryStatus();
    const int64_t total = after.most_resident - before.resident;
    // The pages of the program and its libraries that the load ran for the first time in this
    // process: file pages, shared with every other program using them and no copy of the
    // character. Reported beside the peak, not in it.
    const int64_t code = after.file - before.file;
    const int64_t shared = after.shared - before.shared;
    // The load's own data: the most anonymous memory sampled, plus any shared memory it made. The
    // high-water mark less all the code is a floor for it that no brief peak between two samples
    // escapes.
    const int64_t peak = std::max(sampled + shared, total - code);
    std::printf("peak %lld\n", static_cast<long long>(peak));
    std::printf("decoded %lld\n", static_cast<long long>(DecodedBytes(data)));
    std::printf("peak_code %lld\n", static_cast<long long>(code));
    std::printf("peak_total %lld\n", static_cast<long long>(total));
    std::printf("peak_sampled %lld\n", static_cast<long long>(sampled));
    std::printf("peak_samples %lld\n", static_cast<long long>(sampler.Samples()));
}

}  // namespace quenmor::bench
