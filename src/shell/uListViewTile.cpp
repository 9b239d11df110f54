/*
 * Turns a QListWidget into a single column of full-width tiles, each with an icon, a bold caption
 * and a second line of text. SetTileView configures the list and installs two helpers:
 * TTileDelegate, which sizes and paints the items, and TTileResize, which watches the viewport.
 * When the viewport is resized, UpdateTileSize makes the list lay its items out again, so the tile
 * width, which the delegate takes from the viewport, follows the window.
 */
#include "shell/uListViewTile.h"

#include <QApplication>
#include <QEvent>
#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {
constexpr int TileMargin = 18;
constexpr int MinTileHeight = 32;
constexpr int IconSize = 32;
constexpr int Padding = 6;

class TTileDelegate : public QStyledItemDelegate
{
  public:
    explicit TTileDelegate(QListWidget *List) : QStyledItemDelegate(List), FList(List) {}

    QSize sizeHint(const QStyleOptionViewItem &Option, const QModelIndex &) const override
    {
        // Every tile is the viewport's width less the margin, but never under 100 pixels; with
        // uniform item sizes the view takes one hint for all items.
        return {std::max(FList->viewport()->width() - TileMargin, 100), TileHeight(Option.font)};
    }

    static int TileHeight(const QFont &Font)
    {
        QFont bold = Font;
        bold.setBold(true);
        // Two lines of text must fit whole: the Cyrillic of a larger font is not cut off.
        const int text = QFontMetrics(bold).height() + QFontMetrics(Font).height();
        // Example: a bold line of 17 pixels and a normal one of 16 need 33 + 12 = 45, which is
        // above the icon's 32 + 12 = 44 and the floor of 32.
        return std::max({MinTileHeight, IconSize + 2 * Padding, text + 2 * Padding});
    }

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        const QWidget *widget = option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        // The panel (hover, selection, focus) as the style draws it, then our own contents.
        option.text.clear();
        option.icon = QIcon();
        style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, Painter, widget);

        const QRect rect = Option.rect.adjusted(Padding, Padding, -Padding, -Padding);
        const QIcon icon = Index.data(Qt::DecorationRole).value<QIcon>();
        const QRect iconRect(rect.left(), rect.top() + (rect.height() - IconSize) / 2, IconSize, IconSize);
        icon.paint(Painter, iconRect);

        const bool selected = Option.state & QStyle::State_Selected;
        const QPalette::ColorGroup group = Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        const QColor textColour =
            Option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
        // The second line uses the placeholder colour, or the same colour as the caption when the
        // tile is selected.
        QColor lineColour = selected ? textColour : Option.palette.color(group, QPalette::PlaceholderText);

        QRect textRect = rect.adjusted(IconSize + Padding * 2, 0, 0, 0);
        QFont bold = Option.font;
        bold.setBold(true);
        const int captionHeight = QFontMetrics(bold).height();
        Painter->save();
        Painter->setFont(bold);
        Painter->setPen(textColour);
        const QString caption = Index.data(Qt::DisplayRole).toString();
        // Both lines are elided on the right to the text width, so a long caption ends in an
        // ellipsis instead of running past the tile.
        Painter->drawText(QRect(textRect.left(), textRect.top(), textRect.width(), captionHeight),
                          Qt::AlignLeft | Qt::AlignVCenter,
                          QFontMetrics(bold).elidedText(caption, Qt::ElideRight, textRect.width()));
        Painter->setFont(Option.font);
        Painter->setPen(lineColour);
        const QString line = Index.data(TileTextRole).toString();
        Painter->drawText(QRect(textRect.left(), textRect.top() + captionHeight, textRect.width(),
                                textRect.height() - captionHeight),
                          Qt::AlignLeft | Qt::AlignTop,
                          QFontMetrics(Option.font).elidedText(line, Qt::ElideRight, textRect.width()));
        Painter->restore();
    }

  private:
    QListWidget *FList;
};

class TTileResize : public QObject
{
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override
    {
        if (Event->type() == QEvent::Resize)
            if (auto *list = qobject_cast<QListWidget *>(Watched->parent()))
                UpdateTileSize(list);
        // Returning false lets the viewport handle its resize as usual; the filter only adds the
        // relayout.
        return false;
    }
};
} // namespace

void SetTileView(QListWidget *List)
{
    List->setViewMode(QListView::ListMode);
    List->setFlow(QListView::TopToBottom);
    List->setResizeMode(QListView::Adjust);
    List->setUniformItemSizes(true);
    List->setSpacing(2);
    List->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    List->setIconSize(QSize(IconSize, IconSize));
    List->setItemDelegate(new TTileDelegate(List));
    // The filter object is parented to the list and is destroyed together with it.
    List->viewport()->installEventFilter(new TTileResize(List));
    UpdateTileSize(List);
}

void UpdateTileSize(QListWidget *List)
{
    // The delegate asks the viewport's width; the view has to lay its items out again.
    List->doItemsLayout();
}
