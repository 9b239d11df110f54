#pragma once

// The search filter of a reference list: a hidden full list holds every row loaded, the visible
// list the rows that pass the search text (shell/ListSearch.h decides). Used by the reference list
// page and, with its own lists, by the record picker.
//
//   TListFilter filter;                        // one per pair of lists
//   filter.Apply(full, visible, search->text());
//   filter.Invalidate();                       // after rows of the full list changed
//
// A visible row is a copy of its full row that refers to the full row's key (TKeyedTreeItem), so
// both rows of a pair carry the same record _ID.

#include <QString>

#include <string>
#include <vector>

#include "shell/ListSearch.h"

class QTreeWidget;
class QTreeWidgetItem;

// Upper case by the user's locale.
QString LocaleUpper(const QString &Text);

// The caption and further texts of a row, upper-cased for the search.
std::vector<std::string> UpperRowTexts(const QTreeWidgetItem *Item);

// Overwrites To's texts, alignments and colours with From's (the record key stays To's own).
void CopyListItem(const QTreeWidgetItem *From, QTreeWidgetItem *To);

// The full list's row that is the twin of Row (same record _ID; texts when it has none), or nullptr.
QTreeWidgetItem *FindTwin(const QTreeWidget *Full, const QTreeWidgetItem *Row);

class TListFilter
{
  public:
    // Empties Visible and copies into it, in the full list's order, the rows passing Search.
    void Apply(QTreeWidget *Full, QTreeWidget *Visible, const QString &Search);
    // The full list's rows changed: the next Apply reads their texts again.
    void Invalidate() { FStale = true; }

  private:
    TSearchIndex FIndex;
    bool FStale = true;
};
