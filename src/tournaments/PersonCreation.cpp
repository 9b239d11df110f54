#include "tournaments/PersonCreation.h"

#include "shell/MainForm.h"
#include "shell/MessageService.h"

bool CreatePlayerFromName(QWidget *Owner, const std::string &, std::string &, std::string &)
{
    MainForm().Messages().Inform(Owner, QStringLiteral("Редактор персон пока не подключен к программе"));
    return false;
}
