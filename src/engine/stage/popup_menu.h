// SPDX-License-Identifier: GPL-3.0-or-later
// A character's pop-up menu: its visible commands, then the engine's entries and "Hide".
#pragma once

#include <QMenu>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace quenmor::engine {

struct MenuEntry {
    QString name;     // what choosing it reports
    QString caption;  // '&' marks the access key
    bool enabled = true;
};

// An entry of the engine's own after the commands, such as "Listen"; a disabled one says why in
// its tool tip.
struct EngineMenuEntry {
    QString caption;
    bool enabled = true;
    QString tool_tip;
    std::function<void()> chosen;
};

// Builds a fresh menu each time it opens (the entries may have changed) and pops it up without a
// nested event loop; the old menu goes once control is back in the event loop, so a choice may
// open the menu again or unload the character safely.
class PopupMenu {
  public:
    using Chosen = std::function<void(const QString& name)>;
    using Hide = std::function<void()>;

    explicit PopupMenu(QWidget* parent) : parent_(parent) {}
    ~PopupMenu();
    PopupMenu(const PopupMenu&) = delete;
    PopupMenu& operator=(const PopupMenu&) = delete;

    // Opens the menu at screen point `at`; false when there is no window to open it from.
    bool Open(QPoint at, const std::vector<MenuEntry>& entries, Chosen chosen, Hide hide,
              const std::vector<EngineMenuEntry>& engine_entries = {});
    // The menu last opened, for inspection; null before the first.
    QMenu* menu() const { return menu_; }

  private:
    QPointer<QWidget> parent_;
    QPointer<QMenu> menu_;
};

}  // namespace quenmor::engine
