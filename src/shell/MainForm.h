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

#include <exception>
#include <string>

#include "backend/kestalJSON.h"

class QTreeWidget;
class QTreeWidgetItem;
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

    // Adding and changing records of a reference collection from a list of its rows (the record
    // picker passes its own lists, itself as Owner and its collection; the pages pass neither and
    // mean the collection shown). AddToReference opens the collection's editor on a new record and,
    // once it is saved, appends the record's row to Target (and a copy to Full) as the only
    // selected row; EditReference opens it on Row's record and afterwards shows the saved record in
    // Row and in its twin in Full. True when the editor saved. A collection without a descriptor
    // does nothing; so does the base, for a main window that has no reference pages.
    virtual bool AddToReference(QTreeWidget * /*Target*/, QWidget * /*Owner*/ = nullptr,
                                QTreeWidget * /*Full*/ = nullptr, const std::string & /*CollectionName*/ = {})
    {
        return false;
    }
    virtual bool EditReference(QTreeWidgetItem * /*Row*/, QWidget * /*Owner*/ = nullptr,
                               QTreeWidget * /*Full*/ = nullptr, const std::string & /*CollectionName*/ = {})
    {
        return false;
    }
    // The one display of a failure no window caught: a lost connection first closes the shared
    // client's connection; the message goes into a plain message box. Windows whose slots catch a
    // failure they cannot handle pass it here instead of letting it unwind through the toolkit.
    virtual void ShowException(const std::exception &Error);
};

// The reference; set by the main window as its creation starts (and by tests).
TMainForm &MainForm();
bool HasMainForm();
void SetMainForm(TMainForm *Form);
