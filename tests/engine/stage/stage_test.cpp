// SPDX-License-Identifier: GPL-3.0-or-later
// The character's desktop window and balloon, drawn offscreen and checked pixel by pixel.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "engine/stage/character_stage.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using namespace testing;

// GoogleTest builds a fresh fixture for each test, so a frame, size, place or balloon set in one
// test never reaches the next. The members depend on their order: the application must exist
// before the stage, and the stage is built from the data declared above it.
class StageTest : public ::testing::Test {
  protected:
    QImage Grab() {
        // Every grab shows the stage first, so tests set frame, mouth and size beforehand and
        // needn't show the window themselves.
        stage_.SetVisibility(Visibility::Shown);
        return stage_.window()->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }

    QApplication& application_ = Application();  // before any widget
    std::shared_ptr<const CharacterData> data_ =
        std::make_shared<const CharacterData>(TestCharacter());
    CharacterStage stage_{data_};
};

TEST_F(StageTest, DrawsTheFrameWithItsTransparency) {
    stage_.SetFrame(3);  // yellow on the left half, nothing on the right
    const QImage image = Grab();
    ASSERT_EQ(image.size(), kFrameSize);
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::yellow));
    // Only the alpha is compared, since the colour of a fully clear pixel means nothing.
    EXPECT_EQ(image.pixelColor(kFrameSize.width() - 2, 2).alpha(), 0);
}

TEST_F(StageTest, ScalesTheFrameToTheDisplaySize) {
    stage_.SetFrame(3);
    stage_.SetSize(QSize(96, 30));
    const QImage image = Grab();
    ASSERT_EQ(image.size(), QSize(96, 30));
    EXPECT_EQ(image.pixelColor(10, 15), QColor(Qt::yellow));
    // At a width of 96 the yellow half ends at 96 / 2 = 48, so x = 40 is still painted and x = 60
    // is clear.
    EXPECT_EQ(image.pixelColor(40, 15), QColor(Qt::yellow));  // the half, stretched
    EXPECT_EQ(image.pixelColor(60, 15).alpha(), 0);
}

TEST_F(StageTest, DrawsTheMouthOverTheFrameWhileSpeaking) {
    stage_.SetFrame(0);
    stage_.SetMouth(MouthShape::MidOpen);
    EXPECT_EQ(Grab().pixelColor(15, 11), QColor(Qt::white));
    // A shape without an overlay must give the bare frame, as no mouth does; white here would mean
    // the previous mouth was left behind.
    stage_.SetMouth(MouthShape::Wide);  // the test character has no such mouth
    EXPECT_EQ(Grab().pixelColor(15, 11), QColor(Qt::red));
    stage_.SetMouth(std::nullopt);
    EXPECT_EQ(Grab().pixelColor(15, 11), QColor(Qt::red));
}

TEST_F(StageTest, PlacesTheWindowInScreenPixels) {
    stage_.SetPlace(QPoint(120, 80));
    stage_.SetVisibility(Visibility::Shown);
    EXPECT_EQ(stage_.window()->geometry(), QRect(QPoint(120, 80), kFrameSize));
    EXPECT_EQ(stage_.place(), QPoint(120, 80));
}

TEST_F(StageTest, ANewCharacterStandsOnScreenTowardsTheLowerRight) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // No test step has set a place yet, so this is the one the stage chose for itself.
    const QRect stands(stage_.place(), kFrameSize);
    EXPECT_TRUE(screen.contains(stands)) << stands.x() << "," << stands.y();
    EXPECT_GT(stands.center().x(), screen.center().x());
    EXPECT_GT(stands.center().y(), screen.center().y());
    // A character larger than the screen still starts at its top-left corner, not off it.
    EXPECT_EQ(CharacterStage::FirstPlace(screen.size() * 2), screen.topLeft());
}

TEST_F(StageTest, BalloonKeepsTheLastLinesAndStaysOnScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        QPoint place;
        BalloonWindow::Side side;
    };
    // In the middle of the screen the balloon fits above the character; at the top edge there is
    // no room, so it has to go below.
    const Case cases[] = {
        {{screen.center().x(), screen.center().y()}, BalloonWindow::Side::Above},
        {{screen.center().x(), screen.top()}, BalloonWindow::Side::Below},
    };
    QString text;
    // Sixty words overflow the balloon's line limit, so the earliest lines must drop out while
    // word60 stays at the end of the last one.
    for (int word = 1; word <= 60; ++word)
        text += QStringLiteral("word%1 ").arg(word);
    for (const Case& place : cases) {
        // The second pass reuses the stage with its balloon still showing, so the side has to be
        // chosen anew for the new place.
        stage_.SetPlace(place.place);
        stage_.SetVisibility(Visibility::Shown);
        stage_.ShowBalloon(BalloonKind::Speech, text);
        BalloonWindow* balloon = stage_.balloon();
        ASSERT_TRUE(balloon->isVisible());
        EXPECT_EQ(balloon->windowTitle(), "Tester balloon");
        EXPECT_EQ(balloon->side(), place.side);
        EXPECT_EQ(balloon->lines().size(), data_->balloon.lines);
        EXPECT_TRUE(balloon->lines().last().endsWith("word60"));
        EXPECT_TRUE(screen.contains(balloon->geometry())) << balloon->geometry().x();
        // The box is the balloon's off-white, the corners outside it are clear.
        const QImage picture = balloon->picture();
        EXPECT_EQ(picture.pixelColor(0, place.side == BalloonWindow::Side::Above ? 0 : 16).alpha(),
                  0);
    }
    stage_.HideBalloon();
    // Hiding keeps the balloon object, which can still be asked for its state.
    EXPECT_FALSE(stage_.balloon()->isVisible());
}

TEST_F(StageTest, BalloonFollowsTheCharacter) {
    stage_.SetPlace(QPoint(200, 300));
    stage_.SetVisibility(Visibility::Shown);
    stage_.ShowBalloon(BalloonKind::Thought, "hmm");
    const QPoint before = stage_.balloon()->pos();
    stage_.SetPlace(QPoint(230, 310));
    // The character moved by 230 - 200 = 30 and 310 - 300 = 10, and the balloon moves equally
    // without being shown again. The exact shift holds only while both places leave it room on the
    // same side.
    EXPECT_EQ(stage_.balloon()->pos(), before + QPoint(30, 10));
}

}  // namespace
}  // namespace quenmor::engine
