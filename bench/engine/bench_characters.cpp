// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the engine benchmarks use, made from Merlin with the character file writer.
#include "bench_characters.h"

#include <QSet>

#include "engine/file/character_file.h"
#include "engine/file/character_writer.h"

namespace quenmor::bench {

QString MerlinPath() {
    return QStringLiteral(QUENMOR_BUILD_CHARACTERS_DIR "/Merlin.acs");
}

void WriteStillMerlin(const QString& path) {
    engine::CharacterData merlin = engine::ReadCharacterFile(MerlinPath());
    merlin.states.idling.clear();
    // Merlin's animations start on his rest frame, which a still Merlin already shows, so the first
    // changed frame would come a frame's length after the click whatever the program did. The
    // animation the window's Animate button plays (the first) leaves that frame out here, so the
    // click benchmark times the program's answer rather than the frame.
    std::vector<int>& first = merlin.animations.front().frames;
    const QImage rest = merlin.frames[static_cast<size_t>(first.front())].image;
    while (first.size() > 1 &&
           merlin.frames[static_cast<size_t>(first.front())].image.cacheKey() == rest.cacheKey())
        first.erase(first.begin());
    engine::WriteCharacterFile(path, merlin);
}

void WriteScaledCharacter(const QString& path, int frames) {
    const engine::CharacterData merlin = engine::ReadCharacterFile(MerlinPath());
    engine::CharacterData character;
    character.name = QStringLiteral("Scaled%1").arg(frames);
    character.frame_size = merlin.frame_size;
    character.mouths = merlin.mouths;
    for (engine::MouthOverlay& mouth : character.mouths) {
        mouth.scaled.clear();
    }
    engine::Animation all;
    all.name = QStringLiteral("All");
    for (int index = 0; index < frames; ++index) {
        engine::Frame frame = merlin.frames[static_cast<size_t>(index) % merlin.frames.size()];
        frame.image = frame.image.copy();
        // The frame's number in the first pixel's colour keeps every picture distinct.
        frame.image.setPixel(0, 0, qRgba(index & 0xff, (index >> 8) & 0xff, 0x80, 0xff));
        frame.scaled.clear();  // 1x pictures alone, as the frame counts are measured at
        character.frames.push_back(frame);
        all.frames.push_back(index);
    }
    character.animations.push_back(all);
    character.states.showing = 0;
    engine::WriteCharacterFile(path, character);
}

int64_t DecodedBytes(const engine::CharacterData& data) {
    QSet<qint64> counted;
    int64_t bytes = 0;
    const auto add = [&counted, &bytes](const QImage& image) {
        if (image.isNull() || counted.contains(image.cacheKey()))
            return;
        counted.insert(image.cacheKey());
        bytes += image.sizeInBytes();
    };
    // Every scale the reader decoded counts, not only 1x.
    for (const engine::Frame& frame : data.frames) {
        add(frame.image);
        for (const QImage& image : frame.scaled)
            add(image);
    }
    for (const engine::MouthOverlay& mouth : data.mouths) {
        add(mouth.image);
        for (const QImage& image : mouth.scaled)
            add(image);
    }
    return bytes;
}

int64_t DecodedBytesAt1x(const engine::CharacterData& data) {
    engine::CharacterData at_1x = data;
    for (engine::Frame& frame : at_1x.frames)
        frame.scaled.clear();
    for (engine::MouthOverlay& mouth : at_1x.mouths)
        mouth.scaled.clear();
    return DecodedBytes(at_1x);
}

}  // namespace quenmor::bench
