// SPDX-License-Identifier: GPL-3.0-or-later
// Cuts the bytes speech-dispatcher writes to the module into lines, keeping each within a cap.
#include "speechd/line_reader.h"

namespace quenmor::speechd {

void LineReader::Feed(const QByteArray& bytes) {
    qsizetype from = 0;
    while (from < bytes.size()) {
        const qsizetype end = bytes.indexOf('\n', from);
        const qsizetype stop = end < 0 ? bytes.size() : end;
        const qsizetype room = kLongestLine - pending_.text.size();
        const qsizetype length = stop - from;
        if (length > room) {
            pending_.text.append(bytes.constData() + from, room);
            pending_.overlong = true;
        } else {
            pending_.text.append(bytes.constData() + from, length);
        }
        if (end < 0)
            return;
        Line line = std::move(pending_);
        pending_ = Line{};
        on_line_(line);
        from = end + 1;
    }
}

}  // namespace quenmor::speechd
