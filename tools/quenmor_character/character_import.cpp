// SPDX-License-Identifier: GPL-3.0-or-later
// Turns imported art and a mapping into a character, and writes it as pack does.
#include "character_import.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>

#include "art_folder.h"
#include "checked_output.h"
#include "engine/file/base/file_error.h"
#include "engine/file/character_writer.h"
#include "gif_animation.h"
#include "import_map.h"
#include "service/languages.h"
#include "sprite_sheet.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;

// Picks the reader by what the source is. The folder test comes first, so a folder called
// 'hero.json' is read as a folder, and a missing path is reported as missing whatever its suffix.
// The suffix is compared without regard to case, so 'HERO.GIF' works.
ImportedArt ReadArt(const QString& source, const ImportLimits& limits) {
    ImportedArt art(limits);
    const QFileInfo info(source);
    if (info.isDir()) {
        ReadArtFolder(source, art);
    } else if (!info.exists()) {
        FailFile(source, QStringLiteral("no such file or folder"));
    } else if (info.suffix().compare(QStringLiteral("json"), Qt::CaseInsensitive) == 0) {
        ReadSpriteSheet(source, art);
    } else if (info.suffix().compare(QStringLiteral("gif"), Qt::CaseInsensitive) == 0) {
        // The animation is named after the file without its last suffix: 'walk.left.gif' gives
        // 'walk.left'.
        ReadGifAnimation(source, info.completeBaseName(), art);
    } else {
        FailFile(source, QStringLiteral("is neither a sprite sheet's .json, a .gif nor a folder"));
    }
    return art;
}

// Returns the index of the first animation with exactly this name, case included. There is no 'not
// found' result: FailFile throws, with `who` opening the message, so callers can use the index
// directly.
int AnimationNamed(const engine::CharacterData& character, const QString& name,
                   const QString& map_path, const QString& who) {
    for (size_t i = 0; i < character.animations.size(); ++i) {
        if (character.animations[i].name == name) {
            return static_cast<int>(i);
        }
    }
    FailFile(
        map_path,
        QStringLiteral("%1 '%2', but the source has no animation of that name").arg(who, name));
}

// Gives a reference to the field for a state, so that callers can both read and set it. A name
// that matches none of the tests lands on moving_down, so pass one of the seven single states;
// 'idling' is a list and is handled by ChooseStates itself.
std::optional<int>& SingleState(engine::StateAnimations& states, const QString& state) {
    if (state == QStringLiteral("showing")) {
        return states.showing;
    }
    if (state == QStringLiteral("hiding")) {
        return states.hiding;
    }
    if (state == QStringLiteral("speaking")) {
        return states.speaking;
    }
    if (state == QStringLiteral("moving_left")) {
        return states.moving_left;
    }
    if (state == QStringLiteral("moving_right")) {
        return states.moving_right;
    }
    if (state == QStringLiteral("moving_up")) {
        return states.moving_up;
    }
    return states.moving_down;
}

// The states: those the map names, and for the rest the animations whose names say so.
engine::StateAnimations ChooseStates(const engine::CharacterData& character, const ImportMap& map,
                                     const QString& map_path) {
    engine::StateAnimations states;
    // The map's choices go in first, so the pass over recognised names below can leave them alone.
    for (const auto& [state, animation] : map.states) {
        SingleState(states, state) =
            AnimationNamed(character, animation, map_path,
                           QStringLiteral("state '%1' names animation").arg(state));
    }
    // Idling animations keep the order the map gives them. A list that is present but empty still
    // counts as the map's choice, and no idling animation is then picked by name.
    if (map.idling) {
        for (const QString& animation : *map.idling) {
            states.idling.push_back(AnimationNamed(
                character, animation, map_path, QStringLiteral("state 'idling' names animation")));
        }
    }
    // Fills the gaps by name. For a single state the first matching animation wins: if animations
    // 2 and 5 are both recognised as 'showing', 2 is used. For idling, each match is added.
    for (size_t i = 0; i < character.animations.size(); ++i) {
        const std::optional<QString> state = RecognisedState(character.animations[i].name);
        if (!state) {
            continue;
        }
        if (*state == QStringLiteral("idling")) {
            if (!map.idling) {
                states.idling.push_back(static_cast<int>(i));
            }
        } else if (!map.states.contains(*state)) {
            std::optional<int>& slot = SingleState(states, *state);
            if (!slot) {
                slot = static_cast<int>(i);
            }
        }
    }
    return states;
}

engine::CharacterData BuildCharacter(const ImportedArt& art, const ImportMap& map,
                                     const QString& source, const QString& map_path) {
    engine::CharacterData character;
    const QFileInfo info(source);
    // An empty name held by the map is not replaced by the source's, because value_or looks only
    // at whether a value is present; it is refused just below.
    character.name = map.name.value_or(info.isDir() ? QDir(info.absoluteFilePath()).dirName()
                                                    : info.completeBaseName());
    if (character.name.isEmpty()) {
        FailFile(source, QStringLiteral("gives no name for the character; name it in a mapping "
                                        "file"));
    }
    character.description =
        map.description.value_or(QStringLiteral("Imported from %1.").arg(info.fileName()));
    character.default_language = map.default_language.value_or(service::kDefaultLanguage);

    // The frame holds the largest canvas; a smaller one stands centred on the frame's bottom edge,
    // so that characters drawn at different sizes keep their feet on one line.
    QSize frame_size(1, 1);
    // expandedTo takes the larger width and the larger height separately, so canvases of 100 x 50
    // and 60 x 80 need a frame of 100 x 80. The size must be final before the next loop places
    // anything.
    for (const ImportedFrame& frame : art.frames()) {
        frame_size = frame_size.expandedTo(frame.canvas);
    }
    for (const ImportedFrame& frame : art.frames()) {
        // In a 100 x 80 frame, a 60 x 50 canvas goes to (20, 30). A picture at offset (3, 4) on
        // that canvas then lands at (23, 34). An odd difference in width rounds down.
        const QPoint canvas_place((frame_size.width() - frame.canvas.width()) / 2,
                                  frame_size.height() - frame.canvas.height());
        character.frames.push_back(
            engine::Frame{frame.picture, canvas_place + frame.offset, frame.duration_ms});
    }
    character.frame_size = frame_size;

    // Frames and animations are copied in the order `art` holds them, so the frame numbers in
    // `imported.frames` stay right and the same index finds an animation in both lists further
    // down.
    for (const ImportedAnimation& imported : art.animations()) {
        engine::Animation animation;
        animation.name = imported.name;
        animation.frames = imported.frames;
        character.animations.push_back(std::move(animation));
    }
    // The index is not needed; the call is made so that a misspelt name in 'loop' throws instead
    // of being ignored.
    for (const QString& name : map.loop) {
        AnimationNamed(character, name, map_path, QStringLiteral("field 'loop' names animation"));
    }
    character.states = ChooseStates(character, map, map_path);

    // Speaking and moving go on for as long as the speech or the move; the rest plays once.
    QSet<int> looping;
    // States must be chosen before this point. An animation that serves both 'showing' and
    // 'speaking' is in the set and therefore loops in both roles.
    for (const std::optional<int>& state :
         {character.states.speaking, character.states.moving_left, character.states.moving_right,
          character.states.moving_up, character.states.moving_down}) {
        if (state) {
            looping.insert(*state);
        }
    }
    for (size_t i = 0; i < character.animations.size(); ++i) {
        engine::Animation& animation = character.animations[i];
        if (looping.contains(static_cast<int>(i)) || map.loop.contains(animation.name)) {
            animation.ending = engine::Animation::Ending::Loop;
        } else {
            // Closing frames are added only to an animation that plays once. With frames 0, 1, 2
            // and closing frames 1, 0 it plays 0, 1, 2, 1, 0; a looping one keeps 0, 1, 2 and
            // starts over.
            const std::vector<int>& closing = art.animations()[i].closing_frames;
            animation.frames.insert(animation.frames.end(), closing.begin(), closing.end());
        }
    }
    return character;
}

}  // namespace

// The mapping is read before the art, so a fault in it is reported before any picture is decoded.
// Without a mapping path an empty ImportMap is used, which leaves the choices to the defaults in
// BuildCharacter and ChooseStates. The output is written in the last step, after the character is
// complete.
void ImportCharacter(const QString& source, const QString& file, const QString& map_path,
                     const ImportLimits& limits) {
    const ImportMap map = map_path.isEmpty() ? ImportMap{} : ReadImportMap(map_path);
    const ImportedArt art = ReadArt(source, limits);
    const engine::CharacterData character = BuildCharacter(art, map, source, map_path);
    WriteCheckedCharacter(engine::PackCharacter(character), file, file, limits.file);
}

}  // namespace quenmor::tools
