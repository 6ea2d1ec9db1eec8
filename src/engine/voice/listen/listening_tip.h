// SPDX-License-Identifier: GPL-3.0-or-later
// The small tip beside a character while it listens: "Listening…", then what it heard.
#pragma once

#include <QLabel>
#include <QRect>
#include <QTimer>

namespace quenmor::engine {

// A frameless tool-tip window that never takes focus. It stays up while listening and goes a
// little while after showing what was heard.
class ListeningTip final : public QLabel {
    Q_OBJECT

  public:
    static constexpr int kResultShownMs = 3000;

    explicit ListeningTip(QWidget* parent);

    // Shows `text` beside `character` (screen pixels): right of it, or left where the screen ends.
    void ShowListening(const QRect& character);
    void ShowResult(const QRect& character, const QString& text);
    void Place(const QRect& character);

  private:
    void SetText(const QString& text);

    QTimer hide_timer_;
};

}  // namespace quenmor::engine
