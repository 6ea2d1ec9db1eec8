// Reads a character file: the archive, its mimetype, its manifest, then its pictures.
#include "engine/file/character_file.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/file/character_path.h"
#include "engine/file/file_error.h"
#include "engine/file/manifest_keys.h"
#include "engine/file/manifest_reader.h"
#include "engine/file/png_header.h"
#include "engine/file/zip_archive.h"

namespace quenmor::engine {
namespace {

constexpr char kMimeTypeEntryName[] = "mimetype";

void CheckMimeType(ZipArchive& archive, const QString& file) {
    const QString mimetype = QLatin1String(kMimeTypeEntryName);
    if (!archive.Contains(mimetype)) {
        FailFile(file, QStringLiteral("is not a character file: it has no 'mimetype' entry"));
    }
    if (archive.Names().constFirst() != mimetype) {
        FailFile(file,
                 QStringLiteral("is not a character file: 'mimetype' is not its first entry"));
    }
    if (!archive.IsStored(0)) {
        FailFile(file, QStringLiteral("is not a character file: its 'mimetype' entry is "
                                      "compressed; it must be stored"));
    }
    const QByteArray expected(kCharacterMimeType);
    const QByteArray text = archive.Read(mimetype, expected.size() + 64);
    if (text != expected) {
        FailFile(file, QStringLiteral("is not a character file: its mimetype is '%1', not '%2'")
                           .arg(QString::fromUtf8(text.left(64)), QLatin1String(expected)));
    }
}

// Decodes the pictures the manifest names, each once however many frames share it. Every picture
// is checked from its header before it decodes (Add); they decode several at once on several
// threads, since decoding is nearly all of a load and the program waits for it to start, in
// batches, so that only one batch's encoded bytes are held beside the decoded pictures (DecodeAll
// decodes the last).
class PictureDecoder {
  public:
    PictureDecoder(ZipArchive& archive, const QString& file, const CharacterFileLimits& limits)
        : archive_(archive), file_(file), limits_(limits) {}

    // Checks picture `name` by its header and returns its size; decoding waits for DecodeAll.
    QSize Add(const QString& name, const QString& who) {
        const auto found = index_.constFind(name);
        if (found != index_.cend()) {
            return pending_[*found].size;
        }
        if (!archive_.Contains(name)) {
            FailFile(file_, QStringLiteral("%1 names image '%2', but the file has no such entry")
                                .arg(who, name));
        }
        QByteArray bytes = archive_.Read(name);
        const std::optional<QSize> size = ReadPngSize(bytes);
        if (!size) {
            FailFile(file_, QStringLiteral("image '%1' is not a PNG picture").arg(name));
        }
        if (size->width() > limits_.max_image_side_px ||
            size->height() > limits_.max_image_side_px) {
            FailFile(file_, QStringLiteral("image '%1' is %2 × %3 pixels, more than the limit of "
                                           "%4 per side")
                                .arg(name)
                                .arg(size->width())
                                .arg(size->height())
                                .arg(limits_.max_image_side_px));
        }
        total_pixels_ += int64_t{size->width()} * size->height();
        if (total_pixels_ > limits_.max_total_pixels) {
            FailFile(file_, QStringLiteral("the images hold more than %1 pixels in all")
                                .arg(limits_.max_total_pixels));
        }
        index_.insert(name, pending_.size());
        pending_.push_back(Pending{std::move(bytes), *size, QImage()});
        if (pending_.size() - decoded_ >= kBatchPictures) {
            DecodeAll();
        }
        return *size;
    }

    // Decodes every added picture not yet decoded; a picture that does not decode to its header's
    // size comes out null, and Picture reports it.
    void DecodeAll() {
        std::atomic<size_t> next{decoded_};
        const auto work = [this, &next] {
            for (size_t i = next++; i < pending_.size(); i = next++) {
                Pending& picture = pending_[i];
                QImage image;
                if (image.loadFromData(picture.bytes, "PNG") && image.size() == picture.size) {
                    image.convertTo(QImage::Format_ARGB32_Premultiplied);
                    picture.image = std::move(image);
                }
                picture.bytes = QByteArray();
            }
        };
        // A few pictures are not worth a thread; many share the cores, up to kMostThreads.
        constexpr size_t kPicturesPerThread = 16;
        constexpr unsigned kMostThreads = 8;
        const size_t wanted = std::min<size_t>(
            {(pending_.size() - decoded_) / kPicturesPerThread,
             std::max(1U, std::min(kMostThreads, std::thread::hardware_concurrency())) - 1});
        std::vector<std::thread> helpers;
        for (size_t i = 0; i < wanted; ++i) {
            helpers.emplace_back(work);
        }
        work();
        for (std::thread& helper : helpers) {
            helper.join();
        }
        decoded_ = pending_.size();
    }

    QImage Picture(const QString& name) const {
        const QImage& image = pending_[index_.value(name)].image;
        if (image.isNull()) {
            FailFile(file_, QStringLiteral("image '%1' cannot be decoded").arg(name));
        }
        return image;
    }

  private:
    struct Pending {
        QByteArray bytes;
        QSize size;
        QImage image;
    };
    // Enough to keep every thread busy, few enough that their bytes stay small beside the pictures.
    static constexpr size_t kBatchPictures = 128;

    ZipArchive& archive_;
    QString file_;
    CharacterFileLimits limits_;
    QHash<QString, size_t> index_;
    std::vector<Pending> pending_;
    size_t decoded_ = 0;  // pending_ before this index are decoded
    int64_t total_pixels_ = 0;
};

void CheckFits(const QSize& image, const QPoint& place, const QSize& frame_size,
               const QString& file, const QString& who, const QString& name) {
    if (place.x() + image.width() > frame_size.width() ||
        place.y() + image.height() > frame_size.height()) {
        FailFile(file, QStringLiteral("%1: image '%2' (%3 × %4 at %5, %6) does not fit the frame "
                                      "size %7 × %8")
                           .arg(who, name)
                           .arg(image.width())
                           .arg(image.height())
                           .arg(place.x())
                           .arg(place.y())
                           .arg(frame_size.width())
                           .arg(frame_size.height()));
    }
}

// Characters read before, by file. A copy of a CharacterData shares its pictures' pixels (QImage
// copies share until written), so characters loaded from one unchanged file hold one set of
// decoded frames between them. An entry goes once nothing but the cache holds its pictures.
class LoadedFiles {
  public:
    std::optional<CharacterData> Find(const QFileInfo& file, const CharacterFileLimits& limits) {
        std::lock_guard lock(mutex_);
        Forget();
        for (const Entry& entry : entries_) {
            if (entry.path == file.canonicalFilePath() && entry.modified == file.lastModified() &&
                entry.size_bytes == file.size() && entry.limits == limits) {
                return entry.data;
            }
        }
        return std::nullopt;
    }

    void Add(const QFileInfo& file, const CharacterFileLimits& limits, const CharacterData& data) {
        std::lock_guard lock(mutex_);
        Forget();
        entries_.push_back(
            Entry{file.canonicalFilePath(), file.lastModified(), file.size(), limits, data});
    }

  private:
    struct Entry {
        QString path;
        QDateTime modified;
        qint64 size_bytes = 0;
        CharacterFileLimits limits;
        CharacterData data;
    };

    // Drops the entries whose pictures no loaded character shares any more.
    void Forget() {
        std::erase_if(entries_, [](const Entry& entry) {
            return std::all_of(entry.data.frames.begin(), entry.data.frames.end(),
                               [](const Frame& frame) { return frame.image.isDetached(); });
        });
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

LoadedFiles& Loaded() {
    static LoadedFiles loaded;
    return loaded;
}

// A file being read ahead of its load, by the file as it was when the reading began.
struct Prefetch {
    QString path;
    QDateTime modified;
    qint64 size_bytes = 0;
    CharacterFileLimits limits;

    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<CharacterData> data;  // empty when the reading failed
};

class Prefetches {
  public:
    void Start(const QFileInfo& file, const QString& display_name,
               const CharacterFileLimits& limits) {
        auto prefetch = std::make_shared<Prefetch>();
        prefetch->path = file.canonicalFilePath();
        prefetch->modified = file.lastModified();
        prefetch->size_bytes = file.size();
        prefetch->limits = limits;
        {
            std::lock_guard lock(mutex_);
            pending_ = prefetch;
        }
        // The thread holds the reading until it ends; dropped unclaimed, the result goes with it.
        std::thread([prefetch, resolved = file.filePath(), display_name] {
            std::optional<CharacterData> data;
            try {
                data = ReadCharacterFile(resolved, display_name, prefetch->limits);
            } catch (...) {
                // The load reads the file again and reports what is wrong with it.
            }
            std::lock_guard lock(prefetch->mutex);
            prefetch->data = std::move(data);
            prefetch->done = true;
            prefetch->finished.notify_all();
        }).detach();
    }

    // What was read ahead for `file`, once read; the first load after a prefetch takes it or
    // drops it.
    std::optional<CharacterData> Take(const QFileInfo& file, const CharacterFileLimits& limits) {
        std::shared_ptr<Prefetch> prefetch;
        {
            std::lock_guard lock(mutex_);
            prefetch = std::move(pending_);
        }
        if (!prefetch || prefetch->path != file.canonicalFilePath() ||
            prefetch->modified != file.lastModified() || prefetch->size_bytes != file.size() ||
            !(prefetch->limits == limits)) {
            return std::nullopt;
        }
        std::unique_lock lock(prefetch->mutex);
        prefetch->finished.wait(lock, [prefetch] { return prefetch->done; });
        return std::move(prefetch->data);
    }

  private:
    std::mutex mutex_;
    std::shared_ptr<Prefetch> pending_;
};

Prefetches& Prefetched() {
    static Prefetches prefetched;
    return prefetched;
}

}  // namespace

CharacterData LoadCharacterFile(const QString& path, const CharacterFileLimits& limits) {
    const QString resolved = ResolveCharacterPath(path);
    const QFileInfo file(resolved);
    if (std::optional<CharacterData> known = Loaded().Find(file, limits)) {
        return std::move(*known);
    }
    std::optional<CharacterData> fetched = Prefetched().Take(file, limits);
    CharacterData data = fetched ? std::move(*fetched) : ReadCharacterFile(resolved, path, limits);
    Loaded().Add(file, limits, data);
    return data;
}

void PrefetchCharacterFile(const QString& path, const CharacterFileLimits& limits) {
    QString resolved;
    try {
        resolved = ResolveCharacterPath(path);
    } catch (const service::ServiceError&) {
        return;  // nothing to read ahead; the load says so
    }
    Prefetched().Start(QFileInfo(resolved), path, limits);
}

CharacterData ReadCharacterFile(const QString& path, const QString& display_name,
                                const CharacterFileLimits& limits) {
    const QString file = display_name.isEmpty() ? path : display_name;
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        if (!input.exists()) {
            FailFile(file, QStringLiteral("no such character file"));
        }
        FailFile(file, QStringLiteral("cannot be opened (%1)").arg(input.errorString()));
    }
    if (input.size() > limits.max_file_bytes) {
        FailFile(file, QStringLiteral("the file is %1 bytes, more than the limit of %2")
                           .arg(input.size())
                           .arg(limits.max_file_bytes));
    }
    const QByteArray bytes = input.readAll();
    if (bytes.size() != input.size()) {
        FailFile(file, QStringLiteral("cannot be read (%1)").arg(input.errorString()));
    }
    return ReadCharacterBytes(bytes, file, limits);
}

CharacterData ReadCharacterBytes(const QByteArray& bytes, const QString& display_name,
                                 const CharacterFileLimits& limits) {
    const QString& file = display_name;
    if (bytes.size() > limits.max_file_bytes) {
        FailFile(file, QStringLiteral("the file is %1 bytes, more than the limit of %2")
                           .arg(bytes.size())
                           .arg(limits.max_file_bytes));
    }
    ZipArchive archive(bytes, file, limits);
    CheckMimeType(archive, file);
    const QString manifest_name = QLatin1String(kManifestEntryName);
    if (!archive.Contains(manifest_name)) {
        FailFile(file, QStringLiteral("the file has no '%1'").arg(manifest_name));
    }
    Manifest manifest =
        ReadManifest(archive.Read(manifest_name, limits.max_manifest_bytes), file, limits);
    CharacterData& character = manifest.character;

    PictureDecoder decoder(archive, file, limits);
    for (size_t i = 0; i < character.frames.size(); ++i) {
        const Frame& frame = character.frames[i];
        const QString who = QStringLiteral("frame %1").arg(i);
        const QString& name = manifest.frame_images[i];
        CheckFits(decoder.Add(name, who), frame.offset, character.frame_size, file, who, name);
    }
    const bool has_mouths = !manifest.mouth_images[0].isEmpty();
    for (size_t i = 0; has_mouths && i < character.mouths.size(); ++i) {
        const MouthOverlay& mouth = character.mouths[i];
        const QString who =
            QStringLiteral("mouth shape '%1'")
                .arg(QLatin1String(kMouthShapeKeys[i].data(),
                                   static_cast<qsizetype>(kMouthShapeKeys[i].size())));
        const QString& name = manifest.mouth_images[i];
        CheckFits(decoder.Add(name, who), mouth.place, character.frame_size, file, who, name);
    }
    decoder.DecodeAll();
    for (size_t i = 0; i < character.frames.size(); ++i) {
        character.frames[i].image = decoder.Picture(manifest.frame_images[i]);
    }
    for (size_t i = 0; has_mouths && i < character.mouths.size(); ++i) {
        character.mouths[i].image = decoder.Picture(manifest.mouth_images[i]);
    }
    return std::move(manifest.character);
}

}  // namespace quenmor::engine
