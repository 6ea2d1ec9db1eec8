// SPDX-License-Identifier: GPL-3.0-or-later
// Packs and unpacks character folders with the program's own archive and manifest readers.
#include "character_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

#include "checked_output.h"
#include "engine/file/base/file_error.h"
#include "engine/file/character_file.h"
#include "engine/file/character_writer.h"
#include "engine/file/manifest/manifest_keys.h"
#include "engine/file/manifest/manifest_reader.h"
#include "engine/file/png/picture_scales.h"
#include "engine/file/zip/zip_archive.h"
#include "folder_paths.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;

// Every picture the manifest names, each once, frames first, in the order they are first named,
// with who names it first (for errors).
struct PictureName {
    // Serves both as the entry's name in the archive and as its path relative to the character
    // folder.
    QString entry;
    QString who;
};

// Runs the frames and then the mouth shapes through one lambda that skips names already seen.
// Frame images a.png, b.png, a.png give a.png for 'frame 0' and b.png for 'frame 1'. Dropping
// repeats matters to both callers: packing adds one archive entry per name, and unpacking could
// not create the same file twice with NewOnly.
std::vector<PictureName> PictureNames(const engine::Manifest& manifest) {
    std::vector<PictureName> names;
    QStringList seen;
    const auto add = [&](const QString& entry, const QString& who) {
        if (!seen.contains(entry)) {
            seen.append(entry);
            names.push_back({entry, who});
        }
    };
    for (size_t i = 0; i < manifest.frame_images.size(); ++i) {
        add(manifest.frame_images[i], QStringLiteral("frame %1").arg(i));
    }
    // An empty first mouth image means the character has no mouths, so the loop then ends before
    // its first step. The index also picks the key, so the images and kMouthShapeKeys must keep
    // the same order.
    for (size_t i = 0; !manifest.mouth_images[0].isEmpty() && i < manifest.mouth_images.size();
         ++i) {
        const std::string_view key = engine::kMouthShapeKeys[i];
        add(manifest.mouth_images[i],
            QStringLiteral("mouth shape '%1'")
                .arg(QLatin1String(key.data(), static_cast<qsizetype>(key.size()))));
    }
    return names;
}

// `pictures` followed by their larger pictures at each of `scales` ("frames/0001@2x.png").
std::vector<PictureName> WithScaledNames(const std::vector<PictureName>& pictures,
                                         const std::vector<int>& scales) {
    std::vector<PictureName> names = pictures;
    for (const int scale : scales) {
        // Loops over `pictures`, not the growing `names`, so a scaled name is not scaled again.
        // Pictures a and b at scales 2 and 3 give six names: a, b, both at 2, then both at 3.
        for (const PictureName& picture : pictures) {
            names.push_back({engine::ScaledPictureName(picture.entry, scale),
                             QStringLiteral("%1 at scale %2").arg(picture.who).arg(scale)});
        }
    }
    return names;
}

// The scales the folder has pictures at: those its manifest lists, and every scale at which some
// picture has a larger one beside it, as icon themes keep them ("0001@2x.png" beside "0001.png").
// Packing then asks for every picture at each of them.
std::vector<int> FolderScales(const QDir& folder, const engine::Manifest& manifest,
                              const std::vector<PictureName>& pictures) {
    std::vector<int> scales = manifest.character.picture_scales;
    for (int scale = 2; scale <= engine::kLargestPictureScale; ++scale) {
        const bool there = std::any_of(pictures.begin(), pictures.end(), [&](const auto& picture) {
            // QDir::filePath returns an absolute name unchanged, so the name is tested before the
            // disk is asked about it.
            const QString name = engine::ScaledPictureName(picture.entry, scale);
            // Names that lead out of the folder are refused when the 1× picture is packed.
            return !name.startsWith(QLatin1Char('/')) && !name.contains(QStringLiteral("..")) &&
                   QFileInfo(folder.filePath(name)).isFile();
        });
        // Scales the manifest already lists are not added a second time.
        if (there && std::find(scales.begin(), scales.end(), scale) == scales.end()) {
            scales.push_back(scale);
        }
    }
    // Sorting can change the list even when nothing was added: a manifest with 3, 2 comes out as
    // 2, 3, which the caller sees as a difference and writes back.
    std::sort(scales.begin(), scales.end());
    return scales;
}

// The manifest with its list of scales set to `scales`.
QByteArray WithScales(const QByteArray& manifest, const std::vector<int>& scales) {
    // Expects bytes that ReadManifest has accepted. Text that does not parse would give an empty
    // object here, and the result would hold nothing but the scales.
    QJsonObject root = QJsonDocument::fromJson(manifest).object();
    QJsonArray list;
    for (const int scale : scales) {
        list.append(scale);
    }
    // Replaces the list if there is one. The other fields keep their values, but QJsonObject does
    // not keep the order in which the keys were written.
    root.insert(QStringLiteral("scales"), list);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Reads a whole file for packing. `who` is the folder blamed in the error and `what` names the
// file within it.
QByteArray ReadFolderFile(const QString& path, int64_t max_bytes, const QString& who,
                          const QString& what) {
    QFile input(path);
    if (!input.open(QIODevice::ReadOnly)) {
        FailFile(who, QStringLiteral("%1 cannot be read (%2)").arg(what, input.errorString()));
    }
    // The size is compared before reading, so an oversized file is refused without being loaded. A
    // file of exactly `max_bytes` passes; one byte more fails.
    if (input.size() > max_bytes) {
        FailFile(who, QStringLiteral("%1 is %2 bytes, more than the limit of %3")
                          .arg(what)
                          .arg(input.size())
                          .arg(max_bytes));
    }
    return input.readAll();
}

// Succeeds only if the file is new and the whole content went out. The flush belongs to the test
// because QFile buffers writes, so a full disk may show up only there.
void WriteNewFile(const QString& path, const QByteArray& bytes, const QString& who) {
    QFile output(path);
    // NewOnly never follows or replaces anything already there.
    if (!output.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        output.write(bytes) != bytes.size() || !output.flush()) {
        FailFile(who, QStringLiteral("cannot write '%1' (%2)").arg(path, output.errorString()));
    }
}

}  // namespace

// Works from the manifest outwards: it is read first, gives the picture names, and these together
// with the folder give the scales. The archive is built in memory and handed on at the end, so a
// fault found on the way leaves `file` untouched.
void PackCharacterFolder(const QString& folder_path, const QString& file,
                         const engine::CharacterFileLimits& limits) {
    const QDir folder(folder_path);
    if (!QFileInfo(folder_path).isDir()) {
        FailFile(folder_path, QStringLiteral("no such folder"));
    }
    const QString manifest_path = folder.filePath(QLatin1String(engine::kManifestEntryName));
    if (!QFileInfo(manifest_path).isFile()) {
        FailFile(folder_path, QStringLiteral("the folder has no '%1'")
                                  .arg(QLatin1String(engine::kManifestEntryName)));
    }
    const QByteArray manifest_bytes =
        ReadFolderFile(manifest_path, limits.max_manifest_bytes, folder_path,
                       QLatin1String(engine::kManifestEntryName));
    const engine::Manifest manifest = engine::ReadManifest(manifest_bytes, manifest_path, limits);
    const std::vector<PictureName> pictures = PictureNames(manifest);
    const std::vector<int> scales = FolderScales(folder, manifest, pictures);

    std::vector<engine::ArchiveEntry> entries;
    // Being first and stored uncompressed, this entry puts the type in plain bytes near the start
    // of the archive, as EPUB and OpenDocument files do.
    entries.push_back({QStringLiteral("mimetype"), QByteArray(engine::kCharacterMimeType),
                       engine::ArchiveEntry::Compression::Store});
    // The manifest goes in byte for byte when its scales already match. It is rewritten only when
    // a scale was found beside the pictures or the list was out of order.
    entries.push_back({QLatin1String(engine::kManifestEntryName),
                       scales == manifest.character.picture_scales
                           ? manifest_bytes
                           : WithScales(manifest_bytes, scales),
                       engine::ArchiveEntry::Compression::Deflate});
    // Larger pictures pass the same checks as the 1× ones, and a missing one is reported as, for
    // instance, 'frame 1 at scale 2'.
    for (const PictureName& picture : WithScaledNames(pictures, scales)) {
        const QString who = QStringLiteral("%1: %2: image").arg(folder_path, picture.who);
        const QString path = PathInside(folder, picture.entry, who);
        if (!QFileInfo(path).isFile()) {
            FailFile(folder_path, QStringLiteral("%1 names image '%2', but the folder has no such "
                                                 "file")
                                      .arg(picture.who, picture.entry));
        }
        // A name that stays within the folder can still be a link that leads out of it, so this is
        // tested before the picture is read.
        if (!StaysInside(folder, path)) {
            FailFile(
                folder_path,
                QStringLiteral("image '%1' links to a file outside the folder").arg(picture.entry));
        }
        // PNG is compressed already, so the pictures are stored as they are.
        entries.push_back({picture.entry,
                           ReadFolderFile(path, limits.max_entry_bytes, folder_path,
                                          QStringLiteral("image '%1'").arg(picture.entry)),
                           engine::ArchiveEntry::Compression::Store});
    }

    WriteCheckedCharacter(entries, file, folder_path, limits);
}

void UnpackCharacterFile(const QString& file, const QString& folder_path,
                         const engine::CharacterFileLimits& limits) {
    // Called for its checks alone; the decoded character is dropped. A file the reader refuses
    // throws here, before the target folder is touched.
    engine::ReadCharacterFile(file, {}, limits);
    QFile input(file);
    if (!input.open(QIODevice::ReadOnly)) {
        FailFile(file, QStringLiteral("cannot be opened (%1)").arg(input.errorString()));
    }
    // The archive is opened again because the entries are wanted as raw bytes, not as decoded
    // pictures.
    engine::ZipArchive archive(input.readAll(), file, limits);
    const QString manifest_name = QLatin1String(engine::kManifestEntryName);
    const QByteArray manifest_bytes = archive.Read(manifest_name, limits.max_manifest_bytes);
    const engine::Manifest manifest = engine::ReadManifest(manifest_bytes, file, limits);

    const QFileInfo place(folder_path);
    if (place.exists() && !place.isDir()) {
        FailFile(folder_path, QStringLiteral("is not a folder"));
    }
    const QDir folder(folder_path);
    // Hidden and system entries count as content too; without those flags a folder holding just a
    // dot file would pass as empty.
    if (place.exists() &&
        !folder.isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
        FailFile(folder_path, QStringLiteral("the folder is not empty; unpack writes only into an "
                                             "empty or new folder"));
    }
    // Also succeeds when the folder exists already, so an empty one needs no separate case.
    if (!QDir().mkpath(folder_path)) {
        FailFile(folder_path, QStringLiteral("the folder cannot be made"));
    }

    // Paths for the whole set are worked out before the first write, so a name that PathInside
    // refuses stops the unpacking while the folder is still empty.
    std::vector<std::pair<QString, QString>> files;  // entry, path inside the folder
    files.emplace_back(manifest_name,
                       PathInside(folder, manifest_name, file + QStringLiteral(": entry")));
    // The scales come from the manifest alone, which packing has already completed with those it
    // found in the folder.
    for (const PictureName& picture :
         WithScaledNames(PictureNames(manifest), manifest.character.picture_scales)) {
        files.emplace_back(picture.entry,
                           PathInside(folder, picture.entry, file + QStringLiteral(": entry")));
    }
    for (const auto& [entry, path] : files) {
        // An entry such as frames/0001.png needs its 'frames' folder first. The parent is checked
        // again once it has been made, before anything is written into it.
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent) || !StaysInside(folder, parent)) {
            FailFile(folder_path,
                     QStringLiteral("cannot make a folder for '%1' inside it").arg(entry));
        }
        const QByteArray bytes = entry == manifest_name ? manifest_bytes : archive.Read(entry);
        WriteNewFile(path, bytes, folder_path);
    }
}

}  // namespace quenmor::tools
