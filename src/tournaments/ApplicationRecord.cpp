/*
 * Defines the application roster's grid columns from the Columns table and builds the editor's
 * texts that carry a team or typed name.
 */
#include "tournaments/ApplicationRecord.h"

namespace application {

void DefineColumns(TRosterGridModel &Grid)
{
    // Grid column c takes Columns[c], so each column's kind and member name follow the table's
    // order.
    for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        DefineGridColumn(Grid, c, Columns[static_cast<std::size_t>(c)].Kind)
            .SetMemberName(Columns[static_cast<std::size_t>(c)].Member);
}

std::string RosterGroupCaption(const std::string &TeamName)
{
    return "Игроки для команды " + TeamName;
}

std::string UnknownPlayerQuestion(const std::string &TypedName)
{
    return "Игрок:\n\n" + TypedName + "\n\nне найден в базе данных. Создать ?";
}

std::string RemoveTeamQuestion(const std::string &TeamName, std::size_t Players)
{
    // Without players no question is asked: the empty text tells the caller to remove the team
    // directly.
    if (Players == 0)
        return {};
    return "Удалить из заявки команду «" + TeamName + "»?\n\nВместе с ней из заявки будут удалены её игроки (" +
           std::to_string(Players) + ").";
}

} // namespace application
