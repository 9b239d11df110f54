#pragma once

// The one-field editor of the reference collections whose records carry nothing but a name:
// "weathers", "stadiums", "competition_types" and "seasons". It saves into the collection its
// opener names. When it is shown, the value's whole text is selected, so typing replaces it.

#include "framework/EntryForm.h"

class QLineEdit;

class TSingleEntryReference : public TEntryForm
{
    Q_OBJECT

  public:
    TSingleEntryReference(QWidget *Owner, const std::string &ID, const std::string &CollectionName);

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void showEvent(QShowEvent *Event) override;

  private:
    QLineEdit *FValue;
};
