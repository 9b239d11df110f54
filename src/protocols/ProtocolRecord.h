#pragma once

// What the protocol editor decides, without a window: the "protocols" record's members in the order
// they are written, its roster columns, the referee labels of each refereeing mode, the application's
// players a typed name is resolved against, the roster checks made before saving, and every text the
// editor and its short sibling show.
//
// Record, members in the order written (26):
//   "completed", "num", "players", "coach_a", "coach_b", "tournament", "play_city", "name",
//   "play_area", "play_weather", "sex", "play_date", "play_time", "team_a", "team_b",
//   the eight referees, "play_spectators_cnt", "play_temp", "judgement".
// Roster entry ("players"), team A's entries first, then team B's, each in grid order:
//   {"team": {"_ID"}, "num": 1.., "player_num": n, "player": {"_ID"}, "is_captain": b, "is_vr": b}

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"
#include "tournaments/StringGridExtensions.h"

namespace protocol {

inline constexpr const char *Collection = "protocols";
inline constexpr const char *ResultsCollection = "stats_results";
inline constexpr const char *PersonsCollection = "persons";
inline constexpr const char *StadiumsCollection = "stadiums";
inline constexpr const char *WeathersCollection = "weathers";
inline constexpr const char *JudgeFilter = "is_judge=1";
inline constexpr const char *CoachFilter = "is_trainer=1";
inline constexpr const char *PlayerFilter = "is_player=1";

inline constexpr std::array<const char *, 26> Members = {"completed",
                                                         "num",
                                                         "players",
                                                         "coach_a",
                                                         "coach_b",
                                                         "tournament",
                                                         "play_city",
                                                         "name",
                                                         "play_area",
                                                         "play_weather",
                                                         "sex",
                                                         "play_date",
                                                         "play_time",
                                                         "team_a",
                                                         "team_b",
                                                         "primary_judge",
                                                         "judge_assistant_1",
                                                         "judge_assistant_2",
                                                         "secondary_judge",
                                                         "play_inspector",
                                                         "judge_secretary_1",
                                                         "judge_secretary_2",
                                                         "judge_informator",
                                                         "play_spectators_cnt",
                                                         "play_temp",
                                                         "judgement"};

// The two members the short editor writes; the server keeps the others as they are.
inline constexpr std::array<const char *, 2> MiniMembers = {"play_spectators_cnt", "play_temp"};

// Ranges of the number fields.
inline constexpr int NumMaximum = 9999;
inline constexpr int SpectatorsMaximum = 1000;
inline constexpr int TempMinimum = -100;
inline constexpr int TempMaximum = 100;

inline constexpr std::array<const char *, 2> Sexes = {"М", "Ж"};
inline constexpr const char *TripleJudgement = "Тройное";
inline constexpr const char *DoubleJudgement = "Двойное";
inline constexpr std::array<const char *, 2> Judgements = {TripleJudgement, DoubleJudgement};

// ---- the roster grid ----

struct TRosterColumn
{
    const char *Member;
    TGridColumnKind Kind;
    const char *Header;
    int Width;
};
inline constexpr std::array<TRosterColumn, 5> Columns = {{
    {"num", gkNumber, " ", 32},
    {"player_num", gkNumber, "#", 32},
    {"player", gkLookup, "ФИО", 200},
    {"is_captain", gkCheck, "Капитан", 64},
    {"is_vr", gkCheck, "Вратарь", 64},
}};
inline constexpr int NumberColumn = 0;
inline constexpr int ShirtColumn = 1;
inline constexpr int PlayerColumn = 2;
inline constexpr int CaptainColumn = 3;
inline constexpr int GoalkeeperColumn = 4;

// Defines the five columns on the grid (the player column with an empty name list, no groups:
// a row may be both captain and goalkeeper).
void DefineColumns(TRosterGridModel &Grid);

// ---- the referees ----

// The referee members, in the order of their fields.
inline constexpr std::array<const char *, 8> JudgeMembers = {
    "primary_judge",  "judge_assistant_1", "judge_assistant_2", "secondary_judge",
    "play_inspector", "judge_secretary_1", "judge_secretary_2", "judge_informator"};
// The labels of the eight referee fields for the refereeing mode ("Тройное", "Двойное"); any other
// text (nothing chosen) gives the labels the form is designed with.
std::array<std::string, 8> JudgeLabels(const std::string &Judgement);

// ---- the application's players ----

// One player of the application: the person, his shirt number there and his team.
struct TApplicationPlayer
{
    std::string ID;
    std::string Name;
    std::string PlayerNum; // the number's text, as the picker shows it
    std::string TeamID;
};
using TApplicationPlayers = std::vector<TApplicationPlayer>;

// The players of an application record ({"players": [{"team", "player", "player_num"}, ...]}), in
// its order; with TeamID only that team's. A player's name is "<_ID>" when the record has none.
// Raises the JSON layer's errors for a record whose "players" is not an array of such entries.
TApplicationPlayers ReadApplicationPlayers(const TJSON &Application, const std::string &TeamID = {});
// The names of the players of one team, for completion while typing.
std::vector<std::string> PlayerNames(const TApplicationPlayers &Players, const std::string &TeamID);
// The player a typed name stands for: compared without regard to letter case, the first player of
// that name in the team the row belongs to, otherwise the first of that name in the application.
// Two people of one name in different teams are not rare; preferring the row's own team keeps a
// typed name from landing on the other team's namesake. nullptr when nobody has that name.
const TApplicationPlayer *FindPlayer(const TApplicationPlayers &Players, const std::string &Name,
                                     const std::string &TeamID);

// Of the players chosen in the picker for a line-up, those to append: each person once, in the order
// chosen, none the line-up (Rows, the protocol's roster columns) already lists, none without an
// identifier.
TApplicationPlayers PlayersToAdd(const TRosterRows &Rows, const TApplicationPlayers &Chosen);

// ---- saving ----

// The protocol's "name": the two teams' texts joined by " - ".
std::string ProtocolName(const std::string &TeamA, const std::string &TeamB);

// One team as the checks see it: its "_ID" and the text of its picker.
struct TProtocolTeam
{
    std::string ID;
    std::string Text;
};
// The checks of the line-ups, team A first, then team B, each: an entry at all, a captain, a
// goalkeeper, one captain only. The message of the first failure, or "" when both pass. An entry
// belongs to a team when its "team"._ID is the team's; several goalkeepers are allowed.
// Before them: both teams chosen (a line-up of no team would be written with the team {"_ID": ""},
// which the backend refuses) and two different teams (one team's entries would count for both).
std::string RosterCheckMessage(const TJSON &Players, const TProtocolTeam &TeamA, const TProtocolTeam &TeamB);

inline constexpr const char *NoPlayerText = "Нет игрока в команде ";
inline constexpr const char *NoCaptainText = "Нет капитана в команде ";
inline constexpr const char *NoGoalkeeperText = "Нет вратаря в команде ";
inline constexpr const char *TwoCaptainsText = "Капитан должен быть один в команде ";
inline constexpr const char *NoTeamAText = "Не выбрана команда А";
inline constexpr const char *NoTeamBText = "Не выбрана команда Б";
inline constexpr const char *SameTeamsText = "Команды А и Б совпадают: выберите две разные команды";

// A roster row whose player is not one of the application's (a typed name that matched nobody, or
// no name at all) would be written as {"_ID": ""}: the backend refuses such a reference, so the
// secretary learns it here, with the name and the team, before anything is sent. The message for
// the first such row of Roster, or "".
std::string UnknownPlayerMessage(const TTeamWithPlayersClass &Roster, const std::string &TeamText);
// Gives every player cell of Roster without a record an empty one, as a name that matched nobody
// is held, so that the roster converts (RosterToJSON) and the checks above can speak first.
void GiveEmptyRecords(TTeamWithPlayersClass &Roster);
std::string UnknownPlayerText(const std::string &Name, const std::string &TeamText);
std::string MissingPlayerText(int Row, const std::string &TeamText);

// ---- the opening ----

// The filter of the results of a protocol ("stats_results"): "protocol=<_ID>". A protocol never
// saved has no results, and nothing is asked for.
std::string ResultsFilter(const std::string &ProtocolID);
// The strip shown when a result exists; its link carries the result's "_ID".
std::string ResultStripText(const std::string &ResultID);
// The team tabs: "Команда А - %s", "Команда Б - %s"; the design captions without a team.
std::string TeamTabCaption(bool TeamA, const std::string &TeamText);
inline constexpr const char *TeamACaption = "Команда А";
inline constexpr const char *TeamBCaption = "Команда Б";

// The statistics page: the site's host, "/hockey/stats.php?r=protocol/" and the "_ID"; empty
// without a host or for a protocol never saved.
std::string StatisticsAddress(const std::string &Host, const std::string &ProtocolID);

// ---- texts ----

inline constexpr const char *Caption = "Протокол";
inline constexpr const char *MiniCaption = "Настройки протокола";
inline constexpr const char *SaveBeforePrint = "Для печати протокола нужно его сохранить";
inline constexpr const char *SaveBeforePlay = "Нужно сохранить текущий протокол";
inline constexpr const char *LiveGameMissing = "Окно игры пока не подключено к программе";
inline constexpr const char *NoApplication = "Нет заявки на турнир: команды и игроков взять неоткуда";

} // namespace protocol

// A member held by no control: its value is kept as loaded and written back as set.
class TBoundValue : public TBoundObject
{
  public:
    explicit TBoundValue(TJSON Initial = nullptr) : Value(std::move(Initial)) {}
    TJSON Value;

    std::string ClassName() const override { return "TBoundValue"; }
    void SetFromJSON(const TJSON &NewValue) override { Value = NewValue; }
    std::optional<TJSON> GetToJSON() const override { return Value; }
};
