// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps imported frames trimmed to their visible part, within the import's limits.
#include "imported_art.h"

#include <algorithm>

#include "engine/file/base/file_error.h"
#include "engine/file/character_writer.h"

namespace quenmor::tools {
namespace {

using engine::FailFile;
}  // namespace

// Changes nothing, so a caller can ask before decoding and AddFrame can ask again without a frame
// being counted twice.
void ImportedArt::CheckCanvas(QSize size, const QString& who) const {
    const int most = limits_.file.max_frame_side_px;
    if (size.width() < 1 || size.height() < 1 || size.width() > most || size.height() > most) {
        FailFile(who, QStringLiteral("a frame of %1 × %2 pixels; frames must be 1 to %3 pixels "
                                     "per side")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(most));
    }
    // Asks for room for one more frame: with a limit of 10 and 10 frames held, the eleventh is
    // refused.
    if (static_cast<int>(frames_.size()) >= limits_.file.max_frames) {
        FailFile(
            who,
            QStringLiteral("more than the limit of %1 frames in all").arg(limits_.file.max_frames));
    }
    // The width is widened before it is multiplied, so the product cannot overflow an int. A total
    // that exactly meets the limit passes.
    if (canvas_pixels_ + int64_t{size.width()} * size.height() > limits_.max_canvas_pixels) {
        FailFile(who, QStringLiteral("the frames hold more than the limit of %1 pixels in all")
                          .arg(limits_.max_canvas_pixels));
    }
}

int ImportedArt::AddFrame(const QImage& canvas, int duration_ms, const QString& who) {
    CheckCanvas(canvas.size(), who);
    const QImage pixels = canvas.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRect visible = engine::VisibleRect(pixels);
    // The whole canvas counts, not the trimmed picture: a 128 × 128 frame adds 16384 pixels even
    // if little of it is visible.
    canvas_pixels_ += int64_t{canvas.width()} * canvas.height();
    // The offset and the canvas size are kept with the trimmed picture, as they are what puts it
    // back in its place. A duration out of range is moved to the nearest bound, not refused.
    frames_.push_back(ImportedFrame{pixels.copy(visible), visible.topLeft(), canvas.size(),
                                    std::clamp(duration_ms, 1, limits_.file.max_duration_ms)});
    // Frames are only ever appended, so an index stays valid as more are added.
    return static_cast<int>(frames_.size()) - 1;
}

void ImportedArt::AddAnimation(ImportedAnimation animation, const QString& who) {
    if (animation.name.isEmpty()) {
        FailFile(who, QStringLiteral("an animation has an empty name"));
    }
    for (const ImportedAnimation& known : animations_) {
        if (known.name == animation.name) {
            FailFile(who, QStringLiteral("two animations are named '%1'").arg(animation.name));
        }
    }
    // Closing frames alone do not make an animation, since they only follow `frames`.
    if (animation.frames.empty()) {
        FailFile(who, QStringLiteral("animation '%1' has no frames").arg(animation.name));
    }
    // Both parts count towards the limit: a ping-pong over 4 frames has 6 frames and 1 closing
    // frame, so 7.
    const size_t length = animation.frames.size() + animation.closing_frames.size();
    if (length > static_cast<size_t>(limits_.file.max_frames_per_animation)) {
        FailFile(who, QStringLiteral("animation '%1' has %2 frames, more than the limit of %3")
                          .arg(animation.name)
                          .arg(length)
                          .arg(limits_.file.max_frames_per_animation));
    }
    if (static_cast<int>(animations_.size()) >= limits_.file.max_animations) {
        FailFile(who, QStringLiteral("more than the limit of %1 animations")
                          .arg(limits_.file.max_animations));
    }
    animations_.push_back(std::move(animation));
}

}  // namespace quenmor::tools
