// SPDX-License-Identifier: GPL-3.0-or-later
// Merlin read for a plain screen, then moved onto a monitor scaled twice beside it (two offscreen
// monitors, the right one at QT_SCREEN_SCALE_FACTORS' 2): his 2x pictures are read and shown at
// once, not his 1x ones enlarged; and the file read again serves no other move.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "engine/control/engine_control.h"
#include "engine/control/screen_pictures.h"
#include "engine/file/character_file.h"
#include "engine/stage/character_window.h"
#include "support/qt_application.h"

namespace quenmor::engine {
namespace {

CharacterFileLimits AtScale(int scale) {
    CharacterFileLimits limits;
    limits.picture_scale = scale;
    return limits;
}

// Frame `frame` composed by hand from the 2x pictures.
QImage ComposedAtTwice(const CharacterData& data, int frame) {
    QImage picture(data.frame_size * 2, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const Frame& shown = data.frames[static_cast<size_t>(frame)];
    painter.drawImage(shown.offset * 2, shown.scaled.at(0));
    return picture;
}

QImage WithoutRatio(QImage image) {
    image.setDevicePixelRatio(1);
    return image;
}

const QString kMerlin = QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs");

TEST(ScreenPicturesTest, MissingScaleNamesOnlyAScaleNotRead) {
    const CharacterData plain = ReadCharacterFile(kMerlin, {}, AtScale(1));
    EXPECT_EQ(MissingScale(plain, 1.0), std::nullopt);
    EXPECT_EQ(MissingScale(plain, 1.5), 2);
    EXPECT_EQ(MissingScale(plain, 2.0), 2);
    CharacterData taken = plain;
    TakeScaledPictures(taken, ReadCharacterFile(kMerlin, {}, AtScale(2)));
    EXPECT_EQ(MissingScale(taken, 2.0), std::nullopt);
    EXPECT_FALSE(taken.frames[0].scaled.at(0).isNull());
    EXPECT_EQ(taken.frames[0].image, plain.frames[0].image);
}

TEST(ScreenPicturesTest, MerlinTakesTheScaledMonitorsPicturesWhenHeComesOntoIt) {
    testing::Application();
    const QList<QScreen*> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    ASSERT_EQ(screens[0]->devicePixelRatio(), 1.0);
    ASSERT_EQ(screens[1]->devicePixelRatio(), 2.0);

    int reads_at_scale = 0;
    EngineParts parts;
    parts.load = [](const QString& path) { return ReadCharacterFile(path, {}, AtScale(1)); };
    parts.load_at_scale = [&](const QString& path, int scale) {
        ++reads_at_scale;
        return ReadCharacterFile(path, {}, AtScale(scale));
    };
    EngineControl control(std::move(parts));
    control.Load(QStringLiteral("Merlin"), kMerlin);
    const std::shared_ptr<EngineCharacter> merlin = control.Find(QStringLiteral("Merlin"));
    ASSERT_TRUE(merlin);
    merlin->Show(1.0);
    CharacterWindow* window = merlin->stage()->window();
    merlin->SetLeft(100);
    merlin->SetTop(100);
    QCoreApplication::processEvents();
    ASSERT_EQ(window->screen(), screens[0]);
    EXPECT_EQ(window->picture().devicePixelRatio(), 1.0);
    EXPECT_EQ(reads_at_scale, 0);

    const QPoint on_right = screens[1]->geometry().topLeft() + QPoint(100, 100);
    merlin->SetLeft(static_cast<int16_t>(on_right.x()));
    merlin->SetTop(static_cast<int16_t>(on_right.y()));
    for (int i = 0; i < 20 && window->screen() != screens[1]; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(window->screen(), screens[1]);
    EXPECT_EQ(reads_at_scale, 1);
    EXPECT_EQ(window->picture().devicePixelRatio(), 2.0);
    // Frame 0, from the 2x pictures read.
    merlin->stage()->SetFrame(0);
    const QImage picture = WithoutRatio(window->picture());
    const CharacterData twice = ReadCharacterFile(kMerlin, {}, AtScale(2));
    ASSERT_EQ(picture.size(), twice.frame_size * 2);
    EXPECT_EQ(picture, ComposedAtTwice(twice, 0));

    // Back on the plain monitor and onto the scaled one again: nothing more to read.
    merlin->SetLeft(100);
    for (int i = 0; i < 20 && window->screen() != screens[0]; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    merlin->SetLeft(static_cast<int16_t>(on_right.x()));
    for (int i = 0; i < 20 && window->screen() != screens[1]; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(window->screen(), screens[1]);
    EXPECT_EQ(reads_at_scale, 1);
}

}  // namespace
}  // namespace quenmor::engine
