// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-character import: sheets, GIFs and PNG folders become characters the program reads,
// with the frames, timing and states their sources give; bad sources are refused, nothing written.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include "character_import.h"
#include "character_report.h"
#include "engine/file/character_file.h"
#include "support/import_fixtures.h"

namespace quenmor::tools {
namespace {

using namespace quenmor::testing;
using engine::Animation;
using engine::CharacterData;

// Imports small sources written by the test fixtures and checks the character that comes out. Each
// test puts a source into a temporary folder, has it imported to an .acs file and reads that file
// back, so the checks see what the file holds, not what the importer had in memory. Animations
// refer to frames, and states to animations, by index; the helpers turn these into durations and
// names that are easy to compare.
std::vector<int> Durations(const CharacterData& character, const Animation& animation) {
    std::vector<int> durations;
    for (const int frame : animation.frames) {
        durations.push_back(character.frames[static_cast<size_t>(frame)].duration_ms);
    }
    return durations;
}

// Returns a reference into the character, which must outlive it. A missing name is a non-fatal
// failure, and because a reference has to be returned the first animation is given instead; that
// needs at least one animation.
const Animation& Named(const CharacterData& character, const QString& name) {
    for (const Animation& animation : character.animations) {
        if (animation.name == name) {
            return animation;
        }
    }
    ADD_FAILURE() << "no animation " << name.toStdString();
    return character.animations.front();
}

// A state without an animation gives an empty string, so comparing it with an expected name fails
// as a plain mismatch and no empty optional is dereferenced.
QString StateName(const CharacterData& character, std::optional<int> state) {
    return state ? character.animations[static_cast<size_t>(*state)].name : QString();
}

class ImportTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(work_.isValid()); }

    CharacterData ImportAndRead(const QString& source, const QString& map = {}) {
        ImportCharacter(source, file_, map);
        return engine::ReadCharacterFile(file_);
    }

    // Has to be declared first: members are initialised in the order of declaration, and folder_
    // and file_ take their paths from it.
    QTemporaryDir work_;
    QDir folder_{work_.path()};
    QString file_ = work_.filePath(QStringLiteral("Imported.acs"));
};

TEST_F(ImportTest, ASheetsTagsBecomeAnimationsOfItsUntrimmedFrames) {
    // Both forms must give the same character. The second round imports to the same file_ and so
    // has to replace what the first one wrote.
    for (const FramesForm form : {FramesForm::Array, FramesForm::Hash}) {
        SCOPED_TRACE(form == FramesForm::Array ? "array" : "hash");
        const QString json = WriteJson(folder_, "pip.json", WriteSheet(folder_, form));
        const CharacterData pip = ImportAndRead(json);
        EXPECT_EQ(pip.name, QStringLiteral("pip"));
        EXPECT_EQ(pip.frame_size, QSize(32, 32));
        ASSERT_EQ(pip.frames.size(), 4u);
        // idle plays the sheet backwards, so position 3 - i holds sheet frame i: for i = 0 that is
        // the last position, 3. Composed canvases are compared because a stored image may be
        // cropped and carry an offset.
        for (int i = 0; i < 4; ++i) {
            // Frame i of the character is sheet frame i: tags count frames in the text's order.
            EXPECT_EQ(Composed(pip, Named(pip, "idle").frames[static_cast<size_t>(3 - i)]),
                      SheetCanvas(i))
                << "sheet frame " << i;
        }
        const std::vector<int> show = Named(pip, "show").frames;
        // The four sheet frames last 100, 110, 120 and 130 ms, so a list of durations also shows
        // which frames were taken and in which order: show is frames 0 and 1.
        EXPECT_EQ(Durations(pip, Named(pip, "show")), (std::vector<int>{100, 110}));
        EXPECT_EQ(Durations(pip, Named(pip, "idle")), (std::vector<int>{130, 120, 110, 100}));
        // Ping-pong: there and back; a looping one does not repeat its first frame.
        EXPECT_EQ(Durations(pip, Named(pip, "talk")), (std::vector<int>{110, 120}));
        EXPECT_EQ(Named(pip, "talk").ending, Animation::Ending::Loop);
        EXPECT_EQ(Named(pip, "walk_left").ending, Animation::Ending::Loop);
        EXPECT_EQ(Named(pip, "show").ending, Animation::Ending::Stop);
        EXPECT_EQ(StateName(pip, pip.states.showing), "show");
        EXPECT_EQ(StateName(pip, pip.states.speaking), "talk");
        EXPECT_EQ(StateName(pip, pip.states.moving_left), "walk_left");
        EXPECT_FALSE(pip.states.hiding);
        EXPECT_EQ(pip.states.idling, std::vector<int>{2});
        EXPECT_FALSE(engine::HasMouths(pip));
        EXPECT_TRUE(DescribeCharacter(pip, file_)
                        .contains(QStringLiteral("mouth shapes: none (speaks without lip sync)")));
    }
}

TEST_F(ImportTest, AMapNamesTheCharacterAndItsStates) {
    QJsonObject sheet = WriteSheet(folder_, FramesForm::Array);
    const QString json = WriteJson(folder_, "sheet.json", sheet);
    // The states go against the tags' own names, walk_left for hiding and show for moving left, so
    // the map must win over recognition by name. idling takes a list where the other states take
    // one name.
    const QString map =
        WriteJson(folder_, "map.json",
                  QJsonObject{{"name", "Pip"},
                              {"description", "A test of maps."},
                              {"default_language", 2057},
                              {"states", QJsonObject{{"hiding", "walk_left"},
                                                     {"moving_left", "show"},
                                                     {"speaking", "idle"},
                                                     {"idling", QJsonArray{"show", "talk"}}}},
                              {"loop", QJsonArray{"show"}}});
    const CharacterData pip = ImportAndRead(json, map);
    EXPECT_EQ(pip.name, QStringLiteral("Pip"));
    EXPECT_EQ(pip.description, QStringLiteral("A test of maps."));
    EXPECT_EQ(pip.default_language, 2057);
    EXPECT_EQ(StateName(pip, pip.states.hiding), "walk_left");
    EXPECT_EQ(StateName(pip, pip.states.moving_left), "show");
    EXPECT_EQ(StateName(pip, pip.states.speaking), "idle");
    EXPECT_EQ(StateName(pip, pip.states.showing), "show");  // recognised, as the map leaves it
    // Names in the map turn into animation indices: show is 0 and talk is 1.
    EXPECT_EQ(pip.states.idling, (std::vector<int>{0, 1}));
    EXPECT_EQ(Named(pip, "show").ending, Animation::Ending::Loop);
    EXPECT_EQ(Named(pip, "idle").ending, Animation::Ending::Loop);  // speaking loops
    // walk_left is not a moving state now: it plays once, there and back to its first frame.
    EXPECT_EQ(Durations(pip, Named(pip, "walk_left")), (std::vector<int>{120, 130, 120}));
}

TEST_F(ImportTest, AGifKeepsItsDelaysAndComposesEachFrameAsItsDisposalSays) {
    const QSize size(16, 16);
    // Red covers the top half of the canvas. The later pictures are smaller and are placed by the
    // last value of their WriteGif entry: blue fills x and y 8 to 11, the first green x 0 to 2 and
    // y 12 to 14.
    const QImage red = Picture(size, Qt::red, QRect(0, 0, 16, 8));
    const QImage blue = Picture(QSize(8, 8), Qt::blue, QRect(0, 0, 4, 4));
    // Every frame has transparent pixels, as a character's do: a frame is cleared to transparency
    // then (without a transparent colour Qt's reader clears to the GIF's background colour).
    const QImage green = Picture(QSize(4, 4), Qt::green, QRect(0, 0, 3, 3));
    const QString gif = folder_.filePath("wave.gif");
    ASSERT_TRUE(WriteGif(gif, size,
                         {{red, 10, "None", {}},
                          {blue, 25, "Background", {8, 8}},
                          {green, 0, "Previous", {0, 12}},
                          {green, 5, "None", {12, 12}}}));
    const CharacterData wave = ImportAndRead(gif);
    EXPECT_EQ(wave.name, QStringLiteral("wave"));
    EXPECT_EQ(wave.frame_size, size);
    const Animation& animation = Named(wave, "wave");
    // GIF delays count hundredths of a second, so 10, 25 and 5 become 100, 250 and 50 ms. The
    // third frame has a delay of 0, which is read as 100 ms.
    EXPECT_EQ(Durations(wave, animation), (std::vector<int>{100, 250, 100, 50}));
    // Takes a position in the animation, not an index into the character's frames. fromRgba keeps
    // the alpha value, which the QColor constructor from a QRgb ignores, and the checks for
    // cleared places below need it.
    const auto pixel = [&](int frame, int x, int y) {
        return QColor::fromRgba(
            Composed(wave, animation.frames[static_cast<size_t>(frame)]).pixel(x, y));
    };
    EXPECT_EQ(pixel(1, 2, 2), QColor(Qt::red));  // "None": the first frame stays under the second
    EXPECT_EQ(pixel(1, 9, 9), QColor(Qt::blue));
    EXPECT_EQ(pixel(2, 9, 9).alpha(), 0);  // "Background": the second frame's place cleared
    EXPECT_EQ(pixel(2, 1, 13), QColor(Qt::green));
    EXPECT_EQ(pixel(3, 1, 13).alpha(), 0);  // "Previous": back to before the third frame
    EXPECT_EQ(pixel(3, 13, 13), QColor(Qt::green));
    EXPECT_EQ(pixel(3, 2, 2), QColor(Qt::red));
}

TEST_F(ImportTest, AFolderGivesAnAnimationPerGifAndPerNumberedName) {
    QDir art(folder_.filePath("Robo"));
    ASSERT_TRUE(folder_.mkpath("Robo"));
    // Numbers order the frames, not the names: walk_left_2 comes before walk_left_10.
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    const char* walk[] = {"walk_left_1.png", "walk_left_2.png", "walk_left_10.png"};
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(
            Picture(QSize(20, 30), colours[i], QRect(2, 2, 10, 20)).save(art.filePath(walk[i])));
    }
    // A larger picture: the frame grows to it, and the smaller ones stand on its bottom edge.
    ASSERT_TRUE(
        Picture(QSize(40, 50), Qt::yellow, QRect(0, 0, 40, 50)).save(art.filePath("idle.png")));
    ASSERT_TRUE(WriteGif(art.filePath("talk.gif"), QSize(20, 30),
                         {{Picture(QSize(20, 30), Qt::red, QRect(0, 0, 5, 5)), 20, "None", {}},
                          {Picture(QSize(20, 30), Qt::blue, QRect(0, 0, 5, 5)), 30, "None", {}}}));
    QFile durations(art.filePath("durations.txt"));
    ASSERT_TRUE(durations.open(QIODevice::WriteOnly));
    // The * line sets the time for PNG frames without a line of their own; other keys are file
    // names without .png. talk.gif is not affected and keeps its own delays of 200 and 300 ms.
    durations.write("# how long the PNG frames stay up\n* = 80\nwalk_left_10 = 300\n");
    durations.close();

    const CharacterData robo = ImportAndRead(art.path());
    EXPECT_EQ(robo.name, QStringLiteral("Robo"));
    EXPECT_EQ(robo.frame_size, QSize(40, 50));
    // The animations come sorted by name, although walk_left was written first; the indices below,
    // and the 0 that idling holds for idle, rest on this order.
    ASSERT_EQ(robo.animations.size(), 3u);
    EXPECT_EQ(robo.animations[0].name, "idle");
    EXPECT_EQ(robo.animations[1].name, "talk");
    EXPECT_EQ(robo.animations[2].name, "walk_left");
    const Animation& walking = Named(robo, "walk_left");
    EXPECT_EQ(Durations(robo, walking), (std::vector<int>{80, 80, 300}));
    EXPECT_EQ(Durations(robo, Named(robo, "talk")), (std::vector<int>{200, 300}));
    for (int i = 0; i < 3; ++i) {
        const engine::Frame& frame =
            robo.frames[static_cast<size_t>(walking.frames[static_cast<size_t>(i)])];
        // Pixel (0, 0) was transparent in the source, so finding the colour there shows that the
        // image was cropped to its opaque part. Sorted as text, walk_left_10 would come second and
        // put blue before green.
        EXPECT_EQ(QColor(frame.image.pixel(0, 0)), colours[i]);
        // A 20 × 30 picture in a 40 × 50 frame moves by (40 - 20) / 2 = 10 across and 50 - 30 = 20
        // down; the cropped margin adds 2 to each, giving (12, 22).
        EXPECT_EQ(frame.offset, QPoint(10 + 2, 20 + 2));  // centred, on the bottom edge
    }
    EXPECT_EQ(StateName(robo, robo.states.speaking), "talk");
    EXPECT_EQ(StateName(robo, robo.states.moving_left), "walk_left");
    EXPECT_EQ(robo.states.idling, std::vector<int>{0});
}

}  // namespace
}  // namespace quenmor::tools
