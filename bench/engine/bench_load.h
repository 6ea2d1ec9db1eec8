// SPDX-License-Identifier: GPL-3.0-or-later
// Load scaling: reading characters of growing size against decoding their pictures alone.
#pragma once

#include <QString>

namespace quenmor::bench {

// Writes characters of 32, 128, 512 and 2048 frames into `folder`, then prints, `runs` times
// each, "load.N ms" and "decode.N ms", and PrintLoadPeak's lines as "peak.N bytes" and so on;
// N is the frame count, or "merlin". `self` is this program, started `runs` times per file for
// its peak memory, each time in a fresh process.
void RunLoadScaling(const QString& self, const QString& folder, int runs);

// Loads `path` and prints "peak bytes" (the most data, anonymous memory, the load added),
// "decoded bytes", "peak_code bytes" (the program's and libraries' pages the load ran for the
// first time), "peak_total bytes" (the resident peak, both together) and the sampler's figures.
void PrintLoadPeak(const QString& path);

}  // namespace quenmor::bench
