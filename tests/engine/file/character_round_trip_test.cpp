// SPDX-License-Identifier: GPL-3.0-or-later
// A character written and read back is the character that was written.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine/file/character_file.h"
#include "support/character_fixture.h"

namespace quenmor::engine::testing {
namespace {

// Checks that a character packed into an archive file and read again comes back equal, including
// how its optional parts look when they are absent. Each test starts from SmallCharacter(),
// changes the copy where it needs to, and sends it through WriteAndRead; two of them also look at
// the entries PackCharacter makes, to see how the data is laid out and not only what returns. The
// temporary directory is removed when WriteAndRead returns, so the character handed back has to
// stand without its file.
CharacterData WriteAndRead(const CharacterData& character) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("RoundTrip.acs"));
    WriteCharacterFile(path, character);
    return ReadCharacterFile(path);
}

// Pictures are expected back premultiplied whatever format they were written from, so the written
// one is converted first; QImage's comparison treats two images of different formats as different.
void ExpectSamePicture(const QImage& read, const QImage& written) {
    EXPECT_EQ(read.format(), QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(read, written.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(CharacterRoundTripTest, KeepsEveryField) {
    const CharacterData written = SmallCharacter();
    const CharacterData read = WriteAndRead(written);

    EXPECT_EQ(read.format_version, 1);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.frame_size, written.frame_size);
    EXPECT_EQ(read.default_language, 2057);
    EXPECT_EQ(read.balloon.font_family, QStringLiteral("Tahoma"));
    EXPECT_EQ(read.balloon.font_size_pt, 9);
    EXPECT_EQ(read.balloon.text_color, written.balloon.text_color);
    EXPECT_EQ(read.balloon.background_color, written.balloon.background_color);
    EXPECT_EQ(read.balloon.border_color, written.balloon.border_color);
    EXPECT_EQ(read.balloon.lines, 2);
    EXPECT_EQ(read.balloon.chars_per_line, written.balloon.chars_per_line);

    // ASSERT and not EXPECT, because the loop indexes both lists by the length of the one that was
    // read.
    ASSERT_EQ(read.frames.size(), written.frames.size());
    for (size_t i = 0; i < read.frames.size(); ++i) {
        EXPECT_EQ(read.frames[i].offset, written.frames[i].offset);
        EXPECT_EQ(read.frames[i].duration_ms, written.frames[i].duration_ms);
        ExpectSamePicture(read.frames[i].image, written.frames[i].image);
    }
    ASSERT_EQ(read.animations.size(), 2u);
    const Animation& wave = read.animations[1];
    EXPECT_EQ(read.animations[0].name, QStringLiteral("Rest"));
    EXPECT_EQ(wave.name, QStringLiteral("Wave"));
    EXPECT_EQ(wave.frames, (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(wave.ending, Animation::Ending::RepeatFrom);
    EXPECT_EQ(wave.repeat_from, 1);
    ASSERT_EQ(wave.next.size(), 1u);
    EXPECT_EQ(wave.next[0].animation, 0);
    EXPECT_EQ(wave.next[0].weight, 3);
    EXPECT_EQ(wave.return_animation, std::optional<int>(0));
    EXPECT_EQ(read.animations[0].return_animation, std::nullopt);

    EXPECT_EQ(read.states.showing, std::optional<int>(1));
    EXPECT_EQ(read.states.hiding, std::nullopt);
    EXPECT_EQ(read.states.idling, (std::vector<int>{0}));
    for (size_t i = 0; i < read.mouths.size(); ++i) {
        EXPECT_EQ(read.mouths[i].place, written.mouths[i].place);
        ExpectSamePicture(read.mouths[i].image, written.mouths[i].image);
    }
}

TEST(CharacterRoundTripTest, FramesShowingOnePictureShareOneEntry) {
    CharacterData written = SmallCharacter();
    // A third frame with the first one's picture but its own offset and duration: three frames
    // over two distinct pictures must give two "frames/" entries.
    written.frames.push_back(Frame{written.frames[0].image, QPoint(5, 5), 50});
    const std::vector<ArchiveEntry> entries = PackCharacter(written);
    const auto frame_entries = std::count_if(entries.begin(), entries.end(), [](const auto& e) {
        return e.name.startsWith(QStringLiteral("frames/"));
    });
    EXPECT_EQ(frame_entries, 2);
    const CharacterData read = WriteAndRead(written);
    ASSERT_EQ(read.frames.size(), 3u);
    EXPECT_EQ(read.frames[2].offset, QPoint(5, 5));
    ExpectSamePicture(read.frames[2].image, written.frames[0].image);
}

TEST(CharacterRoundTripTest, AnEmptyAnimationListIsAllowed) {
    CharacterData written = SmallCharacter();
    written.animations.clear();
    // The states name animations by index (showing is 1 in the small character), so they are
    // emptied together with the list they point into.
    written.states = StateAnimations{};
    const CharacterData read = WriteAndRead(written);
    EXPECT_TRUE(read.animations.empty());
    EXPECT_FALSE(read.states.showing.has_value());
    EXPECT_TRUE(read.states.idling.empty());
}

TEST(CharacterRoundTripTest, ACharacterWithoutMouthsHasNoMouthEntries) {
    CharacterData written = SmallCharacter();
    written.mouths = {};
    const std::vector<ArchiveEntry> entries = PackCharacter(written);
    for (const ArchiveEntry& entry : entries) {
        EXPECT_FALSE(entry.name.startsWith(QStringLiteral("mouths/"))) << entry.name.toStdString();
    }
    // The entry is picked by position, so this check depends on the order in which PackCharacter
    // lists its entries.
    EXPECT_FALSE(entries[1].bytes.contains("\"mouths\""));
    const CharacterData read = WriteAndRead(written);
    EXPECT_FALSE(HasMouths(read));
    EXPECT_EQ(read.animations.size(), written.animations.size());
    // The unchanged character still has its mouths after a round trip, so the false above comes
    // from emptying them.
    EXPECT_TRUE(HasMouths(WriteAndRead(SmallCharacter())));
}

}  // namespace
}  // namespace quenmor::engine::testing
