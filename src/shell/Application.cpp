#include "shell/Application.h"

#include "backend/kestalAPI.h"
#include "shell/ErrorDisplay.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

THockeysApplication::THockeysApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool THockeysApplication::notify(QObject *Receiver, QEvent *Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (const std::exception &error) {
        ShowUncaughtError(&error);
    } catch (...) {
        ShowUncaughtError(nullptr);
    }
    return false;
}

void ShowUncaughtError(const std::exception *Error)
{
    const std::runtime_error unknown(UnknownErrorMessage);
    const std::exception &error = Error ? *Error : unknown;
    // The display must not throw again from here: this is the last place anything is caught.
    try {
        if (HasMainForm()) {
            MainForm().ShowException(error); // the main window's display, with the same rules
            return;
        }
        if (ClassifyUncaught(error) == TUncaughtAction::Ignore)
            return;
        TQtMessageService messages;
        messages.Inform(nullptr, QString::fromStdString(UncaughtMessage(error)), TMessageIcon::Error);
    } catch (...) {
    }
}
