// SPDX-License-Identifier: GPL-3.0-or-later
// Small sources for `quenmor-character import`, drawn by the tests: a sprite sheet with its JSON,
// animated GIFs (made with ImageMagick) and a folder of numbered PNGs.
#pragma once

#include <QColor>
#include <QDir>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <vector>

#include "engine/file/base/character_data.h"

namespace quenmor::testing {

// The four 32 x 32 pictures of the sheet: a solid rectangle each, on transparency.
QImage SheetCanvas(int frame);
QColor SheetColour(int frame);

enum class FramesForm { Array, Hash };

// Writes `sheet.png` and returns the JSON describing it, with frames 0-3 trimmed to their
// rectangles, frame 1 packed turned a quarter clockwise, frame k lasting 100 + 10 k ms, and the
// tags "show" 0-1 forward, "talk" 1-2 pingpong, "idle" 0-3 reverse and "walk_left" 2-3 pingpong.
// In the hash form the frames are written in the order 0, 1, 2, 3 under names that sort
// otherwise ("d", "c", "b", "a").
QJsonObject WriteSheet(const QDir& folder, FramesForm form);

// Writes `json` as the file `name` in `folder` and returns its path.
QString WriteJson(const QDir& folder, const QString& name, const QJsonObject& json);

// One frame of a GIF fixture: a picture, its delay in hundredths of a second, and how it goes
// before the next one is drawn ("None", "Background" or "Previous"), placed at `at`.
struct GifFrame {
    QImage picture;
    int delay_cs = 10;
    const char* dispose = "None";
    QPoint at;
};

// Writes the animated GIF `path` of `frames` on a canvas of `size` with ImageMagick's convert.
// Returns false (with a test failure) if convert failed.
bool WriteGif(const QString& path, QSize size, const std::vector<GifFrame>& frames);

// A picture of `size` filled with `colour` in `rect`, transparent elsewhere.
QImage Picture(QSize size, QColor colour, QRect rect);

// Frame `index` of `character` drawn into a transparent frame-sized picture.
QImage Composed(const engine::CharacterData& character, int index);

}  // namespace quenmor::testing
