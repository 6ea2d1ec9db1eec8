// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop character engine as both programs build it: voice, listening, sound files, files.
#include "app/engine_setup.h"

#include "engine/file/character_file.h"
#include "engine/stage/frame_pictures.h"

namespace quenmor::app {

EngineSetup::EngineSetup() {
    engine::EngineParts parts;
    // Of the pictures a character file holds at several scales, only those the screens attached
    // at the load need decode; a character that comes onto a screen of another scale later
    // reads those of its scale then.
    parts.load = [](const QString& path) {
        return engine::LoadCharacterFile(path, engine::ScreenFileLimits());
    };
    parts.load_at_scale = [](const QString& path, int scale) {
        engine::CharacterFileLimits limits;
        limits.picture_scale = scale;
        return engine::ReadCharacterFile(engine::ResolveCharacterPath(path), path, limits);
    };
    parts.read_sound = [this](const QString& url, const QString& text) {
        return engine::ReadSoundThroughModule(voice_, url, text);
    };
    parts.synthesizer = &synthesizer_;
    parts.listener = &listener_;
    parts.make_player = [this] { return std::make_unique<engine::LazyAudioPlayer>(voice_); };
    control_ = std::make_unique<engine::EngineControl>(std::move(parts));
}

}  // namespace quenmor::app
