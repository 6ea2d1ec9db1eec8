// The shared pictures of character windows: right after reuse, eviction and sharing, and the
// window's outline following its frames.
#include <gtest/gtest.h>

#include <memory>

#include "../control/test_character.h"
#include "engine/stage/character_window.h"
#include "engine/stage/frame_pictures.h"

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
        FramePictures::Shape shape;
        QColor left;          // at 2, 2
        QColor mouth_colour;  // at 15, 11
        int right_alpha;      // at the right edge
    };
    const Case cases[] = {
        {3, std::nullopt, FramePictures::Shape::Without, Qt::yellow, Qt::yellow, 0},
        {0, std::nullopt, FramePictures::Shape::Without, Qt::red, Qt::red, 255},
        {0, MouthShape::MidOpen, FramePictures::Shape::With, Qt::red, Qt::white, 255},
        {3, std::nullopt, FramePictures::Shape::With, Qt::yellow, Qt::yellow, 0},
        {3, std::nullopt, FramePictures::Shape::With, Qt::yellow, Qt::yellow, 0},
        {0, std::nullopt, FramePictures::Shape::With, Qt::red, Qt::red, 255},
        {-1, std::nullopt, FramePictures::Shape::With, Qt::transparent, Qt::transparent, 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.frame);
        const PictureRequest request{test.frame, test.mouth, kFrameSize, 1.0};
        const FramePicture made = pictures.Get(data_, request, test.shape);
        ASSERT_EQ(made.picture.size(), kFrameSize);
        EXPECT_EQ(made.picture.pixelColor(2, 2), test.left);
        EXPECT_EQ(made.picture.pixelColor(15, 11), test.mouth_colour);
        EXPECT_EQ(made.picture.pixelColor(kFrameSize.width() - 2, 2).alpha(), test.right_alpha);
        if (test.shape == FramePictures::Shape::With) {
            EXPECT_EQ(made.shape.contains(QPoint(2, 2)), test.left.alpha() != 0);
            EXPECT_EQ(made.shape.contains(QPoint(kFrameSize.width() - 2, 2)),
                      test.right_alpha != 0);
            EXPECT_FALSE(made.shape.isEmpty());  // one pixel when nothing shows
        }
    }
}

TEST_F(FramePicturesTest, CharactersFromOneFileShareTheirPicturesAndOthersDoNot) {
    const CharacterData same_file = data_;  // shares the pixels, as a second load of the file
    CharacterData other = data_;
    other.frames[0].image = Solid(kFrameSize, Qt::magenta);
    const std::shared_ptr<FramePictures> pictures = FramePictures::For(data_);
    EXPECT_EQ(FramePictures::For(same_file), pictures);

    const PictureRequest request{0, std::nullopt, kFrameSize, 1.0};
    const QImage first = pictures->Get(data_, request, FramePictures::Shape::Without).picture;
    EXPECT_EQ(pictures->Get(same_file, request, FramePictures::Shape::Without).picture.cacheKey(),
              first.cacheKey());
    EXPECT_EQ(FramePictures::For(other)
                  ->Get(other, request, FramePictures::Shape::Without)
                  .picture.pixelColor(2, 2),
              QColor(Qt::magenta));
}

TEST_F(FramePicturesTest, TheWindowsOutlineFollowsItsFramesWithoutCompositing) {
    CharacterWindow window(std::make_shared<const CharacterData>(data_));
    window.SetFrame(3);
    EXPECT_TRUE(window.shape().isEmpty());  // composited: no outline
    window.SetCompositing(Compositing::Missing);
    const QPoint left(2, 2);
    const QPoint right(kFrameSize.width() - 2, 2);
    for (const int frame : {3, 0, 3, 0}) {
        SCOPED_TRACE(frame);
        window.SetFrame(frame);
        EXPECT_TRUE(window.shape().contains(left));
        EXPECT_EQ(window.shape().contains(right), frame == 0);
    }
    window.SetCompositing(Compositing::Available);
    EXPECT_TRUE(window.shape().isEmpty());
}

}  // namespace
}  // namespace quenmor::engine
