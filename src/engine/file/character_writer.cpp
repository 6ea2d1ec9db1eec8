// SPDX-License-Identifier: GPL-3.0-or-later
// Packs a CharacterData into a character file with libzip.
#include "engine/file/character_writer.h"

#include <zip.h>

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <algorithm>
#include <thread>
#include <vector>

#include "engine/file/base/file_error.h"
#include "engine/file/character_file.h"
#include "engine/file/manifest/manifest_keys.h"
#include "engine/file/manifest/manifest_writer.h"
#include "engine/file/parallel.h"
#include "engine/file/png/picture_scales.h"

namespace quenmor::engine {
namespace {

// The PNG of every distinct picture, encoded ahead on several threads: encoding is most of the
// time a generated character takes to write. A picture that cannot be encoded is left out, and
// EncodePng reports it.
class EncodedPictures {
  public:
    // Collects the distinct pictures on the calling thread first, so the list no longer changes
    // once the encoding threads start.
    explicit EncodedPictures(const CharacterData& character) {
        std::vector<QImage> pictures;
        const auto add = [&](const QImage& image) {
            // A copy of a QImage keeps its cacheKey, so ten frames sharing one image lead to one
            // encoding. The empty QByteArray marks the key as taken until its PNG arrives. Null
            // images are passed over here and refused by EncodePng.
            if (!image.isNull() && !pngs_.contains(image.cacheKey())) {
                pngs_.insert(image.cacheKey(), QByteArray());
                pictures.push_back(image);
            }
        };
        for (const Frame& frame : character.frames) {
            add(frame.image);
            std::for_each(frame.scaled.begin(), frame.scaled.end(), add);
        }
        for (const MouthOverlay& mouth : character.mouths) {
            add(mouth.image);
            std::for_each(mouth.scaled.begin(), mouth.scaled.end(), add);
        }
        std::vector<QByteArray> encoded(pictures.size());
        // Each task writes just its own slot of `encoded`, which already has its full size, so the
        // slots need no lock. The hash gets the results afterwards on this thread, since changing
        // a QHash from several threads would be a data race.
        ForEachInParallel(0, pictures.size(), 16, std::thread::hardware_concurrency(),
                          [&](size_t i) {
                              QBuffer buffer(&encoded[i]);
                              buffer.open(QIODevice::WriteOnly);
                              if (!pictures[i].save(&buffer, "PNG")) {
                                  // A failed save may leave part of a PNG in the buffer. Emptying
                                  // it lets EncodePng see the failure and throw with the name of
                                  // the frame or mouth.
                                  encoded[i].clear();
                              }
                          });
        for (size_t i = 0; i < pictures.size(); ++i) {
            pngs_[pictures[i].cacheKey()] = std::move(encoded[i]);
        }
    }

    QByteArray EncodePng(const QImage& image, const QString& who) const {
        // A null image, an unknown key and a failed encoding all end as empty bytes, so one check
        // covers the three.
        const QByteArray png = image.isNull() ? QByteArray() : pngs_.value(image.cacheKey());
        if (png.isEmpty()) {
            throw service::ServiceError(
                QStringLiteral("%1: the picture cannot be encoded").arg(who));
        }
        return png;
    }

  private:
    QHash<qint64, QByteArray> pngs_;
};

// Gives each distinct picture one entry (and one at each larger scale, named as
// ScaledPictureName says); frames that show the same picture share them.
class PictureEntries {
  public:
    PictureEntries(std::vector<ArchiveEntry>& entries, const CharacterData& character)
        : entries_(entries), scales_(character.picture_scales), encoded_(character) {}

    // Looks for a known picture in two steps: by cacheKey, which needs no encoded bytes, then by
    // PNG bytes, which also finds equal pictures held in separate QImages. If frames 0 and 1 are
    // equal, both get "frames/0000.png" and no "frames/0001.png" is written. A mouth can share a
    // frame's entry in the same way.
    QString Add(const QImage& image, const std::vector<QImage>& scaled, const QString& name_if_new,
                const QString& who) {
        const auto known = by_key_.constFind(image.cacheKey());
        if (known != by_key_.cend()) {
            return *known;
        }
        if (scaled.size() != scales_.size()) {
            throw service::ServiceError(
                QStringLiteral("%1: the picture is not there at every scale").arg(who));
        }
        std::vector<QByteArray> pngs{encoded_.EncodePng(image, who)};
        QByteArray all = pngs.front();
        for (size_t i = 0; i < scaled.size(); ++i) {
            // `scaled` must follow the order of `scales_`: for a 100 x 80 picture and scales 2 and
            // 3, the sizes must be 200 x 160 and then 300 x 240.
            if (scaled[i].size() != image.size() * scales_[i]) {
                throw service::ServiceError(
                    QStringLiteral("%1: the picture at scale %2 is not %2 times its 1× picture")
                        .arg(who)
                        .arg(scales_[i]));
            }
            pngs.push_back(encoded_.EncodePng(scaled[i], who));
            all += pngs.back();
        }
        // The key joins the PNGs of the 1× picture and its larger scales, so two pictures that
        // agree at 1× but differ at 2× keep separate entries.
        QString name = by_bytes_.value(all);
        if (name.isEmpty()) {
            name = name_if_new;
            by_bytes_.insert(all, name);
            // pngs[0] is the 1× picture, so pngs[i] belongs to scales_[i - 1]. Moving the bytes
            // out is fine because `all` holds its own copy.
            for (size_t i = 0; i < pngs.size(); ++i) {
                entries_.push_back(
                    ArchiveEntry{i == 0 ? name : ScaledPictureName(name, scales_[i - 1]),
                                 std::move(pngs[i]), ArchiveEntry::Compression::Store});
            }
        }
        // Also done when only the bytes matched, so the next frame with this image stops at the
        // first lookup.
        by_key_.insert(image.cacheKey(), name);
        return name;
    }

  private:
    std::vector<ArchiveEntry>& entries_;
    std::vector<int> scales_;
    EncodedPictures encoded_;
    QHash<qint64, QString> by_key_;
    QHash<QByteArray, QString> by_bytes_;
};

}  // namespace

std::vector<ArchiveEntry> PackCharacter(const CharacterData& character) {
    std::vector<ArchiveEntry> entries;
    entries.push_back(ArchiveEntry{QStringLiteral("mimetype"), QByteArray(kCharacterMimeType),
                                   ArchiveEntry::Compression::Store});
    // The manifest names the picture entries, and those names are known only after the pictures
    // are added. This empty entry keeps its second place until then.
    entries.push_back(ArchiveEntry{QLatin1String(kManifestEntryName), QByteArray(),
                                   ArchiveEntry::Compression::Deflate});
    PictureEntries pictures(entries, character);
    std::vector<QString> frame_images;
    for (size_t i = 0; i < character.frames.size(); ++i) {
        frame_images.push_back(
            pictures.Add(character.frames[i].image, character.frames[i].scaled,
                         QStringLiteral("frames/%1.png").arg(i, 4, 10, QChar('0')),
                         QStringLiteral("frame %1").arg(i)));
    }
    std::array<QString, kMouthShapeCount> mouth_images;
    // Without mouths the body does not run, and WriteManifest gets empty mouth names.
    for (size_t i = 0; HasMouths(character) && i < character.mouths.size(); ++i) {
        const QString key = QString::fromLatin1(kMouthShapeKeys[i].data(),
                                                static_cast<qsizetype>(kMouthShapeKeys[i].size()));
        mouth_images[i] = pictures.Add(character.mouths[i].image, character.mouths[i].scaled,
                                       QStringLiteral("mouths/%1.png").arg(key),
                                       QStringLiteral("mouth shape '%1'").arg(key));
    }
    // Reached by index, because the vector may have moved its elements while pictures were added.
    entries[1].bytes = WriteManifest(character, frame_images, mouth_images);
    return entries;
}

void WriteArchive(const QString& path, const std::vector<ArchiveEntry>& entries) {
    int error_code = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error_code);
    // No archive exists to ask for the message here, so the text is made from the error code, and
    // copied before zip_error_fini releases it.
    if (archive == nullptr) {
        zip_error_t error;
        zip_error_init_with_code(&error, error_code);
        const QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        FailFile(path, QStringLiteral("cannot be written (%1)").arg(text));
    }
    for (const ArchiveEntry& entry : entries) {
        // The entries outlive the archive until zip_close, so libzip may read them in place.
        zip_source_t* source = zip_source_buffer(archive, entry.bytes.constData(),
                                                 static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        const QByteArray name = entry.name.toUtf8();
        const zip_int64_t index =
            source == nullptr ? -1
                              : zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        const bool stored = entry.compression == ArchiveEntry::Compression::Store;
        if (index < 0 || zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                                  stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0) {
            // zip_file_add takes over the source only when it succeeds. After a failed add it must
            // be freed here; if only the compression call failed, the archive owns it and
            // zip_discard releases it.
            if (source != nullptr && index < 0) {
                zip_source_free(source);
            }
            // The message belongs to the archive, so it is copied before zip_discard.
            const QString text = QString::fromUtf8(zip_strerror(archive));
            zip_discard(archive);
            FailFile(path, QStringLiteral("cannot add '%1' (%2)").arg(entry.name, text));
        }
    }
    // libzip writes the file at this point, so faults such as a full disk show up here. A failed
    // zip_close leaves the archive open, hence the discard.
    if (zip_close(archive) != 0) {
        const QString text = QString::fromUtf8(zip_strerror(archive));
        zip_discard(archive);
        FailFile(path, QStringLiteral("cannot be written (%1)").arg(text));
    }
}

// Reads pixels as QRgb, so `image` must have a 32-bit format with alpha in the top byte. The
// bounds start inverted, which lets the first visible pixel set all four.
QRect VisibleRect(const QImage& image) {
    int left = image.width();
    int top = image.height();
    int right = -1;
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(row[x]) != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both corners are inclusive: visible columns 2 to 5 give a width of 4. `right` still at -1
    // means no pixel was visible.
    return right < 0 ? QRect(0, 0, 1, 1) : QRect(QPoint(left, top), QPoint(right, bottom));
}

void WriteCharacterFile(const QString& path, const CharacterData& character) {
    // Packing ends before the file is opened, so a picture that cannot be encoded leaves an
    // existing file at `path` untouched.
    WriteArchive(path, PackCharacter(character));
}

}  // namespace quenmor::engine
