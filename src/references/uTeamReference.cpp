/*
 * Edits a team record: name and city fields above the button bar. The record is loaded at the end
 * of the constructor, and InitEntryForm binds both fields.
 */
#include "references/uTeamReference.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "references/ReferenceRules.h"

TTeamReference::TTeamReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    setObjectName(QStringLiteral("TeamReference"));
    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("name"));
    FCity = new QLineEdit(this);
    FCity->setObjectName(QStringLiteral("city"));
    FName->setMinimumWidth(FName->fontMetrics().averageCharWidth() * 40);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Имя группы: "), FName);
    fields->addRow(QStringLiteral("&Город: "), FCity);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addWidget(CreateButtonBar());

    FillFormEntry();
    FName->setFocus();
}

void TTeamReference::InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    // The collection is always "teams", whatever the opener passed.
    CollectionName = "teams";
    BindControl(FormDefinitions, "name", FName);
    BindControl(FormDefinitions, "city", FCity);
    // The window title depends on whether the record is new.
    setWindowTitle(QString::fromUtf8(IsNew ? NewTeamTitle : EditTeamTitle));
}
