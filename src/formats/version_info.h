// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows-format version block: what it holds, its reader and its writer.
#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace quenmor::formats {

// Thrown when a version block is malformed; the message says where and what.
class VersionInfoError : public std::runtime_error {
  public:
    explicit VersionInfoError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The block's fixed part (VS_FIXEDFILEINFO). Versions are four 16-bit parts, most significant
// first: 1.0.0.0 is {1, 0, 0, 0}.
struct FixedFileInfo {
    std::array<uint16_t, 4> file_version{};
    std::array<uint16_t, 4> product_version{};
    uint32_t flags_mask = 0;
    uint32_t flags = 0;
    uint32_t os = 0;         // 0x4: 32-bit Windows
    uint32_t file_type = 0;  // 1: application
    uint32_t file_subtype = 0;

    bool operator==(const FixedFileInfo&) const = default;
};

inline constexpr uint32_t kOsWindows32 = 0x4;
inline constexpr uint32_t kFileTypeApp = 1;

// One string table ("040904B0": language 0x0409, code page 1200) and its strings, in block order.
struct StringTable {
    QString key;
    std::vector<std::pair<QString, QString>> strings;

    bool operator==(const StringTable&) const = default;
};

// A (language, code page) pair of the translation entry.
struct Translation {
    uint16_t language = 0;
    uint16_t code_page = 0;

    bool operator==(const Translation&) const = default;
};

struct VersionInfo {
    FixedFileInfo fixed;
    std::vector<StringTable> string_tables;
    std::vector<Translation> translations;

    // The text of `name` in the first string table that holds it, or nothing.
    std::optional<QString> String(const QString& name) const;
    // The program's title; empty when the block carries none.
    QString FileDescription() const;

    bool operator==(const VersionInfo&) const = default;
};

// Parses a version block: UTF-16LE keys and texts, every node on a 32-bit boundary. Throws
// VersionInfoError on anything that does not fit the format.
VersionInfo ReadVersionInfo(const QByteArray& block);
// Writes `info` as a version block that ReadVersionInfo reads back to the same value.
QByteArray WriteVersionInfo(const VersionInfo& info);

}  // namespace quenmor::formats
