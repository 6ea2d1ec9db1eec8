// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-character's pack and unpack: the example folder packs into a file the program loads,
// broken folders are refused with the fault named, and unpacking stays inside its folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <functional>

#include "character_folder.h"
#include "character_report.h"
#include "engine/file/character_file.h"
#include "engine/file/character_writer.h"
#include "service/service_error.h"
#include "support/service_error_of.h"

namespace quenmor::tools {
namespace {

using quenmor::testing::ErrorOf;

// Packs copies of the example folder into character files, reads them back and unpacks them again.
// The fixture gives each test its own copy, which the helpers damage or extend on purpose, so the
// example itself is only read. Refused folders are checked by a piece of the error text and by
// what is left on disk, accepted ones by comparing manifests and pictures before and after a round
// trip.
const QString kExample = QStringLiteral(QUENMOR_EXAMPLES_DIR "/Sprout");

// Calls itself for subfolders. QFile::copy does not overwrite, so the target must not hold files
// of the same names. The ASSERT leaves only the current call: a failed copy is reported, but the
// callers go on.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    const QDir source(from);
    // Without NoDotAndDotDot the entry "." would make the function call itself without end.
    for (const QFileInfo& entry : source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir()) {
            CopyFolder(entry.filePath(), target);
        } else {
            ASSERT_TRUE(QFile::copy(entry.filePath(), target)) << target.toStdString();
        }
    }
}

QJsonObject ReadJson(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QJsonDocument::fromJson(file.readAll()).object();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

void EditManifest(const QDir& folder, const std::function<void(QJsonObject&)>& edit) {
    const QString path = folder.filePath(QStringLiteral("character.json"));
    QJsonObject manifest = ReadJson(path);
    edit(manifest);
    WriteBytes(path, QJsonDocument(manifest).toJson());
}

// toArray and toObject return copies, so the changed entry goes back into the array and the array
// back into the manifest; without both steps the edit would be lost. An Undefined value removes
// the key.
void SetFrameField(QJsonObject& manifest, int frame, const QString& key, const QJsonValue& value) {
    QJsonArray frames = manifest[QStringLiteral("frames")].toArray();
    QJsonObject entry = frames[frame].toObject();
    if (value.isUndefined()) {
        entry.remove(key);
    } else {
        entry[key] = value;
    }
    frames[frame] = entry;
    manifest[QStringLiteral("frames")] = frames;
}

// Saves every picture of `folder` again at twice its size beside itself, as "name@2x.png".
void AddTwiceAsLargePictures(const QDir& folder) {
    for (const char* sub : {"frames", "mouths"}) {
        const QDir pictures(folder.filePath(QLatin1String(sub)));
        // The list is taken once before the loop, so the @2x files saved on the way are not scaled
        // again.
        for (const QString& name : pictures.entryList({QStringLiteral("*.png")}, QDir::Files)) {
            const QImage image(pictures.filePath(name));
            QString larger = name;
            larger.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
            // scaled uses fast, unsmoothed scaling by default: each pixel becomes a 2 × 2 block.
            // The 2x test below repeats the same scaling to know what to expect.
            ASSERT_TRUE(image.scaled(image.size() * 2).save(pictures.filePath(larger)));
        }
    }
}

// A copy of the example folder to break, and a place for the character file.
class CharacterToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(work_.isValid());
        CopyFolder(kExample, folder_.path());
    }

    QTemporaryDir work_;
    QDir folder_{work_.filePath(QStringLiteral("Sprout"))};
    QString file_ = work_.filePath(QStringLiteral("Sprout.acs"));
};

TEST_F(CharacterToolTest, TheExamplePacksIntoAFileTheProgramLoads) {
    PackCharacterFolder(folder_.path(), file_);
    const engine::CharacterData checked = engine::ReadCharacterFile(file_);
    EXPECT_EQ(checked.name, QStringLiteral("Sprout"));
    EXPECT_EQ(checked.frame_size, QSize(64, 64));
    ASSERT_FALSE(checked.animations.empty());
    EXPECT_EQ(checked.frames[4].offset, QPoint(11, 28));

    // LoadCharacterFile is the reader that the play tests hand to the engine; it must find as many
    // animations as ReadCharacterFile does.
    const engine::CharacterData loaded = engine::LoadCharacterFile(file_);
    EXPECT_EQ(loaded.animations.size(), checked.animations.size());

    const QString listing = DescribeCharacter(checked, QStringLiteral("Sprout.acs"));
    EXPECT_TRUE(listing.contains(QStringLiteral("frame size: 64 x 64"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("Sway"))) << listing.toStdString();
    EXPECT_TRUE(listing.contains(QStringLiteral("puckered           12 x 8 at 26, 49")))
        << listing.toStdString();
}

TEST_F(CharacterToolTest, BrokenFoldersAreRefusedWithTheFaultNamed) {
    // Each do_break damages a fresh copy in one way, and message is a piece that the error text
    // must contain, so the wording around it may change.
    struct Case {
        const char* fault;
        std::function<void(QDir)> do_break;
        const char* message;
    };
    const Case cases[] = {
        {"no manifest", [](QDir folder) { folder.remove(QStringLiteral("character.json")); },
         "the folder has no 'character.json'"},
        {"manifest not JSON",
         [](QDir folder) {
             WriteBytes(folder.filePath(QStringLiteral("character.json")), "{ \"name\": ");
         },
         "character.json"},
        {"missing field",
         [](QDir folder) {
             EditManifest(folder, [](QJsonObject& m) {
                 SetFrameField(m, 2, QStringLiteral("duration_ms"), QJsonValue::Undefined);
             });
         },
         "missing field 'frames[2].duration_ms'"},
        {"missing picture", [](QDir folder) { folder.remove(QStringLiteral("frames/0003.png")); },
         "frame 3 names image 'frames/0003.png', but the folder has no such file"},
        {"picture not a PNG",
         [](QDir folder) {
             WriteBytes(folder.filePath(QStringLiteral("frames/0001.png")), "not a picture");
         },
         "image 'frames/0001.png' is not a PNG picture"},
        {"picture does not fit",
         [](QDir folder) {
             // The manifest keeps this mouth at (26, 49) in a 64 × 64 frame, so a 64 × 64 picture
             // would reach 26 + 64 = 90 across and 49 + 64 = 113 down.
             QImage big(64, 64, QImage::Format_ARGB32);
             big.fill(Qt::red);
             big.save(folder.filePath(QStringLiteral("mouths/wide.png")));
         },
         "mouth shape 'wide': image 'mouths/wide.png' (64 × 64 at 26, 49) does not fit"},
        {"picture outside the folder",
         [](QDir folder) {
             // No ../secret.png is made, so the expected error shows that the path is refused for
             // its form and not because the file is missing.
             EditManifest(folder, [](QJsonObject& m) {
                 SetFrameField(m, 1, QStringLiteral("image"), QStringLiteral("../secret.png"));
             });
         },
         "frame 1: image '../secret.png' leads out of the folder with '..'"},
        {"picture linked from outside",
         [](QDir folder) {
             // The name must be free before the link is made. The link leads to the same valid
             // picture in the example folder, so only its place can be the fault.
             folder.remove(QStringLiteral("frames/0002.png"));
             QFile::link(QStringLiteral(QUENMOR_EXAMPLES_DIR "/Sprout/frames/0002.png"),
                         folder.filePath(QStringLiteral("frames/0002.png")));
         },
         "image 'frames/0002.png' links to a file outside the folder"},
        {"a 2x picture missing",
         [](QDir folder) {
             // The manifest does not list scale 2 here; the other @2x pictures are enough to make
             // the one for frame 3 required.
             AddTwiceAsLargePictures(folder);
             folder.remove(QStringLiteral("frames/0003@2x.png"));
         },
         "frame 3 at scale 2 names image 'frames/0003@2x.png', but the folder has no such file"},
        {"2x pictures listed, none there",
         [](QDir folder) {
             // The reverse of the case before: the manifest alone asks for scale 2, and the error
             // names the picture of frame 0.
             EditManifest(folder, [](QJsonObject& m) { m["scales"] = QJsonArray{2}; });
         },
         "frame 0 at scale 2 names image 'frames/0000@2x.png', but the folder has no such file"},
        {"a 2x picture of the wrong size",
         [](QDir folder) {
             AddTwiceAsLargePictures(folder);
             // Puts the 12 × 8 original in the place of the @2x picture, which has to be 24 × 16.
             // The old one is removed first because QFile::copy does not overwrite.
             QFile::remove(folder.filePath(QStringLiteral("mouths/wide@2x.png")));
             QFile::copy(folder.filePath(QStringLiteral("mouths/wide.png")),
                         folder.filePath(QStringLiteral("mouths/wide@2x.png")));
         },
         "mouth shape 'wide': image 'mouths/wide@2x.png' is 12 × 8 pixels; at scale 2 it must be "
         "24 × 16"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.fault);
        // Starts over from the example, so that no case inherits the damage of the one before. The
        // folder must be gone first because CopyFolder cannot overwrite.
        folder_.removeRecursively();
        CopyFolder(kExample, folder_.path());
        test.do_break(folder_);
        const QString message = ErrorOf([&] { PackCharacterFolder(folder_.path(), file_); });
        EXPECT_TRUE(message.contains(QString::fromUtf8(test.message))) << message.toStdString();
        // No case here is meant to pack, so a file found at this point was written for a refused
        // folder.
        EXPECT_FALSE(QFile::exists(file_));
    }
}

TEST_F(CharacterToolTest, AFailedPackLeavesTheOldFileAsItWas) {
    WriteBytes(file_, "the old file");
    folder_.remove(QStringLiteral("frames/0000.png"));
    EXPECT_THROW(PackCharacterFolder(folder_.path(), file_), service::ServiceError);
    QFile old(file_);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
    // Counts files only, so the Sprout folder is left out; Hidden is there to catch a leftover
    // temporary file with a dot name. The one file expected is Sprout.acs.
    EXPECT_EQ(QDir(work_.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CharacterToolTest, UnpackGivesBackAFolderThatPacksTheSameCharacter) {
    PackCharacterFolder(folder_.path(), file_);
    const QString unpacked = work_.filePath(QStringLiteral("again"));
    UnpackCharacterFile(file_, unpacked);
    // Compares parsed objects, so the spacing and key order of the two texts do not matter.
    EXPECT_EQ(ReadJson(unpacked + QStringLiteral("/character.json")),
              ReadJson(folder_.filePath(QStringLiteral("character.json"))));

    const QString repacked = work_.filePath(QStringLiteral("again.acs"));
    PackCharacterFolder(unpacked, repacked);
    const engine::CharacterData first = engine::ReadCharacterFile(file_);
    const engine::CharacterData second = engine::ReadCharacterFile(repacked);
    ASSERT_EQ(first.frames.size(), second.frames.size());
    for (size_t i = 0; i < first.frames.size(); ++i) {
        EXPECT_EQ(first.frames[i].image, second.frames[i].image) << "frame " << i;
    }
    EXPECT_EQ(first.mouths[3].image, second.mouths[3].image);
}

TEST_F(CharacterToolTest, PicturesAt2xBesideTheirsPackCheckAndUnpack) {
    AddTwiceAsLargePictures(folder_);
    PackCharacterFolder(folder_.path(), file_);
    const engine::CharacterData packed = engine::ReadCharacterFile(file_);
    // Scale 1 is not stored in this list, though the report names it: 2 alone is shown as "1x 2x".
    // scaled[0] is therefore the 2x picture.
    EXPECT_EQ(packed.picture_scales, std::vector<int>{2});
    ASSERT_EQ(packed.frames[4].scaled.size(), 1u);
    // Frame 4 is 43 × 36 at scale 1, so its 2x picture measures 86 × 72.
    EXPECT_EQ(packed.frames[4].scaled[0].size(), QSize(86, 72));
    EXPECT_EQ(packed.frames[4].scaled[0], packed.frames[4].image.scaled(QSize(86, 72)));
    EXPECT_EQ(packed.mouths[3].scaled[0].size(), packed.mouths[3].image.size() * 2);
    const QString listing = DescribeCharacter(packed, QStringLiteral("Sprout.acs"));
    EXPECT_TRUE(listing.contains(QStringLiteral("picture scales: 1x 2x"))) << listing.toStdString();

    const QString unpacked = work_.filePath(QStringLiteral("again"));
    UnpackCharacterFile(file_, unpacked);
    // The packed folder's manifest did not list any scales; packing took them from the files, and
    // unpacking writes them down.
    EXPECT_EQ(ReadJson(unpacked + QStringLiteral("/character.json"))[QStringLiteral("scales")],
              QJsonArray{2});
    // Two QImages are equal only if their pixel formats match, so the loaded PNG is converted to
    // the premultiplied format of the frames read from the character file.
    EXPECT_EQ(QImage(unpacked + QStringLiteral("/frames/0004@2x.png"))
                  .convertToFormat(QImage::Format_ARGB32_Premultiplied),
              packed.frames[4].scaled[0]);
    const QString repacked = work_.filePath(QStringLiteral("again.acs"));
    PackCharacterFolder(unpacked, repacked);
    const engine::CharacterData second = engine::ReadCharacterFile(repacked);
    for (size_t i = 0; i < packed.frames.size(); ++i) {
        EXPECT_EQ(packed.frames[i].scaled, second.frames[i].scaled) << "frame " << i;
    }
}

TEST_F(CharacterToolTest, UnpackWritesOnlyIntoAnEmptyOrNewFolder) {
    PackCharacterFolder(folder_.path(), file_);
    const QString message = ErrorOf([&] { UnpackCharacterFile(file_, folder_.path()); });
    EXPECT_TRUE(message.contains(QStringLiteral("the folder is not empty")))
        << message.toStdString();

    const QString plain_file = work_.filePath(QStringLiteral("plain"));
    WriteBytes(plain_file, "x");
    EXPECT_TRUE(ErrorOf([&] {
                    UnpackCharacterFile(file_, plain_file);
                }).contains(QStringLiteral("is not a folder")));
}

TEST_F(CharacterToolTest, UnpackNeverWritesOutsideItsFolder) {
    // A hostile file whose frame lies in an entry named to climb out of the folder.
    QJsonObject manifest = ReadJson(folder_.filePath(QStringLiteral("character.json")));
    SetFrameField(manifest, 0, QStringLiteral("image"), QStringLiteral("../escaped.png"));
    QFile picture(folder_.filePath(QStringLiteral("frames/0000.png")));
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    const QByteArray png = picture.readAll();
    // PackCharacterFolder refuses such a path, so the archive is written entry by entry. The
    // picture is a real PNG and the manifest names it, which leaves the path as the only fault.
    std::vector<engine::ArchiveEntry> entries = {
        {QStringLiteral("mimetype"), QByteArray(engine::kCharacterMimeType),
         engine::ArchiveEntry::Compression::Store},
        {QStringLiteral("character.json"), QJsonDocument(manifest).toJson(),
         engine::ArchiveEntry::Compression::Deflate},
        {QStringLiteral("../escaped.png"), png, engine::ArchiveEntry::Compression::Store},
    };
    engine::WriteArchive(file_, entries);

    // Two levels down and not there yet, so a picture that did climb out would land in deep/,
    // still inside the temporary folder, where the checks below look for it.
    const QString target = work_.filePath(QStringLiteral("deep/inside"));
    const QString message = ErrorOf([&] { UnpackCharacterFile(file_, target); });
    EXPECT_TRUE(message.contains(QStringLiteral("'../escaped.png'"))) << message.toStdString();
    EXPECT_FALSE(QFile::exists(work_.filePath(QStringLiteral("deep/escaped.png"))));
    EXPECT_FALSE(QFile::exists(work_.filePath(QStringLiteral("escaped.png"))));
    // The refusal must leave no target folder behind either, not even an empty one.
    EXPECT_FALSE(QFile::exists(target));
}

}  // namespace
}  // namespace quenmor::tools
