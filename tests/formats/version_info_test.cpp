// SPDX-License-Identifier: GPL-3.0-or-later
// The version block: the embedded one as the program reads it, the reader's round trip and faults.
#include "formats/version_info.h"
#include "window/program_version.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QtEndian>

namespace quenmor::testing {
namespace {

using formats::ReadVersionInfo;
using formats::VersionInfo;
using formats::VersionInfoError;
using formats::WriteVersionInfo;
using window::ProgramVersion;

// Checks the version block from two sides: as ProgramVersion reads it, and as raw bytes that
// EmbeddedBlock loads from kVersionResourcePath. The raw bytes are compared with what the writer
// makes of them, or damaged one field at a time to see the reader refuse them. The block
// ProgramVersion reads can be replaced for the whole process, so the test that replaces it puts
// the embedded one back at its end, or the others would read the wrong strings.
QByteArray EmbeddedBlock() {
    QFile file(QString::fromLatin1(window::kVersionResourcePath));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.errorString().toStdString();
    return file.readAll();
}

TEST(EmbeddedVersionInfo, CarriesTheProgramsVersionAndStrings) {
    const VersionInfo info = ProgramVersion();
    EXPECT_EQ(info.fixed.file_version, (std::array<uint16_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(info.fixed.product_version, (std::array<uint16_t, 4>{1, 0, 0, 0}));
    EXPECT_EQ(info.fixed.flags, 0u);
    EXPECT_EQ(info.fixed.os, formats::kOsWindows32);
    EXPECT_EQ(info.fixed.file_type, formats::kFileTypeApp);

    ASSERT_EQ(info.string_tables.size(), 1u);
    // The key spells the translation pair checked below in hex: 0x0409, then 0x04B0.
    EXPECT_EQ(info.string_tables[0].key, "040904B0");
    EXPECT_EQ(info.FileDescription(), "Quenmor");
    EXPECT_EQ(info.String("FileVersion"), "1.00");
    EXPECT_EQ(info.String("ProductVersion"), "1.00");
    // value_or makes a missing string and an empty one fail the same check.
    for (const char* name :
         {"CompanyName", "ProductName", "InternalName", "OriginalFilename", "Comments"})
        EXPECT_FALSE(info.String(name).value_or(QString()).isEmpty()) << name;
    EXPECT_EQ(info.String("NoSuchString"), std::nullopt);

    ASSERT_EQ(info.translations.size(), 1u);
    EXPECT_EQ(info.translations[0], (formats::Translation{0x0409, 0x04B0}));
}

TEST(EmbeddedVersionInfo, IsAWellFormedBlockThatWritesBackByteForByte) {
    const QByteArray block = EmbeddedBlock();
    // Stops here on a short block, before the reads at offsets 0 and 2 could run past its end.
    ASSERT_GE(block.size(), 6);
    // The root's length covers the whole block; its value is the 52-byte fixed part, signed.
    EXPECT_EQ(qFromLittleEndian<uint16_t>(block.constData()), block.size());
    EXPECT_EQ(qFromLittleEndian<uint16_t>(block.constData() + 2), 52);
    // The signature 0xFEEF04BD in little-endian order. If it is missing, indexOf gives -1, and -1
    // % 4 is -1, so the alignment check fails then too.
    const qsizetype fixed_at = block.indexOf(QByteArray::fromHex("bd04effe"));
    EXPECT_EQ(fixed_at % 4, 0);
    EXPECT_EQ(WriteVersionInfo(ReadVersionInfo(block)), block);
}

TEST(VersionInfoBlock, ReadsBackWhatWasWritten) {
    VersionInfo info = ProgramVersion();
    info.fixed.file_version = {2, 3, 4, 5};
    info.string_tables[0].strings.emplace_back("Odd", "x");  // odd lengths need padding
    info.string_tables.push_back({"041904E3", {{"FileDescription", QString::fromUtf8("Квенмор")}}});
    info.translations.push_back({0x0419, 0x04E3});
    const QByteArray block = WriteVersionInfo(info);
    EXPECT_EQ(block.size() % 4, 0);
    EXPECT_EQ(ReadVersionInfo(block), info);
}

TEST(VersionInfoBlock, MalformedBlocksAreRefusedWithWhereAndWhat) {
    const QByteArray good = EmbeddedBlock();
    QByteArray long_length = good;
    // Claims four bytes more than the block holds.
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(good.size() + 4), long_length.data());
    QByteArray wrong_key = good;
    // The key follows three 16-bit header fields, so byte 6 is the first byte of its first letter.
    wrong_key[6] = 'W';
    QByteArray no_signature = good;
    no_signature[good.indexOf(QByteArray::fromHex("bd04effe"))] = 0;
    QByteArray bad_type = good;
    // The value type is the 16-bit field at offset 4, after the two lengths.
    bad_type[4] = 7;
    const struct {
        const char* name;
        QByteArray block;
        const char* fault;
    } cases[] = {
        {"empty", QByteArray(), "header runs past"},
        {"truncated", good.left(good.size() / 2), "does not fit"},
        {"length past the end", long_length, "does not fit"},
        {"another root", wrong_key, "not VS_VERSION_INFO"},
        {"unsigned fixed part", no_signature, "signature"},
        {"unknown value type", bad_type, "neither binary nor text"},
    };
    for (const auto& c : cases) {
        try {
            // A return without a throw reaches ADD_FAILURE; an exception of another type is not
            // caught here and fails the whole test.
            ReadVersionInfo(c.block);
            ADD_FAILURE() << "accepted: " << c.name;
        } catch (const VersionInfoError& error) {
            EXPECT_TRUE(QString::fromUtf8(error.what()).contains(c.fault))
                << c.name << ": " << error.what();
        }
    }
}

TEST(ProgramVersion, FollowsAReplacedBlockAndReturnsToTheEmbeddedOne) {
    VersionInfo info = ProgramVersion();
    info.string_tables[0].strings = {{"FileDescription", "Replaced"}};
    window::SetProgramVersionBlock(WriteVersionInfo(info));
    EXPECT_EQ(ProgramVersion().FileDescription(), "Replaced");
    // A broken block is taken without complaint; the fault comes out only when ProgramVersion
    // reads it.
    window::SetProgramVersionBlock(QByteArray("broken"));
    EXPECT_THROW(ProgramVersion(), VersionInfoError);
    window::SetProgramVersionBlock(std::nullopt);
    EXPECT_EQ(ProgramVersion().FileDescription(), "Quenmor");
}

}  // namespace
}  // namespace quenmor::testing
