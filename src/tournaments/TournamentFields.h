#pragma once

// Fields of the tournament and application editors that are typed differently from Qt's own:
// lengths of time entered from the minutes and dates typed with their dots
// (framework/DateFields.h), a line with a link that Tab reaches in one stop, and lists that open a
// row on Enter.

#include <QLabel>
#include <QObject>

#include "framework/DateFields.h"

#include <functional>

// A line of text with links: Tab lands on its link at once (Qt's own label takes one Tab for
// itself and a second one for the link), and Enter follows it. Mouse clicks follow it as well.
class TLinkLine : public QLabel
{
  public:
    explicit TLinkLine(QWidget *Parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent *Event) override;
};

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

