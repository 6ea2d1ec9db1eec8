// SPDX-License-Identifier: GPL-3.0-or-later
// The companion's settings file read back as written, every damaged file refused with the
// defaults, and the places a screen layout gives.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "companion/companion_settings.h"
#include "companion/screen_layout.h"

namespace quenmor::companion {
namespace {

// Runs the settings reader and writer against a real file in a temporary directory, then checks
// screen placement on plain rectangles. The fixture names a file in a subfolder that it does not
// create, so a test that calls Write has to make the folder first, while the round trip leaves
// that to WriteSettingsFile. ReadSettingsFile hands back settings together with a problem text,
// and the tests look at both: empty text for a good or missing file, one line for a damaged one.
class CompanionSettingsTest : public ::testing::Test {
  protected:
    // Returns the path so that a call can sit inside ReadSettingsFile(...). The local QFile closes
    // on return, which puts the bytes on disk before the reader opens the file.
    QString Write(const QByteArray& bytes) const {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path_;
    }

    QTemporaryDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialised in that order.
    QString path_ = dir_.filePath(QStringLiteral("quenmor/companion.conf"));
};

TEST_F(CompanionSettingsTest, WhatIsWrittenIsReadBack) {
    CompanionSettings settings;
    settings.character = dir_.filePath(QStringLiteral("Mine.acs"));
    // An empty file is enough for the character to exist; an absolute path to a missing file would
    // be refused on reading.
    QFile(settings.character).open(QIODevice::WriteOnly);
    settings.height = 200;
    settings.language = 2057;
    settings.manner = CharacterManner{
        .rate = 150, .volume = 0, .reduced_motion = true, .quiet = true, .balloons = false};
    settings.places.insert(QStringLiteral("0,0,1280x1024"), QPoint(628, 472));
    // The key holds commas and a semicolon and the place a negative number, and all of them must
    // survive the file's own syntax.
    settings.places.insert(QStringLiteral("0,0,640x1024;640,0,640x1024"), QPoint(-5, 10));
    QString error;
    ASSERT_TRUE(WriteSettingsFile(path_, settings, &error)) << error.toStdString();
    const ReadSettings read = ReadSettingsFile(path_);
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    EXPECT_EQ(read.settings, settings);
}

// Not even the folder exists here. A missing file is no problem, unlike an empty one, which the
// damaged cases below report.
TEST_F(CompanionSettingsTest, AMissingFileGivesTheDefaultsQuietly) {
    const ReadSettings read = ReadSettingsFile(path_);
    EXPECT_TRUE(read.problem.isEmpty());
    EXPECT_EQ(read.settings, CompanionSettings{});
}

TEST_F(CompanionSettingsTest, AFileWithoutTheSwitchesShowsAndSpeaksAsBefore) {
    QDir().mkpath(dir_.filePath(QStringLiteral("quenmor")));
    const ReadSettings read = ReadSettingsFile(
        Write("[General]\nversion=1\ncharacter=Merlin.acs\nquiet=true\nvolume=40\n"));
    EXPECT_TRUE(read.problem.isEmpty()) << read.problem.toStdString();
    // Only volume and quiet were in the file, so the other fields must equal their defaults.
    EXPECT_EQ(read.settings.manner, (CharacterManner{.volume = 40, .quiet = true}));
}

// One bad value discards the whole file rather than just its own key. Several cases sit just past
// a limit: rate 24, volume 101, and 70000 where 16 signed bits end at 32767.
TEST_F(CompanionSettingsTest, ADamagedFileGivesTheDefaultsAndOneLine) {
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"bytes that are no settings", QByteArray("not\x01"
                                                  "a settings file\n[[[",
                                                  21)},
        {"empty", ""},
        {"another version", "[General]\nversion=7\n"},
        {"no character", "[General]\nversion=1\ncharacter=\n"},
        {"a character that is gone", "[General]\nversion=1\ncharacter=/no/such/Gone.acs\n"},
        {"a size that is no number", "[General]\nversion=1\nheight=tall\n"},
        {"a size out of range", "[General]\nversion=1\nheight=-3\n"},
        {"a language that is no number", "[General]\nversion=1\nlanguage=en\n"},
        {"a switch that is neither true nor false", "[General]\nversion=1\nquiet=loud\n"},
        {"a switch that is a number", "[General]\nversion=1\nballoons=0\n"},
        {"a rate below the slowest", "[General]\nversion=1\nspeaking-rate=24\n"},
        {"a rate that is no number", "[General]\nversion=1\nspeaking-rate=fast\n"},
        {"a volume above full", "[General]\nversion=1\nvolume=101\n"},
        {"a place that is no place", "[General]\nversion=1\n[places]\na=\"1,2,3\"\n"},
        {"a place beyond 16 bits", "[General]\nversion=1\n[places]\na=\"70000,2\"\n"},
    };
    QDir().mkpath(dir_.filePath(QStringLiteral("quenmor")));
    for (const auto& c : cases) {
        const ReadSettings read = ReadSettingsFile(Write(c.bytes));
        EXPECT_EQ(read.settings, CompanionSettings{}) << c.what;
        EXPECT_TRUE(read.problem.contains(path_)) << c.what;
        EXPECT_FALSE(read.problem.contains(QLatin1Char('\n'))) << c.what;
        EXPECT_FALSE(read.problem.isEmpty()) << c.what;
    }
}

TEST(ScreenLayout, PlacesComeBackOnScreenOrGoToTheDefault) {
    // The right monitor is listed first, yet the key starts with the left one, so the order in
    // which screens are reported does not change it.
    const ScreenLayout two{{QRect(640, 0, 640, 1024), QRect(0, 0, 640, 1024)},
                           QRect(0, 30, 640, 994)};
    EXPECT_EQ(ScreenLayoutKey(two), QStringLiteral("0,0,640x1024;640,0,640x1024"));
    const QSize size(128, 128);
    EXPECT_EQ(DefaultPlace(two, size), QPoint(640 - 24 - 128, 1024 - 24 - 128));
    // The middle of the character decides. At x = -60 with a width of 128 it is at 4, on screen,
    // so the place is kept; at -200 it is at -136, so he goes to the default, 640 - 24 - 128 = 488
    // and 1024 - 24 - 128 = 872.
    const struct {
        QPoint place;
        QPoint expected;
    } cases[] = {
        {{700, 500}, {700, 500}},   // on the second monitor
        {{-60, 0}, {-60, 0}},       // half off the left edge, its middle still on screen
        {{2000, 500}, {488, 872}},  // off every monitor
        {{-200, -200}, {488, 872}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOnScreen(two, c.place, size), c.expected)
            << c.place.x() << "," << c.place.y();
}

}  // namespace
}  // namespace quenmor::companion
