// SPDX-License-Identifier: GPL-3.0-or-later
// Collects a character's late pictures when they are decoded, or when one is needed first.
#include "engine/control/late_pictures.h"

#include <malloc.h>

#include <algorithm>

#include "engine/file/picture_decoding.h"
#include "service/service_error.h"

namespace quenmor::engine {
namespace {

// The decoding thread's signal that every picture is in. It lives on the GUI thread; the decoding
// owns it through its callback and lets it go once the callback is run or dropped. A queued signal
// is the hand-over Qt keeps safe while the receiver may be destroyed on its own thread meanwhile.
struct RelayRelease {
    void operator()(LatePictures* relay) const { relay->deleteLater(); }
};

}  // namespace

LatePictures::LatePictures(std::shared_ptr<CharacterData> data,
                           std::function<void(const QString& fault)> on_fault)
    : data_(std::move(data)), on_fault_(std::move(on_fault)) {
    if (!data_->decoding)
        return;
    // The relay is a second, empty LatePictures: only its signal is used.
    std::shared_ptr<LatePictures> relay(new LatePictures(std::make_shared<CharacterData>(), {}),
                                        RelayRelease());
    connect(relay.get(), &LatePictures::Decoded, this, &LatePictures::Collect,
            Qt::QueuedConnection);
    data_->decoding->WhenFinished([relay] { emit relay->Decoded(); });
}

LatePictures::~LatePictures() = default;

namespace {

// Whether a picture of `image` or of `scaled` is still to come: a larger one only when the larger
// pictures decode at all (on a plain screen they stay null).
bool Missing(const QImage& image, const std::vector<QImage>& scaled,
             const PictureDecoding& decoding) {
    return image.isNull() ||
           (decoding.DecodesScaled() && std::any_of(scaled.begin(), scaled.end(),
                                                    [](const QImage& at) { return at.isNull(); }));
}

}  // namespace

void LatePictures::NeedFrame(int frame) {
    if (!data_->decoding || frame < 0 || frame >= static_cast<int>(data_->frames.size()))
        return;
    const Frame& shown = data_->frames[static_cast<size_t>(frame)];
    if (Missing(shown.image, shown.scaled, *data_->decoding))
        Collect();
}

void LatePictures::NeedMouth(std::optional<MouthShape> mouth) {
    if (!data_->decoding || !mouth)
        return;
    const MouthOverlay& shown = data_->mouths[static_cast<size_t>(*mouth)];
    if (Missing(shown.image, shown.scaled, *data_->decoding))
        Collect();
}

void LatePictures::Collect() {
    if (!data_->decoding)
        return;
    QString fault;
    try {
        data_->decoding->FillIn(*data_);
    } catch (const service::ServiceError& error) {
        fault = error.message();
    }
    data_->decoding.reset();
    // The pictures decoded on helper threads, each of which has a heap of its own; what they
    // freed on the way (the encoded pictures, the inflating) goes back to the system.
    malloc_trim(0);
    if (!fault.isEmpty() && on_fault_)
        on_fault_(fault);
}

}  // namespace quenmor::engine
