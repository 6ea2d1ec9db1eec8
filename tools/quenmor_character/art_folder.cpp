// SPDX-License-Identifier: GPL-3.0-or-later
// Turns a folder of GIFs and numbered PNGs into imported animations.
#include "art_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <climits>

#include "engine/file/base/file_error.h"
#include "folder_paths.h"
#include "gif_animation.h"
#include "numbered_names.h"
#include "source_files.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;

// Used for a PNG when durations.txt gives neither its own name, nor its animation's, nor "*".
constexpr int kDefaultDurationMs = 100;
constexpr int64_t kMostDurationsBytes = 64 * 1024;

// durations.txt, by key ("*", an animation's name, or a picture's name without ".png").
QHash<QString, int> ReadDurations(const QString& path, int max_duration_ms) {
    QHash<QString, int> durations;
    // The file is optional: without it the empty table sends every PNG to the default.
    if (!QFileInfo::exists(path)) {
        return durations;
    }
    const QString text = QString::fromUtf8(ReadSourceFile(path, kMostDurationsBytes, path));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        // Text from the first '#' on is a comment, so "Wave = 80  # slow" becomes "Wave = 80", and
        // a key cannot contain '#'. Trimming also removes the carriage return of a Windows line
        // ending.
        const QString line = lines[i].section(QLatin1Char('#'), 0, 0).trimmed();
        if (line.isEmpty()) {
            continue;
        }
        const QString where = QStringLiteral("%1: line %2").arg(path).arg(i + 1);
        // Without '=' this is -1, and left() and mid() below then both yield the whole line. That
        // does no harm, as the sign of `equals` is tested before either part is used.
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        bool number = false;
        const int duration_ms = line.mid(equals + 1).trimmed().toInt(&number);
        // Tested before the number so that a line without '=' is reported for its form and not for
        // its duration.
        if (equals < 0 || key.isEmpty()) {
            FailFile(where, QStringLiteral("'%1' is not 'NAME = MILLISECONDS'").arg(line));
        }
        if (!number || duration_ms < 1 || duration_ms > max_duration_ms) {
            FailFile(where, QStringLiteral("the duration of '%1' must be a whole number of "
                                           "milliseconds from 1 to %2")
                                .arg(key)
                                .arg(max_duration_ms));
        }
        // Inserting replaces an earlier value, so the last line for a key wins. Keys are
        // case-sensitive.
        durations.insert(key, duration_ms);
    }
    return durations;
}

}  // namespace

// Checks the folder and its links first, then durations.txt, and only then reads pictures into
// `art`, one animation at a time. A wrong key or a link leading outside is therefore found before
// any picture is added.
void ReadArtFolder(const QString& folder_path, ImportedArt& art) {
    const ImportLimits& limits = art.limits();
    const QDir folder(folder_path);
    if (!QFileInfo(folder_path).isDir()) {
        FailFile(folder_path, QStringLiteral("no such folder"));
    }
    // QDir matches name filters without regard to case, so "WAVE.GIF" is listed too; the suffix
    // test that separates GIFs from PNGs has to ignore case as well.
    const QStringList files = folder.entryList({QStringLiteral("*.gif"), QStringLiteral("*.png")},
                                               QDir::Files, QDir::Name | QDir::IgnoreCase);
    if (files.isEmpty()) {
        FailFile(folder_path, QStringLiteral("the folder holds no GIF or PNG pictures"));
    }
    // Each PNG becomes one frame, so a folder with more pictures than the frame limit can be
    // refused before any of them is opened.
    if (files.size() > limits.file.max_frames) {
        FailFile(folder_path, QStringLiteral("the folder holds %1 pictures, more than the limit "
                                             "of %2")
                                  .arg(files.size())
                                  .arg(limits.file.max_frames));
    }
    for (const QString& file : files) {
        if (!StaysInside(folder, folder.filePath(file))) {
            FailFile(folder_path,
                     QStringLiteral("'%1' links to a file outside the folder").arg(file));
        }
    }
    const QString durations_path = folder.filePath(QLatin1String(kDurationsFileName));
    const QHash<QString, int> durations =
        ReadDurations(durations_path, limits.file.max_duration_ms);

    // GIFs and PNG groups become animations in the order of their (first) file names.
    struct Source {
        QString animation;
        QString first_file;
        const NamedGroup* pictures = nullptr;  // the PNGs; none for a GIF
    };
    // The groups name their frames by index into this vector, so it must keep its order and
    // contents once they are formed.
    std::vector<QString> pngs;
    std::vector<Source> sources;
    for (const QString& file : files) {
        if (file.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
            sources.push_back(Source{QFileInfo(file).completeBaseName(), file, nullptr});
        } else {
            pngs.push_back(file);
        }
    }
    // Sources hold pointers to these groups, so the vector has to outlive the reading loop and
    // stay unchanged.
    const std::vector<NamedGroup> groups = GroupByNumberedName(pngs);
    // Names of GIFs are not added, because durations are looked up for PNG frames alone. A key
    // that matches only a GIF is refused below.
    QStringList known_keys{QStringLiteral("*")};
    for (const NamedGroup& group : groups) {
        known_keys.append(group.animation);
        sources.push_back(
            Source{group.animation, pngs[static_cast<size_t>(group.frames.front())], &group});
    }
    // Puts GIFs and PNG groups into one sequence: "a.png" comes before "B.gif" although the GIFs
    // were added first. The sort is stable, so names of one kind that differ only in case keep
    // their earlier order.
    std::stable_sort(sources.begin(), sources.end(), [](const Source& a, const Source& b) {
        return QString::compare(a.first_file, b.first_file, Qt::CaseInsensitive) < 0;
    });
    for (const QString& png : pngs) {
        known_keys.append(QFileInfo(png).completeBaseName());
    }
    // A misspelt key would otherwise go unnoticed and leave its pictures at another duration.
    for (auto key = durations.cbegin(); key != durations.cend(); ++key) {
        if (!known_keys.contains(key.key())) {
            FailFile(durations_path, QStringLiteral("'%1' names no animation or PNG picture in the "
                                                    "folder")
                                         .arg(key.key()));
        }
    }

    const int most_side = limits.file.max_frame_side_px;
    // The side is widened to 64 bits before multiplying, so the pixel limit cannot overflow an
    // int.
    const PictureLimits picture_limits{most_side, int64_t{most_side} * most_side,
                                       limits.max_source_bytes};
    for (const Source& source : sources) {
        // ReadGifAnimation gets `art` itself and does the whole job for a GIF, so the frame loop
        // below is for PNG groups only.
        if (!source.pictures) {
            ReadGifAnimation(folder.filePath(source.first_file), source.animation, art);
            continue;
        }
        const QString& animation_name = source.animation;
        ImportedAnimation animation{animation_name, {}, {}};
        for (const int index : source.pictures->frames) {
            const QString& png = pngs[static_cast<size_t>(index)];
            const QString who = folder.filePath(png);
            // The most specific key wins: the picture's name, then the animation's, then "*", then
            // the default. With "* = 80" and "Wave = 120", pictures of Wave last 120 ms and others
            // 80, unless a picture has its own line.
            const int duration_ms = durations.value(
                QFileInfo(png).completeBaseName(),
                durations.value(animation_name,
                                durations.value(QStringLiteral("*"), kDefaultDurationMs)));
            const QImage picture = ReadPicture(who, picture_limits, who,
                                               [&](QSize size) { art.CheckCanvas(size, who); });
            animation.frames.push_back(art.AddFrame(picture, duration_ms, who));
        }
        // Added only after all its frames are in, in the order the group lists them.
        art.AddAnimation(std::move(animation), folder_path);
    }
}

}  // namespace quenmor::tools
