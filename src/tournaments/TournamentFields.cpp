#include "tournaments/TournamentFields.h"

#include <QKeyEvent>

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

bool TDateField::focusNextPrevChild(bool Next)
{
    return QWidget::focusNextPrevChild(Next);
}

bool TEnterOpens::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FOpen();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
