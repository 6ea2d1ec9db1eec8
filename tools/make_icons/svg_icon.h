// SPDX-License-Identifier: GPL-3.0-or-later
// Writing the icon's shapes as a scalable SVG picture.
#pragma once

#include <QByteArray>
#include <vector>

#include "hat_shapes.h"

namespace quenmor::tools {

// A standalone SVG document of `shapes` on the 48-unit canvas.
QByteArray WriteSvg(const std::vector<HatShape>& shapes);

}  // namespace quenmor::tools
