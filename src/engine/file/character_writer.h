// SPDX-License-Identifier: GPL-3.0-or-later
// Writing character files: used by the character generator and by tests that build small files.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QString>
#include <vector>

#include "engine/file/base/character_data.h"

namespace quenmor::engine {

// One entry of a zip archive, in the order it is written.
struct ArchiveEntry {
    enum class Compression { Store, Deflate };

    QString name;
    QByteArray bytes;
    Compression compression = Compression::Deflate;
};

// The entries of a character file for `character`: the stored `mimetype`, the manifest
// `character.json`, then one stored PNG per distinct frame picture and one per mouth shape
// (none for a character without mouths, see HasMouths), each followed by its pictures at the
// character's larger scales ("frames/0001@2x.png").
// Throws service::ServiceError if a picture cannot be encoded or lacks a scale.
std::vector<ArchiveEntry> PackCharacter(const CharacterData& character);

// Writes `entries` as a zip archive at `path`, replacing any file there. Writes exactly what it is
// given (tests use this to build broken files). Throws service::ServiceError on failure.
void WriteArchive(const QString& path, const std::vector<ArchiveEntry>& entries);

// The smallest rectangle holding every pixel of `image` that is not fully transparent, or 1 x 1 at
// 0, 0 for a blank picture (a frame needs one): the part of a drawing a frame keeps.
QRect VisibleRect(const QImage& image);

// PackCharacter then WriteArchive.
void WriteCharacterFile(const QString& path, const CharacterData& character);

}  // namespace quenmor::engine
