// SPDX-License-Identifier: GPL-3.0-or-later
// Generates the build's characters: quenmor_make_characters <output folder> [--sheet <png>].
#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <cstdio>

#include "characters.h"
#include "engine/file/character_writer.h"
#include "service/service_error.h"

namespace {

// A contact sheet: every animation of `character` in a row, for a person to look at.
void WriteContactSheet(const quenmor::engine::CharacterData& character, const QString& path) {
    // Cells are square: the frame's width also sets the row height, which suits the 128 x 128
    // frames that BuildCharacter sets.
    const int cell = character.frame_size.width();
    int columns = 1;
    for (const auto& animation : character.animations) {
        columns = std::max(columns, static_cast<int>(animation.frames.size()));
    }
    // The sheet is as wide as its longest animation, up to 16 frames; longer ones show their first
    // 16. At 128 pixels a cell, that is at most 120 + 2048 = 2168 pixels.
    columns = std::min(columns, 16);
    const int label_px = 120;
    QImage sheet(label_px + columns * cell, static_cast<int>(character.animations.size()) * cell,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xc8, 0xd8, 0xe8));
    QPainter p(&sheet);
    for (size_t row = 0; row < character.animations.size(); ++row) {
        const auto& animation = character.animations[row];
        p.drawText(QRect(4, static_cast<int>(row) * cell, label_px, cell), Qt::AlignVCenter,
                   animation.name);
        for (int column = 0; column < std::min<int>(columns, animation.frames.size()); ++column) {
            // An animation lists indexes into the character's common frame list, and the frame's
            // offset places its picture within the cell.
            const auto& frame = character.frames[static_cast<size_t>(animation.frames[column])];
            p.drawImage(
                QPoint(label_px + column * cell, static_cast<int>(row) * cell) + frame.offset,
                frame.image);
        }
    }
    // Painting must finish before the image is saved.
    p.end();
    sheet.save(path);
}

}  // namespace

// Returns 2 for missing arguments, 1 when an exception stops the work, and 0 on success.
int main(int argc, char** argv) {
    // Needed before text is drawn on the sheets, since Qt's fonts depend on the application
    // object.
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: quenmor_make_characters <output folder> [--sheet <png>]\n");
        return 2;
    }
    const QDir out(args.at(1));
    try {
        // Makes the folder with any missing parents, and also succeeds when it already exists.
        if (!out.mkpath(QStringLiteral("."))) {
            throw quenmor::service::ServiceError(args.at(1) + QStringLiteral(": cannot be made"));
        }
        // These three are kept in variables because the contact sheets below use them again; the
        // test characters are written straight from their builders.
        const auto merlin = quenmor::characters::BuildMerlin();
        quenmor::engine::WriteCharacterFile(out.filePath(QStringLiteral("Merlin.acs")), merlin);
        const auto bramble = quenmor::characters::BuildBramble();
        quenmor::engine::WriteCharacterFile(out.filePath(QStringLiteral("Bramble.acs")), bramble);
        const auto sprocket = quenmor::characters::BuildSprocket();
        quenmor::engine::WriteCharacterFile(out.filePath(QStringLiteral("Sprocket.acs")), sprocket);
        quenmor::engine::WriteCharacterFile(out.filePath(QStringLiteral("TestGuy.acs")),
                                            quenmor::characters::BuildTestGuy());
        quenmor::engine::WriteCharacterFile(out.filePath(QStringLiteral("EmptyAnims.acs")),
                                            quenmor::characters::BuildEmptyAnims());
        const qsizetype sheet = args.indexOf(QStringLiteral("--sheet"));
        // A missing option gives -1 and a final "--sheet" has no path after it; both skip the
        // sheets without an error.
        if (sheet > 0 && sheet + 1 < args.size()) {
            // One sheet per character: the path's name with the character's before its extension.
            const QString path = args.at(sheet + 1);
            for (const auto* character : {&merlin, &bramble, &sprocket}) {
                // Works on a copy, so each name starts from the given path: sheet.png becomes
                // sheet-Merlin.png for a character named Merlin.
                QString named = path;
                named.insert(named.lastIndexOf(QLatin1Char('.')),
                             QLatin1Char('-') + character->name);
                WriteContactSheet(*character, named);
            }
        }
    } catch (const std::exception& error) {
        // Files written before the failure stay in the folder.
        std::fprintf(stderr, "quenmor_make_characters: %s\n", error.what());
        return 1;
    }
    return 0;
}
