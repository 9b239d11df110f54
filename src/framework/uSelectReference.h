#pragma once

// The record picker TfSelectReference: a modal, searchable list of the records of one collection
// (optionally restricted by filters) or of the elements of one record's array (a collection path,
// framework/uSelectReferenceRows.h), from which one or several rows are chosen.
//
//   TfSelectReference picker(this, "persons", false, true, "is_judge=1");
//   picker.MarkSelected(current, "");
//   if (picker.exec() == QDialog::Accepted)
//       for (const TSelectedRow &row : picker.Selected()) ... row.ID, row.Name, row.Further ...
//
// A plain collection whose list fails shows the failure through the client and opens with what
// arrived; a path that cannot be read raises from the constructor (no dialog is made).
//
// The reference field: a text field that carries a link reference to another record, shows the
// record's name, opens the record picker from its ellipsis button (or F4, Alt+Down, a double click)
// and is cleared by Backspace or Delete. The user cannot type in it. Editors bind it like any other
// control; the picker's choice and the clearing count as changes of the editor.
//
//   TLinkReference *season = AttachLinkReference(edSeason, "seasons", "");
//   BindControl(Defs, "season", edSeason);           // loads {"_ID","name"}, saves {"_ID"} or null
//   LinkOfEdit(edSeason)->ID();

#include <QDialog>
#include <QObject>
#include <QPointer>

#include <set>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"
#include "framework/uSelectReferenceRows.h"

class QAction;
class QLineEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

// One chosen row: the record's _ID, its caption (the name) and its further texts.
struct TSelectedRow
{
    std::string ID;
    std::string Name;
    std::vector<std::string> Further;
};

inline constexpr const char *SelectReferenceCaption = "Выбор из справочника";
inline constexpr const char *SearchHint = "Введите строку для поиска ...";

class TfSelectReference : public QDialog
{
    Q_OBJECT

  public:
    // CreateSelectReference: loads the rows and shows all of them. Filters is the filter list of a
    // plain collection, or the record _ID of a path. Raises for a path that cannot be read.
    TfSelectReference(QWidget *Owner, const std::string &CollectionName, bool Multi, bool Editable,
                      const std::string &Filters, const TFilterDataMethod &FilterDataMethod = {});
    ~TfSelectReference() override;

    // Selects every row with the key IDS and, when Name is not empty, every row captioned Name
    // (one row only when the list allows one selection); rows already selected stay selected.
    void MarkSelected(const std::string &IDS, const std::string &Name);

    // The selected rows of the visible list, in list order.
    std::vector<TSelectedRow> Selected() const;

    const std::string &CollectionName() const { return FCollectionName; }
    QTreeWidget *ListView() const { return FListView; }
    QTreeWidget *FullList() const { return FFullList; }
    QLineEdit *SearchEdit() const { return FSearch; }
    QToolBar *ToolBar() const { return FToolBar; }

    // Rebuilds the visible list from the full list by the search text.
    void ApplySearch();

  protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

  private:
    void AddClick();
    void EditClick();
    void SelectionChanged();

    std::string FCollectionName;
    bool FMulti;
    bool FRebuilding = false;
    // The rows chosen, by their keys: a row hidden by the search stays chosen.
    std::set<const TEntryKey *> FChosen;
    QLineEdit *FSearch;
    QToolBar *FToolBar;
    QAction *FAdd;
    QAction *FEdit;
    QAction *FDelete;
    QTreeWidget *FListView;
    QTreeWidget *FFullList;
};

// Owned by its field (a child object of the QLineEdit).
class TLinkReferenceField : public QObject
{
    Q_OBJECT

  public:
    TLinkReferenceField(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters);

    TLinkReference Link;
    QLineEdit *Edit() const { return FEdit; }
    QAction *EllipsisAction() const { return FEllipsis; }

    // The ellipsis button: the picker on the link's collection and filters, the current record
    // marked; a choice sets the link and the field's text.
    void OpenPicker();
    // Backspace / Delete: empties the link and the text.
    void Clear();

  signals:
    // The user chose a record or cleared the field.
    void Changed();

  protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

  private:
    QLineEdit *FEdit;
    QAction *FEllipsis;
};

// Makes Edit a reference field with a new link (empty ID and name, the collection and filters).
TLinkReference *AttachLinkReference(QLineEdit *Edit, const std::string &CollectionName, const std::string &Filters);
// The link of a reference field, or nullptr when Edit is not one.
TLinkReference *LinkOfEdit(const QLineEdit *Edit);
TLinkReferenceField *ReferenceFieldOf(const QLineEdit *Edit);
