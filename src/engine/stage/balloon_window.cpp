// SPDX-License-Identifier: GPL-3.0-or-later
// A character's speech or thought balloon: its own small window beside the character.
#include "engine/stage/balloon_window.h"

#include <QBitmap>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpression>
#include <QScreen>
#include <algorithm>

#include "workarea/screen_work_area.h"

namespace quenmor::engine {
namespace {

constexpr int kPaddingPx = 8;
// Also sets the narrowest box and how near a corner the tail may join.
constexpr int kCornerPx = 10;
constexpr int kTailPx = 16;  // room between box and character for the tail
constexpr int kMaxLines = 20;

// A point off every screen falls back to the primary screen, and no screen at all to a fixed
// rectangle, so placement always has an area to work in.
QRect ScreenArea(QPoint near) {
    QScreen* screen = QGuiApplication::screenAt(near);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? workarea::ScreenWorkArea(screen) : QRect(0, 0, 1024, 768);
}

}  // namespace

// Only the font size is limited here; style_ keeps its raw line settings, which Wrap() and
// SetText() clamp where they use them.
BalloonWindow::BalloonWindow(const BalloonStyle& style, const QString& character_name,
                             QWidget* parent)
    : QWidget(parent),
      style_(style),
      font_(style.font_family, std::clamp(style.font_size_pt, 4, 72)) {
    MakeCharacterWindow(*this);
    setWindowTitle(character_name + QStringLiteral(" balloon"));
}

// Fills each line with as many words as fit. With an average character of 7 px, 32 characters per
// line give 224 px, while 4 give 28 px, raised to 60. Any run of whitespace, line breaks included,
// counts as one space, and blank text gives no lines.
QStringList BalloonWindow::Wrap(const QString& text) const {
    const QFontMetrics metrics(font_);
    const int width_px =
        std::clamp(std::clamp(style_.chars_per_line, 4, 200) * metrics.averageCharWidth(), 60, 800);
    QStringList lines;
    QString line;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        if (metrics.horizontalAdvance(joined) <= width_px) {
            line = joined;
            continue;
        }
        if (!line.isEmpty())
            lines << line;
        // A word wider than a line is broken where it overflows.
        line = word;
        // Each pass cuts off the longest start that fits, but at least one character, so the loop
        // ends even if a single character is too wide. With room for 4 equal characters, a word of
        // 10 becomes 4, 4 and 2; the last piece stays in `line`, where the next word may join it.
        while (metrics.horizontalAdvance(line) > width_px && line.size() > 1) {
            int fits = static_cast<int>(line.size()) - 1;
            while (fits > 1 && metrics.horizontalAdvance(line.left(fits)) > width_px)
                --fits;
            lines << line.left(fits);
            line = line.mid(fits);
        }
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

void BalloonWindow::SetText(BalloonKind kind, const QString& text) {
    kind_ = kind;
    QStringList lines = Wrap(text);
    const int keep = std::clamp(style_.lines, 1, kMaxLines);
    if (lines.size() > keep)
        lines = lines.mid(lines.size() - keep);
    shown_lines_ = lines;
    const QFontMetrics metrics(font_);
    int width_px = 0;
    for (const QString& line : shown_lines_)
        width_px = std::max(width_px, metrics.horizontalAdvance(line));
    // Empty text still gets a box one line high, and the width leaves room for both rounded
    // corners: at least 2 * 10 + 2 * 8 = 36 px.
    box_size_ =
        QSize(std::max(width_px, 2 * kCornerPx) + 2 * kPaddingPx,
              std::max<int>(1, shown_lines_.size()) * metrics.lineSpacing() + 2 * kPaddingPx);
    // The property gets the whole text, including lines cut from the picture.
    SetTextProperty(*this, kTextProperty, text);
    Render();
}

// Tries above, below, then right, and takes the left without checking, leaving the clamps below to
// bring it back on screen. With the area's top at 0, a character at 300 and a box 100 px high, the
// balloon needs 116 px and goes above, at 184.
void BalloonWindow::PlaceBy(const QRect& character, QPoint mouth) {
    const QRect area = ScreenArea(character.center());
    const QSize whole = box_size_ + QSize(0, kTailPx);
    const QSize wide = box_size_ + QSize(kTailPx, 0);
    const int centred_x = mouth.x() - whole.width() / 2;
    QRect rect;
    Side side = Side::Above;
    if (character.top() - whole.height() >= area.top()) {
        side = Side::Above;
        rect = QRect(QPoint(centred_x, character.top() - whole.height()), whole);
    } else if (character.bottom() + whole.height() <= area.bottom()) {
        // QRect::bottom() is the last row inside, so a balloon starting at bottom() + 1 ends
        // exactly at bottom() + height.
        side = Side::Below;
        rect = QRect(QPoint(centred_x, character.bottom() + 1), whole);
    } else if (character.right() + wide.width() <= area.right()) {
        side = Side::Right;
        rect = QRect(QPoint(character.right() + 1, mouth.y() - wide.height() / 2), wide);
    } else {
        side = Side::Left;
        rect = QRect(QPoint(character.left() - wide.width(), mouth.y() - wide.height() / 2), wide);
    }
    // Keep it on the screen, even when the character is partly off it.
    rect.moveLeft(std::clamp(rect.left(), area.left(),
                             std::max(area.left(), area.right() - rect.width() + 1)));
    // The std::max keeps the clamp's limits in order when the balloon is larger than the area; it
    // then sits at the area's top and runs over at the far end.
    rect.moveTop(std::clamp(rect.top(), area.top(),
                            std::max(area.top(), area.bottom() - rect.height() + 1)));
    // A balloon that only moves along with its character keeps its picture.
    const QPoint tail_target = mouth - rect.topLeft();
    // The target is relative to the balloon's corner: mouth (500, 300) and corner (400, 150) give
    // (100, 150), and still do after both shift by 20. This must be compared before side_ and
    // tail_target_ are overwritten.
    const bool same_picture = tail_target == tail_target_ && side == side_ && !picture_.isNull() &&
                              picture_.deviceIndependentSize().toSize() == rect.size();
    side_ = side;
    tail_target_ = tail_target;
    // Comes before Render(), which then finds the window already at the right size.
    setGeometry(rect);
    if (!same_picture)
        Render();
}

void BalloonWindow::PlaceWithoutWindowManager() {
    if (windowFlags() & Qt::BypassWindowManagerHint)
        return;
    // Read before the flags change, since that hides the window and isVisible() would then be
    // false.
    const bool shown = isVisible();
    const QRect place = geometry();
    setWindowFlags(windowFlags() | Qt::BypassWindowManagerHint);  // hides it
    setGeometry(place);
    if (shown)
        show();
}

void BalloonWindow::SetCompositing(Compositing compositing) {
    if (compositing == compositing_)
        return;
    compositing_ = compositing;
    // Render() sets a mask but never removes one, so the old outline would go on clipping the
    // window.
    if (compositing_ == Compositing::Available)
        clearMask();
    Render();
}

// Draws the whole balloon into picture_ in window coordinates, from the text, box size, side and
// tail target set earlier. Whatever changes one of those must call this again, as paintEvent()
// only copies the picture.
void BalloonWindow::Render() {
    // Nothing to draw before the first text has given the box a size.
    if (box_size_.isEmpty())
        return;
    const QSize size = side_ == Side::Above || side_ == Side::Below ? box_size_ + QSize(0, kTailPx)
                                                                    : box_size_ + QSize(kTailPx, 0);
    QRect box(QPoint(0, 0), box_size_);
    // The tail's room lies on the side facing the character, so the box shifts only when that is
    // the top or the left.
    if (side_ == Side::Below)
        box.moveTop(kTailPx);
    if (side_ == Side::Right)
        box.moveLeft(kTailPx);
    // Where the tail leaves the box, and towards where it points (clamped to the tail's room).
    const QPoint target(std::clamp(tail_target_.x(), 0, size.width() - 1),
                        std::clamp(tail_target_.y(), 0, size.height() - 1));
    QPointF base;
    QPointF tip;
    // Keeps the tail's base off the rounded corners: a box 100 px wide allows x from 16 to 83. The
    // std::max calls keep the limits in order for a very small box.
    const int inner_left = box.left() + kCornerPx + 6;
    const int inner_right = std::max(inner_left, box.right() - kCornerPx - 6);
    const int inner_top = box.top() + kCornerPx;
    const int inner_bottom = std::max(inner_top, box.bottom() - kCornerPx);
    // The base stays within the inner limits while the tip may go nearly to the window's edge, so
    // the tail slants towards a mouth beside the box. In a window 100 px wide, a target at x = 0
    // gives a base at 16 and a tip at 2.
    switch (side_) {
        case Side::Above:
            base = QPointF(std::clamp(target.x(), inner_left, inner_right), box.bottom());
            tip = QPointF(std::clamp(target.x(), 2, size.width() - 3), size.height() - 1);
            break;
        case Side::Below:
            base = QPointF(std::clamp(target.x(), inner_left, inner_right), box.top());
            tip = QPointF(std::clamp(target.x(), 2, size.width() - 3), 0);
            break;
        case Side::Right:
            base = QPointF(box.left(), std::clamp(target.y(), inner_top, inner_bottom));
            tip = QPointF(0, std::clamp(target.y(), 2, size.height() - 3));
            break;
        case Side::Left:
            base = QPointF(box.right(), std::clamp(target.y(), inner_top, inner_bottom));
            tip = QPointF(size.width() - 1, std::clamp(target.y(), 2, size.height() - 3));
            break;
    }
    QPainterPath shape;
    // The first thought bubble overlaps the box's edge; winding fill paints the overlap instead of
    // leaving a hole.
    shape.setFillRule(Qt::WindingFill);
    // Inset by half a pixel so the 1 px border falls inside the window.
    shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kCornerPx, kCornerPx);
    const QPointF along =
        (side_ == Side::Above || side_ == Side::Below) ? QPointF(7, 0) : QPointF(0, 7);
    if (kind_ == BalloonKind::Speech) {
        QPainterPath tail;
        tail.moveTo(base - along);
        tail.lineTo(tip);
        tail.lineTo(base + along);
        tail.closeSubpath();
        // Merged rather than added, so no border line is drawn across the tail's opening.
        shape = shape.united(tail);
    } else {
        // A thought trails off in three shrinking bubbles.
        for (int step = 0; step < 3; ++step) {
            // For a straight 16 px tail the centres lie 4, 8 and 12 px from the base, with radii
            // 4.5, 3.2 and 1.9.
            const double share = (step + 1) / 4.0;
            const QPointF centre = base + (tip - base) * share;
            const double radius = 4.5 - step * 1.3;
            shape.addEllipse(centre, radius, radius);
        }
    }
    // Drawn at the screen's pixels, so the text stays sharp on a scaled screen.
    const qreal pixel_ratio = devicePixelRatioF();
    // A 200 by 116 balloon at ratio 1.5 gets 300 by 174 pixels; with the ratio set on the image,
    // the painting below keeps using window coordinates.
    picture_ = QImage((QSizeF(size) * pixel_ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture_.setDevicePixelRatio(pixel_ratio);
    // A new QImage holds undefined pixels, so it must be cleared before painting.
    picture_.fill(Qt::transparent);
    {
        // The block ends the painter before the image is read for the mask.
        QPainter painter(&picture_);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(style_.border_color, 1));
        painter.setBrush(style_.background_color);
        painter.drawPath(shape);
        painter.setFont(font_);
        painter.setPen(style_.text_color);
        const QFontMetrics metrics(font_);
        // drawText() takes the baseline, hence the ascent below the padding.
        int y = box.top() + kPaddingPx + metrics.ascent();
        for (const QString& line : shown_lines_) {
            painter.drawText(box.left() + kPaddingPx, y, line);
            y += metrics.lineSpacing();
        }
    }
    if (size != this->size())
        resize(size);
    if (compositing_ == Compositing::Missing) {
        // Without compositing, transparent pixels cannot show what is behind, so the window is cut
        // to the balloon's outline. Masks are in window coordinates, so a scaled picture is first
        // brought back to that size.
        QImage outline = pixel_ratio == 1.0 ? picture_ : picture_.scaled(size);
        outline.setDevicePixelRatio(1.0);
        QRegion region(QBitmap::fromImage(outline.createAlphaMask()));
        if (region.isEmpty())
            region = QRegion(0, 0, 1, 1);
        setMask(region);
    }
    update();
}

void BalloonWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Replaces the window's pixels, alpha included, instead of blending the new picture over what
    // was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, picture_);
}

}  // namespace quenmor::engine
