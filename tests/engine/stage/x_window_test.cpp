// SPDX-License-Identifier: GPL-3.0-or-later
// The character's window on a real X server, with and without a compositing manager: the pixels
// and shapes the X server has for it after frame changes, hiding, showing and resizing, and for
// pictures made again (after leaving the cache, for a window of another depth), read back from
// the X server; and its copies of the pictures freed once the character is gone.
#include <gtest/gtest.h>
#include <xcb/shape.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/file/character_file.h"
#include "engine/stage/character_stage.h"
#include "engine/stage/frame_pictures.h"
#include "engine/stage/x11.h"
#include "engine/stage/x_window_painter.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using testing::Application;

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Runs the event loop until `done` holds, for at most 20 seconds.
template <typename Condition>
bool WaitFor(Condition done) {
    QDeadlineTimer deadline(20000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// The window's pixels as the X server has them: premultiplied ARGB, or RGB on a window without
// alpha.
QImage PixelsOf(xcb_window_t window, QSize size) {
    xcb_connection_t* connection = X11Connection();
    ReplyPtr<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                          static_cast<uint16_t>(size.width()),
                                          static_cast<uint16_t>(size.height()), ~0u),
                            nullptr),
        &std::free);
    if (!reply || xcb_get_image_data_length(reply.get()) != size.width() * size.height() * 4)
        return QImage();
    return QImage(xcb_get_image_data(reply.get()), size.width(), size.height(),
                  reply->depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32)
        .copy();
}

// One kind of the window's shape as the X server has it, in its pixels.
QRegion ShapeOf(xcb_window_t window, xcb_shape_kind_t kind) {
    xcb_connection_t* connection = X11Connection();
    ReplyPtr<xcb_shape_get_rectangles_reply_t> reply(
        xcb_shape_get_rectangles_reply(connection,
                                       xcb_shape_get_rectangles(connection, window, kind), nullptr),
        &std::free);
    QRegion shape;
    if (!reply)
        return shape;
    const xcb_rectangle_t* rectangles = xcb_shape_get_rectangles_rectangles(reply.get());
    for (int index = 0; index < xcb_shape_get_rectangles_rectangles_length(reply.get()); ++index) {
        const xcb_rectangle_t& r = rectangles[index];
        shape += QRect(r.x, r.y, r.width, r.height);
    }
    return shape;
}

QRegion InScreenPixels(const QRegion& shape, qreal ratio) {
    QRegion pixels;
    for (const xcb_rectangle_t& r : ScreenRectangles(shape, ratio))
        pixels += QRect(r.x, r.y, r.width, r.height);
    return pixels;
}

// Regions alike pixel for pixel, whatever rectangles they are made of.
::testing::AssertionResult SameRegion(const QRegion& actual, const QRegion& expected) {
    const QRegion differ = actual.xored(expected);
    if (differ.isEmpty())
        return ::testing::AssertionSuccess();
    const QRect where = differ.boundingRect();
    return ::testing::AssertionFailure()
           << differ.rectCount() << " rectangles differ within " << where.x() << "," << where.y()
           << " " << where.width() << "x" << where.height() << " (shape's bounds "
           << actual.boundingRect().width() << "x" << actual.boundingRect().height()
           << ", expected " << expected.boundingRect().width() << "x"
           << expected.boundingRect().height() << ")";
}

struct Wrong {
    int pixels = 0;
    QPoint first;
    QRgb shown = 0;
    QRgb expected = 0;
};

// The pixels within `shape` (in the window's units) that the X server does not have in `window`
// as in `picture`. A window without alpha shows the picture's premultiplied colours.
Wrong WrongPixelsOf(xcb_window_t window, const QImage& picture, const QRegion& shape) {
    const QImage shown = PixelsOf(window, picture.size());
    Wrong wrong;
    if (shown.size() != picture.size()) {
        wrong.pixels = picture.width() * picture.height();
        return wrong;
    }
    const QImage expected = shown.hasAlphaChannel()
                                ? picture
                                : QImage(picture.constBits(), picture.width(), picture.height(),
                                         picture.bytesPerLine(), QImage::Format_RGB32);
    for (const QRect& rect : InScreenPixels(shape, picture.devicePixelRatio())) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (expected.pixel(x, y) != shown.pixel(x, y) && wrong.pixels++ == 0)
                    wrong = Wrong{1, QPoint(x, y), shown.pixel(x, y), expected.pixel(x, y)};
            }
        }
    }
    return wrong;
}

::testing::AssertionResult NoneWrong(const Wrong& wrong) {
    if (wrong.pixels == 0)
        return ::testing::AssertionSuccess();
    std::ostringstream what;
    what << wrong.pixels << " pixels wrong, first at " << wrong.first.x() << "," << wrong.first.y()
         << ": " << std::hex << wrong.shown << " for " << wrong.expected;
    return ::testing::AssertionFailure() << what.str();
}

// A window of the screen's own depth, without alpha, shown by a painter of its own.
class OpaqueWindow final : public QWidget {
  public:
    std::unique_ptr<XWindowPainter> painter;

  protected:
    QPaintEngine* paintEngine() const override { return nullptr; }
    void paintEvent(QPaintEvent* /*event*/) override {
        if (painter)
            painter->Repaint();
    }
};

class XWindowTest : public ::testing::TestWithParam<Compositing> {
  protected:
    void SetUp() override {
        ASSERT_NE(X11Connection(), nullptr) << "needs an X display (scripts/with-desktop.sh)";
        if (GetParam() == Compositing::Available) {
            compositor_.start(QStringLiteral("xcompmgr"), {});
            ASSERT_TRUE(compositor_.waitForStarted()) << "xcompmgr did not start";
        }
        ASSERT_TRUE(WaitFor([] { return DesktopCompositing() == GetParam(); }));
    }
    void TearDown() override {
        stage_.reset();
        if (compositor_.state() != QProcess::NotRunning) {
            compositor_.terminate();
            compositor_.waitForFinished();
        }
    }

    void ShowAt(QPoint place) {
        stage_->SetPlace(place);
        stage_->SetVisibility(Visibility::Shown);
        ASSERT_TRUE(WaitFor([this] { return window()->windowHandle()->isExposed(); }));
        ASSERT_NE(window()->shown_pixmap(), XCB_PIXMAP_NONE)
            << "the frames are not shown from the X server's copies";
    }

    CharacterWindow* window() const { return stage_->window(); }
    xcb_window_t id() const { return static_cast<xcb_window_t>(window()->winId()); }

    Wrong WrongPixels() const {
        return WrongPixelsOf(id(), window()->picture(), window()->shape());
    }

    // The X server shows the picture now shown wherever the window's outline lets it show (once
    // the window manager has followed the window's shape with its frame's), and has the outline as
    // its input shape and, without a compositing manager, as its bounds.
    void ExpectShowsItsPicture(const std::string& when) {
        SCOPED_TRACE(when);
        // A resize reaches the X server on its own time: the pixels may be right before the
        // window's size and shapes are.
        WaitFor([this] {
            return WrongPixels().pixels == 0 && InputShapeIsOutline() && BoundsAreExpected();
        });
        EXPECT_TRUE(NoneWrong(WrongPixels()));
        EXPECT_TRUE(InputShapeIsOutline()) << "input shape";
        EXPECT_TRUE(BoundsAreExpected()) << "bounds";
    }
    QRegion Outline() const {
        return InScreenPixels(window()->shape(), window()->picture().devicePixelRatio());
    }
    ::testing::AssertionResult InputShapeIsOutline() const {
        return SameRegion(ShapeOf(id(), XCB_SHAPE_SK_INPUT), Outline());
    }
    ::testing::AssertionResult BoundsAreExpected() const {
        const QRegion whole(QRect(QPoint(0, 0), window()->picture().size()));
        return SameRegion(ShapeOf(id(), XCB_SHAPE_SK_BOUNDING),
                          GetParam() == Compositing::Missing ? Outline() : whole);
    }

    QApplication& application_ = Application();  // before any widget
    QProcess compositor_;
    std::shared_ptr<const CharacterData> merlin_ = std::make_shared<const CharacterData>(
        ReadCharacterFile(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs")));
    std::unique_ptr<CharacterStage> stage_ = std::make_unique<CharacterStage>(merlin_);
};

TEST_P(XWindowTest, ShowsEveryFrameAsItsPictureWithinItsOutline) {
    const int frames = static_cast<int>(merlin_->frames.size());
    ASSERT_GT(frames, 8);
    ShowAt(QPoint(40, 40));
    ExpectShowsItsPicture("first shown");
    // Frames of different outlines, one again, and a mouth over one.
    for (const int frame : {frames / 3, 2 * frames / 3, frames - 1, frames / 3, 0}) {
        stage_->SetFrame(frame);
        ExpectShowsItsPicture("frame " + std::to_string(frame));
    }
    stage_->SetMouth(MouthShape::Wide);
    ExpectShowsItsPicture("with a mouth");
}

TEST_P(XWindowTest, KeepsItsPictureThroughHidingShowingAndResizing) {
    ShowAt(QPoint(60, 30));
    stage_->SetFrame(static_cast<int>(merlin_->frames.size()) / 2);
    stage_->SetVisibility(Visibility::Hidden);
    ASSERT_TRUE(WaitFor([this] { return !window()->windowHandle()->isExposed(); }));
    stage_->SetFrame(1);
    ShowAt(QPoint(60, 30));
    ExpectShowsItsPicture("shown again after a frame change while hidden");
    for (const QSize size : {merlin_->frame_size * 2, merlin_->frame_size / 2}) {
        stage_->SetSize(size);
        ASSERT_TRUE(WaitFor([this, size] {
            return window()->windowHandle()->isExposed() && window()->size() == size;
        }));
        // Whatever Qt has done on its side, the X server is asked once more for its pixels.
        QCoreApplication::processEvents();
        ExpectShowsItsPicture("at " + std::to_string(size.width()) + " pixels");
    }
}

// The window shows its picture as soon as the window manager maps it, drawn by the X server
// itself: the program, busy with the rest of its start or with the click that showed the
// character, need not answer the map first.
TEST_P(XWindowTest, ShowsItsPictureOnceMappedBeforeTheProgramAnswers) {
    xcb_connection_t* connection = X11Connection();
    // Asked of the X server alone: no event of the program's is taken meanwhile.
    const auto mapped_with_its_picture = [this, connection](const std::string& when) {
        SCOPED_TRACE(when);
        xcb_flush(connection);
        const auto viewable = [this, connection] {
            ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
                xcb_get_window_attributes_reply(
                    connection, xcb_get_window_attributes(connection, id()), nullptr),
                &std::free);
            return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        };
        QDeadlineTimer deadline(20000);
        while (!viewable() && !deadline.hasExpired())
            QThread::msleep(5);
        ASSERT_TRUE(viewable()) << "the window manager did not map the window";
        EXPECT_TRUE(NoneWrong(WrongPixels()));
    };
    const int frames = static_cast<int>(merlin_->frames.size());
    stage_->SetPlace(QPoint(40, 40));
    stage_->SetFrame(frames / 3);
    stage_->SetVisibility(Visibility::Shown);
    mapped_with_its_picture("first shown");
    // Frames changed on screen, then shown again with the last of them.
    ASSERT_TRUE(WaitFor([this] { return window()->windowHandle()->isExposed(); }));
    stage_->SetFrame(2 * frames / 3);
    ExpectShowsItsPicture("a frame changed on screen");
    stage_->SetVisibility(Visibility::Hidden);
    ASSERT_TRUE(WaitFor([this] { return !window()->windowHandle()->isExposed(); }));
    stage_->SetVisibility(Visibility::Shown);
    mapped_with_its_picture("shown again");
}

TEST_P(XWindowTest, ShowsAPictureAgainOnceItHasLeftTheCache) {
    ShowAt(QPoint(40, 40));
    stage_->SetFrame(1);
    ExpectShowsItsPicture("first shown");
    // Far more pictures than the cache holds, each once: the first one's pixmap goes with them.
    const int frames = static_cast<int>(merlin_->frames.size());
    for (int frame = 2; frame < frames; frame += 2)
        stage_->SetFrame(frame);
    stage_->SetFrame(1);
    ExpectShowsItsPicture("shown again");
    stage_->SetMouth(MouthShape::Wide);
    ExpectShowsItsPicture("with a mouth");
}

TEST_P(XWindowTest, AWindowOfAnotherDepthShowsAPictureWhosePixelsWereLetGo) {
    const int frame = static_cast<int>(merlin_->frames.size()) / 2;
    ShowAt(QPoint(40, 40));
    stage_->SetFrame(frame);
    ExpectShowsItsPicture("on the character's window");
    FramePictures& pictures = *FramePictures::For(*merlin_);
    const PictureRequest request{frame, std::nullopt, merlin_->frame_size,
                                 window()->devicePixelRatioF()};
    const FramePicture& made = pictures.Get(*merlin_, request, FramePictures::Use::OnServer);
    ASSERT_TRUE(made.picture.isNull()) << "the X server has the picture, and so does the program";
    ASSERT_NE(made.on_server, nullptr);

    OpaqueWindow other;
    other.setAttribute(Qt::WA_PaintOnScreen);
    other.move(300, 40);
    other.resize(merlin_->frame_size);
    other.painter = XWindowPainter::For(other);
    ASSERT_NE(other.painter, nullptr);
    other.show();
    ASSERT_TRUE(WaitFor([&other] { return other.windowHandle()->isExposed(); }));
    const uint8_t depth_before = made.on_server->depth();
    other.painter->Show(made, XWindowPainter::Cut::InputOnly,
                        [&] { return pictures.Pixels(*merlin_, request); });
    ASSERT_NE(made.on_server->depth(), depth_before) << "the windows are of one depth";
    const auto id = static_cast<xcb_window_t>(other.winId());
    const QImage expected = pictures.Pixels(*merlin_, request);
    WaitFor([&] { return WrongPixelsOf(id, expected, made.shape).pixels == 0; });
    EXPECT_TRUE(NoneWrong(WrongPixelsOf(id, expected, made.shape)));
    // The character's own window still shows the picture from its own depth's copy.
    ExpectShowsItsPicture("on the character's window, after the other");
}

INSTANTIATE_TEST_SUITE_P(Desktops, XWindowTest,
                         ::testing::Values(Compositing::Missing, Compositing::Available),
                         [](const auto& info) {
                             return info.param == Compositing::Missing ? "WithoutCompositor"
                                                                       : "Composited";
                         });

TEST(XPicturesTest, AreFreedOnTheXServerWhenTheCharacterGoes) {
    Application();
    xcb_connection_t* connection = X11Connection();
    ASSERT_NE(connection, nullptr);
    std::vector<xcb_pixmap_t> pixmaps;
    {
        auto data = std::make_shared<const CharacterData>(testing::TestCharacter());
        auto stage = std::make_unique<CharacterStage>(data);
        stage->SetVisibility(Visibility::Shown);
        ASSERT_TRUE(WaitFor([&stage] { return stage->window()->windowHandle()->isExposed(); }));
        for (const int frame : {0, 1, 2, 3}) {
            stage->SetFrame(frame);
            pixmaps.push_back(stage->window()->shown_pixmap());
            ASSERT_NE(pixmaps.back(), XCB_PIXMAP_NONE);
        }
        const auto exists = [connection](xcb_pixmap_t pixmap) {
            xcb_generic_error_t* error = nullptr;  // BadDrawable once freed, kept from Qt's log
            ReplyPtr<xcb_get_geometry_reply_t> reply(
                xcb_get_geometry_reply(connection, xcb_get_geometry(connection, pixmap), &error),
                &std::free);
            std::free(error);
            return reply != nullptr;
        };
        for (const xcb_pixmap_t pixmap : pixmaps)
            EXPECT_TRUE(exists(pixmap));
        stage.reset();
        // The window goes once control is back in the event loop, and its pictures with it.
        ASSERT_TRUE(WaitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return std::none_of(pixmaps.begin(), pixmaps.end(), exists);
        })) << "a picture of a character gone is still on the X server";
    }
}

}  // namespace
}  // namespace quenmor::engine
