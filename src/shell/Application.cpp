#include "shell/Application.h"

#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "backend/kestalAPI.h"
#include "shell/ErrorDisplay.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

THockeysApplication::THockeysApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    InstallRussianTexts(*this);
}

bool InstallRussianTexts(QApplication &Application)
{
    // Dates, month names and numbers read the Russian way whatever the system is set to.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // Qt's own texts (Да/Нет of the questions, the edit fields' menus, the print and file
    // dialogs, the network's error messages): from Qt's translations, or from a "translations"
    // folder beside the program where Qt was copied with it.
    auto *translator = new QTranslator(&Application);
    const QString folders[] = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                               QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString &folder : folders)
        if (translator->load(QStringLiteral("qtbase_ru"), folder))
            return QCoreApplication::installTranslator(translator);
    delete translator;
    return false;
}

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
