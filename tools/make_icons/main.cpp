// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon for the hicolor theme: 48 x 48 from the program's own .ico when given,
// larger PNG sizes and a scalable SVG from the icon's shapes.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <array>
#include <cstdio>

#include "hat_shapes.h"
#include "svg_icon.h"

namespace {

// Fills a hicolor theme folder with one small PNG, four larger ones and an SVG. main takes the
// small picture from the given .ico or from PaintHat, and SavePng stores each picture under the
// path that IconPath builds. A failed write is reported through Fail and remembered, but the
// remaining files are still attempted, and the exit code tells the outcome at the end.
constexpr char kIconName[] = "io.github.quenmor.Quenmor";
constexpr std::array<int, 4> kDrawnSizes_px{64, 128, 256, 512};
constexpr int kProgramIconSize_px = 48;

// Returns false so that a caller can report and fail in one expression, as SavePng does.
bool Fail(const QString& message) {
    std::fprintf(stderr, "make_icons: %s\n", qPrintable(message));
    return false;
}

// Also creates the folder with its missing parents, so the caller can write at once. Size folder
// "64x64" gives <theme>/64x64/apps/io.github.quenmor.Quenmor.png.
QString IconPath(const QString& theme_dir, const QString& size_dir, const QString& extension) {
    const QString folder = theme_dir + QStringLiteral("/") + size_dir + QStringLiteral("/apps");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/") + QLatin1String(kIconName) + extension;
}

bool SavePng(const QImage& image, const QString& theme_dir) {
    // One argument fills both places, so the folder name is right only for square images.
    const QString size_dir = QStringLiteral("%1x%1").arg(image.width());
    const QString path = IconPath(theme_dir, size_dir, QStringLiteral(".png"));
    return image.save(path, "PNG") || Fail(QStringLiteral("cannot write %1").arg(path));
}

// The 48 x 48 picture of the program's .ico, so the menu shows what the window shows.
QImage ProgramIcon(const QString& ico_path) {
    QImageReader reader(ico_path, "ico");
    QImage image = reader.read();
    // The result of Fail is dropped here: falling back to the drawn hat prints a message but
    // leaves the exit code alone.
    if (image.isNull() || image.size() != QSize(kProgramIconSize_px, kProgramIconSize_px)) {
        Fail(QStringLiteral("%1: no 48 x 48 picture (%2); drawing it instead")
                 .arg(ico_path, reader.errorString()));
        return quenmor::tools::PaintHat(kProgramIconSize_px);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

int main(int argc, char** argv) {
    // Qt removes the options it recognises from argc and argv, so the arguments are counted after
    // this.
    const QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_icons <output folder> [<program icon .ico>]\n");
        return 2;
    }
    const QString theme_dir = QString::fromLocal8Bit(argv[1]) + QStringLiteral("/hicolor");
    const QImage small = argc == 3 ? ProgramIcon(QString::fromLocal8Bit(argv[2]))
                                   : quenmor::tools::PaintHat(kProgramIconSize_px);
    bool ok = SavePng(small, theme_dir);
    for (const int size_px : kDrawnSizes_px) {
        // SavePng stands before `&& ok` so that it runs even after an earlier failure.
        ok = SavePng(quenmor::tools::PaintHat(size_px), theme_dir) && ok;
    }
    const QString svg_path =
        IconPath(theme_dir, QStringLiteral("scalable"), QStringLiteral(".svg"));
    QFile svg(svg_path);
    if (!svg.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        svg.write(quenmor::tools::WriteSvg(quenmor::tools::HatShapes())) < 0) {
        ok = Fail(QStringLiteral("cannot write %1").arg(svg_path));
    }
    return ok ? 0 : 1;
}
