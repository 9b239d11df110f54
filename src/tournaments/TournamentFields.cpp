/*
 * Keyboard handling for a link label, which passes keyboard focus straight on, and an event filter
 * that turns Return or Enter into the open action.
 */
#include "tournaments/TournamentFields.h"

#include <QFocusEvent>
#include <QKeyEvent>

TLinkLine::TLinkLine(QWidget *Parent) : QLabel(Parent)
{
    setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    setFocusPolicy(Qt::StrongFocus);
}

void TLinkLine::focusInEvent(QFocusEvent *Event)
{
    QLabel::focusInEvent(Event);
    // Focus that arrives by keyboard is passed on at once, backwards only for Backtab.
    if (Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason ||
        Event->reason() == Qt::ShortcutFocusReason)
        focusNextPrevChild(Event->reason() != Qt::BacktabFocusReason);
}

bool TEnterOpens::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            FOpen();
            // Consuming the key keeps it from reaching the dialog's default button.
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
