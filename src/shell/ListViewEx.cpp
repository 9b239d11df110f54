/*
 * A QTreeWidget that sorts its own rows on header clicks, shades alternate rows and marks rows in
 * red. ColumnClick and the setters update the column and order, then Sort saves the selection,
 * reorders the rows of the root or of each group through SortChildren, and restores the selection
 * and the current row. SortChildren compares with the callback if one is set, and otherwise by the
 * column's mode, with keys read once per sort.
 */
#include "shell/ListViewEx.h"

#include <QHeaderView>
#include <QFocusEvent>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <numeric>

namespace {
constexpr int MarkRole = Qt::UserRole + 8; // the saved game's mark ("state icon 8")
const QColor MarkColour(0xc0, 0x10, 0x10);

// One row's sort key, worked out once per sort rather than once per comparison.
struct TSortKey
{
    std::string Text;
    double Number = 0;
    unsigned long long Data = 0;
};
} // namespace

TListViewEx::TListViewEx(QWidget *parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Qt's own sorting stays off so that it never reorders rows outside the mode rules; header
    // clicks go to ColumnClick instead.
    setSortingEnabled(false); // the list sorts itself, by its own rules
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setHighlightSections(false);
    connect(header(), &QHeaderView::sectionClicked, this, &TListViewEx::ColumnClick);
}

void TListViewEx::focusInEvent(QFocusEvent *Event)
{
    QTreeWidget::focusInEvent(Event);
    // Mouse focus is left alone, because a click selects its own row; only tab, backtab, shortcut
    // and other focus selects the current or first row.
    const Qt::FocusReason reason = Event->reason();
    if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason && reason != Qt::ShortcutFocusReason &&
        reason != Qt::OtherFocusReason)
        return;
    QTreeWidgetItem *current = currentItem();
    if (!current && topLevelItemCount() > 0)
        current = topLevelItem(0);
    // Group rows carry only ItemIsEnabled, so focus landing on one selects nothing.
    if (current && selectedItems().isEmpty() && (current->flags() & Qt::ItemIsSelectable)) {
        setCurrentItem(current);
        current->setSelected(true);
    }
}

void TListViewEx::SetSortColumn(int Column)
{
    FSortColumn = Column;
    Sort();
}

void TListViewEx::SetSortOrder(TSortOrder Order)
{
    FSortOrder = Order;
    Sort();
}

void TListViewEx::SetColumnMode(int Column, int Mode)
{
    if (Column < 0)
        return;
    // Columns skipped over get cmText.
    if (static_cast<std::size_t>(Column) >= FModes.size())
        FModes.resize(Column + 1, cmText);
    FModes[Column] = Mode;
}

void TListViewEx::ColumnClick(int Column)
{
    // The previous column is passed before it is overwritten, so a second click on the same column
    // is recognised.
    FSortOrder = NextSortOrder(FSortOrder, FSortColumn, Column);
    FSortColumn = Column;
    Sort();
}

void TListViewEx::Sort()
{
    ShowSortArrow();
    if (FSortOrder == soNone)
        return;
    // Taking the rows out and adding them back loses the selection and the current row, so both
    // are saved first; the blocker keeps the selection model from signalling while rows move.
    const QList<QTreeWidgetItem *> selected = selectedItems();
    QTreeWidgetItem *current = currentItem();
    const QSignalBlocker block(selectionModel());
    setUpdatesEnabled(false);
    // Group rows keep their own order; only their children are sorted.
    if (FGrouped) {
        for (int g = 0; g < topLevelItemCount(); ++g)
            SortChildren(topLevelItem(g));
    } else {
        SortChildren(invisibleRootItem());
    }
    for (QTreeWidgetItem *item : selected)
        item->setSelected(true);
    if (current)
        setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    setUpdatesEnabled(true);
    if (current)
        scrollToItem(current);
}

void TListViewEx::SortChildren(QTreeWidgetItem *Parent)
{
    QList<QTreeWidgetItem *> rows = Parent->takeChildren();
    const int column = FSortColumn;
    // A column with no mode set, or a negative one, compares as text.
    const int mode = static_cast<std::size_t>(column) < FModes.size() ? FModes[column] : cmText;
    std::vector<TSortKey> keys(rows.size());
    const QLocale locale;
    if (!FCompare) {
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (mode == cmNumber)
                keys[i].Number = locale.toDouble(rows[i]->text(column)); // 0 when it does not parse
            else if (mode == cmData)
                keys[i].Data = rows[i]->data(0, Qt::UserRole).toULongLong();
            else
                keys[i].Text = rows[i]->text(column).toStdString();
        }
    }
    std::vector<qsizetype> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    // Indices are sorted rather than items; stable_sort keeps rows that compare equal in their
    // previous order in either direction, since Ordered only flips the sign.
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        int c = 0;
        if (FCompare)
            c = FCompare(rows[a], rows[b], column);
        else if (mode == cmNumber)
            c = CompareListNumbers(keys[a].Number, keys[b].Number);
        else if (mode == cmData)
            c = CompareListData(keys[a].Data, keys[b].Data);
        else
            c = CompareListTexts(keys[a].Text, keys[b].Text);
        return Ordered(c, FSortOrder) < 0;
    });
    QList<QTreeWidgetItem *> sorted;
    sorted.reserve(rows.size());
    for (qsizetype i : order)
        sorted.append(rows[i]);
    Parent->addChildren(sorted);
}

void TListViewEx::ShowSortArrow()
{
    QHeaderView *bar = header();
    if (FSortOrder == soNone) {
        bar->setSortIndicatorShown(false);
        return;
    }
    // The header draws Qt's ascending order as a downward arrow; ours points up for ascending.
    bar->setSortIndicator(FSortColumn, FSortOrder == soAscending ? Qt::DescendingOrder : Qt::AscendingOrder);
    bar->setSortIndicatorShown(true);
}

QTreeWidgetItem *TListViewEx::AddGroup(const QString &Header)
{
    auto *group = new QTreeWidgetItem(this);
    group->setText(0, Header);
    group->setFirstColumnSpanned(true);
    group->setFlags(Qt::ItemIsEnabled);
    QFont font = group->font(0);
    font.setBold(true);
    group->setFont(0, font);
    group->setExpanded(true);
    return group;
}

QList<QTreeWidgetItem *> TListViewEx::Rows() const
{
    QList<QTreeWidgetItem *> rows;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem *top = topLevelItem(i);
        if (!FGrouped) {
            rows.append(top);
            continue;
        }
        for (int c = 0; c < top->childCount(); ++c)
            rows.append(top->child(c));
    }
    return rows;
}

void TListViewEx::SetRowMarked(QTreeWidgetItem *Item, bool Marked)
{
    Item->setData(0, MarkRole, Marked);
    // A row inside a tree takes the tree's column count so every column gets the colour; unmarking
    // sets an invalid value, which falls back to the default colour.
    const int columns = Item->treeWidget() ? Item->treeWidget()->columnCount() : Item->columnCount();
    for (int c = 0; c < columns; ++c)
        Item->setData(c, Qt::ForegroundRole, Marked ? QVariant(MarkColour) : QVariant());
}

bool TListViewEx::RowMarked(const QTreeWidgetItem *Item)
{
    return Item->data(0, MarkRole).toBool();
}

void TListViewEx::drawRow(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const
{
    const bool groupRow = FGrouped && !Index.parent().isValid();
    // Index.row() counts within the parent, so in a grouped list the shading restarts at each
    // group's first row, and group rows are never shaded.
    if (!groupRow && Index.row() % 2 == 0)
        Painter->fillRect(Option.rect, Option.palette.button());
    QTreeWidget::drawRow(Painter, Option, Index);
}
