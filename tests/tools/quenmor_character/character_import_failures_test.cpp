// SPDX-License-Identifier: GPL-3.0-or-later
// quenmor-character import refuses bad sources with a message naming the source and the fault,
// within the reader's limits and before decoding what is too large, and writes nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <functional>

#include "character_import.h"
#include "service/service_error.h"
#include "support/import_fixtures.h"

namespace quenmor::tools {
namespace {

using namespace quenmor::testing;

// An animated GIF of `frames` frames of one pixel each, written byte by byte (ImageMagick would
// take long to make one this long).
QByteArray ManyFrameGif(int frames) {
    QByteArray gif("GIF89a");
    // The lengths are passed explicitly because the bytes include zeros, at which a plain C string
    // would end.
    gif.append("\x01\x00\x01\x00\x80\x00\x00", 7);  // 1 x 1, a global table of two colours
    gif.append("\x00\x00\x00\xff\xff\xff", 6);
    // 23 is the sum of the three pieces, 8 + 10 + 5 bytes. A changed piece needs a new sum, or the
    // frame is cut short or read past its end. At this size 100000 frames take about 2.3 MB.
    const QByteArray frame(
        "\x21\xf9\x04\x00\x0a\x00\x00\x00"          // 100 ms
        "\x2c\x00\x00\x00\x00\x01\x00\x01\x00\x00"  // the whole screen
        "\x02\x02\x44\x01\x00",                     // one pixel of colour 0
        23);
    for (int i = 0; i < frames; ++i) {
        gif.append(frame);
    }
    gif.append('\x3b');
    return gif;
}

// Replaces whatever the path held. The file closes when the function returns, so the bytes are on
// disk before the import reads them. A failed open marks the test as failed but leaves only this
// function; the caller carries on.
void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// What the import is pointed at.
struct Source {
    QString path;
    QString map;
};

// The sheet fixture with `edit` applied to its JSON.
Source Sheet(const QDir& folder, const std::function<void(QJsonObject&)>& edit) {
    // The fixture writes its files and hands back the JSON, which is edited in memory and then
    // saved as sheet.json. The edit therefore changes only the description, while the picture
    // stays as the fixture drew it.
    QJsonObject json = WriteSheet(folder, FramesForm::Array);
    edit(json);
    return {WriteJson(folder, "sheet.json", json), {}};
}

// Qt's toArray() and toObject() return copies, so the edited frame is put back into the array and
// the array back into the document; without either step the edit would be lost. `index` counts
// from 0 and must name an existing frame.
void EditFrame(QJsonObject& json, int index, const std::function<void(QJsonObject&)>& edit) {
    QJsonArray frames = json["frames"].toArray();
    QJsonObject frame = frames[index].toObject();
    edit(frame);
    frames[index] = frame;
    json["frames"] = frames;
}

void EditMeta(QJsonObject& json, const std::function<void(QJsonObject&)>& edit) {
    QJsonObject meta = json["meta"].toObject();
    edit(meta);
    json["meta"] = meta;
}

// Sets one field of one tag, nested inside EditMeta so that the tag, the array and the meta object
// are each stored back in turn. `index` must name an existing tag.
void EditTag(QJsonObject& json, int index, const char* key, const QJsonValue& value) {
    EditMeta(json, [&](QJsonObject& meta) {
        QJsonArray tags = meta["frameTags"].toArray();
        QJsonObject tag = tags[index].toObject();
        tag[key] = value;
        tags[index] = tag;
        meta["frameTags"] = tags;
    });
}

// A folder "art" holding the pictures `make` puts there.
Source Folder(const QDir& folder, const std::function<void(QDir)>& make) {
    // The folder is created before `make` runs, so a `make` that does nothing gives an existing
    // but empty folder.
    folder.mkpath("art");
    make(QDir(folder.filePath("art")));
    return {folder.filePath("art"), {}};
}

void SavePng(const QDir& art, const char* name) {
    ASSERT_TRUE(Picture(QSize(8, 8), Qt::red, QRect(0, 0, 8, 8)).save(art.filePath(name)));
}

// One bad source: `fault` labels it in the test's output, `make` builds it in the folder it is
// given, and `message` is a part of the expected error text, read as UTF-8 because some messages
// contain ×.
struct Fault {
    const char* fault;
    std::function<Source(QDir)> make;
    const char* message;
};

// Each entry starts from a source of its own and spoils one thing, so that the expected message
// can only come from that fault. The lambdas run inside the test, not when the table is built.
const Fault kFaults[] = {
    {"no such source",
     [](QDir d) {
         return Source{d.filePath("nothing.json"), {}};
     },
     "nothing.json: no such file or folder"},
    {"neither sheet, GIF nor folder",
     [](QDir d) {
         WriteFile(d.filePath("notes.txt"), "hello");
         return Source{d.filePath("notes.txt"), {}};
     },
     "is neither a sprite sheet's .json, a .gif nor a folder"},
    {"sheet JSON not JSON",
     [](QDir d) {
         WriteFile(d.filePath("sheet.json"), "{ \"frames\": ");
         return Source{d.filePath("sheet.json"), {}};
     },
     "sheet.json: is not valid JSON"},
    {"no frames", [](QDir d) { return Sheet(d, [](QJsonObject& j) { j.remove("frames"); }); },
     "missing field 'frames'"},
    {"frame without width",
     [](QDir d) {
         // Only the width of frame 1 goes; the message must give the full path to it, with the
         // index counted from 0.
         return Sheet(d, [](QJsonObject& j) {
             EditFrame(j, 1, [](QJsonObject& f) {
                 QJsonObject rect = f["frame"].toObject();
                 rect.remove("w");
                 f["frame"] = rect;
             });
         });
     },
     "missing field 'frames[1].frame.w'"},
    {"rectangle outside the sheet",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) {
             EditFrame(j, 2, [](QJsonObject& f) {
                 QJsonObject rect = f["frame"].toObject();
                 // With the frame's width of 32 the rectangle now ends at 100 + 32 = 132, past the
                 // sheet's 120 pixels.
                 rect["x"] = 100;
                 f["frame"] = rect;
             });
         });
     },
     "frame 2 ('pip 2.png'): its rectangle 100, 1, 32 × 16 lies outside the sheet 'sheet.png' "
     "(120 × 40)"},
    {"frame and spriteSourceSize disagree",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) {
             EditFrame(j, 0, [](QJsonObject& f) {
                 QJsonObject rect = f["frame"].toObject();
                 // The frame's spriteSourceSize still says 16 wide, so the two sizes no longer
                 // agree.
                 rect["w"] = 20;
                 f["frame"] = rect;
             });
         });
     },
     "frame 0 ('pip 0.png'): its frame is 20 × 24 pixels, but its spriteSourceSize 16 × 24"},
    {"duration out of range",
     [](QDir d) {
         return Sheet(
             d, [](QJsonObject& j) { EditFrame(j, 3, [](QJsonObject& f) { f["duration"] = 0; }); });
     },
     "field 'frames[3].duration' must be an integer from 1 to 60000"},
    {"frame larger than a character's frame",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) {
             EditFrame(j, 0, [](QJsonObject& f) {
                 f["sourceSize"] = QJsonObject{{"w", 4000}, {"h", 32}};
             });
         });
     },
     "field 'frames[0].sourceSize.w' must be an integer from 1 to 2048"},
    {"tag past the last frame",
     [](QDir d) { return Sheet(d, [](QJsonObject& j) { EditTag(j, 2, "to", 4); }); },
     "tag 'idle' runs from frame 0 to 4, but the sheet has 4 frames (0 to 3)"},
    {"tag running backwards",
     [](QDir d) { return Sheet(d, [](QJsonObject& j) { EditTag(j, 0, "from", 3); }); },
     "tag 'show' runs from frame 3 back to 1"},
    {"unknown direction",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) { EditTag(j, 1, "direction", "sideways"); });
     },
     "tag 'talk' has direction 'sideways'; it must be 'forward', 'reverse', 'pingpong' or "
     "'pingpong_reverse'"},
    {"two tags of one name",
     [](QDir d) { return Sheet(d, [](QJsonObject& j) { EditTag(j, 1, "name", "show"); }); },
     "two animations are named 'show'"},
    {"missing sheet picture",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) {
             EditMeta(j, [](QJsonObject& m) { m["image"] = "gone.png"; });
         });
     },
     "sheet 'gone.png': no such picture"},
    {"sheet outside the JSON's folder",
     [](QDir d) {
         return Sheet(d, [](QJsonObject& j) {
             EditMeta(j, [](QJsonObject& m) { m["image"] = "../sheet.png"; });
         });
     },
     "field 'meta.image' '../sheet.png' leads out of the folder with '..'"},
    {"sheet not a picture",
     [](QDir d) {
         Source source = Sheet(d, [](QJsonObject&) {});
         // Done after Sheet, so that the text replaces the fixture's picture and not the other way
         // round.
         WriteFile(d.filePath("sheet.png"), "not a picture");
         return source;
     },
     "sheet 'sheet.png': is not a picture this program reads"},
    {"sheet 50000 pixels wide",
     [](QDir d) {
         // Only 50000 pixels in total, so it is the length of one side that breaks the limit, not
         // the area.
         QImage wide(50000, 1, QImage::Format_ARGB32);
         wide.fill(Qt::red);
         EXPECT_TRUE(wide.save(d.filePath("wide.png")));
         return Sheet(d, [](QJsonObject& j) {
             EditMeta(j, [](QJsonObject& m) { m["image"] = "wide.png"; });
         });
     },
     "sheet 'wide.png': the picture is 50000 × 1 pixels, more than the limit of 16384 per side"},
    {"GIF of 100000 frames",
     [](QDir d) {
         WriteFile(d.filePath("long.gif"), ManyFrameGif(100000));
         return Source{d.filePath("long.gif"), {}};
     },
     "long.gif: the GIF has 100000 frames, more than the limit of 4096"},
    {"GIF not a picture",
     [](QDir d) {
         // The file opens with a GIF signature, so neither its name nor its first bytes give it
         // away; the failure has to come from reading what follows.
         WriteFile(d.filePath("broken.gif"), "GIF89a but nothing else");
         return Source{d.filePath("broken.gif"), {}};
     },
     "broken.gif: is not a picture this program reads"},
    {"folder without pictures", [](QDir d) { return Folder(d, [](QDir) {}); },
     "art: the folder holds no GIF or PNG pictures"},
    {"PNG not a picture",
     [](QDir d) {
         return Folder(d, [](QDir art) { WriteFile(art.filePath("walk_1.png"), "not a picture"); });
     },
     "walk_1.png: is not a picture this program reads"},
    {"PNG larger than a character's frame",
     [](QDir d) {
         return Folder(d, [](QDir art) {
             // Only the width is over 2048; the height of 4 is well within it. A folder's picture
             // has this lower limit, where a sheet may be up to 16384 per side.
             EXPECT_TRUE(Picture(QSize(3000, 4), Qt::red, QRect(0, 0, 1, 1))
                             .save(art.filePath("walk_1.png")));
         });
     },
     "walk_1.png: the picture is 3000 × 4 pixels, more than the limit of 2048 per side"},
    {"GIF and PNGs of one name",
     [](QDir d) {
         return Folder(d, [](QDir art) {
             // The number after the underscore is not part of the animation's name, so walk_1.png
             // and walk.gif both yield 'walk'.
             SavePng(art, "walk_1.png");
             EXPECT_TRUE(
                 WriteGif(art.filePath("walk.gif"), QSize(4, 4),
                          {{Picture(QSize(4, 4), Qt::red, QRect(0, 0, 2, 2)), 10, "None", {}}}));
         });
     },
     "two animations are named 'walk'"},
    {"durations line without '='",
     [](QDir d) {
         return Folder(d, [](QDir art) {
             SavePng(art, "walk_1.png");
             WriteFile(art.filePath("durations.txt"), "# fine\nwalk 80\n");
         });
     },
     "durations.txt: line 2: 'walk 80' is not 'NAME = MILLISECONDS'"},
    {"durations naming nothing",
     [](QDir d) {
         return Folder(d, [](QDir art) {
             SavePng(art, "walk_1.png");
             WriteFile(art.filePath("durations.txt"), "wlak = 80\n");
         });
     },
     "durations.txt: 'wlak' names no animation or PNG picture in the folder"},
    {"durations out of range",
     [](QDir d) {
         return Folder(d, [](QDir art) {
             SavePng(art, "walk_1.png");
             // The name is valid, since walk_1.png makes an animation 'walk'; only the 0, one
             // below the lowest duration allowed, is at fault.
             WriteFile(art.filePath("durations.txt"), "walk = 0\n");
         });
     },
     "line 1: the duration of 'walk' must be a whole number of milliseconds from 1 to 60000"},
    {"map with an unknown field",
     [](QDir d) {
         Source source = Sheet(d, [](QJsonObject&) {});
         source.map = WriteJson(d, "map.json", QJsonObject{{"stats", QJsonObject()}});
         return source;
     },
     "map.json: unknown field 'stats'"},
    {"map with an unknown state",
     [](QDir d) {
         Source source = Sheet(d, [](QJsonObject&) {});
         // The sheet does have an animation 'show', so the unknown state name is the only thing
         // wrong.
         source.map =
             WriteJson(d, "map.json", QJsonObject{{"states", QJsonObject{{"dancing", "show"}}}});
         return source;
     },
     "map.json: unknown field 'states.dancing'"},
    {"map naming a missing animation",
     [](QDir d) {
         Source source = Sheet(d, [](QJsonObject&) {});
         // The reverse of the case before: 'speaking' is a known state, but no tag of the sheet is
         // called 'chat'.
         source.map =
             WriteJson(d, "map.json", QJsonObject{{"states", QJsonObject{{"speaking", "chat"}}}});
         return source;
     },
     "map.json: state 'speaking' names animation 'chat', but the source has no animation of that "
     "name"},
    {"missing map",
     [](QDir d) {
         Source source = Sheet(d, [](QJsonObject&) {});
         source.map = d.filePath("nomap.json");
         return source;
     },
     "nomap.json: no such file"},
};

TEST(ImportFailuresTest, EachFaultIsRefusedByNameAndNothingIsWritten) {
    for (const Fault& fault : kFaults) {
        SCOPED_TRACE(fault.fault);
        // A fresh folder for each fault keeps files left by one from hiding or causing another's
        // error.
        QTemporaryDir work;
        ASSERT_TRUE(work.isValid());
        const QDir folder(work.path());
        const Source source = fault.make(folder);
        const QString file = folder.filePath("out/Imported.acs");
        // The target folder exists beforehand, so the import could write there, and an empty
        // listing afterwards shows that it did not.
        folder.mkpath("out");
        // Stays in place when nothing is thrown, so the comparison below fails and prints it.
        QString message = "(no error)";
        try {
            ImportCharacter(source.path, file, source.map);
        } catch (const service::ServiceError& error) {
            message = error.message();
        }
        EXPECT_TRUE(message.contains(QString::fromUtf8(fault.message))) << message.toStdString();
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // would also fail the test.
        EXPECT_TRUE(QDir(folder.filePath("out"))
                        .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                        .isEmpty());
    }
}

TEST(ImportFailuresTest, AFailedImportLeavesTheOldFileAsItWas) {
    QTemporaryDir work;
    const QDir folder(work.path());
    QJsonObject json = WriteSheet(folder, FramesForm::Array);
    // Frame 9 does not exist in a sheet of four frames, so this import is bound to be refused.
    EditTag(json, 0, "to", 9);
    const QString source = WriteJson(folder, "sheet.json", json);
    const QString file = folder.filePath("Pip.acs");
    // Plain text is enough as the old file, because the test compares bytes and never loads it as
    // a character.
    WriteFile(file, "the old file");
    EXPECT_THROW(ImportCharacter(source, file), service::ServiceError);
    QFile old(file);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("the old file"));
}

}  // namespace
}  // namespace quenmor::tools
