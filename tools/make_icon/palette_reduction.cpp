// SPDX-License-Identifier: GPL-3.0-or-later
// Median-cut colour reduction for the icon.
#include "palette_reduction.h"

#include <algorithm>
#include <array>
#include <map>

namespace quenmor::tools {

namespace {

// Entry 0 is kept for see-through pixels, which leaves 255 entries for the picture's own colours.
constexpr int kColours = 256;
constexpr int kAlphaThreshold = 128;

// One distinct opaque colour and the number of pixels that have it.
struct Entry {
    QRgb colour = 0;
    int count = 0;
};

int Channel(QRgb colour, int channel) {
    return channel == 0 ? qRed(colour) : channel == 1 ? qGreen(colour) : qBlue(colour);
}

// A box of colours; the widest channel is where it splits.
struct Box {
    std::vector<Entry> entries;

    // Returns the channel and its range. The strict comparison lets the earlier channel win a tie,
    // and a box with a single colour has range 0.
    std::pair<int, int> WidestChannel() const {
        int best_channel = 0;
        int best_range = -1;
        for (int channel = 0; channel < 3; ++channel) {
            int low = 255;
            int high = 0;
            for (const Entry& e : entries) {
                low = std::min(low, Channel(e.colour, channel));
                high = std::max(high, Channel(e.colour, channel));
            }
            if (high - low > best_range) {
                best_range = high - low;
                best_channel = channel;
            }
        }
        return {best_channel, best_range};
    }

    // Average weighted by pixel count; adding half the total rounds to nearest. Red 10 on three
    // pixels and 21 on one gives (51 + 2) / 4 = 13. The box must hold at least one entry, or this
    // divides by zero.
    QRgb Mean() const {
        std::array<long, 3> sum{};
        long total = 0;
        for (const Entry& e : entries) {
            for (int channel = 0; channel < 3; ++channel)
                sum[channel] += long{Channel(e.colour, channel)} * e.count;
            total += e.count;
        }
        return qRgb(static_cast<int>((sum[0] + total / 2) / total),
                    static_cast<int>((sum[1] + total / 2) / total),
                    static_cast<int>((sum[2] + total / 2) / total));
    }
};

}  // namespace

formats::IndexedImage ReduceTo256Colours(const QImage& picture) {
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    formats::IndexedImage image;
    image.width = argb.width();
    image.height = argb.height();
    image.bits_per_pixel = 8;

    std::map<QRgb, int> counts;
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            // Forcing alpha to 255 makes pixels that differ only in alpha count as one colour. The
            // lookup in the last loop must apply the same threshold and mask, or slot.at() would
            // throw.
            if (qAlpha(pixel) >= kAlphaThreshold)
                ++counts[pixel | 0xFF000000u];
        }
    }

    std::vector<Box> boxes(1);
    for (const auto& [colour, count] : counts)
        boxes[0].entries.push_back({colour, count});
    // A wholly see-through picture has no colours; its one empty box is dropped so that Mean() is
    // not called on it.
    if (boxes[0].entries.empty())
        boxes.clear();
    // Each pass adds one box. Distinct colours always differ in some channel, so the loop ends
    // early only when every box holds one colour, and then the palette is exact.
    while (boxes.size() < kColours - 1) {
        // Split the box with the widest spread, at the median of its pixels along that channel.
        auto widest = boxes.end();
        int widest_range = 0;
        for (auto it = boxes.begin(); it != boxes.end(); ++it) {
            if (it->entries.size() > 1 && it->WidestChannel().second > widest_range) {
                widest_range = it->WidestChannel().second;
                widest = it;
            }
        }
        if (widest == boxes.end())
            break;
        const int channel = widest->WidestChannel().first;
        // This refers into an element of boxes, so its use must end before push_back below, which
        // may move the elements.
        auto& entries = widest->entries;
        std::sort(entries.begin(), entries.end(), [channel](const Entry& a, const Entry& b) {
            return Channel(a.colour, channel) < Channel(b.colour, channel);
        });
        long total = 0;
        for (const Entry& e : entries)
            total += e.count;
        long seen = 0;
        // Finds the first split where the lower part holds at least half the pixels, keeping one
        // entry or more on each side. Counts 5, 1, 1, 1 split after the first, since 5 * 2 >= 8;
        // counts 1, 1, 6 split after the second, where the bound stops the loop.
        size_t split = 1;
        for (; split < entries.size() - 1; ++split) {
            seen += entries[split - 1].count;
            if (seen * 2 >= total)
                break;
        }
        Box upper;
        upper.entries.assign(entries.begin() + static_cast<long>(split), entries.end());
        entries.resize(split);
        boxes.push_back(std::move(upper));
    }

    image.palette.assign(kColours, qRgb(0, 0, 0));
    std::map<QRgb, uint8_t> slot;
    for (size_t i = 0; i < boxes.size(); ++i) {
        // At most 255 boxes exist, so i + 1 runs from 1 to 255 and fits a byte.
        const uint8_t index = static_cast<uint8_t>(i + 1);
        image.palette[index] =
            boxes[i].entries.size() == 1 ? boxes[i].entries[0].colour : boxes[i].Mean();
        for (const Entry& e : boxes[i].entries)
            slot[e.colour] = index;
    }
    for (int y = 0; y < argb.height(); ++y) {
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb pixel = argb.pixel(x, y);
            const bool clear = qAlpha(pixel) < kAlphaThreshold;
            image.clear.push_back(clear);
            image.index.push_back(clear ? 0 : slot.at(pixel | 0xFF000000u));
        }
    }
    return image;
}

}  // namespace quenmor::tools
