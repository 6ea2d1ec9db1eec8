// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the listing of a checked character as plain lines of text.
#include "character_report.h"

#include <QSet>
#include <QStringList>
#include <optional>

#include "engine/file/manifest/manifest_keys.h"

namespace quenmor::tools {
namespace {

// Passes the length along because a string_view need not end in a null character.
QString Key(std::string_view key) {
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

QString Size(const QSize& size) {
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The words come from the manifest's own keys, so the listing reads like the file it describes.
// Only RepeatFrom carries a number, printed as it is stored.
QString EndingText(const engine::Animation& animation) {
    switch (animation.ending) {
        case engine::Animation::Ending::Stop:
            return Key(engine::kEndingStop);
        case engine::Animation::Ending::Loop:
            return Key(engine::kEndingLoop);
        case engine::Animation::Ending::RepeatFrom:
            return QStringLiteral("%1 %2")
                .arg(Key(engine::kEndingRepeatFrom))
                .arg(animation.repeat_from);
    }
    // Reached only if `ending` holds a value outside the three cases; the line then shows no
    // ending.
    return {};
}

// Looks up frames and animations by index without range checks, so the character must have passed
// the reader first.
QString AnimationLine(const engine::CharacterData& character, const engine::Animation& animation) {
    int length_ms = 0;
    // Adds up one straight run through the frames, and a frame used twice counts twice: frames 0,
    // 1, 0 lasting 100 and 50 ms give 250 ms. Loops, repeats and branches are not included.
    for (const int frame : animation.frames) {
        length_ms += character.frames[static_cast<size_t>(frame)].duration_ms;
    }
    const size_t count = animation.frames.size();
    // The negative width pads the name on the right to 20 characters so that the columns line up;
    // a longer name is not cut and pushes the rest along.
    QString line = QStringLiteral("  %1  %2 %3, %4 ms, %5")
                       .arg(animation.name, -20)
                       .arg(count)
                       .arg(count == 1 ? QStringLiteral("frame") : QStringLiteral("frames"))
                       .arg(length_ms)
                       .arg(EndingText(animation));
    if (!animation.next.empty()) {
        QStringList branches;
        for (const engine::Branch& branch : animation.next) {
            // Two branches read, for example, ', then blink (weight 3) or wave (weight 1)'. The
            // weights are shown as stored, not turned into percentages.
            branches.append(
                QStringLiteral("%1 (weight %2)")
                    .arg(character.animations[static_cast<size_t>(branch.animation)].name)
                    .arg(branch.weight));
        }
        line += QStringLiteral(", then ") + branches.join(QStringLiteral(" or "));
    }
    // Tests whether an index is present, not its value, so a return animation with index 0 is
    // shown too.
    if (animation.return_animation) {
        line += QStringLiteral(", returns with ") +
                character.animations[static_cast<size_t>(*animation.return_animation)].name;
    }
    return line;
}

QString StatesLine(const engine::CharacterData& character) {
    // Dereferences without a check, so call it only with an index that is set. The plain numbers
    // in the idling list convert to a set optional.
    const auto name = [&](std::optional<int> index) {
        return character.animations[static_cast<size_t>(*index)].name;
    };
    const engine::StateAnimations& states = character.states;
    // The order here is the order of the listing; states without an animation are left out below.
    const std::pair<const char*, std::optional<int>> singles[] = {
        {"showing", states.showing},           {"hiding", states.hiding},
        {"speaking", states.speaking},         {"moving_left", states.moving_left},
        {"moving_right", states.moving_right}, {"moving_up", states.moving_up},
        {"moving_down", states.moving_down},
    };
    QStringList parts;
    for (const auto& [state, index] : singles) {
        if (index) {
            parts.append(QStringLiteral("%1 %2").arg(QLatin1String(state), name(index)));
        }
    }
    if (!states.idling.empty()) {
        QStringList idling;
        for (const int index : states.idling) {
            idling.append(name(index));
        }
        parts.append(QStringLiteral("idling ") + idling.join(QStringLiteral(", ")));
    }
    // States are separated by semicolons because the idling part uses commas within itself, as in
    // 'showing wave; idling blink, nod'.
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral("; "));
}

}  // namespace

QString DescribeCharacter(const engine::CharacterData& character, const QString& file) {
    // Images that share their pixel data have the same cache key, so frames that share one image
    // count once. Equal pictures held as separate images would count separately, since the pixels
    // are not compared.
    QSet<qint64> pictures;
    for (const engine::Frame& frame : character.frames) {
        pictures.insert(frame.image.cacheKey());
    }
    QStringList lines;
    lines.append(QStringLiteral("%1: a valid character file, format version %2")
                     .arg(file)
                     .arg(character.format_version));
    lines.append(QStringLiteral("name: ") + character.name);
    lines.append(QStringLiteral("description: ") + character.description);
    lines.append(QStringLiteral("frame size: ") + Size(character.frame_size));
    lines.append(QStringLiteral("default language: %1").arg(character.default_language));
    lines.append(QStringLiteral("balloon: %1 %2 pt, %3 lines of %4 characters")
                     .arg(character.balloon.font_family)
                     .arg(character.balloon.font_size_pt)
                     .arg(character.balloon.lines)
                     .arg(character.balloon.chars_per_line));
    lines.append(QStringLiteral("frames: %1 (%2 distinct pictures)")
                     .arg(character.frames.size())
                     .arg(pictures.size()));
    // The 1x entry is put in by hand and the larger scales follow it: 2 and 3 are shown as '1x 2x
    // 3x'.
    QStringList scales{QStringLiteral("1x")};
    for (const int scale : character.picture_scales) {
        scales.append(QStringLiteral("%1x").arg(scale));
    }
    lines.append(QStringLiteral("picture scales: ") + scales.join(QLatin1Char(' ')));
    lines.append(QStringLiteral("animations: %1").arg(character.animations.size()));
    for (const engine::Animation& animation : character.animations) {
        lines.append(AnimationLine(character, animation));
    }
    lines.append(QStringLiteral("states: ") + StatesLine(character));
    if (!engine::HasMouths(character)) {
        lines.append(QStringLiteral("mouth shapes: none (speaks without lip sync)"));
    } else {
        lines.append(QStringLiteral("mouth shapes: %1").arg(engine::kMouthShapeCount));
    }
    // The condition repeats the HasMouths test so that a character without mouths gets no rows.
    // The index pairs each overlay with its key, so both must be in the same order.
    for (size_t i = 0; engine::HasMouths(character) && i < character.mouths.size(); ++i) {
        const engine::MouthOverlay& mouth = character.mouths[i];
        lines.append(QStringLiteral("  %1  %2 at %3, %4")
                         .arg(Key(engine::kMouthShapeKeys[i]), -17)
                         .arg(Size(mouth.image.size()))
                         .arg(mouth.place.x())
                         .arg(mouth.place.y()));
    }
    // join puts line ends only between the lines, so the last one is added here and the text can
    // be printed as it is.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace quenmor::tools
