// SPDX-License-Identifier: GPL-3.0-or-later
// One small broken character file per fault, each against the error it must give.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>

#include "engine/file/character_file.h"
#include "service/service_error.h"
#include "support/character_fixture.h"

namespace quenmor::engine::testing {
namespace {

using Compression = ArchiveEntry::Compression;

// One row of the fault table. The test builds the character, applies break_entries, writes the
// archive, applies break_bytes to the file on disk, and lets tighten lower the limits before
// reading. The last three members have defaults, so a simple row gives only three values; a row
// that needs a later member writes {} for those it skips.
struct BrokenFile {
    const char* fault;
    // Called without a check, so it must not be empty; rows with nothing to change here pass
    // kNothing.
    std::function<void(Entries&)> break_entries;
    // Matched as a part of the error, so a row may give just the telling words, such as "bytes in
    // all".
    const char* message;  // what the error must contain, after "Broken.acs: "
    // Left empty it is skipped, as is tighten; the test looks before calling either.
    std::function<void(QByteArray&)> break_bytes = {};
    std::function<void(CharacterFileLimits&)> tighten = {};
    // A function and not a finished character, so the pictures are made only when the row runs.
    // Rows about 2× pictures mostly name ScaledSmallCharacter here.
    CharacterData (*character)() = SmallCharacter;  // the file before it is broken
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BrokenFile. A failing row is then shown by its fault and not as raw bytes.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.fault;
}

// Names are swapped in the written bytes for faults that the zip writer itself would refuse.
std::function<void(QByteArray&)> Rename(const char* from, const char* to) {
    // Replaces every occurrence, because a zip keeps an entry's name both in its local header and
    // in the central directory. Both names must have the same length, or the recorded offsets and
    // name lengths would no longer fit. The lambda keeps only the pointers, so pass string
    // literals, which outlive it.
    return [from, to](QByteArray& bytes) { bytes.replace(QByteArray(from), QByteArray(to)); };
}

// Removes all entries of that name and does nothing if there is none, so a misspelt name would
// leave the file whole and the row would fail as "read without error".
void RemoveEntry(Entries& entries, const QString& name) {
    std::erase_if(entries, [name](const ArchiveEntry& entry) { return entry.name == name; });
}

const auto kNothing = [](Entries&) {};

// Each row should break one thing and leave the rest valid, since reading stops at the first error
// and a second fault could hide the one being tested. For limits, the row lowers the cap and keeps
// the file intact.
const BrokenFile kBrokenFiles[] = {
    {"not a zip archive", kNothing, "is not a character file: not a valid zip archive",
     [](QByteArray& bytes) { bytes = "just some text, not an archive"; }},
    {"mimetype missing", [](Entries& e) { RemoveEntry(e, QStringLiteral("mimetype")); },
     "is not a character file: it has no 'mimetype' entry"},
    {"mimetype not first", [](Entries& e) { std::swap(e[0], e[1]); },
     "is not a character file: 'mimetype' is not its first entry"},
    {"mimetype compressed", [](Entries& e) { e[0].compression = Compression::Deflate; },
     "its 'mimetype' entry is compressed; it must be stored"},
    {"mimetype wrong", [](Entries& e) { e[0].bytes = "text/plain"; },
     "its mimetype is 'text/plain', not 'application/x-quenmor-character'"},
    {"absolute entry name",
     [](Entries& e) {
         e.push_back({QStringLiteral("/etc/passwd"), "x", Compression::Store});
     },
     "entry name '/etc/passwd' is absolute"},
    {"entry name with ..",
     [](Entries& e) {
         // The first '..' cancels "frames" and the second climbs above the root, so the path
         // leaves the archive although it starts inside it.
         e.push_back({QStringLiteral("frames/../../x"), "x", Compression::Store});
     },
     "entry name 'frames/../../x' leads out of the archive with '..'"},
    {"entry name with a backslash",
     [](Entries& e) {
         // The doubled backslash is C++ escaping; the name and the expected message each hold a
         // single one.
         e.push_back({QStringLiteral("frames\\x.png"), "x", Compression::Store});
     },
     "entry name 'frames\\x.png' contains a backslash"},
    {"duplicate entry names",
     [](Entries& e) {
         // The odd ending keeps the name unique while the archive is written. Rename then turns it
         // into "frames/0000.png", which the file already has.
         e.push_back({QStringLiteral("frames/0000.pnX"), "x", Compression::Store});
     },
     "two entries", Rename("frames/0000.pnX", "frames/0000.png")},
    {"too many entries",
     kNothing,
     "more than the limit of 3",
     {},
     [](CharacterFileLimits& l) { l.max_entries = 3; }},
    {"manifest missing", [](Entries& e) { RemoveEntry(e, QStringLiteral("character.json")); },
     "the file has no 'character.json'"},
    {"manifest not JSON",
     [](Entries& e) { EntryNamed(e, QStringLiteral("character.json")).bytes = "{ \"name\": "; },
     "character.json is not valid JSON"},
    {"manifest inflates past the entry cap",
     kNothing,
     "entry 'character.json' inflates to more "
     "than 200 bytes",
     {},
     [](CharacterFileLimits& l) { l.max_entry_bytes = 200; }},
    {"entries inflate past the total cap",
     kNothing,
     "bytes in all",
     {},
     [](CharacterFileLimits& l) { l.max_total_bytes = 300; }},
    {"unknown format version",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m["format_version"] = 2; }); },
     "format version 2 is not supported (this program reads version 1)"},
    {"name missing", [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m.remove("name"); }); },
     "missing field 'name'"},
    {"frame duration missing",
     [](Entries& e) {
         // toArray and toObject return copies, so the changed frame must be put back into the
         // array and the array back into the manifest. Without both steps the edit is lost and the
         // file stays valid. The edits of frames and animations below follow the same pattern.
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray frames = m["frames"].toArray();
             QJsonObject frame = frames[1].toObject();
             frame.remove("duration_ms");
             frames[1] = frame;
             m["frames"] = frames;
         });
     },
     "missing field 'frames[1].duration_ms'"},
    {"frame size not a number",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             // The height stays valid so that the width alone is at fault.
             m["frame_size"] = QJsonObject{{"width", "wide"}, {"height", 64}};
         });
     },
     "field 'frame_size.width' must be an integer from 1 to 2048"},
    {"balloon colour not a colour",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonObject balloon = m["balloon"].toObject();
             // Only this one field changes; the rest of the balloon is kept so that no other
             // missing field is reported first.
             balloon["text_color"] = "dark";
             m["balloon"] = balloon;
         });
     },
     "field 'balloon.text_color' must be a colour"},
    {"frame index out of range",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             // Index 0 is valid and 40 is not: with two frames the only usable indexes are 0 and
             // 1. The good index first shows that the whole list is checked, not just its start.
             wave["frames"] = QJsonArray{0, 40};
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "animation 'Wave' refers to frame 40, but the file has 2 frames"},
    {"animation without frames",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             wave["frames"] = QJsonArray{};
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "animation 'Wave' has no frames"},
    {"unknown ending",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             wave["ending"] = "bounce";
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "animation 'Wave' has ending 'bounce'"},
    {"repeat-from index out of range",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             // The largest index allowed is 2, so 3 is the first value past the end.
             wave["repeat_from"] = 3;
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "field 'animations[1].repeat_from' must be an integer from 0 to 2"},
    {"two animations of one name",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             // "Rest" is the name of animations[0], so the renamed second animation collides with
             // it.
             wave["name"] = "Rest";
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "two animations are named 'Rest'"},
    {"branch to an unknown animation",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             // The weight is valid, leaving the unknown name as the only fault in the branch.
             wave["next"] = QJsonArray{QJsonObject{{"animation", "Nope"}, {"weight", 1}}};
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "animation 'Wave' branches to 'Nope', but the file has no animation of that name"},
    {"return to an unknown animation",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject wave = animations[1].toObject();
             wave["return"] = "Nope";
             animations[1] = wave;
             m["animations"] = animations;
         });
     },
     "animation 'Wave' returns to 'Nope', but the file has no animation of that name"},
    {"state names an unknown animation",
     [](Entries& e) {
         // Replaces the whole states object, so "showing" is the only state left to check.
         EditManifest(e, [](QJsonObject& m) { m["states"] = QJsonObject{{"showing", "Nope"}}; });
     },
     "state 'showing' names animation 'Nope', but the file has no animation of that name"},
    {"return animations in a cycle",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             QJsonObject rest = animations[0].toObject();
             // Wave already returns to Rest, so this single edit closes the loop, and the message
             // follows it from Rest back to Rest.
             rest["return"] = "Wave";
             animations[0] = rest;
             m["animations"] = animations;
         });
     },
     "return animations form a cycle: Rest -> Wave -> Rest"},
    {"frame picture missing", [](Entries& e) { RemoveEntry(e, QStringLiteral("frames/0001.png")); },
     "frame 1 names image 'frames/0001.png', but the file has no such entry"},
    {"frame picture not a PNG",
     [](Entries& e) { EntryNamed(e, QStringLiteral("frames/0001.png")).bytes = "GIF89a"; },
     "image 'frames/0001.png' is not a PNG picture"},
    {"frame picture cut short",
     [](Entries& e) {
         // A reference into the entry list, so truncating changes the archive to be written. Forty
         // bytes keep the 8-byte PNG signature and the 25-byte IHDR chunk and end 7 bytes into the
         // next chunk. The picture is still recognised as a PNG and fails only when decoded,
         // unlike the GIF row above.
         QByteArray& png = EntryNamed(e, QStringLiteral("frames/0001.png")).bytes;
         png.truncate(40);
     },
     "image 'frames/0001.png' cannot be decoded"},
    {"frame picture wider than the cap",
     kNothing,
     "image 'frames/0001.png' is 16 × 8 pixels, more than the limit of 12 per side",
     {},
     [](CharacterFileLimits& l) { l.max_image_side_px = 12; }},
    {"pictures past the pixel cap",
     kNothing,
     "the images hold more than 100 pixels in all",
     {},
     [](CharacterFileLimits& l) { l.max_total_pixels = 100; }},
    {"frame picture outside the frame",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonArray frames = m["frames"].toArray();
             QJsonObject frame = frames[1].toObject();
             // The picture is 16 wide, so at x 50 its right edge falls at 66, past the frame's 64.
             // Vertically it still fits.
             frame["offset"] = QJsonObject{{"x", 50}, {"y", 0}};
             frames[1] = frame;
             m["frames"] = frames;
         });
     },
     "frame 1: image 'frames/0001.png' (16 × 8 at 50, 0) does not fit the frame size 64 × 64"},
    {"mouth shape missing",
     [](Entries& e) {
         EditManifest(e, [](QJsonObject& m) {
             QJsonObject mouths = m["mouths"].toObject();
             // The other shapes stay, so this covers a partly filled set; the next row covers an
             // empty one.
             mouths.remove("puckered");
             m["mouths"] = mouths;
         });
     },
     "mouth shape 'puckered' is missing"},
    // Mouths may be left out, but not half given.
    {"mouths empty",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m["mouths"] = QJsonObject(); }); },
     "mouth shape 'closed' is missing"},
    // Pictures at 2× beside the 1× ones.
    {"2x picture of the wrong size",
     [](Entries& e) {
         // The borrowed picture is a valid PNG of 16 × 16, so only its size can be wrong. Frame 1
         // is 16 × 8 at 1×, which makes 32 × 16 the size required at scale 2.
         EntryNamed(e, QStringLiteral("frames/0001@2x.png")).bytes =
             EntryNamed(e, QStringLiteral("frames/0000@2x.png")).bytes;
     },
     "frame 1: image 'frames/0001@2x.png' is 16 × 16 pixels; at scale 2 it must be 32 × 16, 2 "
     "times 'frames/0001.png'",
     {},
     {},
     ScaledSmallCharacter},
    {"2x picture that is the 1x one",
     [](Entries& e) {
         // The 1× picture under the 2× name keeps its 4 × 2 pixels where 8 × 4 are needed.
         EntryNamed(e, QStringLiteral("mouths/wide@2x.png")).bytes =
             EntryNamed(e, QStringLiteral("mouths/wide.png")).bytes;
     },
     "mouth shape 'wide': image 'mouths/wide@2x.png' is 4 × 2 pixels; at scale 2 it must be 8 × "
     "4",
     {},
     {},
     ScaledSmallCharacter},
    {"2x picture missing",
     [](Entries& e) { RemoveEntry(e, QStringLiteral("mouths/rest@2x.png")); },
     "mouth shape 'rest' names image 'mouths/rest@2x.png', but the file has no such entry",
     {},
     {},
     ScaledSmallCharacter},
    {"2x pictures listed but not there",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m["scales"] = QJsonArray{2}; }); },
     "frame 0 names image 'frames/0000@2x.png', but the file has no such entry"},
    {"scale 1 listed",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m["scales"] = QJsonArray{1}; }); },
     "'scales[0]'",
     {},
     {},
     ScaledSmallCharacter},
    {"scale past the largest",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) {
                          // Scale 2 is valid and has its pictures, so the error can only come from
                          // the 8.
                          m["scales"] = QJsonArray{2, 8};
                      }); },
     "an integer from 2 to 4",
     {},
     {},
     ScaledSmallCharacter},
    {"scale listed twice",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) {
                          // Both values are in range on their own; only the repetition is wrong.
                          m["scales"] = QJsonArray{2, 2};
                      }); },
     "scale 2 is listed twice in 'scales'",
     {},
     {},
     ScaledSmallCharacter},
    {"scales not a list",
     [](Entries& e) { EditManifest(e, [](QJsonObject& m) { m["scales"] = 2; }); },
     "'scales'",
     {},
     {},
     ScaledSmallCharacter},
    {"2x picture wider than the cap",
     kNothing,
     "image 'frames/0001@2x.png' is 32 × 16 pixels, more than the limit of 20 per side",
     {},
     [](CharacterFileLimits& l) { l.max_image_side_px = 20; },
     ScaledSmallCharacter},
    {"2x pictures past the pixel cap, undecoded too",
     kNothing,
     "the images hold more than 1000 pixels in all",
     {},
     [](CharacterFileLimits& l) {
         // The 1× pictures alone would pass: 264 pixels. The 2× ones add 1056, which makes 1320
         // and breaks the cap of 1000.
         l.max_total_pixels = 1000;  // 264 at 1x, four times that at 2x
         // At this setting the 2× pictures are not decoded, so the row shows that their pixels
         // count towards the cap all the same.
         l.picture_scale = 1;
     },
     ScaledSmallCharacter},
};

// Holds no state of its own; each test makes its own folder and file, so rows cannot affect one
// another.
class BrokenFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(BrokenFileTest, IsRefusedWithAMessageNamingFileAndFault) {
    const BrokenFile& broken = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("Broken.acs"));
    // The order matters: entries can be changed only before the archive is written, and raw bytes
    // only after.
    Entries entries = PackCharacter(broken.character());
    broken.break_entries(entries);
    WriteArchive(path, entries);
    if (broken.break_bytes) {
        // The block closes the file at its end, so the new bytes are flushed before
        // ReadCharacterFile opens the same path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray bytes = file.readAll();
        broken.break_bytes(bytes);
        // Emptying the file first keeps no old tail behind a shorter replacement, such as the
        // plain text of the first row. The seek is needed because readAll left the position at the
        // old end, and writing there would put a gap before the new bytes.
        file.resize(0);
        file.seek(0);
        file.write(bytes);
    }
    // Starts from the default limits, so a row that tightens one leaves the others as they are.
    CharacterFileLimits limits;
    if (broken.tighten) {
        broken.tighten(limits);
    }
    try {
        // The second argument is the name errors should use. The check on "Broken.acs: " below
        // shows that they begin with it and not with the temporary folder's path.
        ReadCharacterFile(path, QStringLiteral("Broken.acs"), limits);
        // Reached only if nothing was thrown. An exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "read without error";
    } catch (const service::ServiceError& error) {
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Broken.acs: ")))
            << error.message().toStdString();
        // Some expected messages contain "×", which takes more than one byte, so the text has to
        // be decoded as UTF-8.
        EXPECT_TRUE(error.message().contains(QString::fromUtf8(broken.message)))
            << error.message().toStdString();
    }
}

// Rows are numbered by their place in the table, so a row put in the middle changes the test names
// of those after it.
INSTANTIATE_TEST_SUITE_P(OneFaultEach, BrokenFileTest, ::testing::ValuesIn(kBrokenFiles));

// Backs up the table above: if the plain fixture did not read, its rows could fail for a reason
// other than their own fault.
TEST(CharacterFileTest, TheUnbrokenFixtureReads) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Small.acs"));
    WriteCharacterFile(path, SmallCharacter());
    EXPECT_EQ(ReadCharacterFile(path).name, QStringLiteral("Small"));
}

TEST(CharacterFileTest, PicturesAtTwoScalesReadAndDecodeForTheScreen) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Scaled.acs"));
    WriteCharacterFile(path, ScaledSmallCharacter());
    struct Case {
        int picture_scale;
        bool decodes_2x;
    };
    // A picture_scale of 0, 2 or 3 decodes the 2× pictures and 1 leaves them out. The 3 has no
    // pictures of its own in this file, and the 2× ones are then still decoded.
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, true}}) {
        // Adds the scale to any failure message, since all four cases run through the same lines.
        SCOPED_TRACE(c.picture_scale);
        CharacterFileLimits limits;
        limits.picture_scale = c.picture_scale;
        const CharacterData read = ReadCharacterFile(path, {}, limits);
        EXPECT_EQ(read.picture_scales, std::vector<int>{2});
        // There is a slot for the 2× picture even when it was not decoded; it then holds a null
        // image. The size must be asserted before slot 0 is read.
        ASSERT_EQ(read.frames[1].scaled.size(), 1u);
        ASSERT_EQ(read.mouths[3].scaled.size(), 1u);
        // The 1× picture has to be there in all four cases, whatever the scale asked for.
        EXPECT_EQ(read.frames[1].image.size(), QSize(16, 8));
        EXPECT_EQ(read.frames[1].scaled[0].isNull(), !c.decodes_2x);
        EXPECT_EQ(read.mouths[3].scaled[0].isNull(), !c.decodes_2x);
        if (c.decodes_2x) {
            EXPECT_EQ(read.frames[1].scaled[0].size(), QSize(32, 16));
            // Pixel (31, 15) is the bottom right corner of a 32 × 16 picture. Its colour shows
            // that real content was decoded up to the last pixel, not just an image of the right
            // size.
            EXPECT_EQ(read.frames[1].scaled[0].pixelColor(31, 15), QColor(Qt::blue));
            EXPECT_EQ(read.mouths[3].scaled[0].size(), QSize(8, 4));
        }
    }
}

TEST(CharacterFileTest, AFileWithoutScalesHasNoneAndWritesNone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Small.acs"));
    // The same entries are inspected and then written, so the checks on names and manifest apply
    // to the very file that is read back.
    const Entries entries = PackCharacter(SmallCharacter());
    for (const ArchiveEntry& entry : entries) {
        EXPECT_FALSE(entry.name.contains(QLatin1Char('@'))) << entry.name.toStdString();
        if (entry.name == QStringLiteral("character.json")) {
            // The key must be absent altogether; an empty list would fail here too.
            EXPECT_FALSE(entry.bytes.contains("scales"));
        }
    }
    WriteArchive(path, entries);
    const CharacterData read = ReadCharacterFile(path);
    EXPECT_TRUE(read.picture_scales.empty());
    EXPECT_TRUE(read.frames[0].scaled.empty());
    EXPECT_TRUE(read.mouths[0].scaled.empty());
}

TEST(CharacterFileTest, AMissingFileIsNamedAsGiven) {
    try {
        ReadCharacterFile(QStringLiteral("/nonexistent/Merlin2.acs"),
                          QStringLiteral("Merlin2.acs"));
        FAIL() << "read without error";
    } catch (const service::ServiceError& error) {
        // Compares the whole message, not a part of it, so the full path given as the first
        // argument cannot appear anywhere in it.
        EXPECT_EQ(error.message(), QStringLiteral("Merlin2.acs: no such character file"));
    }
}

}  // namespace
}  // namespace quenmor::engine::testing
