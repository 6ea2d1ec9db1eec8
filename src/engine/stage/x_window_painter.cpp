// SPDX-License-Identifier: GPL-3.0-or-later
// Frames shown in a character's X window by the X server itself: each picture uploaded once as a
// pixmap with its outline, a frame change a copy between them.
#include "engine/stage/x_window_painter.h"

#include <xcb/shape.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QSysInfo>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/stage/frame_pictures.h"
#include "engine/stage/x11.h"

namespace quenmor::engine {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Whether pixels of `depth` on `visual` are stored as the picture's are: 32 bits each, the
// colours 8 bits each at the places Qt's premultiplied ARGB keeps them in memory.
bool TakesPicturesAsTheyAre(xcb_connection_t* connection, xcb_visualid_t visual, uint8_t depth) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const bool little_endian = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    if ((setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != little_endian)
        return false;
    bool pixels_of_32_bits = false;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            pixels_of_32_bits = formats.data->bits_per_pixel == 32;
    }
    if (!pixels_of_32_bits)
        return false;
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem;
             xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
                 xcb_visualtype_next(&visuals)) {
                const xcb_visualtype_t& type = *visuals.data;
                if (type.visual_id == visual)
                    return type._class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                           type.red_mask == 0xff0000 && type.green_mask == 0xff00 &&
                           type.blue_mask == 0xff;
            }
        }
    }
    return false;
}

// The painters by their windows, for the expose events of those windows.
std::unordered_map<xcb_window_t, XWindowPainter*>& Painters() {
    static std::unordered_map<xcb_window_t, XWindowPainter*> painters;
    return painters;
}

// Without a compositing manager every frame whose outline reaches further than the last one's
// exposes the window (once the window manager has cut its frame to the new outline). Qt would
// take each such event through its whole repaint of the window; a painter answers it at once.
class ExposeAnswerer final : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) != XCB_EXPOSE)
            return false;
        return XWindowPainter::AnswerExpose(*reinterpret_cast<const xcb_expose_event_t*>(event));
    }
};

}  // namespace

XPicture::XPicture(xcb_connection_t* connection, const QImage& picture, const QRegion& shape,
                   xcb_window_t window, uint8_t depth, xcb_gcontext_t gc)
    : connection_(connection),
      depth_(depth),
      size_(picture.size()),
      pixels_(xcb_generate_id(connection)),
      outline_(xcb_generate_id(connection)) {
    const auto width = static_cast<uint16_t>(size_.width());
    const auto height = static_cast<uint16_t>(size_.height());
    xcb_create_pixmap(connection_, depth_, pixels_, window, width, height);
    // In bands of rows that each fit one request.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto stride = static_cast<uint32_t>(argb.bytesPerLine());
    constexpr uint32_t kRequestHeaderBytes = 24;
    const uint32_t request_bytes = xcb_get_maximum_request_length(connection_) * 4;
    const int band_rows =
        std::max(1, static_cast<int>((request_bytes - kRequestHeaderBytes) / std::max(1u, stride)));
    for (int top = 0; top < size_.height(); top += band_rows) {
        const int rows = std::min(band_rows, size_.height() - top);
        xcb_put_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, pixels_, gc, width,
                      static_cast<uint16_t>(rows), 0, static_cast<int16_t>(top), 0, depth_,
                      stride * static_cast<uint32_t>(rows), argb.constScanLine(top));
    }
    // The outline drawn from the very rectangles the window's shape is made of.
    xcb_create_pixmap(connection_, 1, outline_, window, width, height);
    const xcb_gcontext_t pen = xcb_generate_id(connection_);
    const uint32_t clear[] = {0, 0};  // foreground, no graphics exposures
    xcb_create_gc(connection_, pen, outline_, XCB_GC_FOREGROUND | XCB_GC_GRAPHICS_EXPOSURES, clear);
    const xcb_rectangle_t all{0, 0, width, height};
    xcb_poly_fill_rectangle(connection_, outline_, pen, 1, &all);
    const uint32_t set[] = {1};
    xcb_change_gc(connection_, pen, XCB_GC_FOREGROUND, set);
    const std::vector<xcb_rectangle_t> rectangles =
        ScreenRectangles(shape, picture.devicePixelRatio());
    xcb_poly_fill_rectangle(connection_, outline_, pen, static_cast<uint32_t>(rectangles.size()),
                            rectangles.data());
    xcb_free_gc(connection_, pen);
}

XPicture::~XPicture() {
    // After the application has closed its connection there is nothing left to free.
    if (X11Connection() != connection_)
        return;
    xcb_free_pixmap(connection_, pixels_);
    xcb_free_pixmap(connection_, outline_);
}

std::unique_ptr<XWindowPainter> XWindowPainter::For(QWidget& window) {
    xcb_connection_t* connection = X11Connection();
    if (!connection)
        return nullptr;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present)
        return nullptr;
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Both asked before either answer is awaited: one round trip.
    const xcb_get_geometry_cookie_t geometry_asked = xcb_get_geometry(connection, id);
    const xcb_get_window_attributes_cookie_t attributes_asked =
        xcb_get_window_attributes(connection, id);
    ReplyPtr<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, geometry_asked, nullptr), &std::free);
    ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, attributes_asked, nullptr), &std::free);
    if (!geometry || !attributes ||
        !TakesPicturesAsTheyAre(connection, attributes->visual, geometry->depth))
        return nullptr;
    static ExposeAnswerer* answerer = [] {
        auto* made = new ExposeAnswerer;  // for as long as the application runs
        QCoreApplication::instance()->installNativeEventFilter(made);
        return made;
    }();
    (void)answerer;
    return std::unique_ptr<XWindowPainter>(
        new XWindowPainter(window, connection, id, geometry->depth));
}

XWindowPainter::XWindowPainter(QWidget& widget, xcb_connection_t* connection, xcb_window_t window,
                               uint8_t depth)
    : widget_(widget),
      connection_(connection),
      window_(window),
      depth_(depth),
      gc_(xcb_generate_id(connection)) {
    // A copy that finds nothing hidden must not send an event saying so, at every frame.
    const uint32_t no_exposures[] = {0};
    xcb_create_gc(connection_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, no_exposures);
    Painters()[window_] = this;
}

XWindowPainter::~XWindowPainter() {
    Painters().erase(window_);
    if (X11Connection() == connection_)
        xcb_free_gc(connection_, gc_);
}

bool XWindowPainter::AnswerExpose(const xcb_expose_event_t& event) {
    const auto found = Painters().find(event.window);
    if (found == Painters().end())
        return false;
    XWindowPainter& painter = *found->second;
    // Qt learns from the first exposure after a window is mapped that it is shown; the painter
    // answers only those that follow.
    const QWindow* window = painter.widget_.windowHandle();
    if (!painter.shown_ || !window || !window->isExposed())
        return false;
    // One copy of the whole picture, after the last rectangle of the exposure.
    if (event.count == 0)
        painter.Copy();
    return true;
}

void XWindowPainter::Show(const FramePicture& made, Cut cut,
                          const std::function<QImage()>& pixels) {
    if (!made.on_server || made.on_server->depth() != depth_)
        made.on_server = std::make_shared<const XPicture>(connection_, pixels(), made.shape,
                                                          window_, depth_, gc_);
    if (made.on_server == shown_ && cut == cut_)
        return;
    shown_ = made.on_server;
    FollowWithBackground();
    // Cut first: where the new outline reaches further, the copy then has somewhere to go.
    if (!(made.shape == shown_shape_) || cut != cut_) {
        if (cut_ == Cut::InputAndBounds && cut == Cut::InputOnly)
            Uncut();
        shown_shape_ = made.shape;
        cut_ = cut;
        CutTo(*shown_, cut);
    }
    Copy();
}

void XWindowPainter::FollowWithBackground() {
    // While the window is off screen its picture is also its background: the X server then draws
    // it by itself the moment the window is mapped, without waiting for the program to answer.
    // On screen the frames change by copies alone, without a further request each, and a
    // background left from an earlier frame would flash that frame at the next exposure: it goes.
    const QWindow* window = widget_.windowHandle();
    const bool on_screen = window && window->isExposed();
    if (on_screen && !background_is_picture_)
        return;
    const uint32_t background[] = {on_screen ? uint32_t{XCB_BACK_PIXMAP_NONE} : shown_->pixels()};
    xcb_change_window_attributes(connection_, window_, XCB_CW_BACK_PIXMAP, background);
    background_is_picture_ = !on_screen;
}

void XWindowPainter::BeforeMap() {
    if (shown_)
        FollowWithBackground();
}

void XWindowPainter::Repaint() {
    if (shown_)
        Copy();
}

void XWindowPainter::Uncut() {
    xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0,
                   XCB_PIXMAP_NONE);
    cut_ = Cut::InputOnly;
    xcb_flush(connection_);
}

void XWindowPainter::CutTo(const XPicture& picture, Cut cut) {
    // Clicks on see-through pixels go to the window below, composited or not; without a
    // compositor the outline also cuts what shows.
    xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, window_, 0, 0,
                   picture.outline());
    if (cut == Cut::InputAndBounds)
        xcb_shape_mask(connection_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window_, 0, 0,
                       picture.outline());
}

void XWindowPainter::Copy() {
    const QSize size = shown_->size();
    xcb_copy_area(connection_, shown_->pixels(), window_, gc_, 0, 0, 0, 0,
                  static_cast<uint16_t>(size.width()), static_cast<uint16_t>(size.height()));
    xcb_flush(connection_);
}

}  // namespace quenmor::engine
