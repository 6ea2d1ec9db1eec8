// SPDX-License-Identifier: GPL-3.0-or-later
// Zip archives broken in the ways a zip reader must catch, each read from memory and from its file:
// every one is refused with its own message, never read past its bytes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "engine/file/zip/zip_archive.h"
#include "service/service_error.h"
#include "support/raw_zip.h"

namespace quenmor::robust {
namespace {

using engine::ZipArchive;
using Method = RawZip::Method;

// Breaks a two-entry zip archive in one way at a time and checks the message ZipArchive refuses it
// with. Archive() writes a sound "a.txt" and then "payload.bin", and faults come in either through
// the arguments given to RawZip or by patching bytes of the finished archive with Put. Each case
// goes through ReadAll twice, once from memory and once from a file, since both ways of reading
// must refuse alike. The last test does the same with an unbroken archive and compares the
// contents.
constexpr char kFile[] = "Hostile.zip";
// The fixed part of a central directory header; the entry's name begins right after it.
constexpr int kCentralBytes = 46;

// Bytes that deflate to little less than themselves, so the packed entry spans many of the
// reader's input stretches.
QByteArray Payload() {
    // 300 * 1024 = 307200 bytes, the number that the expected messages below spell out, so
    // changing it means changing them.
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    uint32_t state = 12345;
    for (char& byte : bytes) {
        // Unsigned arithmetic, so the overflow wraps in a defined way, and the fixed start gives
        // the same bytes in each run. The top byte is used because the low bits of such a
        // generator repeat quickly.
        state = state * 1103515245u + 12345u;
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

// Must stay above kDeflated and kCrc, which are computed from it: within one source file, such
// constants are initialized in order of definition.
const QByteArray kPayload = Payload();

// Lowest byte first, as zip stores its numbers: 0x0801 in two bytes becomes 01 08. It overwrites
// bytes that must already be there and does not grow the array.
void Put(QByteArray& bytes, qsizetype at, uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Where the central header of the archive's last entry starts.
qsizetype LastCentralHeader(const QByteArray& bytes) {
    // Searched from the end, so bytes in the payload that happen to look like a signature are not
    // taken for the header.
    return bytes.lastIndexOf(QByteArray("PK\x01\x02", 4));
}

qsizetype EndRecord(const QByteArray& bytes) {
    return bytes.lastIndexOf(QByteArray("PK\x05\x06", 4));
}

// A stored entry, then "payload.bin" as `add` puts it in, then `edit` on the archive's bytes.
QByteArray Archive(const std::function<void(RawZip&)>& add,
                   const std::function<void(QByteArray&)>& edit = {}) {
    RawZip zip;
    // A good entry in front puts the broken one at index 1, so a message such as "entry 1 has no
    // readable name" also shows that the right entry is named.
    zip.Add(QStringLiteral("a.txt"), "hello", Method::Store);
    add(zip);
    QByteArray bytes = zip.Bytes();
    if (edit) {
        edit(bytes);
    }
    return bytes;
}

void AddPayload(RawZip& zip) {
    zip.Add(QStringLiteral("payload.bin"), kPayload, Method::Deflate);
}

// The payload's entry with one field of its central header changed.
QByteArray PayloadHeaderField(int offset, uint32_t value, int width) {
    // Captured by value, since the edit runs inside Archive(). Offsets count from the header's
    // signature: 8 is the flags, 10 the method, 20 the compressed size and 42 the offset of the
    // local header.
    return Archive(AddPayload, [=](QByteArray& bytes) {
        Put(bytes, LastCentralHeader(bytes) + offset, value, width);
    });
}

// The archive is made by a function, so building it waits until its case runs.
struct Broken {
    const char* fault;
    std::function<QByteArray()> make;
    const char* message;  // what the error says after "Hostile.zip: "
};

void PrintTo(const Broken& broken, std::ostream* out) {
    *out << broken.fault;
}

// Deflated once and shared by the cases that pass ready-made compressed data with a false size,
// checksum or length.
const auto kDeflated = Deflate(kPayload);
const uint32_t kCrc = Crc32(kPayload);

const Broken kBroken[] = {
    {"directory cut short before the end record",
     [] {
         return Archive(AddPayload, [](QByteArray& bytes) {
             // Takes the tail off the last central header. The end record moves down by 10, so it
             // is looked up again for the next patch, which sets the directory's start to that
             // last header while the recorded directory size stays as it was.
             bytes.remove(EndRecord(bytes) - 10, 10);
             Put(bytes, EndRecord(bytes) + 16, static_cast<uint32_t>(LastCentralHeader(bytes)), 4);
         });
     },
     "not a valid zip archive (its directory does not fit before its end record)"},
    {"more entries counted than the directory holds",
     [] {
         return Archive(AddPayload, [](QByteArray& bytes) {
             // Both counts are raised from 2 to 3, the one for this disk and the total, so that
             // they still agree and only the directory contradicts them.
             Put(bytes, EndRecord(bytes) + 8, 3, 2);
             Put(bytes, EndRecord(bytes) + 10, 3, 2);
         });
     },
     "not a valid zip archive"},
    {"entry's local header past the end of the file",
     [] { return PayloadHeaderField(42, 0x7fffffff, 4); }, "lies past the end of the file"},
    {"entry's data past the end of the file", [] { return PayloadHeaderField(20, 0x7fffffff, 4); },
     "lies past the end of the file"},
    {"local offset pointing at no local header", [] { return PayloadHeaderField(42, 1, 4); },
     "entry 'payload.bin' has no local header"},
    {"deflate data corrupt",
     [] {
         return Archive([](RawZip& zip) {
             QByteArray data = kDeflated;
             // In deflate the lowest bit marks the final block and the next two give its type;
             // 0xff sets both type bits, which is type 3.
             data[0] = static_cast<char>(0xff);  // a block of the reserved type
             zip.AddDeflated(QStringLiteral("payload.bin"), data, kPayload.size(), kCrc);
         });
     },
     "entry 'payload.bin' is damaged (invalid block type)"},
    {"inflates to more than its listed size",
     [] {
         return Archive([](RawZip& zip) {
             // One byte less than the data really has, so the limit is passed only at the very
             // last byte: 307199 listed against 307200.
             zip.AddDeflated(QStringLiteral("payload.bin"), kDeflated, kPayload.size() - 1, kCrc);
         });
     },
     "entry 'payload.bin' inflates to more than the 307199 bytes it is listed with"},
    {"inflates to less than its listed size",
     [] {
         return Archive([](RawZip& zip) {
             // One byte more than the data has, so inflation ends cleanly and only the comparison
             // of the sizes can tell.
             zip.AddDeflated(QStringLiteral("payload.bin"), kDeflated, kPayload.size() + 1, kCrc);
         });
     },
     "entry 'payload.bin' is damaged (it inflates to 307200 bytes, not the 307201"},
    {"deflate data cut short",
     [] {
         return Archive([](RawZip& zip) {
             zip.AddDeflated(QStringLiteral("payload.bin"), kDeflated.left(kDeflated.size() / 2),
                             kPayload.size(), kCrc);
         });
     },
     "entry 'payload.bin' is damaged (its compressed data ends early)"},
    {"data after the deflate stream",
     [] {
         return Archive([](RawZip& zip) {
             // The stream itself is complete and its size and checksum are right; four bytes are
             // left over inside the entry's compressed data.
             zip.AddDeflated(QStringLiteral("payload.bin"), kDeflated + "more", kPayload.size(),
                             kCrc);
         });
     },
     "entry 'payload.bin' is damaged (data follows the end of its compressed data)"},
    {"checksum mismatch",
     [] {
         return Archive([](RawZip& zip) {
             // A single flipped bit in the checksum, while data and sizes are correct.
             zip.AddDeflated(QStringLiteral("payload.bin"), kDeflated, kPayload.size(), kCrc ^ 1);
         });
     },
     "entry 'payload.bin' is damaged (its checksum does not match its data)"},
    {"stored entry listed with another inflated size",
     [] {
         return Archive([](RawZip& zip) {
             // The last argument is the size listed. A stored entry has no compression, so its two
             // sizes have to be equal.
             zip.Add(QStringLiteral("payload.bin"), kPayload, Method::Store, 10);
         });
     },
     "entry 'payload.bin' is damaged (it is stored in 307200 bytes but listed as 10)"},
    {"encrypted", [] { return PayloadHeaderField(8, 0x0801, 2); },
     "entry 'payload.bin' cannot be opened (it is encrypted, which is not supported)"},
    {"compressed with bzip2", [] { return PayloadHeaderField(10, 12, 2); },
     "entry 'payload.bin' cannot be opened (it is compressed with method 12, which is not "
     "supported)"},
    {"split over two disks",
     [] { return Archive(AddPayload, [](QByteArray& b) { Put(b, EndRecord(b) + 4, 1, 2); }); },
     "not a valid zip archive (it spans several disks, which is not supported)"},
    {"name that is not UTF-8",
     [] {
         return Archive(AddPayload, [](QByteArray& b) {
             // 0xff occurs nowhere in UTF-8, so replacing the first letter makes the whole name
             // undecodable.
             b[LastCentralHeader(b) + kCentralBytes] = static_cast<char>(0xff);
         });
     },
     "entry 1 has no readable name"},
    {"name with a zero byte",
     [] {
         return Archive(AddPayload,
                        [](QByteArray& b) { b[LastCentralHeader(b) + kCentralBytes + 3] = 0; });
     },
     "contains a zero byte"},
    {"zip64 locator pointing at no record",
     [] {
         return Archive(AddPayload, [](QByteArray& bytes) {
             // A locator is 20 bytes, the signature and 16 more. Left at zero, they point to
             // offset 0, where the first entry's local header stands and no zip64 record does. It
             // goes directly in front of the end record, which is where a locator belongs.
             QByteArray locator("PK\x06\x07", 4);
             locator.append(QByteArray(16, '\0'));
             bytes.insert(EndRecord(bytes), locator);
         });
     },
     "not a valid zip archive (its zip64 end record is missing)"},
};

enum class Source { Memory, File };

// Opens `bytes` from memory or from a file and reads every entry whole.
void ReadAll(const QByteArray& bytes, Source source) {
    // Held by pointer because the two sources use different constructors and the archive has to
    // outlive the branch that opens it.
    std::unique_ptr<ZipArchive> archive;
    if (source == Source::Memory) {
        archive = std::make_unique<ZipArchive>(bytes, QLatin1String(kFile),
                                               engine::CharacterFileLimits{});
    } else {
        QTemporaryDir dir;
        // The file and its directory are gone when this block ends, before any entry is read, so
        // the archive must keep its own access to the data.
        QFile file(dir.filePath(QLatin1String(kFile)));
        // A failed ASSERT returns from ReadAll only, not from the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Unbuffered));
        archive =
            std::make_unique<ZipArchive>(file, QLatin1String(kFile), engine::CharacterFileLimits{});
    }
    for (const QString& name : archive->Names()) {
        const QByteArray head = archive->Head(name, 16);
        const QByteArray whole = archive->Read(name);
        // left() returns everything when there are fewer than 16 bytes, so for the 5 bytes of
        // "hello" the head must equal the whole entry.
        EXPECT_EQ(head, whole.left(16));
    }
}

class BrokenZipTest : public ::testing::TestWithParam<Broken> {};

TEST_P(BrokenZipTest, IsRefusedWithItsOwnMessageFromMemoryAndFile) {
    const QByteArray bytes = GetParam().make();
    for (const Source source : {Source::Memory, Source::File}) {
        SCOPED_TRACE(source == Source::Memory ? "from memory" : "from its file");
        try {
            // The error may come from opening the archive or from reading an entry; both happen
            // inside ReadAll, so a case need not say which.
            ReadAll(bytes, source);
            // Does not end the test, unlike FAIL(), so the second source is still tried when the
            // first is read without error.
            ADD_FAILURE() << "read without error";
        } catch (const service::ServiceError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Hostile.zip: ")))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(GetParam().message)))
                << error.message().toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachRefused, BrokenZipTest, ::testing::ValuesIn(kBroken));

TEST(ZipArchiveTest, StoredAndDeflatedEntriesReadBackWholeFromMemoryAndFile) {
    const QByteArray bytes = Archive(AddPayload);
    for (const Source source : {Source::Memory, Source::File}) {
        SCOPED_TRACE(source == Source::Memory ? "from memory" : "from its file");
        ReadAll(bytes, source);
    }
    ZipArchive archive(bytes, QLatin1String(kFile), engine::CharacterFileLimits{});
    EXPECT_EQ(archive.Names(),
              (QStringList{QStringLiteral("a.txt"), QStringLiteral("payload.bin")}));
    // Indexes follow the order in which the entries were added, the same order that Names() was
    // just checked to give.
    EXPECT_TRUE(archive.IsStored(0));
    EXPECT_FALSE(archive.IsStored(1));
    EXPECT_EQ(archive.Read(QStringLiteral("a.txt")), QByteArray("hello"));
    EXPECT_EQ(archive.Read(QStringLiteral("payload.bin")), kPayload);
}

}  // namespace
}  // namespace quenmor::robust
