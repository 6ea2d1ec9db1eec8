// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded icon and link cursor: their file layout byte by byte, and how Qt loads them.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QtEndian>

#include "formats/icon_file.h"
#include "support/qt_application.h"
#include "window/app_icon_resource.h"
#include "window/link_cursor.h"

namespace quenmor::testing {
namespace {

// Checks the application icon and the link cursor embedded as Qt resources, from two sides. The
// layout tests read the raw bytes and compare header fields, sizes and the cursor's palette with
// fixed numbers. The loading tests go through the window functions and look at single pixels of
// the resulting picture. Both resources share one layout check, since icon and cursor files have
// the same structure apart from the type and two words of the directory entry.
QByteArray Resource(const char* path) {
    QFile file(QString::fromLatin1(path));
    // EXPECT rather than ASSERT, because ASSERT can be used only in functions that return void.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll();
}

// Reads two bytes in little-endian order on any machine. There is no bounds check, so the caller
// must know that at + 2 lies within the data.
uint16_t Word(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<uint16_t>(bytes.constData() + at);
}

uint32_t DoubleWord(const QByteArray& bytes, qsizetype at) {
    return qFromLittleEndian<uint32_t>(bytes.constData() + at);
}

// The fields of a one-image icon or cursor file that its format fixes.
struct Layout {
    uint16_t type;  // 1 icon, 2 cursor
    int width_px;
    int height_px;
    int colour_count;  // directory entry: 0 means 256
    int bits_per_pixel;
    // The 40-byte bitmap header, palette, colour plane and mask together, without the 22 bytes in
    // front of them.
    int image_bytes;
    int palette_bytes;
    int colour_plane_bytes;
    int mask_bytes;
};

void ExpectLayout(const QByteArray& file, const Layout& layout) {
    // Comes first because the checks below read at fixed offsets. The size is a 6-byte file
    // header, one 16-byte directory entry and the image.
    ASSERT_EQ(file.size(), 6 + 16 + layout.image_bytes);
    EXPECT_EQ(Word(file, 0), 0);
    EXPECT_EQ(Word(file, 2), layout.type);
    EXPECT_EQ(Word(file, 4), 1);  // one image
    // Read as unsigned, since a plain char may be signed and would turn values from 128 up
    // negative.
    EXPECT_EQ(static_cast<uint8_t>(file[6]), layout.width_px);
    EXPECT_EQ(static_cast<uint8_t>(file[7]), layout.height_px);
    EXPECT_EQ(static_cast<uint8_t>(file[8]), layout.colour_count);
    EXPECT_EQ(DoubleWord(file, 14), static_cast<uint32_t>(layout.image_bytes));
    // The image starts straight after the directory: 6 + 16 = 22.
    EXPECT_EQ(DoubleWord(file, 18), 22u);

    const qsizetype header = 22;
    EXPECT_EQ(DoubleWord(file, header), 40u);
    EXPECT_EQ(DoubleWord(file, header + 4), static_cast<uint32_t>(layout.width_px));
    // The bitmap header counts colour plane and mask as stacked on each other, so a height of 48
    // is stored as 96.
    EXPECT_EQ(DoubleWord(file, header + 8), static_cast<uint32_t>(layout.height_px * 2));
    EXPECT_EQ(Word(file, header + 12), 1);
    EXPECT_EQ(Word(file, header + 14), layout.bits_per_pixel);
    EXPECT_EQ(DoubleWord(file, header + 16), 0u);  // uncompressed
    EXPECT_EQ(DoubleWord(file, header + 20),
              static_cast<uint32_t>(layout.colour_plane_bytes + layout.mask_bytes));
    // Tests the expected numbers against each other rather than the file: for the icon 40 + 1024 +
    // 2304 + 384 = 3752.
    EXPECT_EQ(40 + layout.palette_bytes + layout.colour_plane_bytes + layout.mask_bytes,
              layout.image_bytes);
}

TEST(AppIcon, IsOne48By48ImageAt256ColoursOf3752Bytes) {
    const QByteArray file = Resource(window::kAppIconResourcePath);
    // 256 palette entries of 4 bytes are 1024. A row of 48 pixels takes 48 bytes, so the plane has
    // 2304; a mask row is 6 bytes padded to 8, which gives 384.
    ExpectLayout(file, {.type = 1,
                        .width_px = 48,
                        .height_px = 48,
                        .colour_count = 0,
                        .bits_per_pixel = 8,
                        .image_bytes = 3752,
                        .palette_bytes = 1024,
                        .colour_plane_bytes = 2304,
                        .mask_bytes = 384});
    // Checked here and not in ExpectLayout, because a cursor file keeps its hot spot in these two
    // words.
    EXPECT_EQ(Word(file, 10), 1);  // planes
    EXPECT_EQ(Word(file, 12), 8);  // bits per pixel
}

TEST(AppIcon, LoadsAs48By48WithAPictureAndATransparentCorner) {
    // QPixmap needs a running GUI application, so this call must come before the icon is loaded.
    Application();
    const QIcon icon = window::LoadAppIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes(), QList<QSize>({QSize(48, 48)}));
    const QImage image = icon.pixmap(48, 48).toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(24, 30)), 255);  // the hat's middle
}

TEST(LinkCursor, IsOne32By32ImageAt16ColoursOf766BytesWithTheStandardPalette) {
    const QByteArray file = Resource(window::kLinkCursorResourcePath);
    // A row of 32 pixels at 4 bits is 16 bytes and a mask row is 4, which gives 512 and 128; with
    // 40 for the header and 64 for the palette that makes 744.
    ExpectLayout(file, {.type = 2,
                        .width_px = 32,
                        .height_px = 32,
                        .colour_count = 16,
                        .bits_per_pixel = 4,
                        .image_bytes = 744,
                        .palette_bytes = 64,
                        .colour_plane_bytes = 512,
                        .mask_bytes = 128});
    EXPECT_EQ(file.size(), 766);
    const QRgb standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    for (int i = 0; i < 16; ++i) {
        const qsizetype at = 22 + 40 + 4 * i;  // blue, green, red, zero
        // qRgb sets the alpha byte to 255; the mask removes it so that the value can equal the
        // plain colours in the table.
        EXPECT_EQ(qRgb(static_cast<uint8_t>(file[at + 2]), static_cast<uint8_t>(file[at + 1]),
                       static_cast<uint8_t>(file[at])) &
                      0xFFFFFF,
                  standard[i])
            << "entry " << i;
        EXPECT_EQ(file[at + 3], 0);
    }
    EXPECT_EQ(formats::ReadCursorHotSpot(file), QPoint(11, 4));
}

TEST(LinkCursor, IsAWhiteHandOutlinedInBlackPointingFromItsHotSpot) {
    Application();
    const QCursor cursor = window::LinkCursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(11, 4));
    // Converted to a format with plain, not premultiplied, alpha, so pixel values do not depend on
    // how the platform stores pixmaps.
    const QImage hand = cursor.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(hand.size(), QSize(32, 32));
    EXPECT_EQ(hand.pixel(11, 4), qRgba(0, 0, 0, 255));  // the outline at the finger's tip
    EXPECT_EQ(qAlpha(hand.pixel(11, 3)), 0);            // nothing above it
    EXPECT_EQ(hand.pixel(11, 5), qRgba(255, 255, 255, 255));
    EXPECT_EQ(qAlpha(hand.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(hand.pixel(31, 31)), 0);
}

TEST(LinkCursor, HotSpotReaderRefusesWhatIsNoCursorFile) {
    const QByteArray icon = Resource(window::kAppIconResourcePath);
    // Empty data, 21 bytes (one short of the 22 before the image), and a well-formed file whose
    // type is icon instead of cursor.
    for (const QByteArray& bytes : {QByteArray(), QByteArray(21, '\0'), icon})
        EXPECT_THROW(formats::ReadCursorHotSpot(bytes), formats::CursorFileError);
}

}  // namespace
}  // namespace quenmor::testing
