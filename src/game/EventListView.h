#pragma once

// The event list "События игры" of the live game window: a view over the rows of TEventList with
// its three columns ("Номер", "Дата время", "Событие"), the status image of every row (sent, not
// sent, the frames of the upload spinner) and the action icon of its event.

#include "game/EventList.h"

#include <QAbstractTableModel>
#include <QTreeView>

class TEventListModel : public QAbstractTableModel
{
    Q_OBJECT

  public:
    explicit TEventListModel(QObject *parent = nullptr);

    // Follows this list from now on (null: shows nothing). The list must outlive the model or be
    // detached first.
    void Attach(TEventList *list);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  signals:
    void RowsChanged(); // any insertion, change or removal

  private:
    void Changed(TRowChange change, std::size_t index);
    TEventList *FList = nullptr;
};

class TEventListView : public QTreeView
{
    Q_OBJECT

  public:
    explicit TEventListView(QWidget *parent = nullptr);
    TEventListModel *Model() const { return FModel; }
    // Selected rows, in list order.
    std::vector<std::size_t> SelectedRows() const;

  private:
    TEventListModel *FModel;
};
