// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the window's font faces from fonts-wine.
#include "window/window_fonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <array>
#include <future>

#include <fontconfig/fontconfig.h>

namespace quenmor::window {
namespace {

// fonts-wine's faces: Tahoma regular and bold (outlines), MS Sans Serif (bitmap strikes of 13,
// 16 and 20 pixels, the 13-pixel one being the 8.25 pt face at 96 DPI).
constexpr std::array<const char*, 3> kFontFiles{
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};
constexpr char kBitmapFile[] = "ms_sans_serif.ttf";
constexpr char kBitmapFamily[] = "MS Sans Serif";
constexpr double kPlainDpi = 96.0;

// MS Sans Serif has only bitmap strikes for 96 DPI; on a screen scaled past that there is no
// strike of the size wanted and its letters come out tiny and spread apart, so the window takes
// Tahoma's outlines for it instead.
bool ScreenIsScaled() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr &&
           (screen->devicePixelRatio() > 1.0 || screen->logicalDotsPerInchY() > kPlainDpi);
}

// True once the faces that were there are in fontconfig's application set, read beside the
// application object's making; Qt lists that set with the system's fonts.
std::future<bool>& EarlyFaces() {
    static std::future<bool> reading;
    return reading;
}

// Qt's own way: it reads the file, adds it to fontconfig's application set and redoes its list.
void AddThroughQt(bool scaled) {
    for (const char* path : kFontFiles) {
        if (scaled && QString::fromUtf8(path).endsWith(QLatin1String(kBitmapFile))) {
            continue;
        }
        if (QFile::exists(QString::fromUtf8(path))) {
            // A file Qt cannot read returns -1; the window then falls back to a substitute.
            QFontDatabase::addApplicationFont(QString::fromUtf8(path));
        }
    }
}

}  // namespace

void StartReadingFontConfiguration() {
    // Qt's font database asks fontconfig for the same configuration, which stays loaded.
    EarlyFaces() = std::async(std::launch::async, [] {
        FcInit();
        bool any = false;
        for (const char* path : kFontFiles) {
            any = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path)) || any;
        }
        return any;
    });
}

void LoadWindowFonts() {
    static const bool loaded = [] {
        const bool early = EarlyFaces().valid() && EarlyFaces().get();
        const bool scaled = ScreenIsScaled();
        if (scaled) {
            QFont::insertSubstitution(QString::fromUtf8(kBitmapFamily), QStringLiteral("Tahoma"));
        }
        // Asked by its exact name: hasFamily() would also look the name up as an alias in
        // fontconfig, which costs a fontconfig match.
        if (early && !scaled && !QFontDatabase::styles(QStringLiteral("Tahoma")).isEmpty()) {
            return true;
        }
        if (early) {
            // The bitmap face went in before the screen was known, or Qt listed the fonts before
            // the faces were in: start again from an empty application set.
            FcConfigAppFontClear(nullptr);
        }
        AddThroughQt(scaled);
        return true;
    }();
    (void)loaded;
}

}  // namespace quenmor::window
