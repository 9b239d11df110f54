// The final protocol's decisions without its window: the result a finished game starts from, the
// marks written per player (and nothing else of the protocol's line-up), the one mark for a whole
// team, the playing time and the events list.

#include <gtest/gtest.h>

#include "protocols/FinalProtocolRecord.h"

using namespace finalprotocol;

namespace {

// Collects the object's member names in the order its iterator yields them, so that a test can
// compare the members and their order against a fixed sequence such as Members.
std::vector<std::string> Keys(const TJSON &Object)
{
    std::vector<std::string> keys;
    for (auto it = Object.begin(); it != Object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Builds one line-up entry as the protocol's "players" array holds it. Team and player are {_ID,
// name} links, and num, is_captain and is_vr come with it. The result tests show that only the
// team ID, player_num and player ID are written back per player.
TJSON LineUp(const std::string &Team, const std::string &Player, int Number)
{
    return {{"team", {{"_ID", Team}, {"name", "Команда " + Team}}},     {"num", 1},           {"player_num", Number},
            {"player", {{"_ID", Player}, {"name", "Игрок " + Player}}}, {"is_captain", true}, {"is_vr", false}};
}

// A protocol as the backend answers it.
TJSON Protocol()
{
    // The four line-up entries are deliberately not grouped by team (tb, ta, tx, ta), and "tx" is
    // neither team_a nor team_b, so the tests can see how the result record and the rosters split
    // and order them.
    return {{"completed", false},
            {"num", 4},
            {"players", {LineUp("tb", "b1", 9), LineUp("ta", "a1", 1), LineUp("tx", "x1", 3), LineUp("ta", "a2", 17)}},
            {"tournament", {{"_ID", "t-1"}, {"name", "Чемпионат"}}},
            {"name", "Енисей - СКА"},
            {"team_a", {{"_ID", "ta"}, {"name", "Енисей"}}},
            {"team_b", {{"_ID", "tb"}, {"name", "СКА"}}}};
}

} // namespace

TEST(FinalResult, StartsFromTheGameFiguresWithEveryMarkZero)
{
    // The third argument carries the game's figures, read by the expectations below as game time
    // in seconds (3725), score A (3) and score B (2).
    const TJSON result = NewResultRecord(Protocol(), "p-4", {3725, 3, 2});
    // Every member of the new record is present, and in exactly the order of Members.
    EXPECT_EQ(Keys(result), (std::vector<std::string>(Members.begin(), Members.end())));
    EXPECT_EQ(result["game_time"], 3725);
    EXPECT_EQ(result["score_a"], 3);
    EXPECT_EQ(result["score_b"], 2);
    // The protocol link is made from the ID argument and the protocol's "name", not from any
    // member of the protocol called _ID.
    EXPECT_EQ(result["protocol"], TJSON({{"_ID", "p-4"}, {"name", "Енисей - СКА"}}));
    EXPECT_EQ(result["tournament"]["_ID"], "t-1");
    EXPECT_EQ(result["team_b"]["name"], "СКА");
    // All four line-up entries are carried over, the "tx" one included, and each starts with score
    // 0.
    ASSERT_EQ(result["players"].size(), 4u);
    for (const TJSON &entry : result["players"])
        EXPECT_EQ(entry["score"], 0);

    // An empty protocol still gives a players array (empty) and a null team_a. Players that are
    // not objects throw EJSONConversionError instead.
    EXPECT_EQ(NewResultRecord(TJSON::object(), "p-5", {})["players"], TJSON::array());
    EXPECT_EQ(NewResultRecord(TJSON::object(), "p-5", {})["team_a"], nullptr);
    EXPECT_THROW(NewResultRecord(TJSON{{"players", {1, 2}}}, "p-5", {}), EJSONConversionError);
}

TEST(FinalResult, MarksAreSavedWithTeamNumberPlayerAndScoreOnly)
{
    // The grid has one column per entry of Columns, and DefineColumns must run before any rows are
    // shown in it.
    TPlainRosterGrid grid(static_cast<int>(Columns.size()));
    DefineColumns(grid);
    TPlainTeamList teams;
    AddTeamsToList(teams, {{"ta", "Енисей"}, {"tb", "СКА"}});
    TKestalArray players;
    players.Items = NewResultRecord(Protocol(), "p-4", {})["players"];
    // Rosters are split by team: ta gets a1 then a2 in input order, tb gets b1, and the "tx" entry
    // goes to neither roster.
    RosterFromJSON(teams, grid, nullptr, players);
    ASSERT_EQ(teams.Roster(0).Players.size(), 2u);
    ASSERT_EQ(teams.Roster(1).Players.size(), 1u); // team "tx" is neither A nor B
    EXPECT_EQ(teams.Roster(0).Players[1][PlayerColumn].Text, "Игрок a2");

    // A mark typed, one left as text that is no number.
    ShowRows(grid, &teams.Roster(0).Players);
    // Rows are numbered from 1 here, so row 1 is a1 and row 2 is a2 of the shown team A. StoreCell
    // copies the grid cell into the roster, and only then is it saved.
    grid.SetCell(ScoreColumn, 1, {"4"});
    StoreCell(grid, ScoreColumn, 1);
    grid.SetCell(ScoreColumn, 2, {"хор"});
    StoreCell(grid, ScoreColumn, 2);

    TKestalArray teamsHolder;
    // RosterToJSON rewrites players.Items from the rosters: team A's rows first, then team B's,
    // with the "tx" entry gone. The text "хор", which is no number, is saved as score 0.
    RosterToJSON(teams, grid, teamsHolder, players);
    const TJSON expected = {
        {{"team", {{"_ID", "ta"}}}, {"player_num", 1}, {"player", {{"_ID", "a1"}}}, {"score", 4}},
        {{"team", {{"_ID", "ta"}}}, {"player_num", 17}, {"player", {{"_ID", "a2"}}}, {"score", 0}},
        {{"team", {{"_ID", "tb"}}}, {"player_num", 9}, {"player", {{"_ID", "b1"}}}, {"score", 0}},
    };
    EXPECT_EQ(players.Items, expected);
    // Apart from the values, the members and their order per entry are fixed to team, player_num,
    // player, score.
    EXPECT_EQ(Keys(players.Items[0]), (std::vector<std::string>{"team", "player_num", "player", "score"}));
}

TEST(FinalResult, OneMarkForTheTeamShownOnly)
{
    TPlainRosterGrid grid(static_cast<int>(Columns.size()));
    DefineColumns(grid);
    TPlainTeamList teams;
    AddTeamsToList(teams, {{"ta", "Енисей"}, {"tb", "СКА"}});
    TKestalArray players;
    players.Items = NewResultRecord(Protocol(), "p-4", {})["players"];
    RosterFromJSON(teams, grid, nullptr, players);

    // Only team B's rows are shown, and SetMarkForAll writes the mark into the shown rows alone,
    // which is why both team A players keep "0".
    ShowRows(grid, &teams.Roster(1).Players);
    // Surrounding spaces are ignored: " 5 " reads as mark 5.
    const TMarkAnswer answer = ReadMarkAnswer(" 5 ");
    ASSERT_EQ(answer.Kind, TMarkAnswer::maMark);
    SetMarkForAll(grid, answer.Mark);
    EXPECT_EQ(teams.Roster(1).Players[0][ScoreColumn].Text, "5");
    EXPECT_EQ(teams.Roster(0).Players[0][ScoreColumn].Text, "0");
    EXPECT_EQ(teams.Roster(0).Players[1][ScoreColumn].Text, "0");

    // Blank input means no answer, and a signed whole number is a mark. Anything else is invalid:
    // a trailing letter, a word, a decimal, a lone sign, or a number beyond a 32-bit int such as
    // 99999999999 (over 2147483647). Only invalid answers carry a message.
    struct TCase
    {
        const char *Answer;
        TMarkAnswer::TKind Kind;
        int Mark;
    } cases[] = {
        {"", TMarkAnswer::maNothing, 0},
        {"   ", TMarkAnswer::maNothing, 0},
        {"7", TMarkAnswer::maMark, 7},
        {"+3", TMarkAnswer::maMark, 3},
        {"-2", TMarkAnswer::maMark, -2},
        {"0", TMarkAnswer::maMark, 0},
        {"5a", TMarkAnswer::maInvalid, 0},
        {"пять", TMarkAnswer::maInvalid, 0},
        {"4.5", TMarkAnswer::maInvalid, 0},
        {"-", TMarkAnswer::maInvalid, 0},
        {"99999999999", TMarkAnswer::maInvalid, 0},
    };
    for (const TCase &c : cases) {
        const TMarkAnswer read = ReadMarkAnswer(c.Answer);
        EXPECT_EQ(read.Kind, c.Kind) << c.Answer;
        if (c.Kind == TMarkAnswer::maMark) {
            EXPECT_EQ(read.Mark, c.Mark) << c.Answer;
        }
        // The message is empty exactly when the answer is not invalid, so callers can show it
        // without checking Kind.
        EXPECT_EQ(read.Message.empty(), c.Kind != TMarkAnswer::maInvalid) << c.Answer;
    }
}

TEST(FinalResult, PlayingTimeAndEventsList)
{
    // Seconds become minutes:seconds, each at least two digits, and the minutes do not wrap at an
    // hour: 3725 = 62·60 + 5 gives "62:05", and 6000 gives "100:00".
    EXPECT_EQ(PlayingTime(3725), "62:05");
    EXPECT_EQ(PlayingTime(0), "00:00");
    EXPECT_EQ(PlayingTime(59), "00:59");
    EXPECT_EQ(PlayingTime(6000), "100:00");

    const auto events = MakeEventsEntryRec();
    EXPECT_EQ(events->CollectionName(), "stats_events");
    EXPECT_EQ(events->Description(), "События матча");
    EXPECT_EQ(events->GetFieldList(), "_ID,eventTime,eventType,eventText");
    std::string text = "125";
    // Column 1 (eventTime, by the field list) formats its seconds like PlayingTime: 125 = 2·60 + 5
    // gives "02:05".
    events->FormatValue(1, TJSON(125), text);
    EXPECT_EQ(text, "02:05");
    // The events list is filtered to one protocol by its ID.
    EXPECT_EQ(EventsFilter("p-4"), "protocol=p-4");
}
