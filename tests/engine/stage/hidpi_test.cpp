// SPDX-License-Identifier: GPL-3.0-or-later
// On a screen scaled twice (QT_SCALE_FACTOR=2): the window's twips become twice the pixels, the
// character and its balloon are drawn at the screen's pixels while their sizes stay in the
// service's units, and the bitmap-only window face gives way to outlines.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QPushButton>
#include <memory>

#include "engine/stage/balloon_window.h"
#include "engine/stage/character_window.h"
#include "support/qt_application.h"
#include "window/frm_main.h"

namespace quenmor {
namespace {

constexpr double kScale = 2.0;

std::shared_ptr<const engine::CharacterData> OneFrameCharacter() {
    auto data = std::make_shared<engine::CharacterData>();
    data->name = QStringLiteral("Sprout");
    data->frame_size = QSize(64, 64);
    engine::Frame frame;
    frame.image = QImage(40, 30, QImage::Format_ARGB32_Premultiplied);
    frame.image.fill(Qt::darkGreen);
    frame.offset = QPoint(10, 20);
    data->frames.push_back(frame);
    return data;
}

class ScaledScreenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::Application();
        ASSERT_EQ(qEnvironmentVariable("QT_SCALE_FACTOR"), QStringLiteral("2"));
    }
};

TEST_F(ScaledScreenTest, TheWindowsTwipsBecomeTwiceThePixels) {
    window::FrmMain form;
    EXPECT_EQ(form.devicePixelRatioF(), kScale);
    // 10185 x 5145 twips: 679 x 343 in the window's units, twice that on the screen.
    EXPECT_EQ(form.size(), QSize(679, 343));
    EXPECT_EQ(form.size() * form.devicePixelRatioF(), QSize(1358, 686));

    for (const QPushButton* button : form.findChildren<QPushButton*>()) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_NE(QFontInfo(button->font()).family(), QStringLiteral("MS Sans Serif"));
    }
}

TEST_F(ScaledScreenTest, TheCharacterIsDrawnAtTheScreensPixels) {
    engine::CharacterWindow window(OneFrameCharacter());
    window.SetFrame(0);
    window.SetDisplaySize(QSize(128, 128));
    EXPECT_EQ(window.size(), QSize(128, 128));  // the service's units
    EXPECT_EQ(window.picture().size(), QSize(256, 256));
    EXPECT_EQ(window.picture().devicePixelRatio(), kScale);
    EXPECT_EQ(window.picture().deviceIndependentSize(), QSizeF(128, 128));
    // The frame's picture lands where its offset says, scaled with the rest: 10, 20 of 64 -> 20,
    // 40 of 128 -> 40, 80 on the screen.
    EXPECT_EQ(qAlpha(window.picture().pixel(36, 76)), 0);
    EXPECT_EQ(qAlpha(window.picture().pixel(44, 84)), 255);

    window.SetCompositing(engine::Compositing::Missing);
    EXPECT_TRUE(window.shape().contains(QPoint(30, 50)));    // on the picture
    EXPECT_FALSE(window.shape().contains(QPoint(5, 5)));     // around it
    EXPECT_FALSE(window.shape().contains(QPoint(100, 50)));  // past its right edge in window units
}

TEST_F(ScaledScreenTest, TheBalloonsTextIsDrawnAtTheScreensPixels) {
    engine::BalloonStyle style;
    engine::BalloonWindow balloon(style, QStringLiteral("Sprout"), nullptr);
    balloon.SetText(engine::BalloonKind::Speech, QStringLiteral("Hello from a scaled screen"));
    ASSERT_FALSE(balloon.picture().isNull());
    EXPECT_EQ(balloon.picture().devicePixelRatio(), kScale);
    EXPECT_EQ(balloon.picture().size(), balloon.size() * kScale);
}

}  // namespace
}  // namespace quenmor
