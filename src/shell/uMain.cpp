#include "shell/uMain.h"

TfMain::TfMain(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("hockeys"));
}
