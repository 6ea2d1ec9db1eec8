// SPDX-License-Identifier: GPL-3.0-or-later
// The names of pictures at larger scales, and which scale serves a screen.
#include <gtest/gtest.h>

#include "engine/file/png/picture_scales.h"

namespace quenmor::engine {
namespace {

TEST(PictureScalesTest, TheLargerPictureIsNamedAsIconThemesNameThem) {
    struct Case {
        const char* name;
        int scale;
        const char* scaled;
    };
    for (const Case& c : {
             Case{"frames/0001.png", 2, "frames/0001@2x.png"},
             Case{"mouths/wide.png", 3, "mouths/wide@3x.png"},
             Case{"a.b/face", 2, "a.b/face@2x"},  // a dot in a folder is no extension
             Case{"pictures/.hidden", 2, "pictures/.hidden@2x"},
             Case{"x.tar.png", 4, "x.tar@4x.png"},  // the last extension only
         }) {
        EXPECT_EQ(ScaledPictureName(QString::fromLatin1(c.name), c.scale),
                  QString::fromLatin1(c.scaled))
            << c.name;
    }
}

TEST(PictureScalesTest, TheSmallestScaleAtLeastTheScreensServesIt) {
    struct Case {
        std::vector<int> scales;
        double wanted;
        int served_by;
    };
    for (const Case& c : {
             Case{{}, 1, 1},
             Case{{}, 2, 1},
             Case{{2}, 1, 1},
             Case{{2}, 0.5, 1},
             Case{{2}, 1.0004, 1},
             Case{{2}, 1.25, 2},
             Case{{2}, 2, 2},
             Case{{2}, 2.0004, 2},
             Case{{2}, 3, 2},
             Case{{2, 3, 4}, 2.5, 3},
             Case{{4, 2}, 1.5, 2},
             Case{{3}, 2, 3},
         }) {
        EXPECT_EQ(ScaleServing(c.scales, c.wanted), c.served_by) << c.wanted;
    }
}

}  // namespace
}  // namespace quenmor::engine
