// Drawing the program's icon.
#include "window/app_icon.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quenmor::window {

QIcon MakeAppIcon() {
    QPixmap pixmap(kAppIconSizePx, kAppIconSizePx);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    // The disc.
    painter.setPen(QPen(QColor(20, 30, 70), 2.0));
    painter.setBrush(QColor(70, 110, 200));
    painter.drawEllipse(QRectF(2, 2, 44, 44));

    // The hat: a bent cone over a brim.
    QPainterPath cone;
    cone.moveTo(13, 36);
    cone.quadTo(22, 22, 27, 7);
    cone.quadTo(29, 20, 36, 36);
    cone.closeSubpath();
    painter.setPen(QPen(QColor(25, 15, 50), 1.5));
    painter.setBrush(QColor(90, 40, 150));
    painter.drawPath(cone);
    painter.drawEllipse(QRectF(8, 33, 32, 7));

    // Two stars on the hat.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 220, 80));
    painter.drawEllipse(QRectF(22, 26, 4, 4));
    painter.drawEllipse(QRectF(26, 17, 3, 3));
    painter.end();
    return QIcon(pixmap);
}

}  // namespace quenmor::window
