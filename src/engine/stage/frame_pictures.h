// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures character windows show, each made once and shared by every window that shows it.
#pragma once

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/file/base/character_data.h"
#include "engine/file/base/file_limits.h"

namespace quenmor::engine {

class XPicture;

// The character file reading that suits the screens now attached: pictures decoded for the
// largest of their scales (see CharacterFileLimits::picture_scale). Needs a QGuiApplication.
CharacterFileLimits ScreenFileLimits();

// What a character window shows: one frame, with a mouth over it or not, at one size.
struct PictureRequest {
    int frame = -1;  // -1 or past the frames: nothing
    std::optional<MouthShape> mouth;
    QSize display_size;     // the window's size in its own units
    qreal pixel_ratio = 1;  // the screen's pixels per unit
};

// A composed picture, at the display size in the screen's pixels (its device pixel ratio set), and
// the window's shape cut from its alpha in the window's units: where the character is seen, the
// part that takes the mouse and, without a compositing manager, all of it that shows.
struct FramePicture {
    // Null once the picture is on the X server and no window paints it from here
    // (FramePictures::Pixels makes it again).
    QImage picture;
    // The picture's size in the screen's pixels, whether its pixels are here or not.
    QSize device_size;
    QRegion shape;  // never empty: one pixel when the picture is all transparent
    // The picture on the X server, uploaded by the first window that showed it there; it goes
    // when the picture leaves the cache and no window shows it.
    mutable std::shared_ptr<const XPicture> on_server;
};

// Composing a frame and cutting its shape cost far more than showing it, and an animation shows
// the same few frames over and over, in every character loaded from the same file. The pictures
// are kept by what they are made of (the frame and mouth images by their pixels' keys, which
// characters from one file share and no later image takes again, and where they go), the most
// recently shown first, within a budget of memory, which counts the pixels of a picture the X
// server holds as well: of that one only its size, shape and pixmap stay here. A picture in use
// stays alive in its window when it drops out of here; nothing here keeps a character's own images
// alive.
class FramePictures {
  public:
    explicit FramePictures(int64_t budget_bytes);

    // The set shared by the windows of every character whose frames share their pixels with
    // `data`'s (characters loaded from one unchanged file); it goes with the last of them.
    static std::shared_ptr<FramePictures> For(const CharacterData& data);

    // How a window shows the pictures it asks for: painted by Qt from their pixels, or copied from
    // the X server's pixmaps, after which their pixels here are let go (see Uploaded).
    enum class Use { Painted, OnServer };

    // The picture for `request`, with its shape; with its pixels too, unless asked for OnServer
    // after a window has uploaded it.
    const FramePicture& Get(const CharacterData& data, const PictureRequest& request,
                            Use use = Use::Painted);
    // `made`, just got from here, is on the X server now: its pixels go, unless a window painting
    // them itself has asked for it.
    void Uploaded(const FramePicture& made);
    // The pixels of the picture for `request`: those kept here, else made again (and not kept).
    QImage Pixels(const CharacterData& data, const PictureRequest& request) const;

    int64_t bytes() const { return bytes_; }

    // The scale of the file's pictures a request is composed from: the smallest of those decoded
    // at or above the screen's pixels per frame pixel, else the largest; 1 when it has no others.
    static int ScaleFor(const CharacterData& data, const PictureRequest& request);

  private:
    struct Key {
        qint64 frame_pixels = 0;
        QPoint frame_offset;
        qint64 mouth_pixels = 0;
        QPoint mouth_place;
        QSize frame_size;
        QSize display_size;
        qreal pixel_ratio = 1;
        int scale = 1;  // of the file's pictures it is made from
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        FramePicture made;
        Use use = Use::OnServer;  // Painted once any window painting itself has asked for it
    };
    using Entries = std::list<Entry>;

    static Key KeyFor(const CharacterData& data, const PictureRequest& request);
    static QImage Compose(const CharacterData& data, const PictureRequest& request);
    static QRegion CutShape(const QImage& picture, QSize display_size);
    static int64_t CostOf(const Entry& entry);
    void Trim();

    int64_t budget_bytes_ = 0;
    int64_t bytes_ = 0;
    Entries entries_;  // the most recently used first
    std::unordered_map<Key, Entries::iterator, KeyHash> index_;
};

}  // namespace quenmor::engine
