// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the small test character and edits its packed entries.
#include "support/character_fixture.h"

#include <QJsonDocument>
#include <stdexcept>

namespace quenmor::engine::testing {

// Makes a character small enough to check by hand, with pictures of one colour each, and a variant
// that also carries them at double size. The other helpers change a packed character: EntryNamed
// finds an entry and EditManifest rewrites character.json through it, so a test can alter one
// field and keep the rest.
QImage SolidPicture(QSize size, QColor color) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

CharacterData SmallCharacter() {
    CharacterData character;
    character.name = QStringLiteral("Small");
    character.description = QStringLiteral("A small character for tests");
    character.frame_size = QSize(64, 64);
    character.default_language = 2057;
    character.balloon.font_family = QStringLiteral("Tahoma");
    character.balloon.font_size_pt = 9;
    character.balloon.lines = 2;
    character.frames.push_back(Frame{SolidPicture(QSize(8, 8), Qt::red), QPoint(1, 2), 80});
    // Reaches exactly to the frame's far corner: 48 + 16 = 64 and 56 + 8 = 64.
    character.frames.push_back(Frame{SolidPicture(QSize(16, 8), Qt::blue), QPoint(48, 56), 120});
    Animation rest;
    rest.name = QStringLiteral("Rest");
    rest.frames = {0};
    Animation wave;
    wave.name = QStringLiteral("Wave");
    wave.frames = {0, 1, 0};
    wave.ending = Animation::Ending::RepeatFrom;
    wave.repeat_from = 1;
    wave.next = {Branch{0, 3}};
    wave.return_animation = 0;
    // The order matters, as animations are referred to by index: 0 is Rest and 1 is Wave, in the
    // states below and in Wave's return_animation.
    character.animations = {rest, wave};
    character.states.showing = 1;
    character.states.idling = {0};
    for (int i = 0; i < kMouthShapeCount; ++i) {
        character.mouths[static_cast<size_t>(i)] =
            MouthOverlay{SolidPicture(QSize(4, 2), QColor(i * 20, 0, 0)), QPoint(30, 40)};
    }
    return character;
}

CharacterData ScaledSmallCharacter() {
    CharacterData character = SmallCharacter();
    character.picture_scales = {2};
    const auto twice = [](const QImage& image) {
        // One pixel is enough to redraw the picture at twice the size, because it has a single
        // colour: 8x8 becomes 16x16.
        return std::vector<QImage>{SolidPicture(image.size() * 2, image.pixelColor(0, 0))};
    };
    for (Frame& frame : character.frames) {
        frame.scaled = twice(frame.image);
    }
    for (MouthOverlay& mouth : character.mouths) {
        mouth.scaled = twice(mouth.image);
    }
    return character;
}

ArchiveEntry& EntryNamed(Entries& entries, const QString& name) {
    for (ArchiveEntry& entry : entries) {
        if (entry.name == name) {
            // A reference into `entries`, so it must not be used after entries are added or
            // removed.
            return entry;
        }
    }
    throw std::runtime_error("no entry " + name.toStdString());
}

void EditManifest(Entries& entries, const std::function<void(QJsonObject&)>& edit) {
    ArchiveEntry& manifest = EntryNamed(entries, QStringLiteral("character.json"));
    // This is a copy: the entry keeps its old bytes until the edit has returned, and if the edit
    // throws it stays unchanged.
    QJsonObject root = QJsonDocument::fromJson(manifest.bytes).object();
    edit(root);
    manifest.bytes = QJsonDocument(root).toJson();
}

}  // namespace quenmor::engine::testing
