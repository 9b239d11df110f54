/*
 * Draws the shared 16 by 16 action icons with QPainter and hands them out by index. ActionImage
 * rejects indices outside 0 to ActionImageCount - 1, and Draw picks the drawing by range: indices
 * 0 to 6 get lettered badges, the sent and not-sent indices get a check mark and an exclamation
 * mark, and the busy range gets one frame of a dot ring each. The remaining indices, 7 to 11, get
 * a transparent image. Each icon is drawn on first request and kept in a function-local static
 * array.
 */
#include "shell/ActionImages.h"

#include <QPainter>
#include <QPixmap>

#include <array>

namespace {

constexpr int Size = 16;

// A filled circle with a darker rim and a white bold letter in the centre; the 10-pixel font
// leaves room for two characters, as in "12".
QPixmap Badge(const QColor &Fill, const QString &Letter)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Fill.darker(140));
    painter.setBrush(Fill);
    // The half-pixel offset puts the one-pixel antialiased rim on pixel centres, so the edge of
    // the pixmap does not clip it.
    painter.drawEllipse(QRectF(0.5, 0.5, Size - 1, Size - 1));
    QFont font = painter.font();
    font.setPixelSize(10);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, Size, Size), Qt::AlignCenter, Letter);
    return pixmap;
}

QPixmap Sent()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x2e, 0x8b, 0x3c), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A green check mark of two strokes with round ends.
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return pixmap;
}

QPixmap NotSent()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xd0, 0x30, 0x20));
    painter.drawEllipse(QRectF(1, 1, Size - 2, Size - 2));
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // A white exclamation mark on a red disc: a short stroke and a dot beneath it.
    painter.drawLine(QPointF(8, 4), QPointF(8, 9));
    painter.drawPoint(QPointF(8, 12));
    return pixmap;
}

QPixmap BusyFrame(int Frame)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Twelve dots on a ring, the brightest one moving a step per frame.
    for (int dot = 0; dot < 12; ++dot) {
        // How many steps a dot is behind the frame's brightest dot; the "+ 12" keeps the left
        // operand of % non-negative. For frame 3: dot 3 has age 0 and alpha 255, dot 2 has age 1
        // and alpha 237, and dot 4 has age 11 and alpha 57.
        const int age = (Frame - dot + 12) % 12;
        QColor colour(0x30, 0x60, 0xc0);
        colour.setAlpha(255 - age * 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.save();
        // Rotating about the centre and then drawing the dot at y = -7 puts the dot centres on a
        // ring of radius 5.7, spaced 30 degrees apart.
        painter.translate(Size / 2.0, Size / 2.0);
        painter.rotate(dot * 30.0);
        painter.drawEllipse(QRectF(-1.3, -7, 2.6, 2.6));
        painter.restore();
    }
    return pixmap;
}

QPixmap Draw(int Index)
{
    // Goal, card, game event, match event, time-out, 12-metre shot, free message.
    static const std::array<std::pair<QColor, const char16_t *>, 7> kinds{{
        {QColor(0x2e, 0x8b, 0x3c), u"Г"},
        {QColor(0xd0, 0x30, 0x20), u"К"},
        {QColor(0x30, 0x60, 0xc0), u"С"},
        {QColor(0x60, 0x60, 0x60), u"М"},
        {QColor(0xe0, 0x90, 0x10), u"Т"},
        {QColor(0x80, 0x30, 0xa0), u"12"},
        {QColor(0x40, 0x90, 0xa0), u"i"},
    }};
    if (Index >= 0 && Index < static_cast<int>(kinds.size()))
        return Badge(kinds[Index].first, QString::fromUtf16(kinds[Index].second));
    if (Index == ActionImageSent)
        return Sent();
    if (Index == ActionImageNotSent)
        return NotSent();
    if (Index >= ActionImageBusyFirst && Index <= ActionImageBusyLast)
        return BusyFrame(Index - ActionImageBusyFirst);
    // Every index gets an image of the same size, even one without a drawing.
    QPixmap empty(Size, Size);
    empty.fill(Qt::transparent);
    return empty;
}

} // namespace

QIcon ActionImage(int Index)
{
    static std::array<QIcon, ActionImageCount> cache;
    if (Index < 0 || Index >= ActionImageCount)
        return {};
    // A null icon means this index has not been drawn yet.
    if (cache[Index].isNull())
        cache[Index] = QIcon(Draw(Index));
    return cache[Index];
}
