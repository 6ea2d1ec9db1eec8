// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon, a wizard's hat with a star, and writes it as a 48 x 48, 256-colour
// .ico.
#include <QImage>
#include <cstdio>
#include <exception>

#include "formats/icon_file.h"
#include "formats/save_file.h"
#include "hat_shapes.h"
#include "palette_reduction.h"

constexpr int kSizePx = 48;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <quenmor.ico>\n");
        return 2;
    }
    try {
        const quenmor::formats::IndexedImage icon =
            quenmor::tools::ReduceTo256Colours(quenmor::tools::PaintHat(kSizePx));
        quenmor::formats::SaveFile(
            argv[1], quenmor::formats::WriteIconFile(quenmor::formats::IconFileKind::kIcon, icon));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
