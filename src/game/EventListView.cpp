/*
 * Adapts the rows of a TEventList to Qt's item model and shows them in a flat, read-only tree
 * view. The list reports each change through its OnRowsChanged callback after making it. The model
 * turns that report into the matching insert, remove or dataChanged notification and then emits
 * RowsChanged. data reads the row by position from the list on every call, so the model keeps no
 * copy of the rows.
 */
#include "game/EventListView.h"

#include "shell/ActionImages.h"

#include <QHeaderView>

#include <algorithm>

TEventListModel::TEventListModel(QObject *parent) : QAbstractTableModel(parent) {}

void TEventListModel::Attach(TEventList *list)
{
    // The old list's callback is cleared before switching, so a detached list no longer calls into
    // this model. The reset makes the view read every row again.
    beginResetModel();
    if (FList)
        FList->OnRowsChanged = nullptr;
    FList = list;
    if (FList)
        FList->OnRowsChanged = [this](TRowChange change, std::size_t index) { Changed(change, index); };
    endResetModel();
    emit RowsChanged();
}

// The list has already changed when it tells; the view only needs to hear which rows moved.
void TEventListModel::Changed(TRowChange change, std::size_t index)
{
    const int row = static_cast<int>(index);
    switch (change) {
    case rcInserted:
        // Nothing happens between begin and end because the row is already in the list; the view
        // reads the new count when endInsertRows runs.
        beginInsertRows({}, row, row);
        endInsertRows();
        break;
    case rcRemoved:
        beginRemoveRows({}, row, row);
        endRemoveRows();
        break;
    case rcChanged:
        emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
        break;
    }
    emit RowsChanged();
}

int TEventListModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() || !FList ? 0 : static_cast<int>(FList->Count());
}

int TEventListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 3;
}

QVariant TEventListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case 0:
        return QStringLiteral("Номер");
    case 1:
        return QStringLiteral("Дата время");
    case 2:
        return QStringLiteral("Событие");
    default:
        return {};
    }
}

QVariant TEventListModel::data(const QModelIndex &index, int role) const
{
    // The index is checked against the current count, so an index the view still holds after a
    // removal yields nothing and never reaches Row's bounds check.
    if (!FList || !index.isValid() || index.row() >= static_cast<int>(FList->Count()))
        return {};
    const TEventRow &row = FList->Row(static_cast<std::size_t>(index.row()));
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case 0:
            return QString::fromStdString(row.Number);
        case 1:
            return QString::fromStdString(row.DateTime);
        default:
            return QString::fromStdString(row.Event);
        }
    case Qt::DecorationRole:
        // Column 0 shows the status image (sent, not sent or a spinner frame). Column 2 shows the
        // action icon only when the event matched one; ActionIcon is -1 otherwise.
        if (index.column() == 0)
            return ActionImage(row.Image);
        if (index.column() == 2 && row.ActionIcon >= 0)
            return ActionImage(row.ActionIcon);
        return {};
    case Qt::ToolTipRole:
        // The number column's tooltip names the delivery state and repeats the full Number, which
        // the narrow column cuts off. The other columns show the event text.
        if (index.column() == 0)
            return (row.Status == rsSent        ? QStringLiteral("Доставлено на сервер")
                    : row.Status == rsUploading ? QStringLiteral("Отправляется ...")
                                                : QStringLiteral("Не доставлено на сервер")) +
                   QLatin1Char('\n') + QString::fromStdString(row.Number);
        return QString::fromStdString(row.Event);
    default:
        return {};
    }
}

TEventListView::TEventListView(QWidget *parent) : QTreeView(parent), FModel(new TEventListModel(this))
{
    setModel(FModel);
    QFont f = font();
    f.setPointSizeF(f.pointSizeF() * 1.15);
    setFont(f);
    setIconSize(QSize(18, 18));
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Actions added to the view become its context menu.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    header()->setStretchLastSection(true);
    // The identifier is for support staff: its start is enough here, the whole in its tooltip.
    header()->resizeSection(0, fontMetrics().horizontalAdvance(QStringLiteral("{00000000-0000-0000}")) + 40);
    header()->resizeSection(1, fontMetrics().horizontalAdvance(QStringLiteral("Дата время")) + 24);
    // New rows come at the bottom: keep the newest in sight.
    connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &, int, int last) {
        // The view scrolls only when the inserted row is the last one, so an answer row placed
        // between older rows does not move the view.
        if (last == FModel->rowCount() - 1)
            scrollToBottom();
    });
}

std::vector<std::size_t> TEventListView::SelectedRows() const
{
    std::vector<std::size_t> rows;
    for (const QModelIndex &i : selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(i.row()));
    // selectedRows comes in the order the rows were selected; sorting gives ascending list order.
    std::sort(rows.begin(), rows.end());
    return rows;
}
