// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes an animated GIF frame by frame into an imported animation.
#include "gif_animation.h"

#include <QImageReader>

#include "engine/file/base/file_error.h"
#include "source_files.h"

namespace quenmor::tools {

using engine::FailFile;

void ReadGifAnimation(const QString& path, const QString& name, ImportedArt& art) {
    const ImportLimits& limits = art.limits();
    QImageReader reader;
    reader.setFormat("gif");
    const int most_side = limits.file.max_frame_side_px;
    const QSize size = OpenPicture(
        reader, path,
        PictureLimits{most_side, int64_t{most_side} * most_side, limits.max_source_bytes}, path);
    // The GIF reader counts frames by walking the file's blocks, without decoding them.
    const int count = reader.imageCount();
    const int most_frames = limits.file.max_frames_per_animation;
    if (count > most_frames) {
        FailFile(path, QStringLiteral("the GIF has %1 frames, more than the limit of %2")
                           .arg(count)
                           .arg(most_frames));
    }
    ImportedAnimation animation{name, {}, {}};
    for (int i = 0; count <= 0 || i < count; ++i) {
        const QString who = QStringLiteral("%1: frame %2").arg(path).arg(i);
        art.CheckCanvas(size, who);
        QImage frame;
        if (!reader.read(&frame)) {
            if (i > 0 && count <= 0) {
                break;  // a reader that could not count stops at the end
            }
            FailFile(who, QStringLiteral("cannot be decoded (%1)").arg(reader.errorString()));
        }
        if (i >= most_frames) {
            FailFile(
                path,
                QStringLiteral("the GIF has more than the limit of %1 frames").arg(most_frames));
        }
        // The delay of the frame just read; 0 means "as fast as you like", shown as browsers do.
        const int delay_ms = reader.nextImageDelay();
        animation.frames.push_back(
            art.AddFrame(frame.size() == size ? frame : frame.copy(QRect(QPoint(), size)),
                         delay_ms > 0 ? delay_ms : 100, who));
    }
    art.AddAnimation(std::move(animation), path);
}

}  // namespace quenmor::tools
