#pragma once

// Fields of the tournament editor that are typed differently from Qt's own: lengths of time
// entered from the minutes, dates that Tab leaves at once, and lists that open a row on Enter.

#include <QDateEdit>
#include <QTimeEdit>

#include <functional>

// A length of time: entered from the minutes, where lengths mostly are ("45" is 00:45:00, and
// typing goes on into the seconds). Tab leaves the field rather than walking its sections.
class TDurationEdit : public QTimeEdit
{
  public:
    using QTimeEdit::QTimeEdit;

  protected:
    void focusInEvent(QFocusEvent *Event) override;
    bool focusNextPrevChild(bool Next) override;
};

// A date typed as "ddmmyyyy" (or picked from the calendar); Tab leaves the field.
class TDateField : public QDateEdit
{
  public:
    using QDateEdit::QDateEdit;

  protected:
    bool focusNextPrevChild(bool Next) override;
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

