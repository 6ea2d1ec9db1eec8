// SPDX-License-Identifier: GPL-3.0-or-later
// Many characters at once: CPU share and resident memory with all of them shown and animating.
#pragma once

namespace quenmor::bench {

// Loads Merlin `count` times under different identifiers, shows them side by side, plays a
// looping animation on each and prints "cpu_percent.N share" and "rss.N bytes" measured over
// `seconds` (N is `count`), then "load_ms.N" for loading them all. Needs a desktop.
void RunManyCharacters(int count, int seconds);

}  // namespace quenmor::bench
