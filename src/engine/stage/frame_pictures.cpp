// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures character windows show, each made once and shared by every window that shows it.
#include "engine/stage/frame_pictures.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>

#include <sys/mman.h>

#include "engine/file/png/picture_scales.h"

namespace quenmor::engine {
namespace {

// Sixty-four pictures of a 128 × 128 character: every frame of a few animations.
constexpr int64_t kBudgetBytes = 4 * 1024 * 1024;

void Mix(size_t& seed, size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

struct Mapping {
    void* memory;
    size_t bytes;
};

void Unmap(void* info) {
    const auto* mapping = static_cast<Mapping*>(info);
    munmap(mapping->memory, mapping->bytes);
    delete mapping;
}

// A transparent picture of `size` in memory mapped for it alone. Pictures come and go as the
// cache and the X server take them; freed from the heap, a picture's pages would mostly stay with
// the program, unmapped they go back to the system at once.
QImage MappedImage(QSize size) {
    constexpr QImage::Format kFormat = QImage::Format_ARGB32_Premultiplied;
    const qsizetype bytes_per_line = qsizetype{4} * std::max(0, size.width());
    const size_t bytes = static_cast<size_t>(bytes_per_line) * std::max(0, size.height());
    void* memory = bytes == 0 ? MAP_FAILED
                              : mmap(nullptr, bytes, PROT_READ | PROT_WRITE,
                                     MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) {
        QImage image(size, kFormat);
        image.fill(Qt::transparent);
        return image;
    }
    // Fresh pages are zero: transparent already.
    return QImage(static_cast<uchar*>(memory), size.width(), size.height(), bytes_per_line, kFormat,
                  &Unmap, new Mapping{memory, bytes});
}

QImage Mapped(const QImage& image) {
    QImage mapped = MappedImage(image.size());
    const QImage from = image.convertToFormat(mapped.format());
    for (int y = 0; y < from.height(); ++y)
        std::memcpy(mapped.scanLine(y), from.constScanLine(y),
                    static_cast<size_t>(std::min(from.bytesPerLine(), mapped.bytesPerLine())));
    return mapped;
}

}  // namespace

CharacterFileLimits ScreenFileLimits() {
    qreal largest = 1;
    for (const QScreen* screen : QGuiApplication::screens()) {
        largest = std::max(largest, screen->devicePixelRatio());
    }
    CharacterFileLimits limits;
    limits.picture_scale = static_cast<int>(std::ceil(largest - 1e-3));
    return limits;
}

FramePictures::FramePictures(int64_t budget_bytes) : budget_bytes_(budget_bytes) {}

std::shared_ptr<FramePictures> FramePictures::For(const CharacterData& data) {
    // By the first frame's pixels; the sets of characters gone are forgotten on the way.
    static std::unordered_map<qint64, std::weak_ptr<FramePictures>> sets;
    std::erase_if(sets, [](const auto& set) { return set.second.expired(); });
    const qint64 key = data.frames.empty() ? 0 : data.frames.front().image.cacheKey();
    std::weak_ptr<FramePictures>& known = sets[key];
    std::shared_ptr<FramePictures> set = known.lock();
    if (!set) {
        set = std::make_shared<FramePictures>(kBudgetBytes);
        known = set;
    }
    return set;
}

size_t FramePictures::KeyHash::operator()(const Key& key) const {
    size_t seed = 0;
    Mix(seed, std::hash<qint64>()(key.frame_pixels));
    Mix(seed, std::hash<qint64>()(key.mouth_pixels));
    for (const int value : {key.frame_offset.x(), key.frame_offset.y(), key.mouth_place.x(),
                            key.mouth_place.y(), key.frame_size.width(), key.frame_size.height(),
                            key.display_size.width(), key.display_size.height(), key.scale}) {
        Mix(seed, std::hash<int>()(value));
    }
    Mix(seed, std::hash<qreal>()(key.pixel_ratio));
    return seed;
}

FramePictures::Key FramePictures::KeyFor(const CharacterData& data, const PictureRequest& request) {
    Key key;
    if (request.frame >= 0 && request.frame < static_cast<int>(data.frames.size())) {
        const Frame& frame = data.frames[static_cast<size_t>(request.frame)];
        key.frame_pixels = frame.image.cacheKey();
        key.frame_offset = frame.offset;
    }
    if (request.mouth) {
        const MouthOverlay& overlay = data.mouths[static_cast<size_t>(*request.mouth)];
        key.mouth_pixels = overlay.image.cacheKey();
        key.mouth_place = overlay.place;
    }
    key.frame_size = data.frame_size;
    key.display_size = request.display_size;
    key.pixel_ratio = request.pixel_ratio;
    key.scale = ScaleFor(data, request);
    return key;
}

const FramePicture& FramePictures::Get(const CharacterData& data, const PictureRequest& request,
                                       Use use) {
    const Key key = KeyFor(data, request);
    auto found = index_.find(key);
    if (found == index_.end()) {
        QImage picture = Compose(data, request);
        QRegion shape = CutShape(picture, request.display_size);
        const QSize device_size = picture.size();
        entries_.push_front(Entry{
            key, FramePicture{std::move(picture), device_size, std::move(shape), nullptr}, use});
        found = index_.emplace(key, entries_.begin()).first;
        bytes_ += CostOf(entries_.front());
    } else if (found->second != entries_.begin()) {
        entries_.splice(entries_.begin(), entries_, found->second);
    }
    Entry& entry = entries_.front();
    if (use == Use::Painted) {
        entry.use = Use::Painted;
        if (entry.made.picture.isNull())
            entry.made.picture = Compose(data, request);
    }
    Trim();
    return entry.made;
}

void FramePictures::Uploaded(const FramePicture& made) {
    // Asked for just before: the first entry, as a rule.
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&made](const Entry& entry) { return &entry.made == &made; });
    if (found != entries_.end() && found->use == Use::OnServer)
        found->made.picture = QImage();
}

QImage FramePictures::Pixels(const CharacterData& data, const PictureRequest& request) const {
    const auto found = index_.find(KeyFor(data, request));
    if (found != index_.end() && !found->second->made.picture.isNull())
        return found->second->made.picture;
    return Compose(data, request);
}

namespace {

// The images to compose at `scale`: the frame's and the mouth's at that scale, or none when the
// file has no such scale decoded for either of them.
struct ScaledParts {
    const QImage* frame = nullptr;
    const QImage* mouth = nullptr;
};

std::optional<ScaledParts> PartsAt(const CharacterData& data, const PictureRequest& request,
                                   int scale) {
    const auto at = [&data, scale](const QImage& one,
                                   const std::vector<QImage>& scaled) -> const QImage* {
        if (scale == 1) {
            return &one;
        }
        const auto found = std::find(data.picture_scales.begin(), data.picture_scales.end(), scale);
        const size_t index = static_cast<size_t>(found - data.picture_scales.begin());
        if (found == data.picture_scales.end() || index >= scaled.size() ||
            scaled[index].isNull()) {
            return nullptr;
        }
        return &scaled[index];
    };
    ScaledParts parts;
    if (request.frame >= 0 && request.frame < static_cast<int>(data.frames.size())) {
        const Frame& frame = data.frames[static_cast<size_t>(request.frame)];
        parts.frame = at(frame.image, frame.scaled);
        if (parts.frame == nullptr)
            return std::nullopt;
    }
    if (request.mouth) {
        const MouthOverlay& overlay = data.mouths[static_cast<size_t>(*request.mouth)];
        if (!overlay.image.isNull()) {
            parts.mouth = at(overlay.image, overlay.scaled);
            if (parts.mouth == nullptr)
                return std::nullopt;
        }
    }
    return parts;
}

}  // namespace

int FramePictures::ScaleFor(const CharacterData& data, const PictureRequest& request) {
    const QSizeF device = QSizeF(request.display_size) * request.pixel_ratio;
    const double wanted = std::max(device.width() / std::max(1, data.frame_size.width()),
                                   device.height() / std::max(1, data.frame_size.height()));
    std::vector<int> decoded;
    for (const int scale : data.picture_scales) {
        if (PartsAt(data, request, scale))
            decoded.push_back(scale);
    }
    return ScaleServing(decoded, wanted);
}

QImage FramePictures::Compose(const CharacterData& data, const PictureRequest& request) {
    // The pictures of the scale nearest above the screen's pixels, so a scaled screen shows the
    // file's own larger pictures; 1× when the file has none.
    const int scale = ScaleFor(data, request);
    const ScaledParts parts = PartsAt(data, request, scale).value_or(ScaledParts{});
    QImage composed = MappedImage(data.frame_size * scale);
    {
        QPainter painter(&composed);
        if (parts.frame != nullptr) {
            const Frame& frame = data.frames[static_cast<size_t>(request.frame)];
            painter.drawImage(frame.offset * scale, *parts.frame);
        }
        if (parts.mouth != nullptr) {
            const MouthOverlay& overlay = data.mouths[static_cast<size_t>(*request.mouth)];
            painter.drawImage(overlay.place * scale, *parts.mouth);
        }
    }
    // On a scaled screen the picture is made at the screen's pixels, so the character is scaled
    // once, smoothly, instead of again by the window system.
    const QSize device_size = (QSizeF(request.display_size) * request.pixel_ratio).toSize();
    QImage picture =
        composed.size() == device_size
            ? composed
            : Mapped(composed.scaled(device_size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    picture.setDevicePixelRatio(request.pixel_ratio);
    return picture;
}

QRegion FramePictures::CutShape(const QImage& picture, QSize display_size) {
    // The shape is in the window's own units. An empty one would mean "no shape" and show the
    // whole box; keep one pixel instead.
    QImage outline = picture.devicePixelRatio() == 1.0 ? picture : picture.scaled(display_size);
    outline.setDevicePixelRatio(1.0);
    QRegion shape(QBitmap::fromImage(outline.createAlphaMask()));
    if (shape.isEmpty())
        shape = QRegion(0, 0, 1, 1);
    return shape;
}

int64_t FramePictures::CostOf(const Entry& entry) {
    constexpr int64_t kBytesPerShapeRect = 16;
    // Its pixels count whether they are here or on the X server.
    constexpr int64_t kBytesPerPixel = 4;
    const QSize size = entry.made.device_size;
    return kBytesPerPixel * size.width() * size.height() +
           entry.made.shape.rectCount() * kBytesPerShapeRect;
}

void FramePictures::Trim() {
    // The picture just asked for stays, whatever its size.
    while (bytes_ > budget_bytes_ && entries_.size() > 1) {
        bytes_ -= CostOf(entries_.back());
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
}

}  // namespace quenmor::engine
