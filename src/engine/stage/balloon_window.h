// SPDX-License-Identifier: GPL-3.0-or-later
// A character's speech or thought balloon: its own small window beside the character.
#pragma once

#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "engine/anim/character_view.h"
#include "engine/file/base/character_data.h"
#include "engine/stage/desktop.h"

namespace quenmor::engine {

// Like a comic's: a rounded warm box with a thin dark border and a tail pointing at the speaker's
// mouth (a chain of small circles for a thought). It wraps the text to the character's style and
// shows only the last `lines` lines, so older words scroll away as new ones come.
class BalloonWindow final : public QWidget {
    Q_OBJECT

  public:
    enum class Side { Above, Below, Left, Right };

    BalloonWindow(const BalloonStyle& style, const QString& character_name, QWidget* parent);

    void SetText(BalloonKind kind, const QString& text);
    // Places the balloon by the character's window `character` (screen pixels), the tail aiming
    // at `mouth` (screen pixels): above it when there is room on the screen, else below, else
    // beside it; never off the screen.
    void PlaceBy(const QRect& character, QPoint mouth);
    void SetCompositing(Compositing compositing);
    // On a desktop whose window manager leaves windows where it puts them, the balloon places
    // itself, out of the window manager's hands (an override-redirect window).
    void PlaceWithoutWindowManager();

    // The X property that holds the text the balloon shows, for desktop tools (`xprop -spy`).
    static constexpr const char* kTextProperty = "QUENMOR_BALLOON_TEXT";

    // The lines now shown, and where the balloon went.
    const QStringList& lines() const { return shown_lines_; }
    Side side() const { return side_; }
    const QImage& picture() const { return picture_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QStringList Wrap(const QString& text) const;
    void Render();

    BalloonStyle style_;
    QFont font_;
    BalloonKind kind_ = BalloonKind::Speech;
    QStringList shown_lines_;
    QSize box_size_;
    Side side_ = Side::Above;
    QPoint tail_target_;  // in window coordinates
    Compositing compositing_ = Compositing::Available;
    QImage picture_;
};

}  // namespace quenmor::engine
