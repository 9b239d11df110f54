#pragma once

// The event viewer: one stored game event, member by member, as it was registered and sent. The
// live game window opens it modally on a double click in its event list and sets its caption
// ("Событие: {GUID}" with " - Необработаное" or " - Отправлено"). It changes nothing.

#include "backend/kestalJSON.h"

#include <QDialog>

#include <string>
#include <vector>

class QGridLayout;
class QWidget;

class TfEventViewer : public QDialog
{
    Q_OBJECT

  public:
    explicit TfEventViewer(QWidget *parent = nullptr);

    // One row per member of the object, in member order. The viewer keeps the object from now on.
    void GenForm(TJSON JSON);
    void GenFormEntry(const std::string &Key, const TJSON &Value);

    const std::string &CollectionName() const { return _CollectionName; }
    // The member names and the controls showing them, in row order.
    struct TDefinition
    {
        std::string Name;
        QWidget *Control;
    };
    const std::vector<TDefinition> &Definitions() const { return FDefinitions; }

  private:
    int _Top = 0; // vertical position of the last row built
    int _Ind = 0; // rows built
    std::string _CollectionName = "events";
    TJSON FEvent;
    QWidget *FRows = nullptr;
    QGridLayout *FGrid = nullptr;
    std::vector<TDefinition> FDefinitions;
};
