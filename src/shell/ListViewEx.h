#pragma once

// TListViewEx: the program's sortable list (a report list on QTreeWidget, column 0 the caption).
// A click on a column header sorts by that column, ascending, then descending on a second click
// on the same column; the header shows an arrow on the sort column only. Each column compares by
// its mode (shell/ListSorting.h); a comparison callback, when set, replaces the modes.
//
// Grouped lists (the recent games) keep their rows as children of collapsible group rows; rows
// are sorted within their group. Rows with an even position are drawn on the button-face colour,
// and a row marked with SetRowMarked is drawn in red (the saved game).
//
// Rows added later keep their place until the list is sorted again (Sort(), or the next click).

#include <QTreeWidget>

#include <functional>
#include <vector>

#include "shell/ListSorting.h"

class TListViewEx : public QTreeWidget
{
    Q_OBJECT

  public:
    using TCompare = std::function<int(const QTreeWidgetItem *A, const QTreeWidgetItem *B, int Column)>;

    explicit TListViewEx(QWidget *parent = nullptr);

    int SortColumn() const { return FSortColumn; }
    TSortOrder SortOrder() const { return FSortOrder; }
    // Setting either sorts the rows again.
    void SetSortColumn(int Column);
    void SetSortOrder(TSortOrder Order);
    // cmText (the default), cmNumber or cmData for one column.
    void SetColumnMode(int Column, int Mode);
    void SetCompare(TCompare Compare) { FCompare = std::move(Compare); }
    // What a header click does.
    void ColumnClick(int Column);
    // Sorts by the current column and order (nothing when the order is none).
    void Sort();

    // Top-level rows are group headers with the rows as their children.
    void SetGrouped(bool Grouped) { FGrouped = Grouped; }
    bool Grouped() const { return FGrouped; }
    // A new collapsible group row at the end.
    QTreeWidgetItem *AddGroup(const QString &Header);
    // The rows themselves, without group rows, in the order shown.
    QList<QTreeWidgetItem *> Rows() const;

    // The red mark of the saved game's row.
    static void SetRowMarked(QTreeWidgetItem *Item, bool Marked);
    static bool RowMarked(const QTreeWidgetItem *Item);

  protected:
    // Entered from the keyboard with nothing selected, the list selects the row it points at, so
    // that Enter opens it and the page's buttons can act on it at once.
    void focusInEvent(QFocusEvent *Event) override;
    void drawRow(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override;

  private:
    void SortChildren(QTreeWidgetItem *Parent);
    void ShowSortArrow();

    int FSortColumn = 0;
    TSortOrder FSortOrder = soNone;
    std::vector<int> FModes;
    TCompare FCompare;
    bool FGrouped = false;
};
