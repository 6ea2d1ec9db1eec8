// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts a sprite sheet into frames by its JSON description, and makes its tags animations.
#include "sprite_sheet.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPainter>
#include <QTransform>
#include <climits>
#include <optional>

#include "engine/file/base/file_error.h"
#include "engine/file/manifest/json_fields.h"
#include "folder_paths.h"
#include "json_key_order.h"
#include "numbered_names.h"
#include "source_files.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;
using engine::JsonFields;

// Where one frame lies in the sheet and where it goes in its own canvas.
struct SheetFrame {
    // The "filename" of a list entry or the key of the hash form; empty when a list entry gives
    // none. ReadTags groups frames by it when there are no tags.
    QString name;
    // For a rotated frame the sides are already swapped here, so this is the area the pixels
    // really cover in the sheet.
    QRect in_sheet;  // the rectangle cut from the sheet, as it lies there
    bool rotated = false;
    QPoint place;  // where the cut picture goes in the canvas (spriteSourceSize.x, .y)
    QSize canvas;  // sourceSize
    int duration_ms = 100;
};

// Shared by the errors of ReadFrame and ReadSpriteSheetJson, so a frame is named alike in both,
// such as "frame 3 ('walk 3')".
QString Describe(int index, const QString& name) {
    return name.isEmpty() ? QStringLiteral("frame %1").arg(index)
                          : QStringLiteral("frame %1 ('%2')").arg(index).arg(name);
}

// Brings the optional fields of one entry into a complete SheetFrame, so the later steps need not
// know which were given. It sees only the JSON; whether the rectangle fits the sheet is checked in
// ReadSpriteSheetJson, once the sheet's size is known.
SheetFrame ReadFrame(const JsonFields& fields, int index, const QString& name,
                     const ImportLimits& limits) {
    const QString who = Describe(index, name);
    const int most_side = limits.file.max_frame_side_px;
    SheetFrame frame;
    frame.name = name;
    const JsonFields rect = fields.Object(QStringLiteral("frame"));
    // Half of INT_MAX leaves room to add a frame's side to the position without overflowing
    // QRect's int edges.
    const QPoint at(rect.Int(QStringLiteral("x"), 0, INT_MAX / 2),
                    rect.Int(QStringLiteral("y"), 0, INT_MAX / 2));
    const QSize given(rect.Int(QStringLiteral("w"), 1, most_side),
                      rect.Int(QStringLiteral("h"), 1, most_side));
    frame.rotated = fields.OptionalBool(QStringLiteral("rotated")).value_or(false);
    // The picture's own size is spriteSourceSize's; `frame` gives it as it is, or turned.
    QSize shown = given;
    if (fields.Has(QStringLiteral("spriteSourceSize"))) {
        const JsonFields source = fields.Object(QStringLiteral("spriteSourceSize"));
        // The place may be negative, which puts part of the picture beyond the canvas's left or
        // top edge, where CutFrame's painter clips it.
        frame.place = QPoint(source.Int(QStringLiteral("x"), -most_side, most_side),
                             source.Int(QStringLiteral("y"), -most_side, most_side));
        shown = QSize(source.Int(QStringLiteral("w"), 1, most_side),
                      source.Int(QStringLiteral("h"), 1, most_side));
        // For a spriteSourceSize of 20 × 30, a rotated frame may say 20 × 30 or 30 × 20; an
        // unrotated one must say 20 × 30.
        if (given != shown && !(frame.rotated && given == shown.transposed())) {
            FailFile(fields.file(), QStringLiteral("%1: its frame is %2 × %3 pixels, but its "
                                                   "spriteSourceSize %4 × %5")
                                        .arg(who)
                                        .arg(given.width())
                                        .arg(given.height())
                                        .arg(shown.width())
                                        .arg(shown.height()));
        }
    }
    // `shown` is the upright size, so a rotated 20 × 30 picture is cut as 30 × 20. Without
    // spriteSourceSize, `frame` itself is taken as the upright size.
    frame.in_sheet = QRect(at, frame.rotated ? shown.transposed() : shown);
    // Without a sourceSize the canvas is just as large as the upright picture.
    frame.canvas = shown;
    if (fields.Has(QStringLiteral("sourceSize"))) {
        const JsonFields source = fields.Object(QStringLiteral("sourceSize"));
        frame.canvas = QSize(source.Int(QStringLiteral("w"), 1, most_side),
                             source.Int(QStringLiteral("h"), 1, most_side));
    }
    frame.duration_ms =
        fields.OptionalInt(QStringLiteral("duration"), 1, limits.file.max_duration_ms)
            .value_or(100);
    return frame;
}

// The order of the result matters: a frame's position in it is the number that tags refer to with
// "from" and "to".
std::vector<SheetFrame> ReadFrames(const JsonFields& root, const QJsonObject& object,
                                   const QByteArray& text, const ImportLimits& limits) {
    const QString key = QStringLiteral("frames");
    const QJsonValue value = object.value(key);
    std::vector<SheetFrame> frames;
    // Called before the loops, so a sheet with too many frames is refused before any of them is
    // read.
    const auto check_count = [&](qsizetype count) {
        if (count > limits.file.max_frames) {
            FailFile(root.file(),
                     QStringLiteral("the sheet has %1 frames, more than the limit of %2")
                         .arg(count)
                         .arg(limits.file.max_frames));
        }
    };
    if (value.isArray()) {
        const QJsonArray list = value.toArray();
        check_count(list.size());
        for (int i = 0; i < list.size(); ++i) {
            const JsonFields fields = root.Element(key, list, i);
            const QString name =
                fields.OptionalString(QStringLiteral("filename")).value_or(QString());
            frames.push_back(ReadFrame(fields, i, name, limits));
        }
    } else if (value.isObject()) {
        // The hash form: frames in the order the text gives them, which tags count in.
        const QJsonObject hash = value.toObject();
        check_count(hash.size());
        // QJsonObject sorts its keys, so "walk 10" would come before "walk 2" and tags would play
        // the wrong frames. The text itself is walked again for its own order.
        QStringList names = KeysInTextOrder(text, key).value_or(QStringList());
        // QJsonObject keeps one value for a repeated key, but the text lists both: keys a, b, a
        // give three names, one of which is removed. The size test also catches a walk of the text
        // that found no keys while the object has some.
        if (names.removeDuplicates() > 0 || names.size() != hash.size()) {
            FailFile(root.file(), QStringLiteral("field 'frames' names a frame twice"));
        }
        for (int i = 0; i < names.size(); ++i) {
            const QString path = QStringLiteral("frames[\"%1\"]").arg(names[i]);
            if (!hash.value(names[i]).isObject()) {
                FailFile(root.file(), QStringLiteral("field '%1' must be an object").arg(path));
            }
            frames.push_back(
                ReadFrame(JsonFields(hash.value(names[i]).toObject(), path, root.file()), i,
                          names[i], limits));
        }
    } else {
        FailFile(root.file(), value.isUndefined()
                                  ? QStringLiteral("missing field 'frames'")
                                  : QStringLiteral("field 'frames' must be a list or an object"));
    }
    // From here on there is at least one frame.
    if (frames.empty()) {
        FailFile(root.file(), QStringLiteral("the sheet has no frames"));
    }
    return frames;
}

// The sheet frames a tag plays, in order; `closing` gets a ping-pong's way back to its start.
std::vector<int> TagSequence(const JsonFields& tag, int frame_count, const ImportLimits& limits,
                             const QString& name, std::vector<int>& closing) {
    const QString who = QStringLiteral("tag '%1'").arg(name);
    const int from = tag.Int(QStringLiteral("from"), 0, INT_MAX);
    const int to = tag.Int(QStringLiteral("to"), 0, INT_MAX);
    // Both ends are inclusive, so the last valid number is one less than the count. This check is
    // what lets the indices be used later without a test.
    if (to >= frame_count || from >= frame_count) {
        FailFile(tag.file(), QStringLiteral("%1 runs from frame %2 to %3, but the sheet has %4 "
                                            "frames (0 to %5)")
                                 .arg(who)
                                 .arg(from)
                                 .arg(to)
                                 .arg(frame_count)
                                 .arg(frame_count - 1));
    }
    // The range is always written rising; playing it backwards is the task of "direction".
    if (from > to) {
        FailFile(tag.file(),
                 QStringLiteral("%1 runs from frame %2 back to %3").arg(who).arg(from).arg(to));
    }
    const QString direction =
        tag.OptionalString(QStringLiteral("direction")).value_or(QStringLiteral("forward"));
    // "pingpong_reverse" sets both flags: it starts at `to`, runs down to `from` and comes back.
    const bool reverse =
        direction == QStringLiteral("reverse") || direction == QStringLiteral("pingpong_reverse");
    const bool pingpong =
        direction == QStringLiteral("pingpong") || direction == QStringLiteral("pingpong_reverse");
    if (!reverse && !pingpong && direction != QStringLiteral("forward")) {
        FailFile(tag.file(), QStringLiteral("%1 has direction '%2'; it must be 'forward', "
                                            "'reverse', 'pingpong' or 'pingpong_reverse'")
                                 .arg(who, direction));
    }
    // A ping-pong over n frames takes n there, n - 2 back and 1 to close, so 2n - 1: 4 frames make
    // 7. This is the length AddAnimation counts, checked here before the lists are built.
    const int64_t length = int64_t{to} - from + 1;
    if ((pingpong ? 2 * length - 1 : length) > limits.file.max_frames_per_animation) {
        FailFile(tag.file(), QStringLiteral("%1 plays more than the limit of %2 frames")
                                 .arg(who)
                                 .arg(limits.file.max_frames_per_animation));
    }
    std::vector<int> there;
    for (int i = from; i <= to; ++i) {
        there.push_back(i);
    }
    if (reverse) {
        std::reverse(there.begin(), there.end());
    }
    std::vector<int> sequence = there;
    // For frames 2 to 5 the sequence is 2, 3, 4, 5, 4, 3 and the closing frame 2. The way back
    // leaves out the turning point, which has just been shown, and the start, which a loop reaches
    // by itself. With one frame the two iterators would cross, hence the size test; with two the
    // way back is empty.
    if (pingpong && there.size() > 1) {
        // There and back; the first frame again only when the animation does not loop to it.
        sequence.insert(sequence.end(), there.rbegin() + 1, there.rend() - 1);
        closing.push_back(there.front());
    }
    return sequence;
}

// An animation still in terms of the sheet. Its numbers are positions in the result of ReadFrames,
// not indices into ImportedArt; ReadSpriteSheetJson translates them.
struct Tag {
    QString name;
    std::vector<int> frames;  // sheet frame indices
    std::vector<int> closing;
};

// Gives the animations either from the tags or, when there are none, from the frames' names. The
// two are not mixed: with even one tag, frames outside the tags are not played.
std::vector<Tag> ReadTags(const JsonFields& meta, const std::vector<SheetFrame>& frames,
                          const QString& json_path, const ImportLimits& limits) {
    std::vector<Tag> tags;
    const QString key = QStringLiteral("frameTags");
    // A missing "frameTags" and an empty one are treated alike, and both lead to the grouping by
    // name below.
    const QJsonArray list = meta.Has(key) ? meta.Array(key) : QJsonArray();
    // Covers tags only. Animations made from names meet the same limit later, in AddAnimation.
    if (list.size() > limits.file.max_animations) {
        FailFile(meta.file(), QStringLiteral("the sheet has %1 tags, more than the limit of %2")
                                  .arg(list.size())
                                  .arg(limits.file.max_animations));
    }
    for (int i = 0; i < list.size(); ++i) {
        const JsonFields tag = meta.Element(key, list, i);
        Tag made;
        made.name = tag.String(QStringLiteral("name"));
        made.frames =
            TagSequence(tag, static_cast<int>(frames.size()), limits, made.name, made.closing);
        tags.push_back(std::move(made));
    }
    if (list.isEmpty()) {
        // No tags: frames named alike ("walk 0", "walk 1") are one animation each.
        std::vector<QString> names;
        for (const SheetFrame& frame : frames) {
            // A frame without a name takes that of the JSON file, so the unnamed frames of
            // "robot.json" all fall into one animation, "robot".
            names.push_back(frame.name.isEmpty() ? QFileInfo(json_path).completeBaseName()
                                                 : frame.name);
        }
        for (const NamedGroup& group : GroupByNumberedName(names)) {
            tags.push_back(Tag{group.animation, group.frames, {}});
        }
    }
    return tags;
}

// Gives the frame on its full canvas, as it was before packing. AddFrame trims it again, so sheets
// trimmed by a packer and untrimmed ones end up alike.
QImage CutFrame(const QImage& sheet, const SheetFrame& frame) {
    QImage piece = sheet.copy(frame.in_sheet);
    // A piece cut as 30 × 20 comes out as 20 × 30, the size that `place` and the canvas are meant
    // for.
    if (frame.rotated) {
        // Packers turn a picture a quarter clockwise to fit it; this turns it back.
        piece = piece.transformed(QTransform().rotate(-90));
    }
    QImage canvas(frame.canvas, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so the part the piece does not cover must be cleared
    // first.
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    // Source mode copies the pixels with their alpha instead of blending them with what is there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    // A 20 × 30 piece placed at (4, 6) covers columns 4 to 23 and rows 6 to 35; whatever falls
    // outside the canvas is clipped.
    painter.drawImage(frame.place, piece);
    // Painting ends before the canvas is handed out, as an image should not be passed on with a
    // painter still active on it.
    painter.end();
    return canvas;
}

}  // namespace

// The JSON is held to max_entry_bytes, not to the larger default allowed for pictures.
void ReadSpriteSheet(const QString& json_path, ImportedArt& art) {
    ReadSpriteSheetJson(ReadSourceFile(json_path, art.limits().file.max_entry_bytes, json_path),
                        json_path, art);
}

// Reads and checks the whole description before opening the picture, so a faulty JSON costs no
// decoding. `art` is first changed in the last loop; if that loop throws, the frames and
// animations added until then stay in `art`, so a caller should drop it after an error.
void ReadSpriteSheetJson(const QByteArray& text, const QString& json_path, ImportedArt& art) {
    const ImportLimits& limits = art.limits();
    const QJsonObject object = ParseJsonObject(text, json_path);
    const JsonFields root(object, QString(), json_path);
    const JsonFields meta = root.Object(QStringLiteral("meta"));
    const std::vector<SheetFrame> frames = ReadFrames(root, object, text, limits);
    const std::vector<Tag> tags = ReadTags(meta, frames, json_path, limits);

    // The sheet lies beside its JSON, or in a folder below it.
    const QString image = meta.String(QStringLiteral("image"));
    const QDir folder = QFileInfo(json_path).absoluteDir();
    // The name comes from the JSON, so it must not lead out of the folder. PathInside judges the
    // name as written; links are a matter for StaysInside, next.
    const QString sheet_path =
        PathInside(folder, image, json_path + QStringLiteral(": field 'meta.image'"));
    const QString sheet_who = QStringLiteral("%1: sheet '%2'").arg(json_path, image);
    // A missing sheet is let through here, so that ReadPicture reports it as "no such picture"
    // rather than as a stray link.
    if (QFileInfo::exists(sheet_path) && !StaysInside(folder, sheet_path)) {
        FailFile(sheet_who, QStringLiteral("links to a file outside the JSON's folder"));
    }
    const QImage sheet = ReadPicture(
        sheet_path,
        PictureLimits{limits.max_sheet_side_px, limits.max_sheet_pixels, limits.max_source_bytes},
        sheet_who);
    // Checks every frame, including those no tag plays. QImage::copy would not fail on a rectangle
    // beyond the edge but fill the rest with transparent pixels, and the mistake would go unseen.
    for (size_t i = 0; i < frames.size(); ++i) {
        if (!sheet.rect().contains(frames[i].in_sheet)) {
            const QRect& r = frames[i].in_sheet;
            FailFile(json_path,
                     QStringLiteral("%1: its rectangle %2, %3, %4 × %5 lies outside the sheet "
                                    "'%6' (%7 × %8)")
                         .arg(Describe(static_cast<int>(i), frames[i].name))
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(image)
                         .arg(sheet.width())
                         .arg(sheet.height()));
        }
    }

    // Each sheet frame a tag plays becomes one frame of the character, however often it plays.
    QHash<int, int> added;
    // Maps a sheet frame's number to its index in `art`, cutting it on first use. In a ping-pong
    // over 2 to 5, frame 3 plays twice but is added once, and another tag that plays it gets the
    // same index. Frames no tag plays are never added and do not count towards the limits.
    const auto frame_of = [&](int index) {
        const auto found = added.constFind(index);
        if (found != added.cend()) {
            return *found;
        }
        const SheetFrame& frame = frames[static_cast<size_t>(index)];
        const QString who = QStringLiteral("%1: %2").arg(json_path, Describe(index, frame.name));
        // Asked before CutFrame allocates the canvas; the same test inside AddFrame would come too
        // late for that.
        art.CheckCanvas(frame.canvas, who);
        const int made = art.AddFrame(CutFrame(sheet, frame), frame.duration_ms, who);
        added.insert(index, made);
        return made;
    };
    for (const Tag& tag : tags) {
        ImportedAnimation animation{tag.name, {}, {}};
        for (const int index : tag.frames) {
            animation.frames.push_back(frame_of(index));
        }
        // The closing frame is also the first of `frames`, so it is already in `added` and costs
        // nothing new.
        for (const int index : tag.closing) {
            animation.closing_frames.push_back(frame_of(index));
        }
        // Two tags of the same name are refused here, by AddAnimation, as ReadTags does not
        // compare them.
        art.AddAnimation(std::move(animation), json_path);
    }
}

}  // namespace quenmor::tools
