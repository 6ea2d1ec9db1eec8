// The characters the build draws load cleanly and hold what the engine needs.
#include <gtest/gtest.h>

#include <QSet>

#include "engine/file/character_file.h"

namespace quenmor::engine {
namespace {

CharacterData LoadBuilt(const char* name) {
    return ReadCharacterFile(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/") +
                             QString::fromLatin1(name));
}

TEST(GeneratedCharactersTest, MerlinHasEveryAnimationTheWindowOffers) {
    const CharacterData merlin = LoadBuilt("Merlin.acs");
    EXPECT_EQ(merlin.name, QStringLiteral("Merlin"));
    EXPECT_EQ(merlin.frame_size, QSize(128, 128));
    EXPECT_GE(merlin.animations.size(), 24u);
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

TEST(GeneratedCharactersTest, EveryMerlinAnimationMoves) {
    const CharacterData merlin = LoadBuilt("Merlin.acs");
    for (const Animation& animation : merlin.animations) {
        const Frame& first = merlin.frames[static_cast<size_t>(animation.frames.front())];
        bool moves = false;
        for (int index : animation.frames) {
            const Frame& frame = merlin.frames[static_cast<size_t>(index)];
            moves = moves || frame.offset != first.offset || frame.image != first.image;
        }
        EXPECT_TRUE(moves) << animation.name.toStdString() << " is a still picture";
    }
}

TEST(GeneratedCharactersTest, MerlinHasStatesAndNineMouths) {
    const CharacterData merlin = LoadBuilt("Merlin.acs");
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
        distinct.insert(mouth.image.cacheKey());
    }
    EXPECT_EQ(distinct.size(), kMouthShapeCount) << "every mouth shape is its own picture";
}

TEST(GeneratedCharactersTest, TheTestCharactersLoad) {
    const CharacterData guy = LoadBuilt("TestGuy.acs");
    EXPECT_FALSE(guy.animations.empty());
    EXPECT_TRUE(guy.states.showing.has_value());
    const CharacterData empty = LoadBuilt("EmptyAnims.acs");
    EXPECT_TRUE(empty.animations.empty());
    EXPECT_FALSE(empty.states.speaking.has_value());
}

}  // namespace
}  // namespace quenmor::engine
