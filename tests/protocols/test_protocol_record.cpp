// The protocol editor's decisions without its window: the line-up checks and their order, the
// application's players a typed name resolves to, the referee labels, and the roster's road from
// the record into the two team rosters and back.

#include <gtest/gtest.h>

#include "protocols/ProtocolRecord.h"

using namespace protocol;

namespace {

// Builds one line-up entry in the record's shape, with num fixed at 1. The player's name is "Игрок
// " plus the identifier, so a test can recognise the text read back into the grid.
TJSON Entry(const std::string &Team, const std::string &Player, bool Captain, bool Goalkeeper, int Number = 7)
{
    return {{"team", {{"_ID", Team}}}, {"num", 1},
            {"player_num", Number},    {"player", {{"_ID", Player}, {"name", "Игрок " + Player}}},
            {"is_captain", Captain},   {"is_vr", Goalkeeper}};
}

// Each team is an identifier and a name. Every line-up message ends with the name of the team it
// blames.
const TProtocolTeam TeamA{"ta", "Енисей"};
const TProtocolTeam TeamB{"tb", "Байкал-Энергия"};

} // namespace

// Each case gives a line-up and the one message RosterCheckMessage must return, with the empty
// string meaning every check passes. Read together, the cases fix the order of the checks: team A
// before team B, and a missing goalkeeper before two captains.
TEST(ProtocolRosterChecks, FirstFailureInOrderTeamAFirst)
{
    const TJSON goodA = {Entry("ta", "a1", true, false), Entry("ta", "a2", false, true)};
    // The players are taken by value, so goodA itself stays unchanged and can serve several cases.
    auto with = [](TJSON players, std::initializer_list<TJSON> more) {
        for (const TJSON &e : more)
            players.push_back(e);
        return players;
    };
    struct TCase
    {
        const char *Name;
        TJSON Players;
        std::string Expected;
    } cases[] = {
        {"nobody at all", TJSON::array(), std::string(NoPlayerText) + "Енисей"},
        {"team B empty", goodA, std::string(NoPlayerText) + "Байкал-Энергия"},
        {"no captain in A",
         {Entry("ta", "a1", false, true), Entry("tb", "b1", true, true)},
         std::string(NoCaptainText) + "Енисей"},
        {"no goalkeeper in A",
         {Entry("ta", "a1", true, false), Entry("tb", "b1", true, true)},
         std::string(NoGoalkeeperText) + "Енисей"},
        {"two captains in A",
         {Entry("ta", "a1", true, true), Entry("ta", "a2", true, false), Entry("tb", "b1", true, true)},
         std::string(TwoCaptainsText) + "Енисей"},
        {"two captains and no goalkeeper: the goalkeeper is asked for first",
         {Entry("ta", "a1", true, false), Entry("ta", "a2", true, false)},
         std::string(NoGoalkeeperText) + "Енисей"},
        {"A fails and B fails: A speaks",
         {Entry("ta", "a1", false, true), Entry("tb", "b1", false, false)},
         std::string(NoCaptainText) + "Енисей"},
        {"two captains in B", with(goodA, {Entry("tb", "b1", true, true), Entry("tb", "b2", true, false)}),
         std::string(TwoCaptainsText) + "Байкал-Энергия"},
        {"no goalkeeper in B", with(goodA, {Entry("tb", "b1", true, false)}),
         std::string(NoGoalkeeperText) + "Байкал-Энергия"},
        {"another team's captain does not count for A",
         {Entry("tx", "x1", true, true), Entry("ta", "a1", false, true), Entry("tb", "b1", true, true)},
         std::string(NoCaptainText) + "Енисей"},
        {"one row both captain and goalkeeper counts for both",
         {Entry("ta", "a1", true, true), Entry("tb", "b1", true, true)},
         ""},
        {"several goalkeepers are allowed",
         with(goodA, {Entry("ta", "a3", false, true), Entry("tb", "b1", true, true), Entry("tb", "b2", false, true)}),
         ""},
    };
    // The case name is streamed into each failure, so a mismatch names the case that broke.
    for (const TCase &c : cases)
        EXPECT_EQ(RosterCheckMessage(c.Players, TeamA, TeamB), c.Expected) << c.Name;

    // A team never chosen, or one team chosen twice: its line-up belongs to no team of its own.
    const TJSON ofNoTeam = {Entry("", "a1", true, true), Entry("tb", "b1", true, true)};
    // A team with an empty identifier gets its own message, which has no team name appended.
    EXPECT_EQ(RosterCheckMessage(ofNoTeam, {"", ""}, TeamB), NoTeamAText);
    // Team B has no players in goodA, yet NoTeamBText comes back rather than the no-player
    // message, so the team checks run before the line-up checks.
    EXPECT_EQ(RosterCheckMessage(goodA, TeamA, {"", ""}), NoTeamBText);
    // Team B has the same identifier as team A, so the result is SameTeamsText rather than B's
    // empty line-up.
    EXPECT_EQ(RosterCheckMessage(goodA, TeamA, {"ta", "Енисей"}), SameTeamsText);
}

// An application in the same shape as the protocol's line-up: two players in "ta" and two in "tb".
// The same full name appears once in each team.
TEST(ProtocolApplicationPlayers, ReadAllOrOneTeamAndResolveTypedNames)
{
    const TJSON application = {
        {"name", ""},
        {"players",
         {{{"team", {{"_ID", "ta"}, {"name", "Енисей"}}},
           {"num", 1},
           {"player_num", 1},
           {"player", {{"_ID", "p1"}, {"name", "Иванов Иван"}}}},
          {{"team", {{"_ID", "ta"}, {"name", "Енисей"}}}, {"num", 2}, {"player_num", 23}, {"player", {{"_ID", "p2"}}}},
          {{"team", {{"_ID", "tb"}, {"name", "СКА"}}},
           {"num", 1},
           {"player_num", 5},
           {"player", {{"_ID", "p3"}, {"name", "Фёдоров Пётр"}}}},
          {{"team", {{"_ID", "tb"}, {"name", "СКА"}}},
           {"num", 2},
           {"player_num", 9},
           {"player", {{"_ID", "p4"}, {"name", "Иванов Иван"}}}}}}};

    // With no team given, every entry is read in the order of the application. The shirt number is
    // read as text, so 1 becomes "1".
    const TApplicationPlayers all = ReadApplicationPlayers(application);
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0].ID, "p1");
    EXPECT_EQ(all[0].PlayerNum, "1");
    EXPECT_EQ(all[1].Name, "<p2>"); // no name: the identifier stands in
    EXPECT_EQ(all[2].TeamID, "tb");
    // A team identifier keeps only that team's entries, still in their order, so index 1 is p4
    // with number 9.
    const TApplicationPlayers teamB = ReadApplicationPlayers(application, "tb");
    ASSERT_EQ(teamB.size(), 2u);
    EXPECT_EQ(teamB[1].PlayerNum, "9");
    // Names are listed in application order, and namesakes in other teams are left out.
    EXPECT_EQ(PlayerNames(all, "tb"), (std::vector<std::string>{"Фёдоров Пётр", "Иванов Иван"}));

    // FindPlayer only accepts a whole name, with letter case ignored. It prefers the row's own
    // team and otherwise falls back to the first match in the whole application.
    struct TCase
    {
        const char *Typed;
        const char *Team;
        const char *Expected; // nullptr: nobody
    } cases[] = {
        {"Иванов Иван", "ta", "p1"},  {"иванов иван", "ta", "p1"}, // letter case does not matter, Cyrillic included
        {"ИВАНОВ ИВАН", "tb", "p4"},  // the row's own team first: the namesake of team A stays out
        {"Иванов Иван", "tx", "p1"},  // no such player in the team: the first in the application
        {"фёдоров пётр", "ta", "p3"}, // another team's only player of that name
        {"Фёдоров", "ta", nullptr},   // a part of a name is no name
        {"", "ta", nullptr},
    };
    for (const TCase &c : cases) {
        // The result points into the list passed in, so it stays valid only while that list lives.
        const TApplicationPlayer *found = FindPlayer(all, c.Typed, c.Team);
        if (!c.Expected) {
            EXPECT_EQ(found, nullptr) << c.Typed;
        } else {
            EXPECT_TRUE(found && found->ID == c.Expected) << c.Typed << " in " << c.Team;
        }
    }

    // A "players" member that is not an array cannot be read and throws.
    EXPECT_THROW(ReadApplicationPlayers(TJSON{{"players", "none"}}), EJSONConversionError);

    // Chosen again: nobody already in the line-up, nobody twice, nobody without an identifier.
    TRosterRows lineUp(1, TRosterRow(Columns.size()));
    lineUp[0][PlayerColumn] = {"Иванов Иван", TEntryKey("p1"), false};
    // Offered: p3, p1 (already in the line-up), p4, p3 again, and a player with an empty
    // identifier. Only p3 and p4 remain, in the order they were offered.
    const TApplicationPlayers toAdd =
        PlayersToAdd(lineUp, {all[2], all[0], all[3], all[2], {"", "Без ключа", "", "tb"}});
    ASSERT_EQ(toAdd.size(), 2u);
    EXPECT_EQ(toAdd[0].ID, "p3");
    EXPECT_EQ(toAdd[1].ID, "p4");
}

TEST(ProtocolRoster, FromTheRecordIntoTwoTeamsAndBack)
{
    // The grid has one column per entry of Columns, and DefineColumns configures them before any
    // data arrives.
    TPlainRosterGrid grid(static_cast<int>(Columns.size()));
    DefineColumns(grid);
    TPlainTeamList teams;
    // The first team added becomes roster 0 (team A) and the second becomes roster 1.
    AddTeamsToList(teams, {{"ta", "Енисей"}, {"tb", "СКА"}});

    TKestalArray players;
    // The entries are deliberately out of order: team B first, then a third team "tx", then a1
    // with number 10 and a2 with number 1.
    players.Items = {Entry("tb", "b1", true, true, 1), Entry("tx", "x1", true, true),
                     Entry("ta", "a1", true, false, 10), Entry("ta", "a2", false, true, 1)};
    // Entries are split by team identifier. Within a team they keep the record's order, so a1
    // stays first even though its number is higher.
    RosterFromJSON(teams, grid, nullptr, players);
    ASSERT_EQ(teams.Roster(0).Players.size(), 2u);
    ASSERT_EQ(teams.Roster(1).Players.size(), 1u); // the entry of a third team is dropped
    EXPECT_EQ(teams.Roster(0).Players[0][PlayerColumn].Text, "Игрок a1");
    // The captain flag becomes a marked captain cell.
    EXPECT_TRUE(teams.Roster(0).Players[0][CaptainColumn].Marked);

    TKestalArray teamsHolder;
    // The players array is rewritten from both rosters: team A's two entries first, then team B's
    // one. The "tx" entry dropped on the way in does not come back.
    RosterToJSON(teams, grid, teamsHolder, players);
    ASSERT_EQ(players.Items.size(), 3u);
    // Team A first, every member of an entry in its order.
    const TJSON first = players.Items[0];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it)
        keys.push_back(it.key());
    // The member order of every written entry is fixed, whatever order the entry had on the way
    // in.
    EXPECT_EQ(keys, (std::vector<std::string>{"team", "num", "player_num", "player", "is_captain", "is_vr"}));
    // Team and player are written back as bare identifier objects, so the name read in is not sent
    // out.
    EXPECT_EQ(first["team"], TJSON({{"_ID", "ta"}}));
    EXPECT_EQ(first["player"], TJSON({{"_ID", "a1"}}));
    EXPECT_EQ(players.Items[2]["team"]["_ID"], "tb");
    // The round trip leaves a line-up that passes every check.
    EXPECT_EQ(RosterCheckMessage(players.Items, {"ta", "Енисей"}, {"tb", "СКА"}), "");
}

// UnknownPlayerMessage reports only a roster's first bad row. A typed name that matched nobody is
// reported by that name, while a row with no record at all is reported by its one-based position.
TEST(ProtocolRoster, PlayersNotInTheApplicationStopTheSaveWithTheirName)
{
    TPlainRosterGrid grid(static_cast<int>(Columns.size()));
    DefineColumns(grid);
    TPlainTeamList teams;
    AddTeamsToList(teams, {{"ta", "Енисей"}, {"tb", "СКА"}});
    // A reference into roster 0, so the assign and erase below change the roster itself.
    TRosterRows &rows = teams.Roster(0).Players;
    rows.assign(3, TRosterRow(Columns.size()));
    rows[0][PlayerColumn] = {"Иванов Иван", TEntryKey("p1"), false};
    // An empty key means the text was typed but matched no player. nullopt means the cell has no
    // record at all.
    rows[1][PlayerColumn] = {"Сидоров", TEntryKey(""), false}; // typed, matched nobody
    rows[2][PlayerColumn] = {"", std::nullopt, false};         // a row left without a name
    teams.Roster(1).Players.assign(1, TRosterRow(Columns.size()));

    // Row 1 is reported by its name even though row 2 has no record either, because the first bad
    // row wins.
    EXPECT_EQ(UnknownPlayerMessage(teams.Roster(0), "Енисей"), UnknownPlayerText("Сидоров", "Енисей"));
    // Roster 1's only row is a default cell, so it is reported as position 1.
    EXPECT_EQ(UnknownPlayerMessage(teams.Roster(1), "СКА"), MissingPlayerText(1, "СКА"));
    rows.erase(rows.begin() + 1);
    // After the erase, the nameless row moves to index 1 and is reported as position 2, which
    // shows the positions are one-based.
    EXPECT_EQ(UnknownPlayerMessage(teams.Roster(0), "Енисей"), MissingPlayerText(2, "Енисей"));

    // The roster converts once every cell holds a record, empty or not: the line-up checks run on
    // the converted entries before this one is asked.
    TKestalArray teamsHolder, players;
    // Conversion throws while any cell lacks a record.
    EXPECT_THROW(RosterToJSON(teams, grid, teamsHolder, players), ERosterError);
    // Only after every cell holds a record, even an empty one, does the roster convert.
    GiveEmptyRecords(teams.Roster(0));
    GiveEmptyRecords(teams.Roster(1));
    RosterToJSON(teams, grid, teamsHolder, players);
    ASSERT_EQ(players.Items.size(), 3u);
    // Entry 1 is the nameless row, written with an empty identifier.
    EXPECT_EQ(players.Items[1]["player"], TJSON({{"_ID", ""}}));
    // Conversion keeps the cell's existing record rather than replacing it.
    EXPECT_EQ(teams.Roster(0).Players[0][PlayerColumn].Record->ID(), "p1");
}

// The labels depend on the mode. The triple and double modes have their own label sets, and any
// other mode, whether empty or "Одиночное", gets the same labels, which end with a colon.
TEST(ProtocolReferees, LabelsFollowTheRefereeingMode)
{
    const auto triple = JudgeLabels(TripleJudgement);
    const auto twofold = JudgeLabels(DoubleJudgement);
    const auto design = JudgeLabels("");
    EXPECT_EQ(triple[0], "Главный судья");
    EXPECT_EQ(triple[5], "Секретарь протокола");
    EXPECT_EQ(twofold[0], "Судья в поле");
    EXPECT_EQ(twofold[1], "Судья в поле");
    EXPECT_EQ(twofold[2], "Судья у ворот");
    EXPECT_EQ(twofold[3], "Судья у ворот");
    EXPECT_EQ(twofold[7], "Судья-информатор");
    EXPECT_EQ(design[0], "Главный судья:");
    EXPECT_EQ(design[5], "Судья секретарь протокола:");
    EXPECT_EQ(JudgeLabels("Одиночное"), design);
}

TEST(ProtocolTexts, AddressesAndCaptions)
{
    // The address is the host followed by "hockey/stats.php?r=protocol/" and the protocol
    // identifier.
    EXPECT_EQ(StatisticsAddress("http://stats.example/", "p-9"),
              "http://stats.example/hockey/stats.php?r=protocol/p-9");
    // An empty host or an empty identifier gives no address at all.
    EXPECT_EQ(StatisticsAddress("", "p-9"), "");
    EXPECT_EQ(StatisticsAddress("http://stats.example", ""), "");
    EXPECT_EQ(ResultStripText("r-1"), "Существует <A HREF=\"r-1\">результат игры</A>");
    EXPECT_EQ(ProtocolName("Енисей", "СКА"), "Енисей - СКА");
    // false selects team B's caption.
    EXPECT_EQ(TeamTabCaption(false, "СКА"), "Команда Б - СКА");
}
