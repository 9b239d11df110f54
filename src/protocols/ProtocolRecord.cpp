/*
 * Holds the protocol editor's window-free rules: the roster grid's five columns, the referee
 * labels for each refereeing mode, reading an application's players and resolving typed names
 * against them, choosing which picked players to append, the line-up checks made before saving,
 * and the editor's texts and statistics address. The player helpers all work on one
 * TApplicationPlayers list from ReadApplicationPlayers. PlayerNames feeds completion, FindPlayer
 * maps a typed name to a person, and PlayersToAdd filters picker choices. For saving,
 * GiveEmptyRecords gives every player cell a record, and then UnknownPlayerMessage and
 * RosterCheckMessage report the first problem found.
 */
#include "protocols/ProtocolRecord.h"

#include <set>

namespace protocol {

void DefineColumns(TRosterGridModel &Grid)
{
    for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        DefineGridColumn(Grid, c, Columns[static_cast<std::size_t>(c)].Kind)
            .SetMemberName(Columns[static_cast<std::size_t>(c)].Member);
}

std::array<std::string, 8> JudgeLabels(const std::string &Judgement)
{
    // The mode is compared as exact text. Anything other than the two known modes falls through to
    // the design labels, which end with a colon.
    if (Judgement == TripleJudgement)
        return {"Главный судья",   "Помощник судьи 1",    "Помощник судьи 2", "Резервный судья",
                "Инспектор матча", "Секретарь протокола", "Судья-секретарь",  "Судья-информатор"};
    if (Judgement == DoubleJudgement)
        return {"Судья в поле",    "Судья в поле",        "Судья у ворот",   "Судья у ворот",
                "Инспектор матча", "Секретарь протокола", "Судья-секретарь", "Судья-информатор"};
    return {"Главный судья:",   "Помощник судьи 1:",          "Помощник судьи 2:", "Резервный судья:",
            "Инспектор матча:", "Судья секретарь протокола:", "Судья секретарь:",  "Судья информатор:"};
}

TApplicationPlayers ReadApplicationPlayers(const TJSON &Application, const std::string &TeamID)
{
    TApplicationPlayers players;
    for (const TJSON &entry : JSONAsArray(JSONMember(Application, "players"))) {
        TLinkReference team;
        ReadLinkReference(JSONAsObject(JSONMember(entry, "team")), team, "_ID", "name");
        // An empty TeamID keeps the players of every team.
        if (!TeamID.empty() && team.ID() != TeamID)
            continue;
        TLinkReference person;
        ReadLinkReference(JSONAsObject(JSONMember(entry, "player")), person, "_ID", "name");
        // The shirt number is kept as JSONValueText's text, not as a number.
        players.push_back({person.ID(), person.Name(), JSONValueText(JSONMember(entry, "player_num")), team.ID()});
    }
    return players;
}

std::vector<std::string> PlayerNames(const TApplicationPlayers &Players, const std::string &TeamID)
{
    std::vector<std::string> names;
    for (const TApplicationPlayer &player : Players)
        if (player.TeamID == TeamID)
            names.push_back(player.Name);
    return names;
}

const TApplicationPlayer *FindPlayer(const TApplicationPlayers &Players, const std::string &Name,
                                     const std::string &TeamID)
{
    if (Name.empty())
        return nullptr;
    // Both sides are case-folded. A match in the row's own team returns at once; a match in
    // another team is only remembered, and only the first such match.
    const std::string folded = FoldLetterCase(Name);
    const TApplicationPlayer *anyTeam = nullptr;
    for (const TApplicationPlayer &player : Players) {
        if (FoldLetterCase(player.Name) != folded)
            continue;
        if (player.TeamID == TeamID)
            return &player;
        if (!anyTeam)
            anyTeam = &player;
    }
    return anyTeam;
}

TApplicationPlayers PlayersToAdd(const TRosterRows &Rows, const TApplicationPlayers &Chosen)
{
    // The set starts with the persons already in Rows, and insert().second is false for any ID met
    // before. For example, if the rows list P1 and the picker gives P2, P1, P2, only P2 is added,
    // once.
    std::set<std::string> listed;
    for (const TRosterRow &row : Rows)
        if (static_cast<int>(row.size()) > PlayerColumn && row[PlayerColumn].Record)
            listed.insert(row[PlayerColumn].Record->ID());
    TApplicationPlayers toAdd;
    for (const TApplicationPlayer &player : Chosen)
        if (!player.ID.empty() && listed.insert(player.ID).second)
            toAdd.push_back(player);
    return toAdd;
}

std::string ProtocolName(const std::string &TeamA, const std::string &TeamB)
{
    return TeamA + " - " + TeamB;
}

namespace {

bool Flag(const TJSON &Entry, const char *Member)
{
    const TJSON *value = JSONFindMember(Entry, Member);
    // Only a JSON boolean true counts; a number 1 or the string "true" does not.
    return value && value->is_boolean() && value->get<bool>();
}

std::string EntryTeam(const TJSON &Entry)
{
    const TJSON *team = JSONFindMember(Entry, "team");
    const TJSON *id = team ? JSONFindMember(*team, "_ID") : nullptr;
    // An entry without "team" or without its "_ID" gives "", which never equals a chosen team,
    // because empty team IDs are rejected before counting.
    return id ? JSONValueText(*id) : std::string();
}

std::string TeamProblem(const TJSON &Players, const TProtocolTeam &Team, bool TeamA)
{
    // The checks run in a fixed order and the first failure wins. For example, a team with two
    // captains and no goalkeeper reports the missing goalkeeper, not the second captain.
    if (Team.ID.empty())
        return TeamA ? NoTeamAText : NoTeamBText;
    int entries = 0;
    int captains = 0;
    int goalkeepers = 0;
    // A "players" that is not an array counts no entries, so it reports NoPlayerText.
    if (Players.is_array())
        for (const TJSON &entry : Players) {
            if (EntryTeam(entry) != Team.ID)
                continue;
            ++entries;
            captains += Flag(entry, "is_captain") ? 1 : 0;
            goalkeepers += Flag(entry, "is_vr") ? 1 : 0;
        }
    if (entries == 0)
        return NoPlayerText + Team.Text;
    if (captains == 0)
        return NoCaptainText + Team.Text;
    if (goalkeepers == 0)
        return NoGoalkeeperText + Team.Text;
    if (captains > 1)
        return TwoCaptainsText + Team.Text;
    return {};
}

} // namespace

std::string RosterCheckMessage(const TJSON &Players, const TProtocolTeam &TeamA, const TProtocolTeam &TeamB)
{
    // When both IDs are empty, they are not reported as the same team; the check falls through to
    // team A's "not chosen" message.
    if (!TeamA.ID.empty() && TeamA.ID == TeamB.ID)
        return SameTeamsText;
    std::string problem = TeamProblem(Players, TeamA, true);
    // Team B is checked only when team A passes.
    return problem.empty() ? TeamProblem(Players, TeamB, false) : problem;
}

std::string UnknownPlayerText(const std::string &Name, const std::string &TeamText)
{
    return "Игрок «" + Name + "» не найден в заявке на турнир (команда " + TeamText +
           "): выберите его из списка игроков заявки";
}

std::string MissingPlayerText(int Row, const std::string &TeamText)
{
    return "Не указан игрок в строке " + std::to_string(Row) + " команды " + TeamText;
}

std::string UnknownPlayerMessage(const TTeamWithPlayersClass &Roster, const std::string &TeamText)
{
    // The message numbers rows from 1. A row too short to have a player cell is treated as an
    // empty cell.
    for (std::size_t r = 0; r < Roster.Players.size(); ++r) {
        const TRosterRow &row = Roster.Players[r];
        const TRosterCell cell = PlayerColumn < static_cast<int>(row.size()) ? row[PlayerColumn] : TRosterCell{};
        // A record with an empty ID, as GiveEmptyRecords leaves it, fails here. With typed text it
        // is an unknown name; without text it is a missing player.
        if (cell.Record && !cell.Record->ID().empty())
            continue;
        if (cell.Text.empty())
            return MissingPlayerText(static_cast<int>(r) + 1, TeamText);
        return UnknownPlayerText(cell.Text, TeamText);
    }
    return {};
}

void GiveEmptyRecords(TTeamWithPlayersClass &Roster)
{
    for (TRosterRow &row : Roster.Players) {
        // A short row is first resized to the full column count, so that PlayerColumn exists
        // before the record is set.
        if (static_cast<int>(row.size()) <= PlayerColumn)
            row.resize(Columns.size());
        if (!row[PlayerColumn].Record)
            row[PlayerColumn].Record = TEntryKey();
    }
}

std::string ResultsFilter(const std::string &ProtocolID)
{
    return "protocol=" + ProtocolID;
}

std::string ResultStripText(const std::string &ResultID)
{
    return "Существует <A HREF=\"" + ResultID + "\">результат игры</A>";
}

std::string TeamTabCaption(bool TeamA, const std::string &TeamText)
{
    return (TeamA ? "Команда А - " : "Команда Б - ") + TeamText;
}

std::string StatisticsAddress(const std::string &Host, const std::string &ProtocolID)
{
    if (Host.empty() || ProtocolID.empty())
        return {};
    std::string host = Host;
    // Trailing slashes are stripped so the path is not doubled. For example, Host "h//" with ID
    // "42" gives "h/hockey/stats.php?r=protocol/42".
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    return host + "/hockey/stats.php?r=protocol/" + ProtocolID;
}

} // namespace protocol
