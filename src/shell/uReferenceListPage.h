#pragma once

// The reference list page: the rows of one reference collection. A hidden full list holds every
// row loaded; the visible list shows those passing the search box (shell/ListFilter.h).
// "Добавить запись ..." and "Изменить ..." (or a double click, or Enter) ask the main window to
// add or edit a record; "Удалить ..." stays hidden.
//
// Keys: Ctrl+F (or F3) to the search box, Down from the box into the list, Escape in the box clears
// it, Insert adds, Enter edits.
//
// Object names: "referenceList" (visible), "referenceFullList" (hidden), "searchBox", "addRecord",
// "editRecord", "deleteRecord".

#include <QWidget>

#include <string>

#include "shell/ListFilter.h"

class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TEntryRecordClass;
class TListViewEx;

class TReferenceListPage : public QWidget
{
    Q_OBJECT

  public:
    static constexpr const char *SearchHint = "Введите строку для поиска ...";

    explicit TReferenceListPage(QWidget *parent = nullptr);

    TListViewEx *List() const { return FList; }
    QTreeWidget *FullList() const { return FFull; }
    QLineEdit *SearchBox() const { return FSearch; }
    // The descriptor of the collection shown, or nullptr.
    const TEntryRecordClass *Descriptor() const { return FDescriptor; }

    // The columns of both lists from the descriptor, then every row of its collection into the full
    // list and the passing ones into the visible list. A different collection starts with an empty
    // search box: a search typed for people means nothing among stadiums.
    void Load(const TEntryRecordClass &Descriptor);
    // The search filter with the box's text.
    void ApplyFilter();
    // The full list's rows changed (a record added or edited).
    void FullListChanged() { FFilter.Invalidate(); }
    void UpdateActions();

  signals:
    void AddRequested();
    void EditRequested(QTreeWidgetItem *Row);

  private:
    void EditCurrent();

    TListViewEx *FList = nullptr;
    QTreeWidget *FFull = nullptr;
    QLineEdit *FSearch = nullptr;
    QPushButton *FAdd = nullptr;
    QPushButton *FEdit = nullptr;
    QPushButton *FDelete = nullptr;
    TListFilter FFilter;
    std::string FCollection;
    const TEntryRecordClass *FDescriptor = nullptr;
};
