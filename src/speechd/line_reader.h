// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts the bytes speech-dispatcher writes to the module into lines, keeping each within a cap.
#pragma once

#include <QByteArray>
#include <functional>

namespace quenmor::speechd {

// One line of input, without its newline. A line longer than kLongestLine keeps its first
// kLongestLine bytes and is marked `overlong`, so that a runaway writer costs no more memory.
struct Line {
    QByteArray text;
    bool overlong = false;
};

class LineReader {
  public:
    static constexpr qsizetype kLongestLine = 1 << 20;

    explicit LineReader(std::function<void(const Line&)> on_line) : on_line_(std::move(on_line)) {}

    // Hands every whole line in `bytes` (with what came before) to the callback.
    void Feed(const QByteArray& bytes);

  private:
    std::function<void(const Line&)> on_line_;
    Line pending_;
};

}  // namespace quenmor::speechd
