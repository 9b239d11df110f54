#pragma once

// The program-wide reference to the main window. Every other window reaches the shared HTTP
// client, the error display, printing, the settings and the message service through it, and
// through nothing else, so a window can be tested without the main window: tests set their own
// implementation (tests/kit/TestMainForm.h) talking to a real server.
//
//   MainForm().MainHTTP()            the one shared client of the run
//   MainForm().ParseErrors(e, x)     shows a backend failure in the API error window
//   MainForm().PrintProtocol(id)     prints one protocol (fails silently, says why in the status line)
//   MainForm().Messages().Ask(...)   every box and question
//   ActionImage(i)                   the shared action images (shell/ActionImages.h)
//
// Members are only ever added here, never changed: every window builds on them.

#include <QString>

#include <string>

#include "backend/kestalJSON.h"

class QWidget;
class THttpClient;
class TRegSettings;
class TMessageService;

class TMainForm
{
  public:
    virtual ~TMainForm() = default;

    virtual THttpClient &MainHTTP() = 0;
    // Shows a backend failure: the error as one line, the extra information beside it.
    virtual void ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) = 0;
    // Prints the protocol with this _ID; a failure prints nothing and opens no box.
    virtual void PrintProtocol(const std::string &ProtocolID) = 0;
    // Formats one value of a row of the list being loaded, by the current descriptor's column.
    virtual void DefaultMapData(int Index, const TJSON &Input, std::string &Result) = 0;
    virtual TMessageService &Messages() = 0;
    // The settings key, open from the start of the run.
    virtual TRegSettings &Settings() = 0;
    // The main window itself, the owner of windows opened without another owner.
    virtual QWidget *Window() = 0;
};

// The reference; set by the main window as its creation starts (and by tests).
TMainForm &MainForm();
bool HasMainForm();
void SetMainForm(TMainForm *Form);
