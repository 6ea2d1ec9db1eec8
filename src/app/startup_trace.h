// SPDX-License-Identifier: GPL-3.0-or-later
// Notes when each start-up step ends, for the start-up benchmark; silent unless asked for.
#pragma once

class QObject;

namespace quenmor::app {

// When QUENMOR_STARTUP_TRACE names a file, each step's end is appended to it as "step MS", in
// milliseconds since QUENMOR_EXEC_NS (the CLOCK_MONOTONIC time at which the benchmark started the
// program, in nanoseconds) or else since the first mark. With QUENMOR_STARTUP_TRACE_CPU set as
// well, each step is followed by "cpu.step MS", the calling thread's processor time by then: a
// step whose wall time grows more than its processor time was waiting.
void MarkStartup(const char* step);

// With the trace on, marks the first paint of each top-level window of the application as
// "paint.<window title>". Must follow the QApplication.
void MarkFirstPaints();

}  // namespace quenmor::app
