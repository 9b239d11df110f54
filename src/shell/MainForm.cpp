/*
 * Holds the one main-window pointer set by SetMainForm; MainForm() throws std::logic_error until
 * it is set, and HasMainForm lets callers check first.
 */
#include "shell/MainForm.h"

#include <stdexcept>

#include "backend/kestalAPI.h"
#include "shell/MessageService.h"

namespace {
TMainForm *GMainForm = nullptr;
}

TMainForm &MainForm()
{
    if (!GMainForm)
        throw std::logic_error("The main window does not exist yet");
    return *GMainForm;
}

bool HasMainForm()
{
    return GMainForm != nullptr;
}

void SetMainForm(TMainForm *Form)
{
    GMainForm = Form;
}

void TMainForm::ShowException(const std::exception &Error)
{
    if (dynamic_cast<const ESocketError *>(&Error))
        MainHTTP().CloseConnection();
    Messages().Inform(Window(), QString::fromStdString(Error.what()), TMessageIcon::Error);
}
