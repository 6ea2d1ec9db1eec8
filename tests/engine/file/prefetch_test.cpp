// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a character file ahead of its load: the load gets what it would have read itself.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "engine/file/character_file.h"
#include "engine/file/picture_decoding.h"
#include "service/service_error.h"
#include "support/character_fixture.h"

namespace quenmor::engine::testing {
namespace {

// Checks that PrefetchCharacterFile changes nothing a caller can see: LoadCharacterFile returns
// the same character, or reports the same kind of error, as if the file had not been read ahead.
// The fixture writes small characters into a temporary directory that lives as long as the test. A
// loaded character may still have pictures being decoded, so the tests that compare pictures first
// call FillIn on `decoding` when it is set, and take ReadCharacterFile's result as the reference.
class PrefetchTest : public ::testing::Test {
  protected:
    QString Write(const QString& file_name, const QString& character_name) {
        CharacterData character = SmallCharacter();
        character.name = character_name;
        const QString path = dir_.filePath(file_name);
        WriteCharacterFile(path, character);
        return path;
    }

    QTemporaryDir dir_;
};

TEST_F(PrefetchTest, TheLoadTakesWhatWasReadAhead) {
    const QString path = Write(QStringLiteral("Ahead.acs"), QStringLiteral("Ahead"));
    PrefetchCharacterFile(path);
    CharacterData loaded = LoadCharacterFile(path);
    if (loaded.decoding)
        loaded.decoding->FillIn(loaded);  // the pictures the first frame does not need
    const CharacterData read = ReadCharacterFile(path);
    EXPECT_EQ(loaded.name, QStringLiteral("Ahead"));
    ASSERT_EQ(loaded.frames.size(), read.frames.size());
    for (size_t i = 0; i < read.frames.size(); ++i)
        EXPECT_EQ(loaded.frames[i].image, read.frames[i].image) << i;
}

TEST_F(PrefetchTest, ALoadOfAnotherFileOrAChangedOneReadsItself) {
    const QString first = Write(QStringLiteral("First.acs"), QStringLiteral("First"));
    const QString second = Write(QStringLiteral("Second.acs"), QStringLiteral("Second"));
    PrefetchCharacterFile(first);
    EXPECT_EQ(LoadCharacterFile(second).name, QStringLiteral("Second"));
    // The first file is loaded after another load came in between, and must still give its own
    // character.
    EXPECT_EQ(LoadCharacterFile(first).name, QStringLiteral("First"));

    const QString changing = Write(QStringLiteral("Changing.acs"), QStringLiteral("Before"));
    PrefetchCharacterFile(changing);
    // Written over the same path after the prefetch, so content read ahead is now out of date and
    // must not be returned.
    Write(QStringLiteral("Changing.acs"), QStringLiteral("Afterwards"));
    EXPECT_EQ(LoadCharacterFile(changing).name, QStringLiteral("Afterwards"));
}

TEST_F(PrefetchTest, FaultsAreReportedByTheLoadAsEver) {
    const QString broken = dir_.filePath(QStringLiteral("Broken.acs"));
    {
        // The inner block closes the file, so its bytes are written out before the prefetch opens
        // it.
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a character file");
    }
    const QString missing = dir_.filePath(QStringLiteral("Missing.acs"));
    for (const QString& path : {broken, missing}) {
        SCOPED_TRACE(path.toStdString());
        // Outside the try on purpose of the check: an exception from the prefetch itself would
        // fail the test, as faults belong to the load.
        PrefetchCharacterFile(path);
        try {
            LoadCharacterFile(path);
            FAIL() << "loaded without error";
        } catch (const service::ServiceError& error) {
            EXPECT_TRUE(error.message().startsWith(path)) << error.message().toStdString();
        }
    }
}

// Helpers held while a file is read: every picture still arrives, whenever (or whether) they are
// let go. Enough pictures that the reading would take several helpers.
TEST_F(PrefetchTest, HeldHelpersStillDecodeEveryPicture) {
    CharacterData many = SmallCharacter();
    // The color follows i, so every added picture is different and one that lands in the wrong
    // frame is noticed.
    for (int i = 0; i < 120; ++i)
        many.frames.push_back(
            Frame{SolidPicture(QSize(8, 8), QColor(i, 255 - i, i / 2)), QPoint(0, 0), 100});
    const QString path = dir_.filePath(QStringLiteral("Many.acs"));
    WriteCharacterFile(path, many);
    // The reference is read before any helpers are held.
    const CharacterData read = ReadCharacterFile(path);

    enum class Release { BeforeReading, AfterLoad, AfterAllArrived };
    for (const Release release :
         {Release::BeforeReading, Release::AfterLoad, Release::AfterAllArrived}) {
        SCOPED_TRACE(static_cast<int>(release));
        HoldDecodingHelpers();
        if (release == Release::BeforeReading)
            ReleaseDecodingHelpers();
        PrefetchCharacterFile(path);
        CharacterData loaded = LoadCharacterFile(path);
        if (release == Release::AfterLoad)
            ReleaseDecodingHelpers();
        // In the AfterAllArrived round the helpers are still held here, so FillIn has to finish
        // without them.
        if (loaded.decoding)
            loaded.decoding->FillIn(loaded);
        // For two of the rounds this is a second release. It stands before the ASSERT, which
        // leaves the test on failure and would otherwise leave helpers held for later tests.
        ReleaseDecodingHelpers();
        ASSERT_EQ(loaded.frames.size(), read.frames.size());
        for (size_t i = 0; i < read.frames.size(); ++i)
            EXPECT_EQ(loaded.frames[i].image, read.frames[i].image) << i;
    }
}

}  // namespace
}  // namespace quenmor::engine::testing
