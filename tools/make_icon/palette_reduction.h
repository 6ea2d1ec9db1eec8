// SPDX-License-Identifier: GPL-3.0-or-later
// Turning a drawn picture into a 256-colour palette image with a one-bit transparency mask.
#pragma once

#include <QImage>

#include "formats/icon_file.h"

namespace quenmor::tools {

// Pixels at least half opaque keep their colour, the rest become see-through (palette entry 0,
// black, behind the mask). The colours are reduced by median cut to at most 255 entries beside
// entry 0; a picture with fewer colours keeps them exactly.
formats::IndexedImage ReduceTo256Colours(const QImage& picture);

}  // namespace quenmor::tools
