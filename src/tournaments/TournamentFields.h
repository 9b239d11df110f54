#pragma once

// Fields of the tournament editor that are typed differently from Qt's own: lengths of time
// entered from the minutes and dates typed with their dots (framework/DateFields.h), and lists
// that open a row on Enter.

#include <QObject>

#include "framework/DateFields.h"

#include <functional>

// Enter on a list opens the selected row instead of reaching the dialog's default button.
class TEnterOpens : public QObject
{
  public:
    TEnterOpens(QObject *Parent, std::function<void()> Open) : QObject(Parent), FOpen(std::move(Open)) {}

  protected:
    bool eventFilter(QObject *Watched, QEvent *Event) override;

  private:
    std::function<void()> FOpen;
};

