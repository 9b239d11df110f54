#pragma once

// What the application editor decides, without a window: the "applies-for-tournament" record's
// members, its roster columns, the collection paths by which other windows read an application's
// teams and players, and the editor's texts.
//
// Record, members in the order written:
//   "name"        string, kept as loaded ("" for a new application)
//   "tournament"  {"_ID"} or null
//   "teams"       [{"team": {"_ID"}}], one per team, in the list's order
//   "players"     [{"team": {"_ID"}, "num": 1.., "player_num": n, "player": {"_ID"}}], team after
//                 team, each team's rows in roster order; "num" is the row's position.

#include <array>
#include <cstddef>
#include <string>

#include "tournaments/StringGridExtensions.h"

namespace application {

inline constexpr const char *Collection = "applies-for-tournament";
inline constexpr const char *TournamentsCollection = "tournaments";
inline constexpr const char *TeamsCollection = "teams";
inline constexpr const char *PersonsCollection = "persons";
inline constexpr const char *PlayersFilter = "is_player=1";

inline constexpr std::array<const char *, 4> Members = {"name", "tournament", "teams", "players"};

// Collection paths into one application (its "_ID" given separately, as the picker's filter):
// the teams, each row the team's "_ID" and name;
inline constexpr const char *TeamsPath = "applies-for-tournament.teams.team";
// the players, each row the person's "_ID", name and shirt number;
inline constexpr const char *PlayersPath = "applies-for-tournament.players.player;player_num";
// the players without shirt numbers.
inline constexpr const char *PlayerNamesPath = "applies-for-tournament.players.player";

// The roster columns, in grid order.
struct TRosterColumn
{
    const char *Member;
    TGridColumnKind Kind;
    const char *Header;
    int Width;
};
inline constexpr std::array<TRosterColumn, 3> Columns = {{
    {"num", gkNumber, " ", 32},
    {"player_num", gkNumber, "#", 32},
    {"player", gkLookup, "ФИО", 300},
}};
inline constexpr int NumberColumn = 0;
inline constexpr int ShirtColumn = 1;
inline constexpr int PlayerColumn = 2;

// Defines the three columns on the grid (the player column with an empty name list).
void DefineColumns(TRosterGridModel &Grid);

// Texts of the editor.
inline constexpr const char *Caption = "Заявка на турнир";
inline constexpr const char *NoTeamHint = "Не выбрана команда для отображения";
inline constexpr const char *EmptyRosterText = "Ни одного игрока не добавлено для команды. ";
inline constexpr const char *EmptyRosterLink = "Добавить?";
inline constexpr const char *EmptyRosterTarget = "ADD";
std::string RosterGroupCaption(const std::string &TeamName);
// The question asked for a typed name that is not among the players.
std::string UnknownPlayerQuestion(const std::string &TypedName);
// The question asked before a team is removed with the players entered for it; a team without
// players goes without one (empty text).
std::string RemoveTeamQuestion(const std::string &TeamName, std::size_t Players);

} // namespace application
