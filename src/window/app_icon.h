// The program's 48 x 48 icon, drawn at run time.
#pragma once

#include <QIcon>

namespace quenmor::window {

inline constexpr int kAppIconSizePx = 48;

// A wizard's hat with stars on a blue disc.
QIcon MakeAppIcon();

}  // namespace quenmor::window
