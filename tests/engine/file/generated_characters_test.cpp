// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the build draws load cleanly and hold what the engine needs.
#include <gtest/gtest.h>

#include <QSet>
#include <cstdlib>
#include <string>

#include "engine/file/character_file.h"

namespace quenmor::engine {
namespace {

// Loads the character files made by the build and checks their content through the ordinary
// reader, so a file that cannot be read fails the test too. One parameterised suite puts the same
// demands on each main character, while the plain tests compare those characters with each other
// and load two simpler ones. The directory macro has to be a string literal, because it is joined
// to the slash at compile time.
CharacterData LoadBuilt(const char* name) {
    return ReadCharacterFile(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/") +
                             QString::fromLatin1(name));
}

// Merlin, and the characters drawn in his animations with a look of their own.
class OurCharactersTest : public ::testing::TestWithParam<const char*> {
  protected:
    // The temporary string lives until the whole expression ends, so the pointer stays valid
    // during the load.
    CharacterData Load() const { return LoadBuilt((std::string(GetParam()) + ".acs").c_str()); }
};

// A name added here gets every check in the suite; it must match both the file's base name and the
// name stored inside the file.
INSTANTIATE_TEST_SUITE_P(EachOfThem, OurCharactersTest,
                         ::testing::Values("Merlin", "Bramble", "Sprocket"));

TEST_P(OurCharactersTest, HasEveryAnimationTheWindowOffers) {
    const CharacterData merlin = Load();
    EXPECT_EQ(merlin.name, QString::fromLatin1(GetParam()));
    EXPECT_EQ(merlin.frame_size, QSize(128, 128));
    EXPECT_GE(merlin.animations.size(), 24u);
    // The position matters only for RestPose, which must come first. The other names are looked up
    // in a set, so their order is free and extra animations are allowed.
    EXPECT_EQ(merlin.animations.front().name, QStringLiteral("RestPose"));
    QSet<QString> names;
    for (const Animation& animation : merlin.animations) {
        names.insert(animation.name);
    }
    for (const char* wanted :
         {"Show",      "Hide",        "Speaking",     "MoveLeft",  "MoveRight",   "MoveUp",
          "MoveDown",  "Idle1_1",     "Idle1_2",      "Idle2_1",   "Greet",       "Wave",
          "Think",     "Explain",     "Congratulate", "Surprised", "Confused",    "Sad",
          "Pleased",   "Read",        "Write",        "Search",    "GestureLeft", "GestureRight",
          "GestureUp", "GestureDown", "Acknowledge",  "Blink",     "RestPose"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(wanted))) << wanted;
    }
}

TEST_P(OurCharactersTest, EveryAnimationMoves) {
    const CharacterData merlin = Load();
    for (const Animation& animation : merlin.animations) {
        // Every frame is compared with the animation's first one, in offset and in picture. A list
        // such as 0, 0, 0 fails, and so does a single frame, while one differing frame anywhere is
        // enough. The list must not be empty, as front() requires an element.
        const Frame& first = merlin.frames[static_cast<size_t>(animation.frames.front())];
        bool moves = false;
        for (int index : animation.frames) {
            const Frame& frame = merlin.frames[static_cast<size_t>(index)];
            moves = moves || frame.offset != first.offset || frame.image != first.image;
        }
        EXPECT_TRUE(moves) << animation.name.toStdString() << " is a still picture";
    }
}

TEST_P(OurCharactersTest, HasStatesAndNineMouths) {
    const CharacterData merlin = Load();
    const StateAnimations& states = merlin.states;
    for (const auto& state : {states.showing, states.hiding, states.speaking, states.moving_left,
                              states.moving_right, states.moving_up, states.moving_down}) {
        EXPECT_TRUE(state.has_value());
    }
    EXPECT_EQ(states.idling.size(), 3u);
    QSet<qint64> distinct;
    for (const MouthOverlay& mouth : merlin.mouths) {
        EXPECT_FALSE(mouth.image.isNull());
        EXPECT_EQ(mouth.place, merlin.mouths[0].place) << "mouths share one place";
        // Copies of a QImage that share their data have the same cache key, so two shapes using
        // one shared picture would leave the set smaller than the number of shapes.
        distinct.insert(mouth.image.cacheKey());
    }
    EXPECT_EQ(distinct.size(), kMouthShapeCount) << "every mouth shape is its own picture";
}

TEST_P(OurCharactersTest, CarriesEveryPictureAt2x) {
    const CharacterData character = Load();
    ASSERT_EQ(character.picture_scales, std::vector<int>{2});
    for (const Frame& frame : character.frames) {
        // Must hold before the first scaled picture is used; the single element belongs to the
        // single scale, 2.
        ASSERT_EQ(frame.scaled.size(), 1u);
        EXPECT_EQ(frame.scaled[0].size(), frame.image.size() * 2);
    }
    for (const MouthOverlay& mouth : character.mouths) {
        ASSERT_EQ(mouth.scaled.size(), 1u);
        EXPECT_EQ(mouth.scaled[0].size(), mouth.image.size() * 2);
    }
    // Drawn from the same paths: the 2x picture halved is nearly the 1x one.
    const Frame& rest = character.frames[0];
    // Smooth scaling blends neighbouring pixels and brings the picture back to the 1x size, so
    // both can be read at the same coordinates.
    const QImage halved =
        rest.scaled[0].scaled(rest.image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int64_t difference = 0;
    for (int y = 0; y < halved.height(); ++y) {
        for (int x = 0; x < halved.width(); ++x) {
            // Only opacity is compared, so this checks the shape of the drawing and not its
            // colours.
            difference += std::abs(qAlpha(halved.pixel(x, y)) - qAlpha(rest.image.pixel(x, y)));
        }
    }
    // The mean difference per pixel is an integer division: over 100 x 100 pixels a sum of 79,999
    // gives 7 and passes, while 80,000 gives 8 and fails.
    EXPECT_LT(difference / (halved.width() * halved.height()), 8);
}

TEST(GeneratedCharactersTest, TheThreeLookDifferent) {
    // The first frame stands for each character's look; one differing pixel or a different size is
    // enough to tell two apart.
    const QImage merlin = LoadBuilt("Merlin.acs").frames[0].image;
    const QImage bramble = LoadBuilt("Bramble.acs").frames[0].image;
    const QImage sprocket = LoadBuilt("Sprocket.acs").frames[0].image;
    EXPECT_NE(merlin, bramble);
    EXPECT_NE(merlin, sprocket);
    EXPECT_NE(bramble, sprocket);
}

TEST(GeneratedCharactersTest, TheTestCharactersLoad) {
    const CharacterData guy = LoadBuilt("TestGuy.acs");
    EXPECT_FALSE(guy.animations.empty());
    EXPECT_TRUE(guy.states.showing.has_value());
    const CharacterData empty = LoadBuilt("EmptyAnims.acs");
    // A file without animations must still load, and its speaking state then stays unset.
    EXPECT_TRUE(empty.animations.empty());
    EXPECT_FALSE(empty.states.speaking.has_value());
}

}  // namespace
}  // namespace quenmor::engine
