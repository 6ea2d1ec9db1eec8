// Loading the window's font faces from fonts-wine.
#include "window/window_fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QString>
#include <array>

namespace quenmor::window {
namespace {

// fonts-wine's faces: Tahoma regular and bold (outlines), MS Sans Serif (bitmap strikes of 13,
// 16 and 20 pixels, the 13-pixel one being the 8.25 pt face at 96 DPI).
constexpr std::array<const char*, 3> kFontFiles{
    "/usr/share/wine/fonts/tahoma.ttf",
    "/usr/share/wine/fonts/tahomabd.ttf",
    "/usr/share/wine/fonts/ms_sans_serif.ttf",
};

}  // namespace

void LoadWindowFonts() {
    static const bool loaded = [] {
        for (const char* path : kFontFiles) {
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
