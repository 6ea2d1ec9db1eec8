// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding 8-bit RGBA PNG pictures: the chunks checked, the image data inflated at once into the
// image's memory, then unfiltered and premultiplied there row by row.
#include "engine/file/png/plain_png.h"

#include <zlib.h>

#include <QRgb>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

namespace quenmor::engine {
namespace {

constexpr char kSignature[] = "\x89PNG\r\n\x1a\n";
constexpr size_t kSignatureBytes = 8;
constexpr int kBytesPerPixel = 4;

uint32_t BigEndian32(const uchar* at) {
    return uint32_t{at[0]} << 24 | uint32_t{at[1]} << 16 | uint32_t{at[2]} << 8 | uint32_t{at[3]};
}

struct Chunk {
    size_t offset;  // of the chunk's data
    uint32_t length;
    uint32_t type;
};

constexpr uint32_t Type(const char (&name)[5]) {
    return uint32_t(uchar(name[0])) << 24 | uint32_t(uchar(name[1])) << 16 |
           uint32_t(uchar(name[2])) << 8 | uint32_t(uchar(name[3]));
}

bool Critical(uint32_t type) {
    return (type & 0x20000000U) == 0;  // the first letter is upper case
}

bool CrcMatches(const uchar* data, const Chunk& chunk) {
    // The CRC covers the type and the data.
    const uLong crc = crc32_z(0, data + chunk.offset - 4, size_t{chunk.length} + 4);
    return crc == BigEndian32(data + chunk.offset + chunk.length);
}

uchar Paeth(int left, int up, int up_left) {
    // The predictor nearest to left + up - up_left, ties going to left, then up.
    const int to_left = std::abs(up - up_left);
    const int to_up = std::abs(left - up_left);
    const int to_up_left = std::abs(left + up - 2 * up_left);
    const int nearer = to_up <= to_up_left ? up : up_left;
    return static_cast<uchar>(to_left <= to_up && to_left <= to_up_left ? left : nearer);
}

// Undoes row filter `filter` on `row` (`length` bytes, moved from `source`, which lies at or
// after it) against the row above, `up` (null for the first row). False for an unknown filter.
bool Unfilter(int filter, const uchar* source, uchar* row, const uchar* up, size_t length) {
    constexpr size_t bpp = kBytesPerPixel;
    constexpr int kFirstRowAverage = 5;  // not a filter of the file's: those end at 4
    if (filter < 0 || filter > 4) {
        return false;
    }
    if (up == nullptr && filter >= 2) {
        // Above the first row all is zero: "up" adds nothing, Paeth always picks the left.
        filter = filter == 2 ? 0 : filter == 4 ? 1 : kFirstRowAverage;
    }
    switch (filter) {
        case 0:
            std::memmove(row, source, length);
            return true;
        case 1:
            std::memmove(row, source, bpp);
            for (size_t i = bpp; i < length; ++i) {
                row[i] = static_cast<uchar>(source[i] + row[i - bpp]);
            }
            return true;
        case 2:
            for (size_t i = 0; i < length; ++i) {
                row[i] = static_cast<uchar>(source[i] + up[i]);
            }
            return true;
        case 3:
            for (size_t i = 0; i < bpp; ++i) {
                row[i] = static_cast<uchar>(source[i] + (up[i] >> 1));
            }
            for (size_t i = bpp; i < length; ++i) {
                row[i] = static_cast<uchar>(source[i] + ((row[i - bpp] + up[i]) >> 1));
            }
            return true;
        case 4:
            for (size_t i = 0; i < bpp; ++i) {
                row[i] = static_cast<uchar>(source[i] + up[i]);
            }
            for (size_t i = bpp; i < length; ++i) {
                row[i] = static_cast<uchar>(source[i] + Paeth(row[i - bpp], up[i], up[i - bpp]));
            }
            return true;
        case kFirstRowAverage:  // half the left
            std::memmove(row, source, bpp);
            for (size_t i = bpp; i < length; ++i) {
                row[i] = static_cast<uchar>(source[i] + (row[i - bpp] >> 1));
            }
            return true;
    }
    return false;
}

// RGBA bytes to premultiplied ARGB32 in place.
void Premultiply(uchar* row, int width) {
    for (int x = 0; x < width; ++x) {
        uchar* pixel = row + size_t(x) * kBytesPerPixel;
        const QRgb argb = qPremultiply(qRgba(pixel[0], pixel[1], pixel[2], pixel[3]));
        std::memcpy(pixel, &argb, sizeof argb);
    }
}

// Inflates all of `input` into `output` in one call, which needs no window of its own since
// every earlier byte is still in the output. True when exactly `output_length` bytes came out;
// data past them is ignored, as general decoders do.
bool InflateAll(const uchar* input, size_t input_length, uchar* output, size_t output_length) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return false;
    }
    stream.next_in = const_cast<uchar*>(input);
    stream.avail_in = static_cast<uInt>(input_length);
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(output_length);
    const int result = inflate(&stream, Z_FINISH);
    const bool whole = stream.avail_out == 0 &&
                       (result == Z_STREAM_END || result == Z_BUF_ERROR || result == Z_OK);
    inflateEnd(&stream);
    return whole;
}

}  // namespace

PlainPng DecodePlainPng(QByteArray& bytes, QSize size, QImage* image) {
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const size_t length = static_cast<size_t>(bytes.size());
    if (length < kSignatureBytes || std::memcmp(data, kSignature, kSignatureBytes) != 0) {
        return PlainPng::NotPlain;
    }
    // The chunks, checked before anything is moved.
    std::vector<Chunk> image_data;
    bool header = false;
    bool end = false;
    size_t image_data_length = 0;
    QSize dots_per_meter;
    for (size_t at = kSignatureBytes; !end;) {
        if (length - at < 12) {
            return PlainPng::Damaged;  // cut short
        }
        const Chunk chunk{at + 8, BigEndian32(data + at), BigEndian32(data + at + 4)};
        if (chunk.length > length - at - 12) {
            return PlainPng::Damaged;
        }
        at = chunk.offset + chunk.length + 4;
        const bool known = chunk.type == Type("IHDR") || chunk.type == Type("IDAT") ||
                           chunk.type == Type("IEND") || chunk.type == Type("pHYs");
        if (!known) {
            if (Critical(chunk.type)) {
                return PlainPng::NotPlain;  // a palette, or something newer
            }
            continue;  // ancillary: text, times, colour notes a plain decode leaves aside
        }
        if (!CrcMatches(data, chunk)) {
            if (chunk.type == Type("pHYs")) {
                continue;  // a damaged note, left aside
            }
            return PlainPng::Damaged;
        }
        const uchar* body = data + chunk.offset;
        if (chunk.type == Type("IHDR")) {
            if (header || chunk.length != 13) {
                return PlainPng::Damaged;
            }
            header = true;
            const uint32_t width = BigEndian32(body);
            const uint32_t height = BigEndian32(body + 4);
            if (width != uint32_t(size.width()) || height != uint32_t(size.height()) ||
                size.isEmpty()) {
                return PlainPng::Damaged;
            }
            // 8 bits per sample, RGBA, deflate, adaptive filters, not interlaced.
            if (body[8] != 8 || body[9] != 6 || body[10] != 0 || body[11] != 0 || body[12] != 0) {
                return PlainPng::NotPlain;
            }
        } else if (!header) {
            return PlainPng::Damaged;
        } else if (chunk.type == Type("IDAT")) {
            if (!image_data.empty() &&
                image_data.back().offset + image_data.back().length + 4 + 8 != chunk.offset) {
                return PlainPng::NotPlain;  // image data split by other chunks
            }
            image_data.push_back(chunk);
            image_data_length += chunk.length;
        } else if (chunk.type == Type("pHYs")) {
            if (chunk.length == 9 && body[8] == 1) {  // per meter
                dots_per_meter = QSize(int(BigEndian32(body) & 0x7fffffff),
                                       int(BigEndian32(body + 4) & 0x7fffffff));
            }
        } else {
            end = true;
        }
    }
    if (image_data.empty()) {
        return PlainPng::Damaged;
    }
    const auto width = static_cast<size_t>(size.width());
    const auto height = static_cast<size_t>(size.height());
    const size_t row_bytes = width * kBytesPerPixel;
    const size_t filtered_bytes = (row_bytes + 1) * height;
    if (filtered_bytes > std::numeric_limits<uInt>::max() ||
        image_data_length > std::numeric_limits<uInt>::max()) {
        return PlainPng::NotPlain;  // more than one inflate call takes
    }

    // The image data chunks' contents, moved together.
    auto* writable = reinterpret_cast<uchar*>(bytes.data());
    size_t packed = image_data.front().offset + image_data.front().length;
    for (size_t i = 1; i < image_data.size(); ++i) {
        std::memmove(writable + packed, writable + image_data[i].offset, image_data[i].length);
        packed += image_data[i].length;
    }

    // Inflated into the image's memory, each row led by its filter byte, then each row moved up
    // over the filter bytes before it as it is unfiltered. The image owns that memory, a row's
    // worth of filter bytes longer than its pixels.
    auto* pixels = static_cast<uchar*>(std::malloc(filtered_bytes));
    if (pixels == nullptr) {
        return PlainPng::Damaged;
    }
    if (!InflateAll(writable + image_data.front().offset, image_data_length, pixels,
                    filtered_bytes)) {
        std::free(pixels);
        return PlainPng::Damaged;
    }
    for (size_t y = 0; y < height; ++y) {
        const uchar* source = pixels + y * (row_bytes + 1);
        uchar* row = pixels + y * row_bytes;
        uchar* up = y > 0 ? row - row_bytes : nullptr;
        if (!Unfilter(source[0], source + 1, row, up, row_bytes)) {
            std::free(pixels);
            return PlainPng::Damaged;
        }
        // The row above is no longer needed as it was.
        if (up != nullptr) {
            Premultiply(up, size.width());
        }
    }
    Premultiply(pixels + (height - 1) * row_bytes, size.width());
    *image = QImage(
        pixels, size.width(), size.height(), qsizetype(row_bytes),
        QImage::Format_ARGB32_Premultiplied, [](void* memory) { std::free(memory); }, pixels);
    if (!dots_per_meter.isEmpty()) {
        image->setDotsPerMeterX(dots_per_meter.width());
        image->setDotsPerMeterY(dots_per_meter.height());
    }
    return PlainPng::Decoded;
}

}  // namespace quenmor::engine
