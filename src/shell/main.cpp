#include "shell/uMain.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("hockeys"));
    TfMain window;
    window.show();
    QTimer::singleShot(0, &window, &TfMain::LoadTournaments);
    return app.exec();
}
