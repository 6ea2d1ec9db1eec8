// SPDX-License-Identifier: GPL-3.0-or-later
// The frames and animations an import reads from sprite sheets, GIFs and PNG folders.
#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>
#include <cstdint>
#include <vector>

#include "engine/file/base/file_limits.h"

namespace quenmor::tools {

// What an import accepts before it decodes anything, on top of the limits of the file it makes.
struct ImportLimits {
    engine::CharacterFileLimits file;
    int64_t max_source_bytes = int64_t{256} << 20;  // one sheet, GIF, PNG or JSON file
    int max_sheet_side_px = 16384;                  // a sprite sheet's width or height
    int64_t max_sheet_pixels = int64_t{64} << 20;   // a sprite sheet's width times height
    // Every source frame's canvas together, before trimming: bounds the work and the memory of an
    // import (4096 frames of 128 x 128 pixels take half of it).
    int64_t max_canvas_pixels = int64_t{128} << 20;
};

// One picture as its source drew it: `picture` is its visible part, at `offset` in a canvas of
// `canvas` pixels (the sheet's sourceSize, the GIF's screen, the PNG's size).
struct ImportedFrame {
    QImage picture;
    QPoint offset;
    QSize canvas;
    int duration_ms = 100;
};

struct ImportedAnimation {
    QString name;
    std::vector<int> frames;  // indices into ImportedArt::frames
    // Played after `frames` only when the animation stops rather than loops: a ping-pong's way
    // back to its first frame, which a loop reaches by starting again.
    std::vector<int> closing_frames;
};

class ImportedArt {
  public:
    explicit ImportedArt(const ImportLimits& limits) : limits_(limits) {}

    // Trims `canvas` to its visible part and keeps it as a frame; returns its index. `who` names
    // the source in errors (frame count and canvas pixels are checked against the limits).
    int AddFrame(const QImage& canvas, int duration_ms, const QString& who);

    // Checks that a canvas of `size` may be added, before it is decoded.
    void CheckCanvas(QSize size, const QString& who) const;

    // Adds an animation; its name must be new. Throws service::ServiceError naming `who`.
    void AddAnimation(ImportedAnimation animation, const QString& who);

    const std::vector<ImportedFrame>& frames() const { return frames_; }
    const std::vector<ImportedAnimation>& animations() const { return animations_; }
    const ImportLimits& limits() const { return limits_; }

  private:
    ImportLimits limits_;
    std::vector<ImportedFrame> frames_;
    std::vector<ImportedAnimation> animations_;
    int64_t canvas_pixels_ = 0;
};

}  // namespace quenmor::tools
