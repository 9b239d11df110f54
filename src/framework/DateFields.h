#pragma once

// Date and time fields typed the way a secretary types them. Qt's own date field moves on to the
// next part by itself once a part is full, so the "." typed after "12" moved on once more and
// "12.05.1990" lost its month; here such a separator only confirms the move. Tab leaves the field
// instead of walking through its day, month and year.

#include <QDateEdit>
#include <QTimeEdit>

class QKeyEvent;

// The memory that makes a separator after a full part harmless: Before is asked first (true:
// swallow the key), After is told once the field has handled the key.
class TTypedSections
{
  public:
    bool Before(const QDateTimeEdit *Edit, const QKeyEvent *Key);
    void After(const QDateTimeEdit *Edit, const QKeyEvent *Key);

  private:
    int FSection = -1;
    bool FMovedOn = false;
};

class TDateField : public QDateEdit
{
  public:
    explicit TDateField(QWidget *Parent = nullptr);

    // Shown in LongFormat (as "14 января 2021 г.") while the field is not being typed in; typing
    // is always in "dd.MM.yyyy", since a month's name cannot be typed as its number.
    void SetLongDisplay(const QString &LongFormat);

  protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    void focusOutEvent(QFocusEvent *Event) override;
    bool focusNextPrevChild(bool Next) override;

  private:
    TTypedSections FTyped;
    QString FLongFormat;
};

// A length of time "hh:mm:ss" entered from the minutes, where lengths mostly are ("45" is
// 00:45:00, and typing goes on into the seconds).
class TDurationEdit : public QTimeEdit
{
  public:
    using QTimeEdit::QTimeEdit;

  protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void focusInEvent(QFocusEvent *Event) override;
    bool focusNextPrevChild(bool Next) override;

  private:
    TTypedSections FTyped;
};
