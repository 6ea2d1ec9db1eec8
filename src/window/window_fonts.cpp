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

std::future<void>& FontConfiguration() {
    static std::future<void> reading;
    return reading;
}

}  // namespace

void StartReadingFontConfiguration() {
    // Qt's font database asks fontconfig for the same configuration, which stays loaded.
    FontConfiguration() = std::async(std::launch::async, [] { FcInit(); });
}

void LoadWindowFonts() {
    static const bool loaded = [] {
        if (FontConfiguration().valid())
            FontConfiguration().wait();
        const bool scaled = ScreenIsScaled();
        if (scaled) {
            QFont::insertSubstitution(QString::fromUtf8(kBitmapFamily), QStringLiteral("Tahoma"));
        }
        for (const char* path : kFontFiles) {
            if (scaled && QString::fromUtf8(path).endsWith(QLatin1String(kBitmapFile))) {
                continue;
            }
            if (QFile::exists(QString::fromUtf8(path))) {
                // A file Qt cannot read returns -1; the window then falls back to a substitute.
                QFontDatabase::addApplicationFont(QString::fromUtf8(path));
            }
        }
        return true;
    }();
    (void)loaded;
}

}  // namespace quenmor::window
