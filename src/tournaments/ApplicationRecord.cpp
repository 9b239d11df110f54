#include "tournaments/ApplicationRecord.h"

namespace application {

void DefineColumns(TRosterGridModel &Grid)
{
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

} // namespace application
