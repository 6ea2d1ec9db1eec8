// SPDX-License-Identifier: GPL-3.0-or-later
// Frames shown in a character's X window by the X server itself: each picture uploaded once as a
// pixmap with its outline, a frame change a copy between them.
#pragma once

#include <xcb/xcb.h>

#include <QImage>
#include <QRegion>
#include <QSize>
#include <cstdint>
#include <functional>
#include <memory>

class QWidget;

namespace quenmor::engine {

struct FramePicture;

// A picture on the X server: its pixels as a pixmap of a window's depth, in the screen's pixels,
// and its outline as a one-bit pixmap of the same size. Both are freed with the last holder.
class XPicture {
  public:
    // Uploads `picture`, with its outline `shape` in the window's units, through `gc`, a graphics
    // context of `depth` on `window`'s screen.
    XPicture(xcb_connection_t* connection, const QImage& picture, const QRegion& shape,
             xcb_window_t window, uint8_t depth, xcb_gcontext_t gc);
    ~XPicture();
    XPicture(const XPicture&) = delete;
    XPicture& operator=(const XPicture&) = delete;

    xcb_pixmap_t pixels() const { return pixels_; }
    xcb_pixmap_t outline() const { return outline_; }
    uint8_t depth() const { return depth_; }
    QSize size() const { return size_; }

  private:
    xcb_connection_t* connection_;
    uint8_t depth_;
    QSize size_;
    xcb_pixmap_t pixels_;
    xcb_pixmap_t outline_;
};

// Shows pictures in one window without Qt's painting: a frame change is a copy from the picture's
// pixmap into the window and, where the window is cut to the picture's outline, a shape change;
// nothing waits for the X server. Its input shape always follows the outline.
class XWindowPainter {
  public:
    enum class Cut { InputOnly, InputAndBounds };

    // The painter for `window` (created here if it is not yet), or null where the X server cannot
    // take the pictures as they are: off X11, without the Shape extension, or on a visual that is
    // not 32 bits a pixel with 8 bits a colour in the picture's byte order.
    static std::unique_ptr<XWindowPainter> For(QWidget& window);
    ~XWindowPainter();
    XWindowPainter(const XWindowPainter&) = delete;
    XWindowPainter& operator=(const XWindowPainter&) = delete;

    // Shows `made`, uploaded to the X server first, once for all windows, if it is not there yet
    // at this window's depth: from `pixels`, asked for then only.
    void Show(const FramePicture& made, Cut cut, const std::function<QImage()>& pixels);
    // Shows the current picture again, after the window system lost what was shown.
    void Repaint();
    // The window is about to be mapped: the X server is to draw the current picture at once.
    void BeforeMap();
    // The window is no longer cut to the picture's outline (its input shape stays).
    void Uncut();
    // The pixmap shown now; none before the first picture.
    xcb_pixmap_t shown_pixmap() const {
        return shown_ ? shown_->pixels() : xcb_pixmap_t{XCB_PIXMAP_NONE};
    }

    // An expose event for a window shown by a painter, answered here when Qt already takes the
    // window as shown, so the copy follows at once; false when Qt should have the event.
    static bool AnswerExpose(const xcb_expose_event_t& event);

  private:
    XWindowPainter(QWidget& widget, xcb_connection_t* connection, xcb_window_t window,
                   uint8_t depth);
    void Copy();
    // Makes the picture shown the window's background while it is off screen, and none on it.
    void FollowWithBackground();
    void CutTo(const XPicture& picture, Cut cut);

    QWidget& widget_;
    xcb_connection_t* connection_;
    xcb_window_t window_;
    uint8_t depth_;
    xcb_gcontext_t gc_;
    std::shared_ptr<const XPicture> shown_;
    QRegion shown_shape_;  // the outline the window is cut to now
    Cut cut_ = Cut::InputOnly;
    bool background_is_picture_ = false;
};

}  // namespace quenmor::engine
