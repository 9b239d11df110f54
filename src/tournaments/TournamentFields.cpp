#include "tournaments/TournamentFields.h"

#include <QKeyEvent>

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
