#pragma once

// The team editor ("teams"): the team's name and city. Its title reads "Новая команда" for a new
// record and "Редактирование команды" for an existing one. A picture box is not offered: nothing
// it could show is stored.

#include "framework/EntryForm.h"

class QLineEdit;

class TTeamReference : public TEntryForm
{
    Q_OBJECT

  public:
    TTeamReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName);

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;

  private:
    QLineEdit *FName;
    QLineEdit *FCity;
};
