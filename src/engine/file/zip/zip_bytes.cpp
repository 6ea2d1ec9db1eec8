// SPDX-License-Identifier: GPL-3.0-or-later
// Reads stretches of a zip archive from memory or with positioned reads from its file.
#include "engine/file/zip/zip_bytes.h"

#include <unistd.h>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace quenmor::engine {

ArchiveBytes::ArchiveBytes(const QByteArray& bytes)
    : bytes_(bytes), in_memory_(true), size_(bytes.size()) {}

ArchiveBytes::ArchiveBytes(QFile& file) : handle_(dup(file.handle())), size_(file.size()) {}

ArchiveBytes::~ArchiveBytes() {
    if (handle_ >= 0) {
        close(handle_);
    }
}

bool ArchiveBytes::ReadAt(int64_t at, int64_t count, char* out) const {
    if (at < 0 || count < 0 || count > size_ || at > size_ - count) {
        return false;
    }
    if (in_memory_) {
        std::memcpy(out, bytes_.constData() + at, static_cast<size_t>(count));
        return true;
    }
    while (count > 0) {
        const ssize_t got = pread(handle_, out, static_cast<size_t>(count), at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;  // a read error, or the file shrank under us
        }
        out += got;
        at += got;
        count -= got;
    }
    return true;
}

std::optional<uint64_t> FieldReader::Get(int64_t at, int width) const {
    const char* data = Bytes(at, width);
    if (data == nullptr) {
        return std::nullopt;
    }
    uint64_t value = 0;
    for (int i = width - 1; i >= 0; --i) {
        value = (value << 8) | static_cast<uint8_t>(data[i]);
    }
    return value;
}

const char* FieldReader::Bytes(int64_t at, int64_t count) const {
    const int64_t size = bytes_.size();
    if (at < 0 || count < 0 || count > size || at > size - count) {
        return nullptr;
    }
    if (const char* memory = bytes_.InMemory()) {
        return memory + at;
    }
    for (Window& window : windows_) {
        if (at >= window.at && at + count <= window.at + window.bytes.size()) {
            last_ = &window;
            return window.bytes.constData() + (at - window.at);
        }
    }
    // One window follows the directory, the other the local headers it points to.
    Window& window = last_ == &windows_[0] ? windows_[1] : windows_[0];
    last_ = &window;
    // Centred on the read, so the backwards search for the end record seldom moves it. The
    // directory, read in order, gets the large window; local headers each a small one.
    const int64_t wanted = &window == &windows_[0] ? kDirectoryWindowBytes : kWindowBytes;
    const int64_t span = std::min(std::max(wanted, count), size);
    window.at = std::clamp<int64_t>(at - (span - count) / 2, 0, size - span);
    window.bytes.resize(static_cast<qsizetype>(span));
    if (!bytes_.ReadAt(window.at, span, window.bytes.data())) {
        window.bytes.clear();
        return nullptr;
    }
    return window.bytes.constData() + (at - window.at);
}

}  // namespace quenmor::engine
