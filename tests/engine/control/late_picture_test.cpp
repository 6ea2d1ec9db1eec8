// SPDX-License-Identifier: GPL-3.0-or-later
// A character file whose picture is damaged in its body, found while the character is already
// on the screen: the program does not crash, and the character's requests fail with the file's
// message from then on.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "engine/control/engine_control.h"
#include "engine/file/character_file.h"
#include "engine/file/character_writer.h"
#include "service/service_error.h"
#include "support/character_fixture.h"
#include "support/qt_application.h"

namespace quenmor::robust {
namespace {

using engine::CharacterData;

constexpr char kLateEntry[] = "frames/0002.png";
constexpr char kFault[] = "image 'frames/0002.png' cannot be decoded";

// The small character with a third frame, large and shown by no animation its first appearance
// plays, so its picture decodes after the load has returned.
CharacterData WithLateFrame() {
    CharacterData character = engine::testing::SmallCharacter();
    character.frame_size = QSize(1024, 1024);
    QImage noise(1024, 1024, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xff000000u;  // opaque, so premultiplied as it stands
    }
    character.frames.push_back(engine::Frame{noise, QPoint(0, 0), 100});
    engine::Animation late;
    late.name = QStringLiteral("Late");
    late.frames = {2};
    character.animations.push_back(late);
    return character;
}

QString WriteDamaged(const QTemporaryDir& dir) {
    std::vector<engine::ArchiveEntry> entries = engine::PackCharacter(WithLateFrame());
    for (engine::ArchiveEntry& entry : entries) {
        if (entry.name == QLatin1String(kLateEntry)) {
            // Before the closing IEND chunk (12 bytes) and the image data's checksum.
            const qsizetype at = entry.bytes.size() - 12 - 4 - 1;
            entry.bytes[at] = static_cast<char>(entry.bytes[at] ^ 0x5a);
        }
    }
    const QString path = dir.filePath(QStringLiteral("Damaged.acs"));
    engine::WriteArchive(path, entries);
    return path;
}

TEST(LatePictureTest, ADamagedPictureFailsTheCharactersRequestsWithTheFilesMessage) {
    testing::Application();
    QTemporaryDir dir;
    const QString path = WriteDamaged(dir);
    engine::EngineParts parts;
    parts.load = [](const QString& file) { return engine::LoadCharacterFile(file); };
    engine::EngineControl control(std::move(parts));

    QString message;
    try {
        // The picture may be found before the load returns; then the load reports it.
        control.Load(QStringLiteral("Damaged"), path);
        const auto character = control.Character(QStringLiteral("Damaged"));
        character->Show(1.0);
        QElapsedTimer waited;
        waited.start();
        while (message.isEmpty() && waited.elapsed() < 30000) {
            try {
                character->Play(QStringLiteral("Late"));
            } catch (const service::ServiceError& error) {
                message = error.message();
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
    } catch (const service::ServiceError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.startsWith(path + QStringLiteral(": "))) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(kFault))) << message.toStdString();
}

}  // namespace
}  // namespace quenmor::robust
