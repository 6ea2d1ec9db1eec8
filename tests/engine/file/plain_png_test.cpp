// SPDX-License-Identifier: GPL-3.0-or-later
// The plain PNG decoder against Qt's own on pictures made to use every row filter and on the
// built characters' pictures, and on pictures it must leave to Qt or call damaged.
#include "engine/file/png/plain_png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <functional>
#include <random>

#include "engine/file/base/file_limits.h"
#include "engine/file/zip/zip_archive.h"

namespace quenmor::engine {
namespace {

// Compares DecodePlainPng with Qt's decoder on pictures both can read, and checks its answer on
// pictures it must pass on or reject. MakePng builds PNG bytes by hand from a Made description,
// using Append32 and AppendChunk, because that gives control over row filters, chunk splitting and
// faults. DecodedByQt supplies the expected image. The tests then go through a table of good
// pictures, a picture written by Qt, the pictures in the built character files, and a table of bad
// ones where the result must be NotPlain or Damaged and the image must stay null.
void Append32(QByteArray& bytes, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        bytes.append(char((value >> shift) & 0xff));
    }
}

void AppendChunk(QByteArray& png, const char* type, const QByteArray& data) {
    Append32(png, uint32_t(data.size()));
    // The checksum runs over type and data together, while the length written before them counts
    // the data alone.
    const QByteArray typed = QByteArray(type, 4) + data;
    png += typed;
    Append32(png, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()),
                                 uInt(typed.size()))));
}

// The defaults describe a valid 5 x 4 picture, so a test case names only what it changes. Height 4
// reaches filters 0 to 3 by default; filter 4 needs a fifth row, or a filter function of its own.
struct Made {
    int width = 5;
    int height = 4;
    // The filter of row y; random bytes make every filter's arithmetic wrap and round.
    std::function<int(int)> filter = [](int y) { return y % 5; };
    int image_data_chunks = 1;
    bool physical_size = false;
    uint8_t color_type = 6;
    uint8_t interlace = 0;
    int extra_rows = 0;  // image data rows past the picture (negative: missing rows)
};

// A PNG picture of random filtered rows.
QByteArray MakePng(const Made& made) {
    // Seeded from the picture's size, so a given case has the same bytes in every run: 5 x 4 gives
    // 5 * 31 + 4 = 159.
    std::mt19937 random(uint32_t(made.width * 31 + made.height));
    QByteArray rows;
    const int rows_made = made.height + made.extra_rows;
    for (int y = 0; y < rows_made; ++y) {
        // Each row starts with its filter byte, followed by four bytes per pixel. The value is
        // written unchecked, which lets a case ask for a filter that does not exist.
        rows.append(char(made.filter(y)));
        for (int x = 0; x < made.width * 4; ++x) {
            rows.append(char(random() & 0xff));
        }
    }
    // Room for the worst case; compress() then sets the length to what it really used, and the
    // array is cut to that.
    QByteArray deflated(int(compressBound(uLong(rows.size()))), '\0');
    uLongf deflated_length = uLongf(deflated.size());
    compress(reinterpret_cast<Bytef*>(deflated.data()), &deflated_length,
             reinterpret_cast<const Bytef*>(rows.constData()), uLong(rows.size()));
    deflated.truncate(qsizetype(deflated_length));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    Append32(header, uint32_t(made.width));
    Append32(header, uint32_t(made.height));
    // Bit depth 8. The two zeros after the color type are the compression and filter methods, the
    // only values PNG defines for them.
    header += QByteArray("\x08", 1);
    header.append(char(made.color_type));
    header += QByteArray("\0\0", 2);
    header.append(char(made.interlace));
    AppendChunk(png, "IHDR", header);
    if (made.physical_size) {
        QByteArray dots;
        // The two densities differ, so a decoder that swapped the axes would be noticed.
        Append32(dots, 3780);
        Append32(dots, 2835);
        dots.append('\x01');
        AppendChunk(png, "pHYs", dots);
    }
    // A chunk with no bearing on the pixels, which the decoder has to step over. The length is
    // given because the text contains a zero byte: 7 + 1 + 15 = 23.
    AppendChunk(png, "tEXt", QByteArray("Comment\0made for a test", 23));
    // Rounded up, so there are never more pieces than asked for: 100 bytes in 9 chunks gives
    // pieces of 12, eight full ones and a last one of 4.
    const qsizetype piece = (deflated.size() + made.image_data_chunks - 1) / made.image_data_chunks;
    for (qsizetype at = 0; at < deflated.size(); at += piece) {
        AppendChunk(png, "IDAT", deflated.mid(at, piece));
    }
    AppendChunk(png, "IEND", QByteArray());
    return png;
}

QImage DecodedByQt(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    // The format is named, so Qt does not have to guess it from the content. An unreadable picture
    // gives a null image, not an error.
    QImage image = QImageReader(&buffer, "png").read();
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    return image;
}

struct DecodedCase {
    const char* name;
    Made made;
};

const DecodedCase kDecoded[] = {
    {"every filter in turn", {}},
    {"one pixel", {.width = 1, .height = 1}},
    {"a single column", {.width = 1, .height = 23}},
    {"a wide picture in many image data chunks",
     {.width = 97, .height = 13, .image_data_chunks = 9}},
    {"all rows averaged", {.width = 33, .height = 9, .filter = [](int) { return 3; }}},
    {"all rows by Paeth", {.width = 33, .height = 9, .filter = [](int) { return 4; }}},
    {"rows with their size per meter", {.width = 8, .height = 8, .physical_size = true}},
    {"image data past the last row, left aside", {.width = 6, .height = 3, .extra_rows = 2}},
};

TEST(PlainPngTest, DecodesAsQtDoes) {
    for (const DecodedCase& c : kDecoded) {
        SCOPED_TRACE(c.name);
        QByteArray png = MakePng(c.made);
        // Qt decodes before DecodePlainPng gets the bytes, since those are only required to be
        // unchanged afterwards when the result is NotPlain.
        const QImage expected = DecodedByQt(png);
        ASSERT_FALSE(expected.isNull());
        QImage image;
        ASSERT_EQ(DecodePlainPng(png, QSize(c.made.width, c.made.height), &image),
                  PlainPng::Decoded);
        EXPECT_EQ(image.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image, expected);
        EXPECT_EQ(image.dotsPerMeterX(), expected.dotsPerMeterX());
        EXPECT_EQ(image.dotsPerMeterY(), expected.dotsPerMeterY());
    }
}

TEST(PlainPngTest, DecodesWhatQtWrites) {
    QImage picture(40, 30, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Premultiplied, because the image's format stores color already scaled by alpha. The
            // alpha wraps at x + y = 64, where 256 becomes 0, so the far corner turns transparent
            // again.
            picture.setPixel(x, y, qPremultiply(qRgba(x * 6, y * 8, 255 - x * 3, (x + y) * 4)));
        }
    }
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImageWriter(&buffer, "png").write(picture));
    QByteArray png = buffer.data();
    // Expected is what Qt reads back, not the picture itself: PNG keeps color unpremultiplied, and
    // converting there and back can round at low alpha.
    const QImage expected = DecodedByQt(png);
    QImage image;
    ASSERT_EQ(DecodePlainPng(png, picture.size(), &image), PlainPng::Decoded);
    EXPECT_EQ(image, expected);
}

// Every picture of the characters the build draws, as the program reads them.
TEST(PlainPngTest, DecodesOurCharactersAsQtDoes) {
    for (const char* name : {"Merlin.acs", "Bramble.acs", "Sprocket.acs"}) {
        SCOPED_TRACE(name);
        QFile file(QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/") + QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ZipArchive archive(file, file.fileName(), CharacterFileLimits{});
        int pictures = 0;
        for (const QString& entry : archive.Names()) {
            if (!entry.endsWith(QStringLiteral(".png"))) {
                continue;
            }
            SCOPED_TRACE(entry.toStdString());
            QByteArray png = archive.Read(entry);
            const QImage expected = DecodedByQt(png);
            QImage image;
            ASSERT_EQ(DecodePlainPng(png, expected.size(), &image), PlainPng::Decoded);
            ASSERT_EQ(image, expected);
            ++pictures;
        }
        // Without this, an archive that listed no pictures would pass with nothing compared.
        EXPECT_GT(pictures, 0);
    }
}

// `size` is the size the caller claims to know already; its default matches the 5 x 4 of a default
// Made.
struct RefusedCase {
    const char* name;
    std::function<QByteArray()> png;
    PlainPng result;
    QSize size = QSize(5, 4);
};

QByteArray Changed(QByteArray png, const std::function<void(QByteArray&)>& change) {
    change(png);
    return png;
}

qsizetype ImageDataAt(const QByteArray& png) {
    // The first image data byte: past the four letters of the type, which themselves follow the
    // four length bytes.
    return png.indexOf("IDAT") + 4;
}

// NotPlain is for what is outside the decoder's kind of picture, Damaged for a picture of that
// kind with a fault. The one cut to 60 bytes ends inside the text chunk, which runs from byte 33
// to 68.
const RefusedCase kRefused[] = {
    {"RGB without alpha", [] { return MakePng({.color_type = 2}); }, PlainPng::NotPlain},
    {"interlaced", [] { return MakePng({.interlace = 1}); }, PlainPng::NotPlain},
    {"a palette chunk",
     [] {
         return Changed(MakePng({}), [](QByteArray& png) {
             QByteArray palette;
             AppendChunk(palette, "PLTE", QByteArray(3, '\0'));
             // Right after the signature (8) and the whole IHDR chunk (4 + 4 + 13 + 4 = 25).
             png.insert(8 + 25, palette);
         });
     },
     PlainPng::NotPlain},
    {"not a PNG", [] { return QByteArray("GIF89a"); }, PlainPng::NotPlain},
    {"image data corrupt, its checksum not",
     [] {
         // One bit flipped in the compressed data, with the chunk's checksum left as computed for
         // the old bytes.
         return Changed(MakePng({}), [](QByteArray& png) { png[ImageDataAt(png) + 5] ^= 0x10; });
     },
     PlainPng::Damaged},
    {"cut short", [] { return MakePng({}).left(60); }, PlainPng::Damaged},
    {"a chunk longer than the file",
     [] {
         // Six bytes back is the third of the four length bytes, so the length grows to at least
         // 0x7f00 = 32512, far beyond this small file.
         return Changed(MakePng({}), [](QByteArray& png) { png[ImageDataAt(png) - 6] = '\x7f'; });
     },
     PlainPng::Damaged},
    {"an unknown row filter",
     [] { return MakePng({.filter = [](int y) { return y == 2 ? 5 : 0; }}); }, PlainPng::Damaged},
    {"rows missing", [] { return MakePng({.extra_rows = -1}); }, PlainPng::Damaged},
    {"another size than its header said", [] { return MakePng({}); }, PlainPng::Damaged,
     QSize(4, 5)},
};

TEST(PlainPngTest, LeavesOrRefuses) {
    for (const RefusedCase& c : kRefused) {
        SCOPED_TRACE(c.name);
        const QByteArray original = c.png();
        // A second copy is handed over, so that `original` remains for the comparison below.
        QByteArray png = original;
        QImage image;
        EXPECT_EQ(DecodePlainPng(png, c.size, &image), c.result);
        EXPECT_TRUE(image.isNull());
        if (c.result == PlainPng::NotPlain) {
            EXPECT_EQ(png, original);  // for the general decoder to read
        }
    }
}

}  // namespace
}  // namespace quenmor::engine
