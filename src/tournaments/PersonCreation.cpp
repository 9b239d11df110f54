/*
 * Opens the person editor on a new person filled from a typed name, ticked as a player, and
 * returns the saved name and key.
 */
#include "tournaments/PersonCreation.h"

#include "references/uPlayerReference.h"

#include <QCheckBox>

bool CreatePlayerFromName(QWidget *Owner, const std::string &TypedName, std::string &Name, std::string &ID)
{
    TPlayerReference editor(Owner, "", "persons");
    editor.ParseFullName(QString::fromStdString(TypedName));
    editor.IsPlayer()->setChecked(true);
    // A cancelled dialog, or one that returns no key, leaves Name and ID unchanged.
    if (editor.exec() != QDialog::Accepted || editor.JsonID().empty())
        return false;
    Name = editor.FullNameText().toStdString();
    ID = editor.JsonID();
    return true;
}
