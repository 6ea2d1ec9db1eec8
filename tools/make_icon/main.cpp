// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon, a wizard's hat with a star, and writes it as a 48 x 48, 256-colour
// .ico.
#include <QImage>
#include <cstdio>
#include <exception>

#include "hat_shapes.h"
#include "icon_file_writer.h"
#include "palette_reduction.h"

constexpr int kSizePx = 48;

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon <quenmor.ico>\n");
        return 2;
    }
    try {
        const quenmor::tools::IndexedImage icon =
            quenmor::tools::ReduceTo256Colours(quenmor::tools::PaintHat(kSizePx));
        quenmor::tools::SaveFile(
            argv[1], quenmor::tools::WriteIconFile(quenmor::tools::IconFileKind::kIcon, icon));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "make_icon: %s\n", error.what());
        return 1;
    }
    return 0;
}
