// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the import tests' sheets, GIFs and pictures.
#include "support/import_fixtures.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTransform>

namespace quenmor::testing {
namespace {

// Builds small image sources with known pixels, and the files that describe them, so that import
// results can be compared with exact expectations. These rectangles are the shared base: frame k
// is a 32 x 32 canvas with rectangle k filled in colour k, and both the packed sheet and its JSON
// are derived from them. WriteSheet saves the picture and returns the JSON, which WriteJson then
// puts on disk. GIFs go through ImageMagick's convert instead. Composed turns an imported frame
// back into a full canvas for comparison.
const QRect kRects[] = {{4, 4, 16, 24}, {10, 2, 12, 28}, {0, 16, 32, 16}, {8, 8, 16, 16}};

QJsonObject Rect(const QRect& rect) {
    return {{"x", rect.x()}, {"y", rect.y()}, {"w", rect.width()}, {"h", rect.height()}};
}

QJsonObject Tag(const char* name, int from, int to, const char* direction) {
    return {{"name", name}, {"from", from}, {"to", to}, {"direction", direction}};
}

}  // namespace

// The index is not checked, so `frame` must be 0 to 3, as for kRects.
QColor SheetColour(int frame) {
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    return colours[frame];
}

// Parts of `rect` outside `size` are clipped by the painter.
QImage Picture(QSize size, QColor colour, QRect rect) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(rect, colour);
    return image;
}

QImage SheetCanvas(int frame) {
    return Picture(QSize(32, 32), SheetColour(frame), kRects[frame]);
}

QJsonObject WriteSheet(const QDir& folder, FramesForm form) {
    QImage sheet(120, 40, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    QPainter painter(&sheet);
    // Pieces start one pixel in from the left and top and keep one clear pixel between them. With
    // widths 16, 28 (frame 1 turned), 32 and 16 they begin at x = 1, 18, 47 and 80, and the last
    // ends before 96, inside the 120 pixel sheet.
    int x = 1;
    QJsonArray array;
    QJsonObject hash;
    const char* hash_names[] = {"d", "c", "b", "a"};
    for (int i = 0; i < 4; ++i) {
        const QRect visible = kRects[i];
        QImage piece = SheetCanvas(i).copy(visible);
        const bool rotated = i == 1;
        if (rotated) {
            // Turning swaps the sides: the 12 x 28 piece takes 28 x 12 pixels on the sheet.
            piece = piece.transformed(QTransform().rotate(90));
        }
        painter.drawImage(x, 1, piece);
        // "frame" gives the size before turning, so frame 1 says 12 x 28 although its pixels cover
        // 28 x 12. "spriteSourceSize" tells where the trimmed piece belongs on the 32 x 32 canvas.
        QJsonObject frame{
            {"frame", Rect(QRect(QPoint(x, 1), visible.size()))},
            {"rotated", rotated},
            {"trimmed", true},
            {"spriteSourceSize", Rect(visible)},
            {"sourceSize", QJsonObject{{"w", 32}, {"h", 32}}},
            {"duration", 100 + 10 * i},
        };
        x += piece.width() + 1;
        if (form == FramesForm::Array) {
            frame.insert("filename", QStringLiteral("pip %1.png").arg(i));
            array.append(frame);
        } else {
            hash.insert(hash_names[i], frame);
        }
    }
    // Drawing must be finished before the sheet is saved.
    painter.end();
    EXPECT_TRUE(sheet.save(folder.filePath("sheet.png")));
    const QJsonArray tags{Tag("show", 0, 1, "forward"), Tag("talk", 1, 2, "pingpong"),
                          Tag("idle", 0, 3, "reverse"), Tag("walk_left", 2, 3, "pingpong")};
    return QJsonObject{{"frames", form == FramesForm::Array ? QJsonValue(array) : QJsonValue(hash)},
                       {"meta", QJsonObject{{"app", "a sprite editor"},
                                            {"image", "sheet.png"},
                                            {"size", QJsonObject{{"w", 120}, {"h", 40}}},
                                            {"frameTags", tags}}}};
}

QString WriteJson(const QDir& folder, const QString& name, const QJsonObject& json) {
    const QString path = folder.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text = QJsonDocument(json).toJson();
    if (json.value("frames").isObject()) {
        // QJsonDocument writes keys sorted; the hash form's order is the text's, so the frames
        // are written in the order 0, 1, 2, 3 ("d", "c", "b", "a") by hand.
        const QJsonObject hash = json.value("frames").toObject();
        // The text is one character long until a first frame is added, so the comma goes between
        // frames only. Frames under other keys would be dropped, and a missing key is written as
        // an empty object.
        QByteArray frames = "{";
        for (const char* key : {"d", "c", "b", "a"}) {
            frames += QByteArray(frames.size() > 1 ? "," : "") + '"' + key + "\":" +
                      QJsonDocument(hash.value(key).toObject()).toJson(QJsonDocument::Compact);
        }
        frames += "}";
        QJsonObject rest = json;
        rest.remove("frames");
        text = QJsonDocument(rest).toJson(QJsonDocument::Compact);
        // Position 1 is just after the opening brace, which gives {"frames":{...},"meta":...}. The
        // inserted text ends in a comma, so `json` needs at least one member besides "frames".
        text.insert(1, "\"frames\":" + frames + ",");
    }
    file.write(text);
    return path;
}

bool WriteGif(const QString& path, QSize size, const std::vector<GifFrame>& frames) {
    // The folder and its pictures are deleted when this goes out of scope, so convert has to
    // finish within this function.
    QTemporaryDir scratch;
    QStringList arguments;
    for (size_t i = 0; i < frames.size(); ++i) {
        const QString picture = scratch.filePath(QStringLiteral("%1.png").arg(i));
        EXPECT_TRUE(frames[i].picture.save(picture));
        // These settings apply to pictures read after them, so each frame's own come before its
        // file name. A frame at (4, 6) on a 32 x 32 canvas gets the page 32x32+4+6.
        arguments << "-dispose" << frames[i].dispose << "-delay"
                  << QString::number(frames[i].delay_cs) << "-page"
                  << QStringLiteral("%1x%2+%3+%4")
                         .arg(size.width())
                         .arg(size.height())
                         .arg(frames[i].at.x())
                         .arg(frames[i].at.y())
                  << picture;
    }
    // A loop count of 0 repeats the animation forever.
    arguments << "-loop"
              << "0" << path;
    QProcess convert;
    convert.start("convert", arguments);
    // A convert that cannot be started, runs longer than two minutes, crashes or exits with a code
    // other than 0 counts as failed.
    const bool done = convert.waitForFinished(120000) &&
                      convert.exitStatus() == QProcess::NormalExit && convert.exitCode() == 0;
    EXPECT_TRUE(done) << convert.readAllStandardError().toStdString();
    return done;
}

// `index` is not checked here and must name an existing frame.
QImage Composed(const engine::CharacterData& character, int index) {
    QImage image(character.frame_size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const engine::Frame& frame = character.frames[static_cast<size_t>(index)];
    // The offset puts a trimmed image back in its place: a 16 x 24 image at offset (4, 4) covers
    // the same pixels as in SheetCanvas(0).
    painter.drawImage(frame.offset, frame.image);
    return image;
}

}  // namespace quenmor::testing
