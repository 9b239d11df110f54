#pragma once

// THockeysApplication: the program's QApplication. Every error that no code caught while an event
// was handled ends here instead of ending the program: a date or time conversion error is ignored,
// a socket error first drops the shared client's connection, every other error is shown in a
// plain message box through the main window's message service. The program keeps running.

#include <QApplication>

#include <exception>

class THockeysApplication : public QApplication
{
    Q_OBJECT

  public:
    THockeysApplication(int &argc, char **argv);
    bool notify(QObject *Receiver, QEvent *Event) override;
};

// Russian for Qt's own texts and the Russian locale; false when Qt's translation is not installed
// (its texts then stay English).
bool InstallRussianTexts(QApplication &Application);

// The handler itself (the main window's ShowException when there is one); Error is null for
// something thrown that is not a std::exception.
void ShowUncaughtError(const std::exception *Error);
