// SPDX-License-Identifier: GPL-3.0-or-later
// Whether the desktop asks programs not to disturb the user now, where it tells: GNOME's
// show-banners setting.
#pragma once

namespace quenmor::companion {

// True while org.gnome.desktop.notifications show-banners is false; false where that setting is
// not installed.
bool DesktopAsksNotToDisturb();

}  // namespace quenmor::companion
