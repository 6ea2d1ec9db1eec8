// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a character file's pictures on threads: those a first frame needs at once, the rest
// while the program goes on.
#pragma once

#include <QHash>
#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/file/base/character_data.h"
#include "engine/file/base/file_limits.h"

namespace quenmor::engine {

class ZipArchive;

// While held, a decoding that starts takes one helper thread, and the others it would take once
// released: at start-up more threads beside the main one slow down what it does (each thread's
// page faults and allocations contend with the main thread's library loading), and the first
// frame's pictures are decoded before the helpers begin anyway. Not held unless asked.
void HoldDecodingHelpers();
void ReleaseDecodingHelpers();

// Every picture is checked by its header before any decodes (AddFrame, AddMouth). Start then
// decodes them on several threads, the ones asked for first before the rest. A picture's encoded
// bytes are inflated from the archive just before it decodes and dropped once it is decoded, so
// beside the decoded pictures only one encoded picture per thread is held. The threads may go on
// after the load has returned: the character's copies of the data share this object
// (CharacterData::decoding) and collect the rest with FillIn. The last owner's destruction stops
// the threads after the picture each is on.
class PictureDecoding {
  public:
    PictureDecoding(std::unique_ptr<ZipArchive> archive, const QString& file,
                    const CharacterFileLimits& limits);
    ~PictureDecoding();
    PictureDecoding(const PictureDecoding&) = delete;
    PictureDecoding& operator=(const PictureDecoding&) = delete;

    // Frame `frame` (mouth shape `mouth`) shows picture `name`: checks it by its header against
    // the limits and returns its size; `who` names the frame or mouth in errors. A name added
    // before is the same picture, decoded once. Before Start only; throws ServiceError.
    QSize AddFrame(size_t frame, const QString& name, const QString& who);
    QSize AddMouth(size_t mouth, const QString& name, const QString& who);
    // The same for the picture at the `scale_index`-th of the file's larger scales
    // (Frame::scaled). With Wanted::CheckedOnly it is checked and counted against the limits like
    // any other, but never decoded, and the frame's picture at that scale stays null.
    enum class Wanted { Decoded, CheckedOnly };
    QSize AddScaledFrame(size_t frame, size_t scale_index, const QString& name, const QString& who,
                         Wanted wanted);
    QSize AddScaledMouth(size_t mouth, size_t scale_index, const QString& name, const QString& who,
                         Wanted wanted);

    // Decodes the pictures of `first_frames` and of every mouth shape before the others, puts
    // them into `data` and returns, the others decoding on; with Wait::All, returns once all are
    // in. Throws the file's ServiceError when a picture it waited for does not decode.
    enum class Wait { First, All };
    void Start(const std::vector<int>& first_frames, Wait wait, CharacterData& data);

    // Whether every picture has decoded or failed.
    bool Finished() const;
    // Whether pictures at a larger scale are among those decoding (else Frame::scaled stays null).
    bool DecodesScaled() const { return decodes_scaled_; }
    // Runs `done` once every picture has decoded or failed: on a decoding thread, or here at once
    // when they have. `done` must not own this object.
    void WhenFinished(std::function<void()> done);
    // Waits for every picture, then sets the image of every frame and mouth shape of `data` (read
    // from this file) that has none. Throws the file's ServiceError when a picture did not decode.
    void FillIn(CharacterData& data) const;
    // Whether a picture failed (once Finished).
    bool Failed() const;
    // Whether this holds the only copies of the decoded pictures, no character showing them.
    bool Unshared() const;

  private:
    struct Picture {
        QString name;
        QSize size;
        QImage image;
        QString error;  // the file's message when it did not decode
        bool done = false;
    };
    static constexpr size_t kNone = static_cast<size_t>(-1);

    QSize Add(const QString& name, const QString& who, size_t* picture);
    QSize AddScaled(std::vector<std::vector<size_t>>& table, size_t index, size_t scale_index,
                    const QString& name, const QString& who, Wanted wanted);
    QSize Check(const QString& name, const QString& who);  // by its header, counted
    // Sets the frames' and mouths' images (at 1× and every larger scale) from the pictures done
    // that `data` lacks; the lock held.
    void Put(CharacterData& data) const;
    // Decodes pictures in order until none are left.
    void Work();
    void Decode(Picture& picture);
    // Starts `count` more threads on Work.
    void AddHelpers(size_t count);
    friend void ReleaseDecodingHelpers();
    void WaitFor(const std::vector<size_t>& pictures) const;
    const QImage& Image(size_t picture) const;  // the lock held, the picture done

    std::unique_ptr<ZipArchive> archive_;  // read by every thread at once
    QString file_;
    CharacterFileLimits limits_;
    QHash<QString, size_t> index_;
    std::vector<Picture> pictures_;  // each entry's fields under mutex_ once Start has begun
    std::vector<size_t> frame_pictures_;
    std::vector<size_t> mouth_pictures_;
    std::vector<std::vector<size_t>> scaled_frame_pictures_;  // by scale index, then frame
    std::vector<std::vector<size_t>> scaled_mouth_pictures_;
    QHash<QString, QSize> checked_only_;
    bool decodes_scaled_ = false;  // pictures checked and counted, not to be decoded
    int64_t total_pixels_ = 0;

    std::vector<size_t> order_;  // pictures in the order they decode
    std::atomic<size_t> next_{0};
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    size_t finished_ = 0;
    bool failed_ = false;
    std::vector<std::function<void()>> when_finished_;
    std::vector<std::thread> threads_;
    size_t held_helpers_ = 0;  // helpers to start once released (under the hold's lock)
};

}  // namespace quenmor::engine
