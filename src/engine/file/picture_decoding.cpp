// Checks a character file's pictures by their headers, then decodes them on threads, first things
// first, each inflated from the archive just before it decodes.
#include "engine/file/picture_decoding.h"

#include <algorithm>
#include <optional>

#include "engine/file/file_error.h"
#include "engine/file/png_header.h"
#include "engine/file/zip_archive.h"

namespace quenmor::engine {
namespace {

constexpr int64_t kPngHeaderBytes = 8 + 4 + 4 + 13;  // signature, chunk length, "IHDR", IHDR data
// A few pictures are not worth a thread; many share the cores, up to kMostThreads.
constexpr size_t kPicturesPerThread = 16;
constexpr unsigned kMostThreads = 8;

}  // namespace

PictureDecoding::PictureDecoding(std::unique_ptr<ZipArchive> archive, const QString& file,
                                 const CharacterFileLimits& limits)
    : archive_(std::move(archive)), file_(file), limits_(limits) {}

PictureDecoding::~PictureDecoding() {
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

QSize PictureDecoding::Add(const QString& name, const QString& who, size_t* picture) {
    const auto found = index_.constFind(name);
    if (found != index_.cend()) {
        *picture = *found;
        return pictures_[*found].size;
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
    for (const size_t picture : mouth_pictures_) {
        take(picture);
    }
    const std::vector<size_t> first = order_;
    for (size_t picture = 0; picture < pictures_.size(); ++picture) {
        take(picture);
    }
    const size_t until = wait == Wait::All ? order_.size() : first.size();

    const unsigned cores =
        std::max(1U, std::min(kMostThreads, std::thread::hardware_concurrency()));
    size_t helpers = std::min<size_t>(order_.size() / kPicturesPerThread, cores - 1);
    if (helpers == 0 && order_.size() > until) {
        helpers = 1;  // the rest decode while the caller goes on
    }
    for (size_t i = 0; i < helpers; ++i) {
        threads_.emplace_back([this] { Work(kNone); });
    }
    Work(until);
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
    for (size_t i = 0; i < data.frames.size() && i < frame_pictures_.size(); ++i) {
        const Picture& picture = pictures_[frame_pictures_[i]];
        if (picture.done) {
            data.frames[i].image = picture.image;
        }
    }
    for (size_t i = 0; i < data.mouths.size() && i < mouth_pictures_.size(); ++i) {
        if (mouth_pictures_[i] != kNone) {
            data.mouths[i].image = Image(mouth_pictures_[i]);
        }
    }
}

void PictureDecoding::Work(size_t until) {
    for (;;) {
        if (stopping_ || (until != kNone && next_ >= until)) {
            return;
        }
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
    {
        std::lock_guard lock(archive_mutex_);
        try {
            bytes = archive_->Read(picture.name);
        } catch (const service::ServiceError& fault) {
            error = fault.message();
        }
    }
    QImage image;
    if (error.isEmpty()) {
        if (image.loadFromData(bytes, "PNG") && image.size() == picture.size) {
            image.convertTo(QImage::Format_ARGB32_Premultiplied);
        } else {
            image = QImage();
            error = file_ + QStringLiteral(": image '%1' cannot be decoded").arg(picture.name);
        }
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
    for (size_t i = 0; i < data.frames.size() && i < frame_pictures_.size(); ++i) {
        if (data.frames[i].image.isNull()) {
            data.frames[i].image = Image(frame_pictures_[i]);
        }
    }
    for (size_t i = 0; i < data.mouths.size() && i < mouth_pictures_.size(); ++i) {
        if (data.mouths[i].image.isNull() && mouth_pictures_[i] != kNone) {
            data.mouths[i].image = Image(mouth_pictures_[i]);
        }
    }
}

bool PictureDecoding::Unshared() const {
    std::lock_guard lock(mutex_);
    return finished_ == pictures_.size() &&
           std::all_of(pictures_.begin(), pictures_.end(), [](const Picture& picture) {
               return picture.image.isNull() || picture.image.isDetached();
           });
}

}  // namespace quenmor::engine
