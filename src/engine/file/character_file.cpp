// SPDX-License-Identifier: GPL-3.0-or-later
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

#include "engine/file/base/file_error.h"
#include "engine/file/character_path.h"
#include "engine/file/manifest/manifest_keys.h"
#include "engine/file/manifest/manifest_reader.h"
#include "engine/file/picture_decoding.h"
#include "engine/file/png/picture_scales.h"
#include "engine/file/zip/zip_archive.h"

namespace quenmor::engine {
namespace {

// Turns a character archive into a CharacterData, failing with a ServiceError that names the file
// at the first broken rule. Reading from disk or from bytes meets in ReadArchive, which checks the
// mimetype, the manifest and picture sizes before decoding starts. LoadCharacterFile tries the
// cache of earlier loads first, then a reading begun ahead, and reads the file itself only when
// both have nothing. Such a load may return while pictures are still decoding; the data then
// carries the PictureDecoding that fills them in later. The cache and the prefetch slot are
// process-wide, each behind its own mutex.
constexpr char kMimeTypeEntryName[] = "mimetype";

// The order of the checks matters: each one relies on what the one before it has established.
void CheckMimeType(ZipArchive& archive, const QString& file) {
    const QString mimetype = QLatin1String(kMimeTypeEntryName);
    if (!archive.Contains(mimetype)) {
        FailFile(file, QStringLiteral("is not a character file: it has no 'mimetype' entry"));
    }
    // The archive has at least one entry here, since Contains succeeded; constFirst on an empty
    // list would be invalid.
    if (archive.Names().constFirst() != mimetype) {
        FailFile(file,
                 QStringLiteral("is not a character file: 'mimetype' is not its first entry"));
    }
    // Index 0 is the mimetype entry because the check above has just proved it comes first.
    if (!archive.IsStored(0)) {
        FailFile(file, QStringLiteral("is not a character file: its 'mimetype' entry is "
                                      "compressed; it must be stored"));
    }
    const QByteArray expected(kCharacterMimeType);
    // The cap leaves 64 bytes beyond the expected text, so a somewhat longer wrong type can still
    // be read and quoted in the message.
    const QByteArray text = archive.Read(mimetype, expected.size() + 64);
    if (text != expected) {
        // Both values go into one arg call, which substitutes them in a single pass, so a "%2"
        // inside the file's own text is not replaced.
        FailFile(file, QStringLiteral("is not a character file: its mimetype is '%1', not '%2'")
                           .arg(QString::fromUtf8(text.left(64)), QLatin1String(expected)));
    }
}

// Compares the image's right and bottom edges with the frame's; touching the edge is allowed. In a
// frame 128 wide, an image 100 wide fits at x = 28 (28 + 100 = 128) and fails at x = 29.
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

// The frames a character's first appearance shows at once: its first, the showing animation's
// first and last (the rest pose), or the first frame of its first animation.
std::vector<int> FirstFrames(const CharacterData& character) {
    // Frame 0 is listed whatever the animations say. The list may repeat a frame: a showing
    // animation with frames 0, 4, 7 gives 0, 0, 7.
    std::vector<int> frames{0};
    // The state's index is tested for presence, range and a non-empty frame list, because front
    // and back below are undefined on an empty vector.
    const auto valid = [&character](std::optional<int> animation) {
        return animation && *animation >= 0 &&
               static_cast<size_t>(*animation) < character.animations.size() &&
               !character.animations[static_cast<size_t>(*animation)].frames.empty();
    };
    if (valid(character.states.showing)) {
        const Animation& showing =
            character.animations[static_cast<size_t>(*character.states.showing)];
        frames.push_back(showing.frames.front());
        frames.push_back(showing.frames.back());
    } else {
        // Animations without frames are passed over; if none has a frame, the list stays at frame
        // 0 alone.
        for (const Animation& animation : character.animations) {
            if (!animation.frames.empty()) {
                frames.push_back(animation.frames.front());
                break;
            }
        }
    }
    return frames;
}

// The larger pictures: each exactly its scale times its 1× picture, so it fits where that one
// does; only those of the scale the screens need decode (CharacterFileLimits::picture_scale).
template <class Who>
void AddScaledPictures(PictureDecoding& decoding, const Manifest& manifest,
                       const std::vector<QSize>& frame_sizes, const std::vector<QSize>& mouth_sizes,
                       const QString& file, const CharacterFileLimits& limits,
                       const Who& mouth_who) {
    const std::vector<int>& scales = manifest.character.picture_scales;
    // With picture_scale 0 this result decides nothing, as the test in the loop is already true
    // for every scale. Otherwise, when the serving scale is not one of the file's, no larger
    // picture is marked for decoding.
    const int decoded_scale = ScaleServing(
        scales, limits.picture_scale == 0 ? kLargestPictureScale + 1 : limits.picture_scale);
    // The index s, not the scale itself, is handed to the decoding; it is the position in
    // picture_scales, the same order Frame::scaled keeps.
    for (size_t s = 0; s < scales.size(); ++s) {
        const int scale = scales[s];
        // CheckedOnly pictures still go through the size check below, so a file with a wrong
        // larger picture fails the same way whichever screen it is loaded for.
        const PictureDecoding::Wanted wanted = limits.picture_scale == 0 || scale == decoded_scale
                                                   ? PictureDecoding::Wanted::Decoded
                                                   : PictureDecoding::Wanted::CheckedOnly;
        // The match must be exact in both directions: for a 1× picture of 100 × 80, scale 2
        // demands 200 × 160, and 200 × 161 fails.
        const auto check = [&](const QSize& size, const QSize& one, const QString& who,
                               const QString& name, const QString& scaled) {
            if (size != one * scale) {
                FailFile(file, QStringLiteral("%1: image '%2' is %3 × %4 pixels; at scale %5 it "
                                              "must be %6 × %7, %5 times '%8'")
                                   .arg(who, scaled)
                                   .arg(size.width())
                                   .arg(size.height())
                                   .arg(scale)
                                   .arg(one.width() * scale)
                                   .arg(one.height() * scale)
                                   .arg(name));
            }
        };
        for (size_t i = 0; i < frame_sizes.size(); ++i) {
            const QString who = QStringLiteral("frame %1").arg(i);
            const QString& name = manifest.frame_images[i];
            const QString scaled = ScaledPictureName(name, scale);
            check(decoding.AddScaledFrame(i, s, scaled, who, wanted), frame_sizes[i], who, name,
                  scaled);
        }
        // For a character without mouth pictures mouth_sizes is empty, so this loop does nothing
        // and the empty image names are never used.
        for (size_t i = 0; i < mouth_sizes.size(); ++i) {
            const QString& name = manifest.mouth_images[i];
            const QString scaled = ScaledPictureName(name, scale);
            check(decoding.AddScaledMouth(i, s, scaled, mouth_who(i), wanted), mouth_sizes[i],
                  mouth_who(i), name, scaled);
        }
    }
}

// Takes ownership of the archive and passes it on to the decoding, which may go on needing it
// after this function has returned.
CharacterData ReadArchive(std::unique_ptr<ZipArchive> archive, const QString& file,
                          const CharacterFileLimits& limits, PictureDecoding::Wait wait) {
    CheckMimeType(*archive, file);
    const QString manifest_name = QLatin1String(kManifestEntryName);
    if (!archive->Contains(manifest_name)) {
        FailFile(file, QStringLiteral("the file has no '%1'").arg(manifest_name));
    }
    Manifest manifest =
        ReadManifest(archive->Read(manifest_name, limits.max_manifest_bytes), file, limits);
    // A reference into the manifest, not a copy: what FillIn or the decoding pointer adds below
    // lands in manifest.character, which is what gets returned.
    CharacterData& character = manifest.character;

    // The archive pointer is null from here on, so the mimetype and manifest have to be read
    // before this line.
    auto decoding = std::make_shared<PictureDecoding>(std::move(archive), file, limits);
    // The keys share the index order of the mouths array, so the message names the shape as the
    // manifest spells it.
    const auto mouth_who = [](size_t i) {
        return QStringLiteral("mouth shape '%1'")
            .arg(QLatin1String(kMouthShapeKeys[i].data(),
                               static_cast<qsizetype>(kMouthShapeKeys[i].size())));
    };
    // Kept index for index with character.frames; AddScaledPictures compares each larger picture
    // with the 1× size at the same index.
    std::vector<QSize> frame_sizes;
    for (size_t i = 0; i < character.frames.size(); ++i) {
        const Frame& frame = character.frames[i];
        const QString who = QStringLiteral("frame %1").arg(i);
        const QString& name = manifest.frame_images[i];
        frame_sizes.push_back(decoding->AddFrame(i, name, who));
        CheckFits(frame_sizes.back(), frame.offset, character.frame_size, file, who, name);
    }
    // The first shape's image name decides for all nine, as a character has either every mouth
    // picture or none.
    const bool has_mouths = !manifest.mouth_images[0].isEmpty();
    std::vector<QSize> mouth_sizes;
    for (size_t i = 0; has_mouths && i < character.mouths.size(); ++i) {
        const MouthOverlay& mouth = character.mouths[i];
        const QString who = mouth_who(i);
        const QString& name = manifest.mouth_images[i];
        mouth_sizes.push_back(decoding->AddMouth(i, name, who));
        CheckFits(mouth_sizes.back(), mouth.place, character.frame_size, file, who, name);
    }
    AddScaledPictures(*decoding, manifest, frame_sizes, mouth_sizes, file, limits, mouth_who);
    // Runs only after every picture, larger ones included, has been added and its size checked, so
    // a size fault is thrown before decoding starts.
    decoding->Start(FirstFrames(character), wait, character);
    // Decoding that ends just after this test does no harm: the data then carries the finished
    // PictureDecoding, and whoever holds the data calls FillIn on it.
    if (decoding->Finished()) {
        decoding->FillIn(character);
    } else {
        character.decoding = std::move(decoding);
    }
    // The move is spelled out because a member of a local variable is not moved from automatically
    // on return; without it the whole character would be copied.
    return std::move(manifest.character);
}

CharacterData ReadFile(const QString& path, const QString& display_name,
                       const CharacterFileLimits& limits, PictureDecoding::Wait wait) {
    // Used in messages only; the file itself is opened by its path.
    const QString file = display_name.isEmpty() ? path : display_name;
    QFile input(path);
    // Unbuffered: the layout check reads small stretches here and there, and the zip reader reads
    // through a handle of its own.
    if (!input.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        // Asked only after opening has failed, to tell a missing file from one that is there but
        // cannot be read.
        if (!input.exists()) {
            FailFile(file, QStringLiteral("no such character file"));
        }
        FailFile(file, QStringLiteral("cannot be opened (%1)").arg(input.errorString()));
    }
    // A file of exactly the limit passes. The check comes before the archive is built, so an
    // oversized file is turned away without being parsed.
    if (input.size() > limits.max_file_bytes) {
        FailFile(file, QStringLiteral("the file is %1 bytes, more than the limit of %2")
                           .arg(input.size())
                           .arg(limits.max_file_bytes));
    }
    // The QFile closes when this function returns, while pictures may still be decoding; the
    // archive can outlive it because the zip reader has its own handle.
    return ReadArchive(std::make_unique<ZipArchive>(input, file, limits), file, limits, wait);
}

// Characters read before, by file. A copy of a CharacterData shares its pictures' pixels (QImage
// copies share until written), so characters loaded from one unchanged file hold one set of
// decoded frames between them. An entry goes once nothing but the cache holds its pictures.
class LoadedFiles {
  public:
    // A hit needs the same canonical path, modification time, size and limits. Limits include
    // picture_scale, so one file loaded for two screen scales makes two entries. The copy is made
    // under the lock and may carry a decoding that the caller still has to fill in from.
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

    // Forget runs before the new entry goes in, so it cannot drop that entry. Two threads that
    // both missed may each add one; Find then returns the earlier.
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
        // An entry stays while a frame's pixels are shared outside it. While a character is loaded
        // its copy makes isDetached false; once that copy is gone, the next Find or Add drops the
        // entry. Null frames prove nothing by themselves, so an entry with a decoding also needs
        // that decoding to be held by the entry alone. A failed decoding goes at once, so the next
        // load reads the file afresh.
        std::erase_if(entries_, [](const Entry& entry) {
            const std::shared_ptr<PictureDecoding>& decoding = entry.data.decoding;
            if (decoding && decoding->Failed()) {
                return true;
            }
            return std::all_of(entry.data.frames.begin(), entry.data.frames.end(),
                               [](const Frame& frame) {
                                   return frame.image.isNull() || frame.image.isDetached();
                               }) &&
                   (!decoding || (decoding.use_count() == 1 && decoding->Unshared()));
        });
    }

    std::mutex mutex_;
    std::vector<Entry> entries_;
};

// A function-local static is created on first use, and C++ makes that creation thread-safe.
LoadedFiles& Loaded() {
    static LoadedFiles loaded;
    return loaded;
}

// A file being read ahead of its load, by the file as it was when the reading began.
struct Prefetch {
    // These four are set before the thread starts and not changed afterwards, so both sides read
    // them without the mutex.
    QString path;
    QDateTime modified;
    qint64 size_bytes = 0;
    CharacterFileLimits limits;

    // Guards done and data, which the reading thread writes and Take reads.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<CharacterData> data;  // empty when the reading failed
};

// Holds one pending reading at a time. Starting another replaces it; the earlier thread runs to
// its end and its result is discarded.
class Prefetches {
  public:
    void Start(const QFileInfo& file, const QString& display_name,
               const CharacterFileLimits& limits) {
        auto prefetch = std::make_shared<Prefetch>();
        // The file's state is recorded before the thread begins to read, so a later change to its
        // time or size makes Take refuse the result.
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
                // Reads without holding a lock, so a slow file does not hold up Start, or a Take
                // for another file.
                data = ReadFile(resolved, display_name, prefetch->limits,
                                PictureDecoding::Wait::First);
            } catch (...) {
                // The load reads the file again and reports what is wrong with it.
            }
            std::lock_guard lock(prefetch->mutex);
            prefetch->data = std::move(data);
            // Set after a failed reading too, otherwise a Take waiting for this file would never
            // wake.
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
            // Empties the slot before anything is compared, so a load of a different file drops
            // the pending reading. The lock ends with this block, leaving Start free while Take
            // waits.
            prefetch = std::move(pending_);
        }
        if (!prefetch || prefetch->path != file.canonicalFilePath() ||
            prefetch->modified != file.lastModified() || prefetch->size_bytes != file.size() ||
            !(prefetch->limits == limits)) {
            return std::nullopt;
        }
        std::unique_lock lock(prefetch->mutex);
        // Blocks the load until the thread is done rather than reading the same file twice. The
        // predicate covers a reading that ended before the wait began, and spurious wake-ups.
        prefetch->finished.wait(lock, [prefetch] { return prefetch->done; });
        // Empty after a failed reading; LoadCharacterFile then reads the file itself and throws
        // the actual fault.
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
    // A copy from the cache shares its pixels with the characters already loaded, so it is tried
    // before any reading.
    if (std::optional<CharacterData> known = Loaded().Find(file, limits)) {
        return std::move(*known);
    }
    std::optional<CharacterData> fetched = Prefetched().Take(file, limits);
    CharacterData data = fetched ? std::move(*fetched)
                                 : ReadFile(resolved, path, limits, PictureDecoding::Wait::First);
    // Reached only when the reading succeeded, so a file that failed is not remembered. The
    // returned data shares its pictures with the entry and so keeps it in the cache.
    Loaded().Add(file, limits, data);
    return data;
}

// The folders only help find the file. Take compares canonical paths, so a load that reaches the
// same file by another spelling still gets this reading.
void PrefetchCharacterFile(const QString& path, const CharacterFileLimits& limits,
                           const QStringList& folders) {
    QString resolved;
    try {
        resolved = ResolveCharacterPath(path, folders);
    } catch (const service::ServiceError&) {
        return;  // nothing to read ahead; the load says so
    }
    Prefetched().Start(QFileInfo(resolved), path, limits);
}

// Goes past the path resolving, the cache and the prefetch: the path is used as it stands, and
// each call decodes its own pictures, waiting for all of them.
CharacterData ReadCharacterFile(const QString& path, const QString& display_name,
                                const CharacterFileLimits& limits) {
    return ReadFile(path, display_name, limits, PictureDecoding::Wait::All);
}

CharacterData ReadCharacterBytes(const QByteArray& bytes, const QString& display_name,
                                 const CharacterFileLimits& limits) {
    const QString& file = display_name;
    // Repeats the size limit because bytes in memory do not pass through ReadFile, where the check
    // for files on disk is made.
    if (bytes.size() > limits.max_file_bytes) {
        FailFile(file, QStringLiteral("the file is %1 bytes, more than the limit of %2")
                           .arg(bytes.size())
                           .arg(limits.max_file_bytes));
    }
    return ReadArchive(std::make_unique<ZipArchive>(bytes, file, limits), file, limits,
                       PictureDecoding::Wait::All);
}

}  // namespace quenmor::engine
