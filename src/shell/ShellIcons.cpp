/*
 * Draws the main window's icons at run time onto 32-pixel transparent pixmaps. Each drawing
 * function starts from Canvas, paints antialiased in the shared Ink and Accent colours and returns
 * its pixmap. ShellIcon picks the drawing by enum value, draws it anew on each call and wraps it
 * in a QIcon.
 */
#include "shell/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {
constexpr int Size = 32;
const QColor Ink(0x2f, 0x55, 0x8f);
const QColor Accent(0xd9, 0x8c, 0x1f);

QPixmap Canvas()
{
    QPixmap pixmap(Size, Size);
    // A new QPixmap's contents are undefined, so it is cleared before any painting; whatever a
    // drawing leaves unpainted stays transparent.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPixmap Home()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xe8, 0xef, 0xfa));
    p.drawPolygon(QPolygonF({QPointF(6, 15), QPointF(16, 6), QPointF(26, 15), QPointF(26, 27), QPointF(6, 27)}));
    p.setBrush(Accent);
    p.drawRect(QRectF(13, 18, 6, 9));
    return pixmap;
}

QPixmap Book()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(0xe8, 0xef, 0xfa));
    p.drawRoundedRect(QRectF(7, 4, 19, 24), 2, 2);
    p.setBrush(Ink);
    p.drawRect(QRectF(7, 4, 4, 24));
    p.setPen(QPen(Ink, 1.6));
    for (int y : {11, 16, 21})
        p.drawLine(QPointF(14, y), QPointF(23, y));
    return pixmap;
}

QPixmap Cup()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Accent.darker(150), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Accent);
    QPainterPath bowl;
    bowl.moveTo(9, 5);
    bowl.lineTo(23, 5);
    bowl.cubicTo(23, 15, 20, 19, 16, 19);
    bowl.cubicTo(12, 19, 9, 15, 9, 5);
    p.drawPath(bowl);
    p.setBrush(Qt::NoBrush);
    // Qt arcs take angles in sixteenths of a degree: 90 * 16 starts at the top and 180 * 16 sweeps
    // half a turn counter-clockwise, which gives the left handle; the right one starts at the
    // bottom (-90) and sweeps the other half.
    p.drawArc(QRectF(4, 7, 7, 8), 90 * 16, 180 * 16);
    p.drawArc(QRectF(21, 7, 7, 8), -90 * 16, 180 * 16);
    p.drawLine(QPointF(16, 19), QPointF(16, 24));
    p.setBrush(Accent);
    p.drawRect(QRectF(10, 24, 12, 4));
    return pixmap;
}

QPixmap Gear()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Moving the origin to the centre lets every tooth be drawn with the same rectangle and turned
    // by rotate; save and restore undo each rotation so the 45-degree turns do not add up.
    p.translate(Size / 2.0, Size / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    for (int tooth = 0; tooth < 8; ++tooth) {
        p.save();
        p.rotate(tooth * 45.0);
        p.drawRect(QRectF(-2.5, -13, 5, 6));
        p.restore();
    }
    // The body disc of radius 9 covers the inner ends of the teeth, which reach from 7 to 13
    // pixels out; the white disc of radius 4 makes the hole.
    p.drawEllipse(QPointF(0, 0), 9, 9);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 4, 4);
    return pixmap;
}

QPixmap Magnifier()
{
    QPixmap pixmap = Canvas();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x55, 0x55, 0x55), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(13, 13), 8, 8);
    p.drawLine(QPointF(19, 19), QPointF(27, 27));
    return pixmap;
}
} // namespace

QIcon ShellIcon(TShellIcon Icon)
{
    switch (Icon) {
    case siMain:
        return QIcon(Home());
    case siReference:
        return QIcon(Book());
    case siTournament:
        return QIcon(Cup());
    case siSettings:
        return QIcon(Gear());
    case siSearch:
        return QIcon(Magnifier());
    }
    // Reached only with a value that none of the cases names, and gives an empty icon.
    return {};
}
