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
    const TUncaughtAction action = Error ? ClassifyUncaught(*Error) : TUncaughtAction::Show;
    if (action == TUncaughtAction::Ignore)
        return;
    if (action == TUncaughtAction::CloseConnectionAndShow && HasMainForm())
        MainForm().MainHTTP().CloseConnection();
    const QString text = QString::fromStdString(Error ? UncaughtMessage(*Error) : std::string(UnknownErrorMessage));
    // The box must not throw again from here: this is the last place anything is caught.
    try {
        if (HasMainForm()) {
            MainForm().Messages().Inform(MainForm().Window(), text, TMessageIcon::Error);
            return;
        }
        TQtMessageService messages;
        messages.Inform(nullptr, text, TMessageIcon::Error);
    } catch (...) {
    }
}
