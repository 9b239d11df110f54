/*
 * Implements key handling for the date and duration fields. Each key press passes through a
 * TTypedSections: Before runs ahead of Qt and may swallow a separator, and After runs once Qt has
 * handled the key. TDateField also switches between the typing format and an optional long format
 * as focus comes and goes. TDurationEdit selects the minutes when reached from the keyboard. Both
 * fields hand Tab to QWidget so that it leaves the field.
 */
#include "framework/DateFields.h"

#include <QKeyEvent>

namespace {

const QString EditFormat = QStringLiteral("dd.MM.yyyy");

bool IsDigit(const QKeyEvent *Key)
{
    return Key->text().size() == 1 && Key->text().front().isDigit();
}

// The characters people put between day, month and year, or hours and minutes.
bool IsSeparator(const QKeyEvent *Key)
{
    // Keys pressed with Ctrl or Alt are not counted as separators, so shortcuts still reach the
    // field.
    if (Key->text().size() != 1 || (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar ch = Key->text().front();
    return ch == u'.' || ch == u',' || ch == u'/' || ch == u'-' || ch == u':' || ch == u' ';
}

} // namespace

// ---- TTypedSections ----

bool TTypedSections::Before(const QDateTimeEdit *Edit, const QKeyEvent *Key)
{
    // Example: typing 1 then 2 in the day makes Qt jump to the month, which sets FMovedOn; the "."
    // that follows is swallowed once instead of skipping the month.
    if (FMovedOn && IsSeparator(Key)) {
        FMovedOn = false;
        return true;
    }
    // Remembers the section before Qt handles the key, so After can tell whether Qt moved on.
    FSection = Edit->currentSectionIndex();
    return false;
}

void TTypedSections::After(const QDateTimeEdit *Edit, const QKeyEvent *Key)
{
    // Only a digit that changed the section sets the flag; any other key clears it, so a later
    // separator acts normally.
    FMovedOn = IsDigit(Key) && Edit->currentSectionIndex() != FSection;
}

// ---- TDateField ----

TDateField::TDateField(QWidget *Parent) : QDateEdit(Parent)
{
    setDisplayFormat(EditFormat);
}

void TDateField::SetLongDisplay(const QString &LongFormat)
{
    FLongFormat = LongFormat;
    if (!hasFocus())
        setDisplayFormat(FLongFormat.isEmpty() ? EditFormat : FLongFormat);
}

void TDateField::keyPressEvent(QKeyEvent *Event)
{
    if (FTyped.Before(this, Event)) {
        Event->accept();
        return;
    }
    QDateEdit::keyPressEvent(Event);
    FTyped.After(this, Event);
}

void TDateField::focusInEvent(QFocusEvent *Event)
{
    // The typing form first, so that the part Qt selects on entering is the typing form's.
    if (!FLongFormat.isEmpty() && displayFormat() != EditFormat)
        setDisplayFormat(EditFormat);
    QDateEdit::focusInEvent(Event);
}

void TDateField::focusOutEvent(QFocusEvent *Event)
{
    QDateEdit::focusOutEvent(Event);
    // The calendar that drops down takes the focus for a moment: the typing form stays meanwhile.
    if (!FLongFormat.isEmpty() && Event->reason() != Qt::PopupFocusReason)
        setDisplayFormat(FLongFormat);
}

bool TDateField::focusNextPrevChild(bool Next)
{
    // Bypasses the date-time edit's own Tab handling, which would step through the sections.
    return QWidget::focusNextPrevChild(Next);
}

// ---- TDurationEdit ----

void TDurationEdit::keyPressEvent(QKeyEvent *Event)
{
    if (FTyped.Before(this, Event)) {
        Event->accept();
        return;
    }
    QTimeEdit::keyPressEvent(Event);
    FTyped.After(this, Event);
}

void TDurationEdit::focusInEvent(QFocusEvent *Event)
{
    QTimeEdit::focusInEvent(Event);
    if (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason ||
        Event->reason() == Qt::ShortcutFocusReason)
        setSelectedSection(QDateTimeEdit::MinuteSection);
}

bool TDurationEdit::focusNextPrevChild(bool Next)
{
    return QWidget::focusNextPrevChild(Next);
}
