#pragma once

// The event viewer: one stored game event, member by member, as it was registered and sent. The
// live game window opens it modally on a double click in its event list and sets its caption
// ("Событие: {GUID}" with " - Необработаное" or " - Отправлено"). It stands on the record editor
// base for its look and its definitions list, but loads and saves nothing and changes nothing.

#include "framework/EntryForm.h"

class QGridLayout;

class TfEventViewer : public TEntryForm
{
    Q_OBJECT

  public:
    explicit TfEventViewer(QWidget *parent = nullptr);

    // One row per member of the object, in member order. The viewer keeps the object from now on.
    void GenForm(TJSON JSON);
    void GenFormEntry(const std::string &Key, const TJSON &Value);

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;

  private:
    int _Top = 0; // vertical position of the last row built
    int _Ind = 0; // rows built
    TJSON FEvent;
    QWidget *FRows = nullptr;
    QGridLayout *FGrid = nullptr;
};
