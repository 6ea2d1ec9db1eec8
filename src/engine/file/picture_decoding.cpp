// SPDX-License-Identifier: GPL-3.0-or-later
// Checks a character file's pictures by their headers, then decodes them on threads, first things
// first, each inflated from the archive just before it decodes.
#include "engine/file/picture_decoding.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <optional>
#include <utility>

#include "engine/file/base/file_error.h"
#include "engine/file/png/plain_png.h"
#include "engine/file/png/png_header.h"
#include "engine/file/zip/zip_archive.h"

namespace quenmor::engine {
namespace {

constexpr int64_t kPngHeaderBytes = 8 + 4 + 4 + 13;  // signature, chunk length, "IHDR", IHDR data
// A few pictures are not worth a thread; many share the cores, up to kMostThreads.
constexpr size_t kPicturesPerThread = 16;
constexpr unsigned kMostThreads = 8;

// Every picture's header says it is a PNG picture, so it is read as one. Qt would otherwise ask
// each of its image format plugins whether it reads the picture too, loading them all (and the
// libraries behind them) into the program at the first picture. The bytes are in memory already:
// a read buffer in front of them would only copy them once more.
QImage DecodePng(const QByteArray& bytes) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// Decodes `bytes` into `image` as a premultiplied picture of `size` pixels: the plain kind of
// picture straight into its image, any other through Qt. False when it does not decode.
bool DecodePicture(QByteArray& bytes, QSize size, QImage* image) {
    switch (DecodePlainPng(bytes, size, image)) {
        case PlainPng::Decoded:
            return true;
        case PlainPng::Damaged:
            return false;
        case PlainPng::NotPlain:
            break;
    }
    *image = DecodePng(bytes);
    if (image->isNull() || image->size() != size) {
        *image = QImage();
        return false;
    }
    image->convertTo(QImage::Format_ARGB32_Premultiplied);
    return true;
}

// The decodings started while helpers were held, each waiting for its other helpers.
struct HeldHelpers {
    std::mutex mutex;
    bool held = false;
    std::vector<PictureDecoding*> waiting;
};

HeldHelpers& Held() {
    static HeldHelpers held;
    return held;
}

}  // namespace

void HoldDecodingHelpers() {
    std::lock_guard lock(Held().mutex);
    Held().held = true;
}

void ReleaseDecodingHelpers() {
    std::lock_guard lock(Held().mutex);
    Held().held = false;
    for (PictureDecoding* decoding : Held().waiting) {
        decoding->AddHelpers(std::exchange(decoding->held_helpers_, 0));
    }
    Held().waiting.clear();
}

PictureDecoding::PictureDecoding(std::unique_ptr<ZipArchive> archive, const QString& file,
                                 const CharacterFileLimits& limits)
    : archive_(std::move(archive)), file_(file), limits_(limits) {}

PictureDecoding::~PictureDecoding() {
    {
        std::lock_guard lock(Held().mutex);
        std::erase(Held().waiting, this);
    }
    stopping_ = true;
    for (std::thread& thread : threads_) {
        thread.join();
    }
}

QSize PictureDecoding::AddFrame(size_t frame, const QString& name, const QString& who) {
    frame_pictures_.resize(std::max(frame_pictures_.size(), frame + 1), kNone);
    return Add(name, who, &frame_pictures_[frame]);
}

QSize PictureDecoding::AddMouth(size_t mouth, const QString& name, const QString& who) {
    mouth_pictures_.resize(std::max(mouth_pictures_.size(), mouth + 1), kNone);
    return Add(name, who, &mouth_pictures_[mouth]);
}

QSize PictureDecoding::AddScaledFrame(size_t frame, size_t scale_index, const QString& name,
                                      const QString& who, Wanted wanted) {
    return AddScaled(scaled_frame_pictures_, frame, scale_index, name, who, wanted);
}

QSize PictureDecoding::AddScaledMouth(size_t mouth, size_t scale_index, const QString& name,
                                      const QString& who, Wanted wanted) {
    return AddScaled(scaled_mouth_pictures_, mouth, scale_index, name, who, wanted);
}

QSize PictureDecoding::AddScaled(std::vector<std::vector<size_t>>& table, size_t index,
                                 size_t scale_index, const QString& name, const QString& who,
                                 Wanted wanted) {
    table.resize(std::max(table.size(), scale_index + 1));
    std::vector<size_t>& at_scale = table[scale_index];
    at_scale.resize(std::max(at_scale.size(), index + 1), kNone);
    if (wanted == Wanted::CheckedOnly) {
        return Check(name, who);
    }
    decodes_scaled_ = true;
    return Add(name, who, &at_scale[index]);
}

QSize PictureDecoding::Check(const QString& name, const QString& who) {
    const auto known = index_.constFind(name);
    if (known != index_.cend()) {
        return pictures_[*known].size;
    }
    const auto checked = checked_only_.constFind(name);
    if (checked != checked_only_.cend()) {
        return *checked;
    }
    size_t unused = kNone;
    const QSize size = Add(name, who, &unused);
    // Counted by Add; kept out of the pictures to decode.
    index_.remove(name);
    pictures_.pop_back();
    checked_only_.insert(name, size);
    return size;
}

QSize PictureDecoding::Add(const QString& name, const QString& who, size_t* picture) {
    const auto found = index_.constFind(name);
    if (found != index_.cend()) {
        *picture = *found;
        return pictures_[*found].size;
    }
    if (const auto checked = checked_only_.constFind(name); checked != checked_only_.cend()) {
        // Checked before as a picture not to decode; now it decodes, counted once.
        total_pixels_ -= int64_t{checked->width()} * checked->height();
        checked_only_.erase(checked);
    }
    if (!archive_->Contains(name)) {
        FailFile(
            file_,
            QStringLiteral("%1 names image '%2', but the file has no such entry").arg(who, name));
    }
    const std::optional<QSize> size = ReadPngSize(archive_->Head(name, kPngHeaderBytes));
    if (!size) {
        // A damaged entry, or one that inflates past the caps, is reported as that.
        archive_->Read(name);
        FailFile(file_, QStringLiteral("image '%1' is not a PNG picture").arg(name));
    }
    if (size->width() > limits_.max_image_side_px || size->height() > limits_.max_image_side_px) {
        FailFile(file_, QStringLiteral("image '%1' is %2 × %3 pixels, more than the limit of "
                                       "%4 per side")
                            .arg(name)
                            .arg(size->width())
                            .arg(size->height())
                            .arg(limits_.max_image_side_px));
    }
    total_pixels_ += int64_t{size->width()} * size->height();
    if (total_pixels_ > limits_.max_total_pixels) {
        FailFile(file_, QStringLiteral("the images hold more than %1 pixels in all")
                            .arg(limits_.max_total_pixels));
    }
    *picture = pictures_.size();
    index_.insert(name, pictures_.size());
    pictures_.push_back(Picture{name, *size, QImage(), QString(), false});
    return *size;
}

void PictureDecoding::Start(const std::vector<int>& first_frames, Wait wait, CharacterData& data) {
    std::vector<bool> queued(pictures_.size(), false);
    const auto take = [this, &queued](size_t picture) {
        if (picture != kNone && !queued[picture]) {
            queued[picture] = true;
            order_.push_back(picture);
        }
    };
    for (const int frame : first_frames) {
        if (frame >= 0 && static_cast<size_t>(frame) < frame_pictures_.size()) {
            take(frame_pictures_[static_cast<size_t>(frame)]);
        }
    }
    for (const std::vector<size_t>& at_scale : scaled_frame_pictures_) {
        for (const int frame : first_frames) {
            if (frame >= 0 && static_cast<size_t>(frame) < at_scale.size()) {
                take(at_scale[static_cast<size_t>(frame)]);
            }
        }
    }
    for (const size_t picture : mouth_pictures_) {
        take(picture);
    }
    for (const std::vector<size_t>& at_scale : scaled_mouth_pictures_) {
        for (const size_t picture : at_scale) {
            take(picture);
        }
    }
    const std::vector<size_t> first = order_;
    for (size_t picture = 0; picture < pictures_.size(); ++picture) {
        take(picture);
    }
    // The caller decodes the first pictures itself, so the first frame never waits for a thread
    // to be scheduled; the helpers start on the others meanwhile.
    next_ = first.size();
    const size_t rest = order_.size() - first.size();
    const unsigned cores =
        std::max(1U, std::min(kMostThreads, std::thread::hardware_concurrency()));
    size_t helpers = std::min<size_t>(rest / kPicturesPerThread, cores - 1);
    if (helpers == 0 && rest > 0 && wait == Wait::First) {
        helpers = 1;  // the rest decode while the caller goes on
    }
    {
        std::lock_guard lock(Held().mutex);
        if (Held().held && helpers > 1) {
            held_helpers_ = helpers - 1;
            helpers = 1;
            Held().waiting.push_back(this);
        }
        AddHelpers(helpers);
    }
    for (const size_t picture : first) {
        Decode(pictures_[picture]);
    }
    if (wait == Wait::All) {
        Work();
    }
    WaitFor(wait == Wait::All ? order_ : first);

    std::lock_guard lock(mutex_);
    std::optional<size_t> failed;
    for (const size_t picture : wait == Wait::All ? order_ : first) {
        if (!pictures_[picture].error.isEmpty()) {
            failed = std::min(failed.value_or(picture), picture);
        }
    }
    if (failed) {
        throw service::ServiceError(pictures_[*failed].error);
    }
    Put(data);
}

void PictureDecoding::Put(CharacterData& data) const {
    const auto put = [this](QImage& image, const std::vector<size_t>& table, size_t i) {
        if (image.isNull() && i < table.size() && table[i] != kNone && pictures_[table[i]].done) {
            image = Image(table[i]);
        }
    };
    const size_t scales = data.picture_scales.size();
    for (size_t i = 0; i < data.frames.size(); ++i) {
        Frame& frame = data.frames[i];
        put(frame.image, frame_pictures_, i);
        frame.scaled.resize(scales);
        for (size_t s = 0; s < scales && s < scaled_frame_pictures_.size(); ++s) {
            put(frame.scaled[s], scaled_frame_pictures_[s], i);
        }
    }
    for (size_t i = 0; i < data.mouths.size(); ++i) {
        MouthOverlay& mouth = data.mouths[i];
        put(mouth.image, mouth_pictures_, i);
        if (mouth_pictures_.empty()) {
            continue;  // a character without mouths has none at any scale
        }
        mouth.scaled.resize(scales);
        for (size_t s = 0; s < scales && s < scaled_mouth_pictures_.size(); ++s) {
            put(mouth.scaled[s], scaled_mouth_pictures_[s], i);
        }
    }
}

void PictureDecoding::AddHelpers(size_t count) {
    for (size_t i = 0; i < count; ++i) {
        threads_.emplace_back([this] { Work(); });
    }
}

void PictureDecoding::Work() {
    while (!stopping_) {
        const size_t taken = next_++;
        if (taken >= order_.size()) {
            return;
        }
        Decode(pictures_[order_[taken]]);
    }
}

void PictureDecoding::Decode(Picture& picture) {
    QByteArray bytes;
    QString error;
    try {
        bytes = archive_->Read(picture.name);  // the threads read side by side
    } catch (const service::ServiceError& fault) {
        error = fault.message();
    }
    QImage image;
    if (error.isEmpty() && !DecodePicture(bytes, picture.size, &image)) {
        error = file_ + QStringLiteral(": image '%1' cannot be decoded").arg(picture.name);
    }
    bytes = QByteArray();
    std::vector<std::function<void()>> done;
    {
        std::lock_guard lock(mutex_);
        picture.image = std::move(image);
        picture.error = error;
        picture.done = true;
        failed_ = failed_ || !error.isEmpty();
        if (++finished_ == pictures_.size()) {
            done = std::move(when_finished_);
        }
    }
    changed_.notify_all();
    for (const std::function<void()>& tell : done) {
        tell();
    }
}

void PictureDecoding::WaitFor(const std::vector<size_t>& pictures) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this, &pictures] {
        return std::all_of(pictures.begin(), pictures.end(),
                           [this](size_t picture) { return pictures_[picture].done; });
    });
}

const QImage& PictureDecoding::Image(size_t picture) const {
    return pictures_[picture].image;
}

bool PictureDecoding::Finished() const {
    std::lock_guard lock(mutex_);
    return finished_ == pictures_.size();
}

bool PictureDecoding::Failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

void PictureDecoding::WhenFinished(std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        if (finished_ < pictures_.size()) {
            when_finished_.push_back(std::move(done));
            return;
        }
    }
    done();
}

void PictureDecoding::FillIn(CharacterData& data) const {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return finished_ == pictures_.size(); });
    for (const Picture& picture : pictures_) {
        if (!picture.error.isEmpty()) {
            throw service::ServiceError(picture.error);
        }
    }
    Put(data);
}

bool PictureDecoding::Unshared() const {
    std::lock_guard lock(mutex_);
    return finished_ == pictures_.size() &&
           std::all_of(pictures_.begin(), pictures_.end(), [](const Picture& picture) {
               return picture.image.isNull() || picture.image.isDetached();
           });
}

}  // namespace quenmor::engine
