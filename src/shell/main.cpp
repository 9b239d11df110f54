#include "shell/Application.h"
#include "shell/uMain.h"

int main(int argc, char *argv[])
{
    THockeysApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hockeys"));
    TfMain window;
    // One window for the whole work: as large as the screen allows.
    window.showMaximized();
    return app.exec();
}
