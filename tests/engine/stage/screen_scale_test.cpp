// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin on the screen the test runs on (plain, or scaled twice with QT_SCALE_FACTOR=2): shown from
// the pictures of the screen's scale, his 2x pictures on a screen scaled twice rather than his 1x
// ones enlarged, and exactly as before on a plain screen.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <cmath>
#include <memory>

#include "engine/file/character_file.h"
#include "engine/stage/character_window.h"
#include "engine/stage/frame_pictures.h"
#include "support/test_character.h"

namespace quenmor::engine {
namespace {

using testing::Application;

// Frame `frame` with mouth `mouth` composed by hand from the pictures of `scale`.
QImage ComposedAt(const CharacterData& data, int frame, std::optional<MouthShape> mouth,
                  int scale) {
    QImage picture(data.frame_size * scale, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const Frame& shown = data.frames[static_cast<size_t>(frame)];
    painter.drawImage(shown.offset * scale, scale == 1 ? shown.image : shown.scaled.at(0));
    if (mouth) {
        const MouthOverlay& overlay = data.mouths[static_cast<size_t>(*mouth)];
        painter.drawImage(overlay.place * scale, scale == 1 ? overlay.image : overlay.scaled.at(0));
    }
    return picture;
}

QImage WithoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image;
}

TEST(ScreenScaleTest, MerlinIsShownFromThePicturesOfTheScreensScale) {
    Application();
    const qreal ratio = qApp->devicePixelRatio();
    const int scale = static_cast<int>(std::lround(ratio));
    ASSERT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());

    const CharacterFileLimits limits = ScreenFileLimits();
    EXPECT_EQ(limits.picture_scale, scale);
    const auto merlin = std::make_shared<const CharacterData>(
        ReadCharacterFile(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs"), {}, limits));
    ASSERT_EQ(merlin->picture_scales, std::vector<int>{2});
    // Only the pictures the screen needs are decoded.
    EXPECT_EQ(merlin->frames[0].scaled.at(0).isNull(), scale == 1);

    CharacterWindow window(merlin);
    const int speaking =
        merlin->animations[static_cast<size_t>(*merlin->states.speaking)].frames[0];
    struct Shown {
        int frame;
        std::optional<MouthShape> mouth;
    };
    for (const Shown& shown :
         {Shown{0, std::nullopt}, Shown{7, std::nullopt}, Shown{speaking, MouthShape::Wide}}) {
        SCOPED_TRACE(shown.frame);
        window.SetFrame(shown.frame);
        window.SetMouth(shown.mouth);
        const QImage picture = WithoutRatio(window.picture());
        ASSERT_EQ(picture.size(), merlin->frame_size * scale);
        EXPECT_EQ(picture, ComposedAt(*merlin, shown.frame, shown.mouth, scale));
        if (scale == 2) {
            const QImage enlarged = ComposedAt(*merlin, shown.frame, shown.mouth, 1)
                                        .scaled(merlin->frame_size * 2, Qt::IgnoreAspectRatio,
                                                Qt::SmoothTransformation);
            EXPECT_NE(picture, enlarged);
        }
    }
}

}  // namespace
}  // namespace quenmor::engine
