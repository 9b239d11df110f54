/*
 * Edits records that consist only of a "name" member, in whichever collection the opener names.
 * The constructor lays out one wide text field and the button bar and then loads the record; on
 * each show the field's text is selected.
 */
#include "references/uSingleEntryReference.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

TSingleEntryReference::TSingleEntryReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    setObjectName(QStringLiteral("SingleEntryReference"));
    FValue = new QLineEdit(this);
    FValue->setObjectName(QStringLiteral("name"));
    FValue->setMinimumWidth(FValue->fontMetrics().averageCharWidth() * 40);
    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Значение:"), FValue);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(CreateButtonBar());
    FillFormEntry();
}

// Binds only "name" and leaves the collection untouched.
void TSingleEntryReference::InitEntryForm(bool, std::string &, TFormDefinitions &FormDefinitions)
{
    // The collection stays as the opener passed it: one window serves the four collections.
    BindControl(FormDefinitions, "name", FValue);
}

void TSingleEntryReference::showEvent(QShowEvent *Event)
{
    // Focus and selection come after the base show, so typing replaces the loaded value.
    TEntryForm::showEvent(Event);
    FValue->setFocus();
    FValue->selectAll();
}
