// SPDX-License-Identifier: GPL-3.0-or-later
// The shared pictures of character windows: right after reuse, eviction and sharing, and the
// window's outline following its frames.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/stage/character_window.h"
#include "engine/stage/frame_pictures.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;

class FramePicturesTest : public ::testing::Test {
  protected:
    QApplication& application_ = Application();  // before any widget
    CharacterData data_ = TestCharacter();
};

TEST_F(FramePicturesTest, EveryRequestGetsItsOwnPictureWhateverWasKeptBefore) {
    // Room for one picture only, so every other request makes its picture again.
    FramePictures pictures(1);
    struct Case {
        int frame;
        std::optional<MouthShape> mouth;
        QColor left;          // at 2, 2
        QColor mouth_colour;  // at 15, 11
        int right_alpha;      // at the right edge
    };
    const Case cases[] = {
        {3, std::nullopt, Qt::yellow, Qt::yellow, 0},
        {0, std::nullopt, Qt::red, Qt::red, 255},
        {0, MouthShape::MidOpen, Qt::red, Qt::white, 255},
        {3, std::nullopt, Qt::yellow, Qt::yellow, 0},
        {3, std::nullopt, Qt::yellow, Qt::yellow, 0},
        {0, std::nullopt, Qt::red, Qt::red, 255},
        {-1, std::nullopt, Qt::transparent, Qt::transparent, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frame);
        const PictureRequest request{test.frame, test.mouth, kFrameSize, 1.0};
        const FramePicture made = pictures.Get(data_, request);
        ASSERT_EQ(made.picture.size(), kFrameSize);
        EXPECT_EQ(made.picture.pixelColor(2, 2), test.left);
        EXPECT_EQ(made.picture.pixelColor(15, 11), test.mouth_colour);
        EXPECT_EQ(made.picture.pixelColor(kFrameSize.width() - 2, 2).alpha(), test.right_alpha);
        EXPECT_EQ(made.shape.contains(QPoint(2, 2)), test.left.alpha() != 0);
        EXPECT_EQ(made.shape.contains(QPoint(kFrameSize.width() - 2, 2)), test.right_alpha != 0);
        EXPECT_FALSE(made.shape.isEmpty());  // one pixel when nothing shows
    }
}

// The test character with 2× pictures as well; its frame 0 and its mouth are another colour at
// 2×, so a picture shows which scale it was made from.
CharacterData WithTwiceAsLargePictures(CharacterData data) {
    data.picture_scales = {2};
    for (size_t i = 0; i < data.frames.size(); ++i) {
        Frame& frame = data.frames[i];
        frame.scaled = {Solid(frame.image.size() * 2, i == 0 ? Qt::cyan : kFrameColours[i])};
    }
    for (MouthOverlay& mouth : data.mouths) {
        mouth.scaled = {mouth.image.isNull() ? QImage() : Solid(mouth.image.size() * 2, Qt::black)};
    }
    return data;
}

TEST_F(FramePicturesTest, PicturesOfTheScreensScaleAreShownOrTheNextLargerOr1x) {
    const CharacterData scaled = WithTwiceAsLargePictures(data_);
    CharacterData undecoded = scaled;  // read for a plain screen: the 2x pictures not decoded
    for (Frame& frame : undecoded.frames) {
        frame.scaled = {QImage()};
    }
    struct Case {
        const char* what;
        const CharacterData& data;
        std::optional<MouthShape> mouth;
        QSize display_size;
        qreal pixel_ratio;
        int scale;
        QColor frame_colour;  // at the frame's corner
        QColor mouth_colour;  // in the mouth
    };
    const QColor red(Qt::red);
    const QColor cyan(Qt::cyan);
    const QColor white(Qt::white);
    const QColor black(Qt::black);
    const Case cases[] = {
        {"plain screen, file without 2x", data_, {}, kFrameSize, 1, 1, red, red},
        {"plain screen", scaled, MouthShape::MidOpen, kFrameSize, 1, 1, red, white},
        {"screen scaled twice", scaled, MouthShape::MidOpen, kFrameSize, 2, 2, cyan, black},
        {"screen scaled 1.5 times", scaled, {}, kFrameSize, 1.5, 2, cyan, cyan},
        {"screen scaled three times", scaled, {}, kFrameSize, 3, 2, cyan, cyan},
        {"twice the size on a plain screen", scaled, {}, kFrameSize * 2, 1, 2, cyan, cyan},
        {"half the size on a screen scaled twice", scaled, {}, kFrameSize / 2, 2, 1, red, red},
        {"screen scaled twice, file without 2x", data_, {}, kFrameSize, 2, 1, red, red},
        {"screen scaled twice, 2x not decoded", undecoded, MouthShape::MidOpen, kFrameSize, 2, 1,
         red, white},
    };
    FramePictures pictures(int64_t{1} << 20);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const PictureRequest request{0, test.mouth, test.display_size, test.pixel_ratio};
        EXPECT_EQ(FramePictures::ScaleFor(test.data, request), test.scale);
        const QImage picture = pictures.Get(test.data, request).picture;
        const QSize device = (QSizeF(test.display_size) * test.pixel_ratio).toSize();
        ASSERT_EQ(picture.size(), device);
        EXPECT_EQ(picture.devicePixelRatio(), test.pixel_ratio);
        EXPECT_EQ(picture.pixelColor(1, 1), test.frame_colour);
        // The mouth's middle, 16, 12 in frame pixels, wherever the picture's pixels put it.
        const QPoint mouth(device.width() * 16 / kFrameSize.width(),
                           device.height() * 12 / kFrameSize.height());
        EXPECT_EQ(picture.pixelColor(mouth), test.mouth_colour);
    }
}

TEST_F(FramePicturesTest, CharactersFromOneFileShareTheirPicturesAndOthersDoNot) {
    const CharacterData same_file = data_;  // shares the pixels, as a second load of the file
    CharacterData other = data_;
    other.frames[0].image = Solid(kFrameSize, Qt::magenta);
    const std::shared_ptr<FramePictures> pictures = FramePictures::For(data_);
    EXPECT_EQ(FramePictures::For(same_file), pictures);

    const PictureRequest request{0, std::nullopt, kFrameSize, 1.0};
    const QImage first = pictures->Get(data_, request).picture;
    EXPECT_EQ(pictures->Get(same_file, request).picture.cacheKey(), first.cacheKey());
    EXPECT_EQ(FramePictures::For(other)->Get(other, request).picture.pixelColor(2, 2),
              QColor(Qt::magenta));
}

TEST_F(FramePicturesTest, PicturesOnTheXServerLetTheirPixelsGoUnlessAWindowPaintsThem) {
    const PictureRequest request{0, MouthShape::MidOpen, kFrameSize, 1.0};
    const QImage expected = FramePictures(0).Get(data_, request).picture.copy();
    using Use = FramePictures::Use;
    struct Case {
        const char* what;
        std::vector<Use> asked;  // before the picture is uploaded
        bool kept;               // its pixels once it is
    };
    const Case cases[] = {
        {"shown from the X server only", {Use::OnServer}, false},
        {"shown from the X server twice", {Use::OnServer, Use::OnServer}, false},
        {"painted by another window too", {Use::OnServer, Use::Painted}, true},
        {"painted first, then on the server", {Use::Painted, Use::OnServer}, true},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        FramePictures pictures(int64_t{1} << 20);
        for (const Use use : test.asked)
            pictures.Get(data_, request, use);
        const FramePicture& made = pictures.Get(data_, request, Use::OnServer);
        ASSERT_EQ(made.picture, expected);  // the window uploads these
        pictures.Uploaded(made);
        EXPECT_EQ(made.picture.isNull(), !test.kept);
        EXPECT_EQ(made.device_size, kFrameSize);
        EXPECT_TRUE(made.shape.contains(QPoint(2, 2)));
        // Made again when a window or a look at the pixels needs them.
        EXPECT_EQ(pictures.Pixels(data_, request), expected);
        EXPECT_EQ(pictures.Get(data_, request, Use::OnServer).picture.isNull(), !test.kept);
        EXPECT_EQ(pictures.Get(data_, request, Use::Painted).picture, expected);
        pictures.Uploaded(made);
        EXPECT_EQ(made.picture, expected) << "a window paints it now";
    }
    // A picture that left the cache, asked for again, is made again whole.
    FramePictures small(1);
    small.Uploaded(small.Get(data_, request, Use::OnServer));
    small.Get(data_, PictureRequest{3, std::nullopt, kFrameSize, 1.0}, Use::OnServer);
    EXPECT_EQ(small.Get(data_, request, Use::OnServer).picture, expected);
    EXPECT_EQ(small.Pixels(data_, request), expected);
}

TEST_F(FramePicturesTest, TheWindowsOutlineFollowsItsFramesWithAndWithoutCompositing) {
    // The outline takes the mouse on every desktop, and cuts the window without a compositor.
    CharacterWindow window(std::make_shared<const CharacterData>(data_));
    const QPoint left(2, 2);
    const QPoint right(kFrameSize.width() - 2, 2);
    for (const Compositing compositing : {Compositing::Available, Compositing::Missing}) {
        window.SetCompositing(compositing);
        for (const int frame : {3, 0, 3, 0}) {
            SCOPED_TRACE(frame);
            window.SetFrame(frame);
            EXPECT_TRUE(window.shape().contains(left));
            EXPECT_EQ(window.shape().contains(right), frame == 0);
        }
    }
}

}  // namespace
}  // namespace quenmor::engine
