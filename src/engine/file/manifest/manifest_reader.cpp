// SPDX-License-Identifier: GPL-3.0-or-later
// Parses character.json and checks every field and reference in it.
#include "engine/file/manifest/manifest_reader.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <climits>

#include "engine/file/base/file_error.h"
#include "engine/file/manifest/json_fields.h"
#include "engine/file/manifest/manifest_keys.h"
#include "engine/file/png/picture_scales.h"

namespace quenmor::engine {
namespace {

using Names = QHash<QString, int>;

// A string_view need not end in a null character, so its length is passed along.
QString Key(std::string_view key) {
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Fields are read in this order and the first bad one throws, so a manifest with several faults
// reports one at a time.
BalloonStyle ReadBalloon(const JsonFields& fields) {
    BalloonStyle style;
    style.font_family = fields.String(QStringLiteral("font_family"));
    style.font_size_pt = fields.Int(QStringLiteral("font_size_pt"), 4, 72);
    style.text_color = fields.Color(QStringLiteral("text_color"));
    style.background_color = fields.Color(QStringLiteral("background_color"));
    style.border_color = fields.Color(QStringLiteral("border_color"));
    style.lines = fields.Int(QStringLiteral("lines"), 1, 20);
    style.chars_per_line = fields.Int(QStringLiteral("chars_per_line"), 8, 200);
    return style;
}

// Needs `manifest.character.frame_size` to be set already, since it bounds the offsets. Only the
// image names are kept here; the frames' pictures stay null.
void ReadFrames(const JsonFields& root, const CharacterFileLimits& limits, Manifest& manifest) {
    const QString key = QStringLiteral("frames");
    const QJsonArray frames = root.Array(key);
    // Checked before the loop, so an oversized list is refused before any frame is stored. A count
    // equal to the limit is accepted.
    if (frames.size() > limits.max_frames) {
        FailFile(root.file(), QStringLiteral("the file has %1 frames, more than the limit of %2")
                                  .arg(frames.size())
                                  .arg(limits.max_frames));
    }
    const QSize size = manifest.character.frame_size;
    for (int i = 0; i < frames.size(); ++i) {
        const JsonFields fields = root.Element(key, frames, i);
        Frame frame;
        frame.duration_ms = fields.Int(QStringLiteral("duration_ms"), 1, limits.max_duration_ms);
        const JsonFields offset = fields.Object(QStringLiteral("offset"));
        // The offset must lie inside the character's frame: with a width of 128, x may be 0 to
        // 127. Whether the picture fits from there on is not known yet, as its size is not in
        // these fields.
        frame.offset = QPoint(offset.Int(QStringLiteral("x"), 0, size.width() - 1),
                              offset.Int(QStringLiteral("y"), 0, size.height() - 1));
        // Both lists grow once per turn, so frame_images[i] is the entry name for frames[i].
        manifest.frame_images.push_back(fields.String(QStringLiteral("image")));
        manifest.character.frames.push_back(std::move(frame));
    }
}

// First pass over the animations: their names, so that branches may refer forwards.
Names ReadAnimationNames(const JsonFields& root, const QJsonArray& animations) {
    Names names;
    for (int i = 0; i < animations.size(); ++i) {
        const JsonFields fields = root.Element(QStringLiteral("animations"), animations, i);
        const QString name = fields.String(QStringLiteral("name"));
        if (name.isEmpty()) {
            FailFile(root.file(), QStringLiteral("animation %1 has an empty name").arg(i));
        }
        // Branches, returns and states refer to animations by name, so a second animation of the
        // same name would make those references ambiguous.
        if (names.contains(name)) {
            FailFile(root.file(), QStringLiteral("two animations are named '%1'").arg(name));
        }
        // The index is the position in the JSON list. ReadManifest appends the animations in that
        // same order, so it is also the index into `character.animations`.
        names.insert(name, i);
    }
    return names;
}

// Turns a name into an animation index. `who` is the start of the error sentence: "animation
// 'Wave' branches to" with the name Bow gives "animation 'Wave' branches to 'Bow', but the file
// has no animation of that name".
int Lookup(const Names& names, const QString& name, const QString& file, const QString& who) {
    const auto found = names.constFind(name);
    if (found == names.cend()) {
        FailFile(
            file,
            QStringLiteral("%1 '%2', but the file has no animation of that name").arg(who, name));
    }
    return *found;
}

// Relies on `names` covering the whole list, so that an animation can refer to one further down,
// and on `frame_count` being the final number of frames.
Animation ReadAnimation(const JsonFields& fields, const Names& names, int frame_count,
                        const CharacterFileLimits& limits) {
    Animation animation;
    animation.name = fields.String(QStringLiteral("name"));
    const QString who = QStringLiteral("animation '%1'").arg(animation.name);
    const QString file = fields.file();

    const QString frames_key = QStringLiteral("frames");
    const QJsonArray frames = fields.Array(frames_key);
    // Refusing an empty list also keeps the range for `repeat_from` below valid, as its upper end
    // is the frame count minus one.
    if (frames.isEmpty()) {
        FailFile(file, QStringLiteral("%1 has no frames").arg(who));
    }
    if (frames.size() > limits.max_frames_per_animation) {
        FailFile(file, QStringLiteral("%1 has %2 frames, more than the limit of %3")
                           .arg(who)
                           .arg(frames.size())
                           .arg(limits.max_frames_per_animation));
    }
    for (int i = 0; i < frames.size(); ++i) {
        // The upper bound is left open so that an index past the last frame gets the clearer
        // message below: with 10 frames, 12 is reported as "refers to frame 12, but the file has
        // 10 frames". A negative index fails here already.
        const int frame = fields.IntElement(frames_key, frames, i, 0, INT_MAX);
        if (frame >= frame_count) {
            FailFile(file, QStringLiteral("%1 refers to frame %2, but the file has %3 frames")
                               .arg(who)
                               .arg(frame)
                               .arg(frame_count));
        }
        animation.frames.push_back(frame);
    }

    const QString ending = fields.String(QStringLiteral("ending"));
    if (ending == Key(kEndingStop)) {
        animation.ending = Animation::Ending::Stop;
    } else if (ending == Key(kEndingLoop)) {
        animation.ending = Animation::Ending::Loop;
    } else if (ending == Key(kEndingRepeatFrom)) {
        animation.ending = Animation::Ending::RepeatFrom;
        // An index into this animation's own list, not into the file's frames: with 5 entries it
        // may be 0 to 4. The field is required for this ending and ignored for the others.
        animation.repeat_from =
            fields.Int(QStringLiteral("repeat_from"), 0, static_cast<int>(frames.size()) - 1);
    } else {
        FailFile(file, QStringLiteral("%1 has ending '%2'; it must be 'stop', 'loop' or "
                                      "'repeat_from'")
                           .arg(who, ending));
    }

    // Without the field the animation has no branches. An empty list means the same, but a JSON
    // null is refused because it is not a list.
    if (fields.Has(QStringLiteral("next"))) {
        const QString next_key = QStringLiteral("next");
        const QJsonArray next = fields.Array(next_key);
        if (next.size() > limits.max_branches_per_animation) {
            FailFile(file, QStringLiteral("%1 has more than %2 branches")
                               .arg(who)
                               .arg(limits.max_branches_per_animation));
        }
        for (int i = 0; i < next.size(); ++i) {
            const JsonFields branch = fields.Element(next_key, next, i);
            const QString target = branch.String(QStringLiteral("animation"));
            // The parts of a braced initialiser are evaluated from left to right, so an unknown
            // target is reported before a bad weight. Weights start at 1, so no branch can have a
            // weight of zero.
            animation.next.push_back(
                Branch{Lookup(names, target, file, who + QStringLiteral(" branches to")),
                       branch.Int(QStringLiteral("weight"), 1, limits.max_branch_weight)});
        }
    }
    // A missing field or a JSON null leaves `return_animation` as it was made; otherwise the name
    // must exist.
    if (const std::optional<QString> target = fields.OptionalString(QStringLiteral("return"))) {
        animation.return_animation =
            Lookup(names, *target, file, who + QStringLiteral(" returns to"));
    }
    return animation;
}

// A chain of return animations must end; a cycle would have an interrupted animation return
// forever.
void CheckReturnCycles(const std::vector<Animation>& animations, const QString& file) {
    // OnPath marks the animations of the walk in progress, Done those known to lead to an end.
    // Meeting OnPath again proves a cycle, while meeting Done needs no further walk, so each
    // animation is walked once.
    enum class Mark { Unseen, OnPath, Done };
    std::vector<Mark> marks(animations.size(), Mark::Unseen);
    for (size_t start = 0; start < animations.size(); ++start) {
        std::vector<int> path;
        std::optional<int> at = static_cast<int>(start);
        // The walk stops at an animation without a return or at one already marked. The index
        // needs no bounds check because Lookup gave it.
        while (at && marks[static_cast<size_t>(*at)] == Mark::Unseen) {
            marks[static_cast<size_t>(*at)] = Mark::OnPath;
            path.push_back(*at);
            at = animations[static_cast<size_t>(*at)].return_animation;
        }
        // The start may lie outside the cycle, so names are listed only from the repeated
        // animation on. For A -> B -> C -> B the path is A, B, C and the walk stops at B, which
        // gives "B -> C -> B". An animation returning to itself gives "A -> A".
        if (at && marks[static_cast<size_t>(*at)] == Mark::OnPath) {
            QStringList cycle;
            bool in_cycle = false;
            for (int index : path) {
                in_cycle = in_cycle || index == *at;
                if (in_cycle) {
                    cycle.append(animations[static_cast<size_t>(index)].name);
                }
            }
            cycle.append(animations[static_cast<size_t>(*at)].name);
            FailFile(file, QStringLiteral("return animations form a cycle: %1")
                               .arg(cycle.join(QStringLiteral(" -> "))));
        }
        // Done must wait until the whole path has proved free of a cycle; set during the walk, it
        // would hide the very repeat being looked for.
        for (int index : path) {
            marks[static_cast<size_t>(index)] = Mark::Done;
        }
    }
}

// The `states` object itself is required, but each state in it may be left out. Runs after the
// names are gathered, since states are stored as animation indices.
void ReadStates(const JsonFields& root, const Names& names, StateAnimations& states) {
    const JsonFields fields = root.Object(QStringLiteral("states"));
    // An absent or null state gives nullopt; a name that the file does not have is a fault, not an
    // absent state.
    const auto one = [fields, names](const char* key) -> std::optional<int> {
        const QString name = QString::fromLatin1(key);
        const std::optional<QString> target = fields.OptionalString(name);
        if (!target) {
            return std::nullopt;
        }
        return Lookup(names, *target, fields.file(),
                      QStringLiteral("state '%1' names animation").arg(name));
    };
    states.showing = one("showing");
    states.hiding = one("hiding");
    states.speaking = one("speaking");
    states.moving_left = one("moving_left");
    states.moving_right = one("moving_right");
    states.moving_up = one("moving_up");
    states.moving_down = one("moving_down");
    // Idling takes a list, so several animations can serve it. Their order is kept, and a name
    // listed twice is stored twice.
    if (fields.Has(QStringLiteral("idling"))) {
        const QString key = QStringLiteral("idling");
        const QJsonArray idling = fields.Array(key);
        for (int i = 0; i < idling.size(); ++i) {
            states.idling.push_back(Lookup(names, fields.StringElement(key, idling, i),
                                           fields.file(),
                                           QStringLiteral("state 'idling' names animation")));
        }
    }
}

// The mouths may be left out (a character without lip sync); if they are there, all nine are.
void ReadMouths(const JsonFields& root, const QSize& frame_size, Manifest& manifest) {
    if (!root.Has(QStringLiteral("mouths"))) {
        return;
    }
    const JsonFields fields = root.Object(QStringLiteral("mouths"));
    // Goes by the known keys, not by the fields found, so the array index matches MouthShape and
    // unknown keys are passed over.
    for (int i = 0; i < kMouthShapeCount; ++i) {
        const QString key = Key(kMouthShapeKeys[static_cast<size_t>(i)]);
        if (!fields.Has(key)) {
            FailFile(root.file(), QStringLiteral("mouth shape '%1' is missing").arg(key));
        }
        const JsonFields mouth = fields.Object(key);
        manifest.mouth_images[static_cast<size_t>(i)] = mouth.String(QStringLiteral("image"));
        // The place is checked against the frame size as the frame offsets are, so the mouth's top
        // left corner lies inside the frame.
        manifest.character.mouths[static_cast<size_t>(i)].place =
            QPoint(mouth.Int(QStringLiteral("x"), 0, frame_size.width() - 1),
                   mouth.Int(QStringLiteral("y"), 0, frame_size.height() - 1));
    }
}

// The optional list of scales besides 1× the file carries its pictures at.
std::vector<int> ReadPictureScales(const JsonFields& root) {
    const QString key = QStringLiteral("scales");
    std::vector<int> scales;
    if (!root.Has(key)) {
        return scales;
    }
    const QJsonArray list = root.Array(key);
    for (int i = 0; i < list.size(); ++i) {
        // 1 is refused because the 1× picture is there in any case and is not listed.
        const int scale = root.IntElement(key, list, i, 2, kLargestPictureScale);
        if (std::find(scales.begin(), scales.end(), scale) != scales.end()) {
            FailFile(root.file(),
                     QStringLiteral("scale %1 is listed twice in 'scales'").arg(scale));
        }
        scales.push_back(scale);
    }
    // Sorting makes the order in the file irrelevant: [3, 2] and [2, 3] both give 2, 3. Code that
    // pairs pictures with scales by position can count on the rising order.
    std::sort(scales.begin(), scales.end());
    return scales;
}

}  // namespace

// The steps build on each other: the frame size bounds offsets and mouth places, the frame count
// bounds animation frames, and the names must be complete before animations and states refer to
// them. The first fault throws, so a returned manifest has passed each check here.
Manifest ReadManifest(const QByteArray& json, const QString& file,
                      const CharacterFileLimits& limits) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        FailFile(file, QStringLiteral("%1 is not valid JSON (%2 at offset %3)")
                           .arg(QLatin1String(kManifestEntryName), error.errorString())
                           .arg(error.offset));
    }
    if (!document.isObject()) {
        FailFile(
            file,
            QStringLiteral("%1 must hold a JSON object").arg(QLatin1String(kManifestEntryName)));
    }
    const JsonFields root(document.object(), QString(), file);

    // Any integer is let through, so that another version gets the message below instead of a
    // range error. It is checked before the other fields, because a different version might lay
    // them out differently.
    const int version = root.Int(QStringLiteral("format_version"), INT_MIN, INT_MAX);
    if (version != kCharacterFormatVersion) {
        FailFile(file, QStringLiteral("format version %1 is not supported (this program reads "
                                      "version %2)")
                           .arg(version)
                           .arg(kCharacterFormatVersion));
    }
    Manifest manifest;
    CharacterData& character = manifest.character;
    character.format_version = version;
    character.name = root.String(QStringLiteral("name"));
    if (character.name.isEmpty()) {
        FailFile(file, QStringLiteral("field 'name' is empty"));
    }
    character.description = root.String(QStringLiteral("description"));
    const JsonFields size = root.Object(QStringLiteral("frame_size"));
    // Both sides are at least 1, which keeps the ranges 0 to width - 1 and 0 to height - 1 used
    // later from being empty.
    character.frame_size = QSize(size.Int(QStringLiteral("width"), 1, limits.max_frame_side_px),
                                 size.Int(QStringLiteral("height"), 1, limits.max_frame_side_px));
    character.default_language = root.Int(QStringLiteral("default_language"), 1, 0xffff);
    character.balloon = ReadBalloon(root.Object(QStringLiteral("balloon")));

    ReadFrames(root, limits, manifest);

    const QString animations_key = QStringLiteral("animations");
    const QJsonArray animations = root.Array(animations_key);
    if (animations.size() > limits.max_animations) {
        FailFile(file, QStringLiteral("the file has %1 animations, more than the limit of %2")
                           .arg(animations.size())
                           .arg(limits.max_animations));
    }
    const Names names = ReadAnimationNames(root, animations);
    const int frame_count = static_cast<int>(character.frames.size());
    for (int i = 0; i < animations.size(); ++i) {
        character.animations.push_back(
            ReadAnimation(root.Element(animations_key, animations, i), names, frame_count, limits));
    }
    // Must wait for the whole list, since the walk follows indices that may point to later
    // animations.
    CheckReturnCycles(character.animations, file);
    ReadStates(root, names, character.states);
    ReadMouths(root, character.frame_size, manifest);
    character.picture_scales = ReadPictureScales(root);
    return manifest;
}

}  // namespace quenmor::engine
