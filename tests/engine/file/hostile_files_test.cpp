// SPDX-License-Identifier: GPL-3.0-or-later
// Character files made to hurt the reader: each is refused with its own message. The time and the
// peak memory each one costs are printed for the record, never asserted.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <functional>
#include <iostream>

#include "engine/file/character_file.h"
#include "service/service_error.h"
#include "support/character_fixture.h"
#include "support/raw_zip.h"

namespace quenmor::robust {
namespace {

using engine::ArchiveEntry;
using engine::testing::EditManifest;
using engine::testing::Entries;
using engine::testing::EntryNamed;
using Method = RawZip::Method;

// Feeds deliberately broken character archives to ReadCharacterBytes and checks that each is
// refused with a ServiceError naming its particular fault. The builders start from the entries of
// the small character and spoil one thing, either in the entries before zipping (Edited,
// EditedManifest) or in the zip structure itself through RawZip. Each row of kHostileFiles pairs
// such a builder with the text expected in the error, and one parameterized test runs them all. A
// last test reads the unspoiled archive, so that a refusal can be put down to the change and not
// to the builder.
constexpr char kFile[] = "Hostile.acs";
constexpr char kFirstFrame[] = "frames/0000.png";

// Keeps each entry's own choice between stored and deflated, so the archive differs from the small
// character's only where the entries were edited.
QByteArray Zip(const Entries& entries) {
    RawZip zip;
    for (const ArchiveEntry& entry : entries) {
        zip.Add(entry.name, entry.bytes,
                entry.compression == ArchiveEntry::Compression::Store ? Method::Store
                                                                      : Method::Deflate);
    }
    return zip.Bytes();
}

Entries SmallEntries() {
    return engine::PackCharacter(engine::testing::SmallCharacter());
}

// The small character with `edit` applied to its entries.
QByteArray Edited(const std::function<void(Entries&)>& edit) {
    // A fresh set of entries for every call, so that one case's edit cannot reach another.
    Entries entries = SmallEntries();
    edit(entries);
    return Zip(entries);
}

QByteArray EditedManifest(const std::function<void(QJsonObject&)>& edit) {
    return Edited([edit](Entries& entries) { EditManifest(entries, edit); });
}

// The small character whose first frame picture is `bomb_bytes` of zeros deflated to about a
// thousandth of that, its headers claiming `claimed_size`.
QByteArray Bomb(int64_t bomb_bytes, int64_t claimed_size) {
    // Only the first frame is swapped for the bomb. The other entries stay as they were, which
    // leaves the inflated size as the one thing to refuse. With 64 MiB of zeros and a claimed size
    // of 100, the header alone looks harmless and the limit has to hold during inflation.
    RawZip zip;
    for (const ArchiveEntry& entry : SmallEntries()) {
        const Method method =
            entry.compression == ArchiveEntry::Compression::Store ? Method::Store : Method::Deflate;
        if (entry.name == QLatin1String(kFirstFrame)) {
            // The checksum is never reached: reading stops at the entry cap.
            zip.AddDeflated(entry.name, DeflatedZeros(bomb_bytes), claimed_size, 0);
        } else {
            zip.Add(entry.name, entry.bytes, method);
        }
    }
    return zip.Bytes();
}

// Every picture entry of the small character listed, but all of them holding the data of one.
QByteArray Overlapping() {
    // The first picture is written normally and its offset kept; each later picture gets only a
    // listing that points back to that offset. The shared offset must therefore be known before
    // the first alias is added, which the order of the branches ensures.
    RawZip zip;
    uint32_t shared = 0;
    bool first = true;
    for (const ArchiveEntry& entry : SmallEntries()) {
        const bool picture = entry.name.endsWith(QLatin1String(".png"));
        if (picture && !first) {
            zip.AddAlias(entry.name, shared);
            continue;
        }
        const uint32_t offset = zip.Add(entry.name, entry.bytes, Method::Store);
        if (picture) {
            shared = offset;
            first = false;
        }
    }
    return zip.Bytes();
}

// The manifest's data listed as running on over the first picture entry, which follows it.
QByteArray Nested() {
    RawZip zip;
    uint32_t manifest = 0;
    for (const ArchiveEntry& entry : SmallEntries()) {
        // Everything is stored, not deflated, and the offset of the manifest is remembered because
        // Widen needs it once all entries are in place.
        const uint32_t offset = zip.Add(entry.name, entry.bytes, Method::Store);
        if (entry.name == QLatin1String("character.json"))
            manifest = offset;
    }
    zip.Widen(manifest, 4000);
    return zip.Bytes();
}

// Holds just the signature and one IHDR chunk, 33 bytes in all, with no image data behind it. The
// refusal has to come from the size in the header, before any decoding or any buffer for 100000 x
// 100000 pixels.
QByteArray HugePng() {
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray ihdr("IHDR");
    // Width, then height, each with its highest byte first as PNG wants: 100000 is 0x000186a0 and
    // goes in as 00 01 86 a0.
    for (uint32_t side : {100000u, 100000u}) {
        for (int shift : {24, 16, 8, 0})
            ihdr.append(static_cast<char>((side >> shift) & 0xff));
    }
    ihdr.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    png.append(QByteArray("\x00\x00\x00\x0d", 4)).append(ihdr);
    // A PNG chunk's checksum covers its type and data but not its length, so it is taken over ihdr
    // alone. With a correct checksum the header's size is the only thing left to object to.
    const uint32_t crc = Crc32(ihdr);
    for (int shift : {24, 16, 8, 0})
        png.append(static_cast<char>((crc >> shift) & 0xff));
    return png;
}

QByteArray ManyEntries(int count) {
    RawZip zip;
    // The real entries come first and `count` one-byte entries follow, so the total is above
    // `count` and the character itself is complete.
    for (const ArchiveEntry& entry : SmallEntries())
        zip.Add(entry.name, entry.bytes, Method::Store);
    for (int i = 0; i < count; ++i)
        zip.Add(QStringLiteral("t/%1").arg(i), QByteArray(1, 'x'), Method::Store);
    return zip.Bytes();
}

QJsonArray WithReturns(QJsonArray animations, const std::vector<std::pair<int, QString>>& returns) {
    for (const auto& [index, target] : returns) {
        // toObject() gives a copy, so the changed animation has to be put back into the array; the
        // array is itself a by-value copy that the caller must store in the manifest again.
        QJsonObject animation = animations[index].toObject();
        animation[QStringLiteral("return")] = target;
        animations[index] = animation;
    }
    return animations;
}

// The small character with the picture of `entry_name` damaged in its body: its header (size and
// all) stands, a byte of its image data is changed, so only decoding it finds the fault.
QByteArray CorruptBody(const char* entry_name) {
    return Edited([entry_name](Entries& entries) {
        // A reference into the entry list, so the change below reaches the bytes that get zipped.
        QByteArray& png = EntryNamed(entries, QLatin1String(entry_name)).bytes;
        // The last chunk is IEND (12 bytes); before it, the image data's checksum and data.
        png[png.size() - 12 - 4 - 1] = static_cast<char>(png[png.size() - 12 - 4 - 1] ^ 0x5a);
    });
}

// `make` is a function and not finished bytes, so a large archive is built when its own case runs
// and not when the table is set up.
struct Hostile {
    const char* fault;
    std::function<QByteArray()> make;
    const char* message;  // what the error says after "Hostile.acs: "
};

// GoogleTest finds this by argument-dependent lookup and prints the fault's name as the parameter
// in place of the raw bytes of the struct.
void PrintTo(const Hostile& hostile, std::ostream* out) {
    *out << hostile.fault;
}

QByteArray Truncated(double at_fraction, int minus_bytes) {
    QByteArray bytes = Zip(SmallEntries());
    // Keeps size * at_fraction - minus_bytes bytes. A negative minus_bytes adds instead: (0, -10)
    // keeps the first 10 bytes, while (1, 22) drops exactly the 22 bytes of an end record without
    // a comment.
    bytes.truncate(static_cast<qsizetype>(bytes.size() * at_fraction) - minus_bytes);
    return bytes;
}

// Each message is matched as a part of the error, so a row can stop where the rest is of no
// interest, as the second bomb does before the number.
const Hostile kHostileFiles[] = {
    {"zip bomb: 1 GiB of zeros in a picture entry",
     [] { return Bomb(int64_t{1} << 30, int64_t{1} << 30); },
     "entry 'frames/0000.png' inflates to more than 16777216 bytes"},
    {"zip bomb whose headers claim a small size", [] { return Bomb(int64_t{64} << 20, 100); },
     "entry 'frames/0000.png' inflates to more than"},
    {"overlapping entries: every picture names the same data", Overlapping,
     "entries 'frames/0000.png' and 'frames/0001.png' overlap in the archive"},
    {"overlapping entries: one entry's data holds the next", Nested,
     "entries 'character.json' and 'frames/0000.png' overlap in the archive"},
    {"entry named ../x",
     [] {
         return Edited([](Entries& e) {
             e.push_back({QStringLiteral("../x"), "x", ArchiveEntry::Compression::Store});
         });
     },
     "entry name '../x' leads out of the archive with '..'"},
    {"entry named /etc/passwd",
     [] {
         // Only the name matters here: a leading slash makes it absolute, and the content is a
         // placeholder.
         return Edited([](Entries& e) {
             e.push_back({QStringLiteral("/etc/passwd"), "root", ArchiveEntry::Compression::Store});
         });
     },
     "entry name '/etc/passwd' is absolute"},
    {"PNG header claiming 100000 x 100000",
     [] { return Edited([](Entries& e) { EntryNamed(e, kFirstFrame).bytes = HugePng(); }); },
     "image 'frames/0000.png' is 100000 × 100000 pixels, more than the limit of 2048 per side"},
    {"truncated to nothing", [] { return QByteArray(); }, "is not a character file"},
    {"truncated inside the first local header", [] { return Truncated(0, -10); },
     "is not a character file"},
    {"truncated at a third", [] { return Truncated(1.0 / 3, 0); }, "is not a character file"},
    {"truncated at a half", [] { return Truncated(0.5, 0); }, "is not a character file"},
    {"truncated before the end record", [] { return Truncated(1, 22); }, "is not a character file"},
    {"truncated by one byte", [] { return Truncated(1, 1); }, "is not a character file"},
    {"manifest: name is a number",
     [] { return EditedManifest([](QJsonObject& m) { m["name"] = 5; }); },
     "field 'name' must be a text"},
    {"manifest: frames is an object",
     [] { return EditedManifest([](QJsonObject& m) { m["frames"] = QJsonObject{}; }); },
     "field 'frames' must be a list"},
    {"manifest: frame_size is an array",
     [] { return EditedManifest([](QJsonObject& m) {
              m["frame_size"] = QJsonArray{64, 64};
          }); },
     "field 'frame_size' must be an object"},
    {"manifest: a duration is a fraction",
     [] {
         return EditedManifest([](QJsonObject& m) {
             // The JSON containers hand out copies at each level, so the changed frame goes back
             // into the array and the array back into the manifest; without both steps the edit
             // would be lost.
             QJsonArray frames = m["frames"].toArray();
             QJsonObject frame = frames[0].toObject();
             frame["duration_ms"] = 1.5;
             frames[0] = frame;
             m["frames"] = frames;
         });
     },
     "field 'frames[0].duration_ms' must be an integer from 1 to 60000"},
    {"manifest: the whole manifest is an array",
     [] { return Edited([](Entries& e) { EntryNamed(e, "character.json").bytes = "[1, 2, 3]"; }); },
     "character.json must hold a JSON object"},
    {"return animation to itself",
     [] {
         return EditedManifest([](QJsonObject& m) {
             m["animations"] = WithReturns(m["animations"].toArray(), {{1, "Wave"}});
         });
     },
     "return animations form a cycle: Wave -> Wave"},
    {"return animations in a cycle of three",
     [] {
         return EditedManifest([](QJsonObject& m) {
             QJsonArray animations = m["animations"].toArray();
             // The third animation is a copy of the first under a new name, so it is valid apart
             // from its return.
             QJsonObject third = animations[0].toObject();
             third["name"] = "Third";
             animations.append(third);
             // By index: Rest (0) returns to Third, Wave (1) to Rest, Third (2) to Wave. Followed
             // from index 0 this gives Rest -> Third -> Wave -> Rest, the order the message
             // expects.
             m["animations"] = WithReturns(animations, {{0, "Third"}, {1, "Rest"}, {2, "Wave"}});
         });
     },
     "return animations form a cycle: Rest -> Third -> Wave -> Rest"},
    {"a picture damaged in its body, its header intact", [] { return CorruptBody(kFirstFrame); },
     "image 'frames/0000.png' cannot be decoded"},
    {"a mouth picture damaged in its body", [] { return CorruptBody("mouths/wide.png"); },
     "image 'mouths/wide.png' cannot be decoded"},
    {"100000 tiny entries", [] { return ManyEntries(100000); }, "more than the limit of 8192"},
};

// Resident memory now and at its peak since the last reset, in KiB, from /proc/self/status.
int64_t StatusKib(const char* field) {
    // `field` includes its colon. From a line such as "VmRSS:   1234 kB" the label is cut off, the
    // rest trimmed and split at the space, leaving 1234. The result is -1 when the file cannot be
    // opened or has no such line.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(static_cast<qsizetype>(strlen(field)))
                .trimmed()
                .split(' ')[0]
                .toLongLong();
    }
    return -1;
}

void ResetPeak() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 sets the kernel's peak mark back to the present resident size. If the file cannot
    // be opened nothing is reported, and the peak printed later may belong to an earlier case.
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

class HostileFileTest : public ::testing::TestWithParam<Hostile> {};

TEST_P(HostileFileTest, IsRefusedWithItsOwnMessage) {
    const Hostile& hostile = GetParam();
    // Built before the reset and before the clock starts, so the cost of making the archive is not
    // counted as the cost of reading it.
    const QByteArray bytes = hostile.make();
    ResetPeak();
    const int64_t start_kib = StatusKib("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QString message;
    // Only ServiceError is caught; another type of exception leaves the test body and fails the
    // case.
    try {
        engine::ReadCharacterBytes(bytes, QLatin1String(kFile));
    } catch (const service::ServiceError& error) {
        message = error.message();
    }
    const double took_ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    const int64_t peak_kib = StatusKib("VmHWM:");
    std::cout << "[ measure  ] " << hostile.fault << ": " << bytes.size() << " bytes, " << took_ms
              << " ms, peak " << (peak_kib - start_kib) / 1024.0 << " MiB above the start\n";
    // An empty message means that nothing was thrown, and it is checked first so that the report
    // says so instead of showing two failed text matches.
    ASSERT_FALSE(message.isEmpty()) << "read without error";
    EXPECT_TRUE(message.startsWith(QStringLiteral("Hostile.acs: "))) << message.toStdString();
    // fromUtf8 and not a Latin-1 view, because the message about the picture's size contains the ×
    // sign.
    EXPECT_TRUE(message.contains(QString::fromUtf8(hostile.message))) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(EachRefused, HostileFileTest, ::testing::ValuesIn(kHostileFiles));

TEST(HostileFileTest, TheRawZipOfTheUnbrokenCharacterReads) {
    EXPECT_EQ(engine::ReadCharacterBytes(Zip(SmallEntries()), QLatin1String(kFile)).name,
              QStringLiteral("Small"));
}

}  // namespace
}  // namespace quenmor::robust
