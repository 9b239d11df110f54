#pragma once

// The reference field: a text field that carries a link reference to another record, shows the
// record's name, opens the record picker from its ellipsis button (or F4, Alt+Down, a double click)
// and is cleared by Backspace or Delete. The user cannot type in it. Editors bind it like any other
// control; the picker's choice and the clearing count as changes of the editor.
//
//   TLinkReference *season = AttachLinkReference(edSeason, "seasons", "");
//   BindControl(Defs, "season", edSeason);           // loads {"_ID","name"}, saves {"_ID"} or null
//   LinkOfEdit(edSeason)->ID();

#include <QObject>
#include <QPointer>

#include <string>

#include "backend/kestalRecords.h"

class QAction;
class QLineEdit;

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
