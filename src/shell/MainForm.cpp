#include "shell/MainForm.h"

#include <stdexcept>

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
