// SPDX-License-Identifier: GPL-3.0-or-later
// Imported characters load in the engine, show, play every animation and speak without mouths.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "character_import.h"
#include "engine/anim/manual_clock.h"
#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "support/import_fixtures.h"
#include "support/qt_application.h"

namespace quenmor::engine {
namespace {

using namespace quenmor::testing;
using Status = service::Request::Status;

// How long `name` plays once, from the file as the engine read it.
int LengthMs(const CharacterData& data, const QString& name) {
    // Frames that the animation shows twice count twice. An unknown name gives 0, and the caller
    // then advances the clock by its fixed margins alone.
    for (const Animation& animation : data.animations) {
        if (animation.name == name) {
            int length_ms = 0;
            for (const int frame : animation.frames) {
                length_ms += data.frames[static_cast<size_t>(frame)].duration_ms;
            }
            return length_ms;
        }
    }
    return 0;
}

// A single pixel that is not fully transparent is enough; an empty picture gives false.
bool ShowsSomething(const QImage& picture) {
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qAlpha(picture.pixel(x, y)) != 0) {
                return true;
            }
        }
    }
    return false;
}

class ImportedPlayTest : public ::testing::Test {
  protected:
    ImportedPlayTest() {
        // The Qt application has to exist before the engine makes its windows.
        Application();
        EngineParts parts;
        parts.load = [](const QString& path) { return LoadCharacterFile(path); };
        parts.clock = &clock_;
        control_ = std::make_unique<EngineControl>(parts);
    }

    // Loads `file`, shows it, plays each of its animations to its end (a looping one until the
    // next request takes over) and speaks.
    void PlayEverything(const QString& file) {
        SCOPED_TRACE(file.toStdString());
        // Read apart from the engine's own load, to know the frame times and size. The engine runs
        // on clock_, which the test moves by hand, so the long waits below take no real time.
        const CharacterData data = ReadCharacterFile(file);
        control_->Load("Imported", file);
        const auto character = control_->Character("Imported");
        const auto shown = character->Show(std::nullopt);
        clock_.Advance(10000);
        EXPECT_EQ(shown->status(), Status::Done);
        auto* window = control_->Find("Imported")->stage()->window();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(character->OriginalWidth(), data.frame_size.width());
        for (const QString& name : character->AnimationNames()) {
            SCOPED_TRACE(name.toStdString());
            const auto played = character->Play(name);
            EXPECT_NE(played->status(), Status::Failed);
            // Looked at before the clock moves on, so it checks the picture the animation starts
            // with.
            EXPECT_TRUE(ShowsSomething(window->picture()));
            // For a GIF with two frames of 100 ms this is 200 + 1000 = 1200 ms, past the end of
            // one pass.
            clock_.Advance(LengthMs(data, name) + 1000);
            const auto next = character->Think("next");  // ends a looping animation
            clock_.Advance(LengthMs(data, name) + 10000);
            // Checked only after Think, since a looping Play is still under way until then.
            EXPECT_EQ(played->status(), Status::Done);
            EXPECT_EQ(next->status(), Status::Done);
        }
        const auto spoken = character->Speak(QStringLiteral("Hello there"), std::nullopt);
        clock_.Advance(20000);
        EXPECT_EQ(spoken->status(), Status::Done);
        // The next source is loaded under the same name, so the name has to be given up here.
        control_->Unload("Imported");
    }

    // Declared before control_ and so destroyed after it: the engine was given a pointer to this
    // clock.
    ManualClock clock_;
    std::unique_ptr<EngineControl> control_;
    QTemporaryDir work_;
    QDir folder_{work_.path()};
};

TEST_F(ImportedPlayTest, ASheetAGifAndAFolderPlay) {
    const QString sheet_file = folder_.filePath("Sheet.acs");
    tools::ImportCharacter(WriteJson(folder_, "sheet.json", WriteSheet(folder_, FramesForm::Hash)),
                           sheet_file);
    PlayEverything(sheet_file);

    const QString gif = folder_.filePath("talk.gif");
    ASSERT_TRUE(WriteGif(gif, QSize(12, 12),
                         {{Picture(QSize(12, 12), Qt::red, QRect(0, 0, 6, 6)), 10, "None", {}},
                          {Picture(QSize(12, 12), Qt::blue, QRect(6, 6, 6, 6)), 10, "None", {}}}));
    const QString gif_file = folder_.filePath("Gif.acs");
    tools::ImportCharacter(gif, gif_file);
    PlayEverything(gif_file);

    folder_.mkpath("art");
    const QDir art(folder_.filePath("art"));
    ASSERT_TRUE(
        Picture(QSize(10, 10), Qt::red, QRect(0, 0, 5, 5)).save(art.filePath("show_1.png")));
    ASSERT_TRUE(
        Picture(QSize(10, 10), Qt::blue, QRect(0, 0, 5, 5)).save(art.filePath("show_2.png")));
    // The copy takes its animation name from the new file name, so this folder mixes a GIF
    // animation with one made of numbered PNGs, which have no durations.txt here.
    ASSERT_TRUE(QFile::copy(gif, art.filePath("speak.gif")));
    const QString folder_file = folder_.filePath("Folder.acs");
    tools::ImportCharacter(art.path(), folder_file);
    PlayEverything(folder_file);
}

}  // namespace
}  // namespace quenmor::engine
