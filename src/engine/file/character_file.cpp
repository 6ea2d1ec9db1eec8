// Reads a character file: the archive, its mimetype, its manifest, then its pictures.
#include "engine/file/character_file.h"

#include <QFile>
#include <QHash>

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

// Decodes the pictures the manifest names, each once however many frames share it.
class PictureDecoder {
  public:
    PictureDecoder(ZipArchive& archive, const QString& file, const CharacterFileLimits& limits)
        : archive_(archive), file_(file), limits_(limits) {}

    QImage Picture(const QString& name, const QString& who) {
        const auto found = pictures_.constFind(name);
        if (found != pictures_.cend()) {
            return *found;
        }
        if (!archive_.Contains(name)) {
            FailFile(file_, QStringLiteral("%1 names image '%2', but the file has no such entry")
                                .arg(who, name));
        }
        const QByteArray bytes = archive_.Read(name);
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
        QImage image;
        if (!image.loadFromData(bytes, "PNG") || image.size() != *size) {
            FailFile(file_, QStringLiteral("image '%1' cannot be decoded").arg(name));
        }
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
        pictures_.insert(name, image);
        return image;
    }

  private:
    ZipArchive& archive_;
    QString file_;
    CharacterFileLimits limits_;
    QHash<QString, QImage> pictures_;
    int64_t total_pixels_ = 0;
};

void CheckFits(const QImage& image, const QPoint& place, const QSize& frame_size,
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

}  // namespace

CharacterData LoadCharacterFile(const QString& path, const CharacterFileLimits& limits) {
    return ReadCharacterFile(ResolveCharacterPath(path), path, limits);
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
        Frame& frame = character.frames[i];
        const QString who = QStringLiteral("frame %1").arg(i);
        const QString& name = manifest.frame_images[i];
        frame.image = decoder.Picture(name, who);
        CheckFits(frame.image, frame.offset, character.frame_size, file, who, name);
    }
    for (size_t i = 0; i < character.mouths.size(); ++i) {
        MouthOverlay& mouth = character.mouths[i];
        const QString who =
            QStringLiteral("mouth shape '%1'")
                .arg(QLatin1String(kMouthShapeKeys[i].data(),
                                   static_cast<qsizetype>(kMouthShapeKeys[i].size())));
        const QString& name = manifest.mouth_images[i];
        mouth.image = decoder.Picture(name, who);
        CheckFits(mouth.image, mouth.place, character.frame_size, file, who, name);
    }
    return std::move(manifest.character);
}

}  // namespace quenmor::engine
