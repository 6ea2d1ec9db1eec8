// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a PNG's size from its signature and IHDR chunk.
#include "engine/file/png/png_header.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace quenmor::engine {
namespace {

constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr int kHeaderBytes = 8 + 4 + 4 + 13;  // signature, chunk length, "IHDR", IHDR data

uint32_t BigEndian32(const char* bytes) {
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | uint32_t{b[3]};
}

}  // namespace

std::optional<QSize> ReadPngSize(const QByteArray& bytes) {
    if (bytes.size() < kHeaderBytes) {
        return std::nullopt;
    }
    const char* data = bytes.constData();
    if (std::memcmp(data, kSignature.data(), kSignature.size()) != 0 ||
        BigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
        return std::nullopt;
    }
    const uint32_t width = BigEndian32(data + 16);
    const uint32_t height = BigEndian32(data + 20);
    // PNG allows up to 2^31 - 1; anything larger is not a PNG.
    if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
        return std::nullopt;
    }
    return QSize(static_cast<int>(width), static_cast<int>(height));
}

}  // namespace quenmor::engine
