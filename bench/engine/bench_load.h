// SPDX-License-Identifier: GPL-3.0-or-later
// Load scaling: reading characters of growing size against decoding their pictures alone.
#pragma once

#include <QString>

namespace quenmor::bench {

// Writes characters of 32, 128, 512 and 2048 frames into `folder`, then prints, `runs` times
// each, "load.N ms" and "decode.N ms", and once "peak.N bytes" and "decoded.N bytes"; N is the
// frame count, or "merlin". `self` is this program, started once per file for its peak memory.
void RunLoadScaling(const QString& self, const QString& folder, int runs);

// Loads `path` and prints "peak bytes" (the resident peak the load added) and "decoded bytes".
void PrintLoadPeak(const QString& path);

}  // namespace quenmor::bench
