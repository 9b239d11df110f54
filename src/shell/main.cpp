#include "shell/Application.h"
#include "shell/uMain.h"

int main(int argc, char *argv[])
{
    THockeysApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hockeys"));
    TfMain window;
    // One window for the whole work: as large as the screen allows.
    window.showMaximized();
    // Keys and shortcuts reach it at once, also where no window manager activates new windows.
    window.activateWindow();
    return app.exec();
}
