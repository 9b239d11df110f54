// The roster grid without a window: conversions between rosters and the "teams"/"players" arrays,
// the cell rules of each column kind, and the row work (adding, removing, moving, numbering).

#include <gtest/gtest.h>

#include <functional>

#include "tournaments/ApplicationRecord.h"
#include "tournaments/StringGridExtensions.h"

namespace {

// Builds a cell that carries only text, as typed into a text, number or lookup column; every other
// field keeps the default of a fresh TRosterCell.
TRosterCell Text(const std::string &text)
{
    TRosterCell cell;
    cell.Text = text;
    return cell;
}

// Builds a resolved lookup cell. The shown name and the record key travel together, and
// RosterToJSON writes only the key, as {"_ID": id}.
TRosterCell Ref(const std::string &name, const std::string &id)
{
    TRosterCell cell;
    cell.Text = name;
    cell.Record = TEntryKey(id);
    return cell;
}

// Builds a cell for check and radio columns, where only Marked is read and written.
TRosterCell Mark(bool marked)
{
    TRosterCell cell;
    cell.Marked = marked;
    return cell;
}

// A grid with one column of every kind, as a roster editor would define it.
struct TAllKinds
{
    // Six columns, indices 0 to 5, one for each column kind. The member names are the JSON keys
    // that each column reads and writes.
    TPlainRosterGrid Grid{6};
    TAllKinds()
    {
        DefineGridColumn(Grid, 0, gkText).SetMemberName("note");
        DefineGridColumn(Grid, 1, gkNumber).SetMemberName("player_num");
        DefineGridColumn(Grid, 2, gkOptionList).SetMemberName("role");
        DefineGridColumn(Grid, 3, gkCheck).SetMemberName("is_captain");
        DefineGridColumn(Grid, 4, gkRadio).SetMemberName("is_vr");
        DefineGridColumn(Grid, 5, gkLookup).SetMemberName("player");
    }
};

// Lets test data be written as raw JSON literals.
TJSON Parse(const char *text)
{
    return ParseJSON(text);
}

} // namespace

// ---- RosterToJSON ----

TEST(RosterToJSON, WritesEveryKindOfCell)
{
    struct TCase
    {
        const char *name;
        int col;
        TRosterCell cell;
        const char *expected; // the member's JSON text, or "" when the member is absent
    };
    // Each case puts one cell into an otherwise default six-cell row and checks only that column's
    // member. The number cases trace the parse: blanks around the text are trimmed and a sign is
    // kept. Letters after the digits, an empty text or a value past 2147483647, the largest 32-bit
    // int, all write 0 instead of failing.
    const std::vector<TCase> cases = {
        {"text as a string", 0, Text("левша"), R"("левша")"},
        {"number as a number", 1, Text("17"), "17"},
        {"number with blanks around it", 1, Text(" 9 "), "9"},
        {"negative number", 1, Text("-3"), "-3"},
        {"number with letters is 0", 1, Text("12a"), "0"},
        {"empty number is 0", 1, Text(""), "0"},
        {"number beyond 32 bits is 0", 1, Text("2147483648"), "0"},
        {"option list is never written", 2, Text("нападающий"), ""},
        {"ticked check", 3, Mark(true), "true"},
        {"empty check", 3, Mark(false), "false"},
        {"chosen radio", 4, Mark(true), "true"},
        {"lookup as a bare link", 5, Ref("Иванов Иван", "p-1"), R"({"_ID":"p-1"})"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh grid and team list for each case, so no row carries over between cases.
        TAllKinds kinds;
        TPlainTeamList teams;
        teams.AddTeam("Енисей", TeamImageIndex, std::make_unique<TTeamWithPlayersClass>("t-1"));
        TRosterRow row(6);
        // A lookup cell without a record makes the conversion throw (see
        // LookupWithoutRecordStopsWithItsText), so column 5 is filled first. In the lookup case
        // c.col is 5, and the next line replaces this link.
        row[5] = Ref("Кто-то", "p-0"); // every row needs its player
        row[static_cast<std::size_t>(c.col)] = c.cell;
        teams.Roster(0).Players.push_back(row);

        TKestalArray teamsHolder, playersHolder;
        RosterToJSON(teams, kinds.Grid, teamsHolder, playersHolder);
        ASSERT_EQ(playersHolder.Items.size(), 1u);
        const TJSON &element = playersHolder.Items[0];
        // Each player element must start with its team link, before any column member.
        EXPECT_EQ(element.begin().key(), "team") << "the team comes first";
        const std::string member = kinds.Grid.ColumnDef(c.col)->MemberName();
        // An empty expected text stands for the option-list column, which yields no member at all
        // rather than a null.
        if (*c.expected == 0) {
            EXPECT_FALSE(element.contains(member));
        } else {
            ASSERT_TRUE(element.contains(member));
            EXPECT_EQ(JSONCompact(element[member]), c.expected);
        }
    }
}

TEST(RosterToJSON, TeamsThenPlayersInListAndRosterOrder)
{
    TPlainRosterGrid grid(3);
    // DefineColumns gives three columns, written as num, player_num and player in that order, as
    // the expected JSON below shows.
    application::DefineColumns(grid);
    TPlainTeamList teams;
    AddTeamsToList(teams, {{"t-1", "Енисей"}, {"t-2", "Динамо"}});
    teams.Roster(0).Players = {{Text("1"), Text("7"), Ref("Иванов", "p-1")}, {Text("2"), Text("9"), Ref("Петров", "p-2")}};
    teams.Roster(1).Players = {{Text("1"), Text("10"), Ref("Сидоров", "p-3")}};

    TKestalArray teamsHolder, playersHolder;
    // The stale content must be replaced, not appended to: the result holds only the two listed
    // teams.
    teamsHolder.Items = Parse(R"([{"team": {"_ID": "stale"}}])");
    RosterToJSON(teams, grid, teamsHolder, playersHolder);

    // The teams array gets one team link per list entry. The players elements go team by team in
    // list order, then row by row in roster order.
    EXPECT_EQ(JSONCompact(teamsHolder.Items), R"([{"team":{"_ID":"t-1"}},{"team":{"_ID":"t-2"}}])");
    EXPECT_EQ(JSONCompact(playersHolder.Items),
              R"([{"team":{"_ID":"t-1"},"num":1,"player_num":7,"player":{"_ID":"p-1"}},)"
              R"({"team":{"_ID":"t-1"},"num":2,"player_num":9,"player":{"_ID":"p-2"}},)"
              R"({"team":{"_ID":"t-2"},"num":1,"player_num":10,"player":{"_ID":"p-3"}}])");
}

TEST(RosterToJSON, LookupWithoutRecordStopsWithItsText)
{
    // Both an unknown typed name and an empty cell fail. The message carries the typed text, and
    // the valid first row does not prevent the throw.
    for (const std::string typed : {"Новиков Олег", ""}) {
        TPlainRosterGrid grid(3);
        application::DefineColumns(grid);
        TPlainTeamList teams;
        AddTeamsToList(teams, {{"t-1", "Енисей"}});
        teams.Roster(0).Players = {{Text("1"), Text("7"), Ref("Иванов", "p-1")}, {Text("2"), Text("8"), Text(typed)}};
        TKestalArray teamsHolder, playersHolder;
        try {
            RosterToJSON(teams, grid, teamsHolder, playersHolder);
            FAIL() << "a row without its player was converted";
        } catch (const ERosterError &e) {
            EXPECT_EQ(std::string(e.what()), "Empty ref for " + typed);
        }
    }
}

// ---- RosterFromJSON ----

TEST(RosterFromJSON, ReadsEveryKindOfCell)
{
    TAllKinds kinds;
    TPlainTeamList teams;
    TKestalArray teamsHolder, playersHolder;
    teamsHolder.Items = Parse(R"([{"team": {"_ID": "t-1", "name": "Енисей"}}])");
    // player_num 17.9 is read back as "17", so the fraction is dropped rather than rounded. "role"
    // is present in the JSON, yet the option-list cell stays default.
    playersHolder.Items = Parse(R"([{"team": {"_ID": "t-1", "name": "Енисей"}, "note": "левша", "player_num": 17.9,
        "role": "ignored", "is_captain": true, "is_vr": false, "player": {"_ID": "p-1", "name": "Иванов Иван"}},
        {"team": {"_ID": "t-1"}, "note": "", "player_num": 3, "is_captain": false, "is_vr": true,
        "player": {"_ID": "p-2"}}])");
    // Given a teams holder, the team list is rebuilt from it: the caption comes from team.name,
    // the image is TeamImageIndex and the key is team._ID.
    RosterFromJSON(teams, kinds.Grid, &teamsHolder, playersHolder);

    ASSERT_EQ(teams.TeamCount(), 1);
    EXPECT_EQ(teams.Caption(0), "Енисей");
    EXPECT_EQ(teams.Rows[0].ImageIndex, TeamImageIndex);
    EXPECT_EQ(teams.Roster(0).ID(), "t-1");
    const TRosterRows &rows = teams.Roster(0).Players;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (TRosterRow{Text("левша"), Text("17"), TRosterCell{}, Mark(true), Mark(false),
                                   Ref("Иванов Иван", "p-1")}));
    // An option list is not read (it is never written); a link without a name shows "<_ID>".
    EXPECT_EQ(rows[1], (TRosterRow{Text(""), Text("3"), TRosterCell{}, Mark(false), Mark(true), Ref("<p-2>", "p-2")}));
}

TEST(RosterFromJSON, RefusesMissingMembersAndValuesOfAnotherKind)
{
    struct TCase
    {
        const char *name;
        const char *element;
        const char *message; // a part of the error text
    };
    // In each case a valid first element comes before the one under test. The error text must
    // contain the given word: the missing member's name, "string" for a value of the wrong JSON
    // type, or "team" when the team link is absent.
    const std::vector<TCase> cases = {
        {"missing member", R"({"team": {"_ID": "t-1"}, "num": 1, "player_num": 7})", "player"},
        {"number as text", R"({"team": {"_ID": "t-1"}, "num": 1, "player_num": "7", "player": {"_ID": "p"}})",
         "string"},
        {"player as text", R"({"team": {"_ID": "t-1"}, "num": 1, "player_num": 7, "player": "p-1"})", "string"},
        {"team as text", R"({"team": "t-1", "num": 1, "player_num": 7, "player": {"_ID": "p"}})", "string"},
        {"no team", R"({"num": 1, "player_num": 7, "player": {"_ID": "p"}})", "team"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TPlainRosterGrid grid(3);
        application::DefineColumns(grid);
        TPlainTeamList teams;
        TKestalArray teamsHolder, playersHolder;
        teamsHolder.Items = Parse(R"([{"team": {"_ID": "t-1", "name": "Енисей"}}])");
        playersHolder.Items = TJSON::array();
        playersHolder.Items.push_back(Parse(R"({"team": {"_ID": "t-1"}, "num": 1, "player_num": 5,
                                                 "player": {"_ID": "p-0", "name": "Первый"}})"));
        playersHolder.Items.push_back(Parse(c.element));
        try {
            RosterFromJSON(teams, grid, &teamsHolder, playersHolder);
            FAIL() << "the element was read";
        } catch (const EJSONError &e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        // Reading is not all or nothing: the rebuilt team list and the first element's row survive
        // the throw.
        ASSERT_EQ(teams.TeamCount(), 1);
        EXPECT_EQ(teams.Roster(0).Players.size(), 1u) << "rows read before the failure stay";
    }
}

TEST(RosterFromJSON, PlayersOfUnlistedTeamsAreDroppedAndNotWrittenBack)
{
    TPlainRosterGrid grid(3);
    application::DefineColumns(grid);
    TPlainTeamList teams;
    TKestalArray teamsHolder, playersHolder;
    teamsHolder.Items = Parse(R"([{"team": {"_ID": "t-1", "name": "Енисей"}}, {"team": {"_ID": "t-2", "name": "Динамо"}}])");
    // The t-9 element names no listed team and is skipped without an error. The others go to their
    // own team's roster whatever their order in the array.
    playersHolder.Items = Parse(R"([
        {"team": {"_ID": "t-2"}, "num": 1, "player_num": 10, "player": {"_ID": "p-3", "name": "Сидоров"}},
        {"team": {"_ID": "t-9"}, "num": 1, "player_num": 99, "player": {"_ID": "p-9", "name": "Чужой"}},
        {"team": {"_ID": "t-1"}, "num": 1, "player_num": 7, "player": {"_ID": "p-1", "name": "Иванов"}}])");
    RosterFromJSON(teams, grid, &teamsHolder, playersHolder);
    EXPECT_EQ(teams.Roster(0).Players.size(), 1u);
    EXPECT_EQ(teams.Roster(1).Players.size(), 1u);

    // Writing back follows the team list, so the t-1 player now precedes the t-2 player although
    // it came last in the input, and the t-9 player is gone.
    RosterToJSON(teams, grid, teamsHolder, playersHolder);
    EXPECT_EQ(JSONCompact(playersHolder.Items),
              R"([{"team":{"_ID":"t-1"},"num":1,"player_num":7,"player":{"_ID":"p-1"}},)"
              R"({"team":{"_ID":"t-2"},"num":1,"player_num":10,"player":{"_ID":"p-3"}}])");
}

TEST(RosterFromJSON, WithoutTeamsArraySortsIntoTheTeamsAlreadyListed)
{
    // The protocol editors keep their two teams and read only "players".
    TPlainRosterGrid grid(3);
    application::DefineColumns(grid);
    TPlainTeamList teams;
    teams.AddTeam("А", 0, std::make_unique<TTeamWithPlayersClass>("t-a"));
    teams.AddTeam("Б", 0, std::make_unique<TTeamWithPlayersClass>("t-b"));
    teams.Roster(0).Players.push_back({Text("1"), Text("1"), Ref("Уже был", "p-0")});
    TKestalArray playersHolder;
    playersHolder.Items = Parse(R"([
        {"team": {"_ID": "t-b"}, "num": 1, "player_num": 4, "player": {"_ID": "p-4", "name": "Бэ"}},
        {"team": {"_ID": "t-a"}, "num": 2, "player_num": 2, "player": {"_ID": "p-2", "name": "А2"}}])");
    // With no teams holder, the two listed teams and their rows are kept and the read rows are
    // appended. Team А therefore ends with its earlier row plus p-2.
    RosterFromJSON(teams, grid, nullptr, playersHolder);
    ASSERT_EQ(teams.TeamCount(), 2);
    EXPECT_EQ(teams.Caption(0), "А");
    EXPECT_EQ(teams.Roster(0).Players.size(), 2u);
    EXPECT_EQ(teams.Roster(1).Players.size(), 1u);
    // Column 2 holds the player link, whose shown text comes from player.name.
    EXPECT_EQ(teams.Roster(1).Players[0][2], Ref("Бэ", "p-4"));
}

TEST(RosterFromJSON, ReplacesTheTeamsWhenGivenATeamsArray)
{
    TPlainRosterGrid grid(3);
    application::DefineColumns(grid);
    TPlainTeamList teams;
    AddTeamsToList(teams, {{"old", "Старая"}});
    TKestalArray teamsHolder, playersHolder;
    teamsHolder.Items = Parse(R"([{"team": {"_ID": "t-1", "name": "Енисей"}}])");
    playersHolder.Items = TJSON::array();
    // A teams array replaces the whole list: "old" is dropped, even though players is an empty
    // array.
    RosterFromJSON(teams, grid, &teamsHolder, playersHolder);
    ASSERT_EQ(teams.TeamCount(), 1);
    EXPECT_EQ(teams.Caption(0), "Енисей");
}

// ---- the team list and its key ----

TEST(TeamList, AddsChosenTeamsInOrderWithoutDuplicates)
{
    TPlainTeamList teams;
    EXPECT_EQ(AddTeamsToList(teams, {{"t-1", "Енисей"}}), 1);
    // The return value counts only the teams actually added. Here that is t-3 and t-2, which is 2:
    // t-1 is already listed and the second t-3 repeats within the call. New teams go to the end in
    // the order given.
    EXPECT_EQ(AddTeamsToList(teams, {{"t-3", "Сибсельмаш"}, {"t-1", "Енисей"}, {"t-2", "Динамо"}, {"t-3", "Сибсельмаш"}}),
              2);
    ASSERT_EQ(teams.TeamCount(), 3);
    EXPECT_EQ(teams.Caption(0), "Енисей");
    EXPECT_EQ(teams.Caption(1), "Сибсельмаш");
    EXPECT_EQ(teams.Caption(2), "Динамо");
    EXPECT_TRUE(teams.Roster(2).Players.empty());
}

TEST(TeamList, KeyKeepsFiftyCharactersNotBytes)
{
    const std::string latin(60, 'a');
    std::string cyrillic;
    for (int i = 0; i < 60; ++i)
        cyrillic += "ж";
    TTeamWithPlayersClass a(latin), b(cyrillic);
    // The key is cut to 50 characters counted as UTF-8 code points. Sixty 'a' give 50 bytes, and
    // sixty 'ж', two bytes each, give 100 bytes.
    EXPECT_EQ(a.ID(), std::string(50, 'a'));
    EXPECT_EQ(b.ID().size(), 100u) << "50 two-byte letters";
    // IsTeam cuts its argument the same way, so the full 60-letter text still matches. A 49-letter
    // text, 98 bytes, stays shorter than the 50-letter key and fails.
    EXPECT_TRUE(b.IsTeam(cyrillic)) << "a long key still finds its players";
    EXPECT_FALSE(b.IsTeam(cyrillic.substr(0, 98)));
    EXPECT_EQ(CutToCharacters("ab\xD0", 5), "ab\xD0") << "a broken tail counts byte by byte";
}

// ---- cells ----

TEST(RosterCells, ToggleKeepsOneMarkPerGroupInARow)
{
    struct TCase
    {
        const char *name;
        std::vector<int> groups;                       // per column
        std::vector<std::pair<int, int>> toggles;      // (col, row)
        std::vector<std::vector<bool>> expected;       // [row][col]
    };
    // Columns 0 and 1 are radio cells and column 2 is a check cell (see the definition loop). In
    // the first case, (0,1) marks row 1 column 0 and (0,2) marks row 2 column 0. Then (1,1) marks
    // row 1 column 1 and clears row 1 column 0, which shares group 1, while row 2 keeps its mark.
    // Group 0 excludes nothing, even for radios. In the last case the check sits alone in group 2.
    const std::vector<TCase> cases = {
        {"second radio of a group unmarks the first in its row only", {1, 1, 0},
         {{0, 1}, {0, 2}, {1, 1}}, {{false, true, false}, {true, false, false}}},
        {"toggling a marked cell unmarks it without touching the group", {1, 1, 0},
         {{0, 1}, {0, 1}}, {{false, false, false}, {false, false, false}}},
        {"group 0 checks are independent", {0, 0, 0}, {{0, 1}, {1, 1}, {2, 1}},
         {{true, true, true}, {false, false, false}}},
        {"two groups in one row", {1, 1, 2}, {{0, 1}, {2, 1}, {1, 1}}, {{false, true, true}, {false, false, false}}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TPlainRosterGrid grid(3);
        for (int col = 0; col < 3; ++col) {
            auto &def = DefineGridColumn(grid, col, col == 2 ? gkCheck : gkRadio);
            def.SetMemberName("m" + std::to_string(col));
            def.GroupNumber = c.groups[static_cast<std::size_t>(col)];
        }
        // Two data rows. Grid row 0 is the header, so grid rows 1 and 2 map to rows[0] and
        // rows[1].
        TRosterRows rows(2, TRosterRow(3));
        ShowRows(grid, &rows);
        for (auto [col, row] : c.toggles)
            ToggleCell(grid, col, row);
        for (int row = 1; row <= 2; ++row)
            for (int col = 0; col < 3; ++col) {
                const bool want = c.expected[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)];
                EXPECT_EQ(grid.Cell(col, row).Marked, want) << "grid " << row << "," << col;
                // ToggleCell writes through to the bound rows as well as the grid cell.
                EXPECT_EQ(rows[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(col)].Marked, want)
                    << "stored " << row << "," << col;
            }
    }
}

TEST(RosterCells, MarksAreDrawnByKind)
{
    TAllKinds kinds;
    TRosterRows rows = {TRosterRow(6)};
    rows[0][3] = Mark(true);
    ShowRows(kinds.Grid, &rows);
    // What is drawn depends on the kind: a text column draws nothing, a ticked check draws
    // cmChecked, and a radio draws cmRadio or, once marked, cmRadioOn.
    EXPECT_EQ(GridCellMark(kinds.Grid, 0, 1), cmNone);
    EXPECT_EQ(GridCellMark(kinds.Grid, 3, 1), cmChecked);
    EXPECT_EQ(GridCellMark(kinds.Grid, 4, 1), cmRadio);
    ToggleCell(kinds.Grid, 4, 1);
    EXPECT_EQ(GridCellMark(kinds.Grid, 4, 1), cmRadioOn);
    EXPECT_EQ(GridCellMark(kinds.Grid, 3, 0), cmNone) << "the header row is never a box";
}

TEST(RosterCells, StoreCellIgnoresWhatItCannotStore)
{
    TPlainRosterGrid grid(3);
    DefineGridColumn(grid, 0, gkText).SetMemberName("a");
    TRosterRows rows = {TRosterRow(3)};
    ShowRows(grid, &rows);
    grid.SetCell(0, 1, Text("stored"));
    grid.SetCell(1, 1, Text("no definition"));
    // StoreCell copies a grid cell into the bound row only when the column has a definition and
    // the row and column lie within the data. Column 1 has no definition, and row 5 and column 9
    // are out of range; none of these calls throws.
    StoreCell(grid, 0, 1);
    StoreCell(grid, 1, 1);
    StoreCell(grid, 0, 5);
    StoreCell(grid, 9, 1);
    EXPECT_EQ(rows[0][0].Text, "stored");
    EXPECT_EQ(rows[0][1].Text, "");
    ShowRows(grid, nullptr);
    StoreCell(grid, 0, 1); // no bound rows: nothing happens
}

TEST(RosterCells, ShowRowsCopiesTheRosterAndFixesTheHeader)
{
    TPlainRosterGrid grid(3);
    application::DefineColumns(grid);
    TRosterRows rows = {{Text("1"), Text("7"), Ref("Иванов", "p-1")}, {Text("2"), Text("9"), Ref("Петров", "p-2")}};
    ShowRows(grid, &rows);
    // The grid holds one header row plus one row per roster row. The header is fixed only when at
    // least one data row exists.
    EXPECT_EQ(grid.RowCount(), 3);
    EXPECT_TRUE(grid.HeaderFixed());
    EXPECT_EQ(grid.Cell(2, 2), Ref("Петров", "p-2"));
    TRosterRows none;
    ShowRows(grid, &none);
    EXPECT_EQ(grid.RowCount(), 1);
    EXPECT_FALSE(grid.HeaderFixed());
    // An empty roster leaves only the unfixed header, but the grid stays bound to that roster.
    EXPECT_EQ(grid.BoundRows(), &none);
}

TEST(RosterCells, DefineGridColumnStartsAfresh)
{
    TPlainRosterGrid grid(2);
    auto &lookup = DefineGridColumn(grid, 0, gkLookup);
    lookup.SetMemberName("player");
    lookup.Names->Add("Иванов", TEntryKey("p-1"));
    lookup.GroupNumber = 3;
    // Redefining a column resets its member name, name list and group number. Only the lookup and
    // option-list kinds get a Names list.
    auto &again = DefineGridColumn(grid, 0, gkLookup);
    EXPECT_TRUE(again.MemberName().empty());
    ASSERT_TRUE(again.Names);
    EXPECT_TRUE(again.Names->Entries().empty());
    EXPECT_EQ(again.GroupNumber, 0);
    EXPECT_TRUE(DefineGridColumn(grid, 1, gkOptionList).Names);
    for (TGridColumnKind kind : {gkText, gkNumber, gkCheck, gkRadio})
        EXPECT_FALSE(DefineGridColumn(grid, 1, kind).Names);
    std::string longName(120, 'x');
    again.SetMemberName(longName);
    // Member names are cut to 100 characters.
    EXPECT_EQ(again.MemberName().size(), 100u);
}

TEST(RosterCells, LookupResolvesTypedNamesWithoutRegardToCase)
{
    TPlainRosterGrid grid(3);
    application::DefineColumns(grid);
    TGridNameList &names = *grid.ColumnDef(2)->Names;
    names.Add("Иванов Иван", TEntryKey("p-1"));
    names.Add("ЁЛКИН Пётр", TEntryKey("p-2"));
    // A duplicate name with another key. The case below expects p-1, so the first entry wins.
    names.Add("Иванов Иван", TEntryKey("p-dup"));
    TRosterRows rows = {TRosterRow(3)};
    ShowRows(grid, &rows);

    struct TCase
    {
        const char *typed;
        bool found;
        const char *shown;
        const char *id;
    };
    const std::vector<TCase> cases = {
        {"иванов иван", true, "Иванов Иван", "p-1"},
        {"ёлкин пётр", true, "ЁЛКИН Пётр", "p-2"},
        {"Иванов", false, "Иванов", ""},
        {"", false, "", ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts from a resolved cell with record p-old and changes only its text. This
        // shows that a failed lookup clears the record instead of keeping the old one.
        SetLookupCell(grid, 2, 1, "прежний", TEntryKey("p-old"));
        TRosterCell typed = grid.Cell(2, 1);
        typed.Text = c.typed;
        grid.SetCell(2, 1, typed);
        // Matching ignores letter case, Cyrillic Ё included, and on success the cell takes the
        // listed spelling. Only whole names match, so "Иванов" fails and stays as typed.
        EXPECT_EQ(ResolveLookupCell(grid, 2, 1, names), c.found);
        EXPECT_EQ(rows[0][2].Text, c.shown);
        EXPECT_EQ(rows[0][2].Record.has_value(), c.found) << "an unknown name never keeps the old record";
        if (c.found) {
            EXPECT_EQ(rows[0][2].Record->ID(), c.id);
        }
    }
}

TEST(RosterCells, FoldLetterCase)
{
    // Case folding covers ASCII, Latin-1 letters and Cyrillic, including Ё and the Ђ to Ї range.
    // Digits, spaces and × pass through unchanged.
    EXPECT_EQ(FoldLetterCase("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"), "абвгдеёжзийклмнопрстуфхцчшщъыьэюя");
    EXPECT_EQ(FoldLetterCase("Hello ÄÖ × 12"), "hello äö × 12");
    EXPECT_EQ(FoldLetterCase("ЂЃЄЅІЇ"), "ђѓєѕії");
}

// ---- editing rules ----

TEST(RosterEditing, CompletionFollowsTheColumnBeingEdited)
{
    TPlainRosterGrid grid(4);
    // Four columns: the three application columns plus a check column at index 3.
    application::DefineColumns(grid);
    DefineGridColumn(grid, 3, gkCheck).SetMemberName("is_captain");
    grid.ColumnDef(2)->Names->Add("Иванов Иван", TEntryKey("p-1"));

    // GridEditorOpening says whether a text editor may open in that column: yes for a lookup or a
    // number column, no for a check.
    EXPECT_TRUE(GridEditorOpening(grid, 2));
    GridEditorTextRequested(grid, 2);
    ASSERT_EQ(grid.Completions.size(), 1u);
    // The completion object is created on the first request and kept in grid.Completions. Later
    // requests reuse it, as the size check further down confirms.
    auto *completion = grid.Completions[0];
    EXPECT_TRUE(completion->Enabled());
    EXPECT_EQ(completion->Texts, std::vector<std::string>{"Иванов Иван"});

    EXPECT_TRUE(GridEditorOpening(grid, 1));
    // Opening a number cell disables the completion but keeps it.
    EXPECT_FALSE(completion->Enabled()) << "names are not offered in a number cell";
    EXPECT_FALSE(GridEditorOpening(grid, 3)) << "no text editor for a check cell";

    EXPECT_TRUE(GridEditorOpening(grid, 2));
    GridEditorTextRequested(grid, 2);
    // Fills counts how often Texts was refilled. Reopening with an unchanged name list does not
    // refill it.
    EXPECT_EQ(completion->Fills, 1) << "unchanged names are not given again";

    grid.ColumnDef(2)->Names->Add("Петров Пётр", TEntryKey("p-2"));
    EXPECT_TRUE(GridEditorOpening(grid, 1));
    EXPECT_TRUE(GridEditorOpening(grid, 2));
    GridEditorTextRequested(grid, 2);
    EXPECT_EQ(grid.Completions.size(), 1u) << "made once";
    EXPECT_TRUE(completion->Enabled());
    // The added name changes the list, so the next request refills the completion with both names.
    EXPECT_EQ(completion->Texts.size(), 2u) << "a name added meanwhile is offered";
}

TEST(RosterEditing, KeysAndDoubleClickByKind)
{
    struct TCase
    {
        TGridColumnKind kind;
        TGridKey key;
        TGridKeyAction action;
    };
    // Space toggles check and radio cells, and Enter or Escape ends editing only in a lookup cell.
    // Every other pair, Enter on a check cell included, yields gkaNone. A double-click toggles
    // only check and radio cells.
    const std::vector<TCase> cases = {
        {gkCheck, gkySpace, gkaToggle},      {gkRadio, gkySpace, gkaToggle},    {gkCheck, gkyEnter, gkaNone},
        {gkLookup, gkyEnter, gkaEndEditing}, {gkLookup, gkyEscape, gkaEndEditing}, {gkLookup, gkySpace, gkaNone},
        {gkText, gkySpace, gkaNone},         {gkNumber, gkyEnter, gkaNone},     {gkText, gkyEscape, gkaNone},
    };
    for (const TCase &c : cases) {
        TGridColumnDef def;
        def.Kind = c.kind;
        EXPECT_EQ(GridKeyDown(&def, c.key), c.action) << int(c.kind) << " key " << int(c.key);
        EXPECT_EQ(GridDoubleClickToggles(&def), c.kind == gkCheck || c.kind == gkRadio);
    }
    // A cell without a column definition handles no key.
    EXPECT_EQ(GridKeyDown(nullptr, gkySpace), gkaNone);
}

// ---- rows ----

namespace {

// Fixture with the application's three columns and one team, with the grid bound to that team's
// roster so that edits land in Teams.
struct TApplicationGrid
{
    TPlainRosterGrid Grid{3};
    TPlainTeamList Teams;
    TApplicationGrid()
    {
        application::DefineColumns(Grid);
        AddTeamsToList(Teams, {{"t-1", "Енисей"}});
        ShowRows(Grid, &Teams.Roster(0).Players);
    }
    void Add(const std::string &shirt, const std::string &name, const std::string &id)
    {
        // AddRosterRow returns the new grid row and writes its sequence number into the number
        // column.
        const int row = AddRosterRow(Grid, application::NumberColumn);
        Grid.SetCell(1, row, Text(shirt));
        // SetCell changes only the grid cell; StoreCell is what copies the shirt number into the
        // bound row, where RosterToJSON reads it.
        StoreCell(Grid, 1, row);
        SetLookupCell(Grid, 2, row, name, TEntryKey(id));
    }
    // Renders the save as "num:playerID " pairs, so order and numbering compare as one string.
    std::string Saved()
    {
        TKestalArray teams, players;
        RosterToJSON(Teams, Grid, teams, players);
        std::string out;
        for (const TJSON &p : players.Items)
            out += std::to_string(p["num"].get<int>()) + ":" + p["player"]["_ID"].get<std::string>() + " ";
        return out;
    }
};

} // namespace

TEST(RosterRows, AddingNumbersTheNewRowAndFixesTheHeader)
{
    TApplicationGrid a;
    EXPECT_FALSE(a.Grid.HeaderFixed());
    // The first added row is grid row 1 and fixes the header.
    EXPECT_EQ(AddRosterRow(a.Grid, 0), 1);
    EXPECT_TRUE(a.Grid.HeaderFixed());
    EXPECT_EQ(AddRosterRow(a.Grid, 0), 2);
    EXPECT_EQ(a.Grid.Cell(0, 2).Text, "2");
    ASSERT_EQ(a.Teams.Roster(0).Players.size(), 2u);
    EXPECT_EQ(a.Teams.Roster(0).Players[1].size(), 3u) << "one cell per column";
    EXPECT_EQ(a.Teams.Roster(0).Players[1][0].Text, "2");

    TPlainRosterGrid unbound(3);
    // An unbound grid refuses with -1 and adds no row.
    EXPECT_EQ(AddRosterRow(unbound, 0), -1);
    EXPECT_EQ(unbound.RowCount(), 1);
}

TEST(RosterRows, MovingAndRemovingRenumberInTheNewOrder)
{
    TApplicationGrid a;
    a.Add("7", "Иванов", "p-1");
    a.Add("9", "Петров", "p-2");
    a.Add("11", "Сидоров", "p-3");
    EXPECT_EQ(a.Saved(), "1:p-1 2:p-2 3:p-3 ");

    // Arguments are the source grid row, the target grid row and the number column. After every
    // move or removal each row's number is rewritten to its position: here p-3 becomes 1 and p-1
    // and p-2 shift down to 2 and 3.
    MoveRosterRow(a.Grid, 3, 1, 0); // the third row to the first place
    EXPECT_EQ(a.Saved(), "1:p-3 2:p-1 3:p-2 ");
    EXPECT_EQ(a.Grid.Cell(2, 1).Text, "Сидоров");
    EXPECT_EQ(a.Grid.Cell(0, 3).Text, "3");

    MoveRosterRow(a.Grid, 1, 3, 0);
    EXPECT_EQ(a.Saved(), "1:p-1 2:p-2 3:p-3 ");
    MoveRosterRow(a.Grid, 0, 2, 0); // the header row never moves
    MoveRosterRow(a.Grid, 2, 4, 0); // nor beyond the last row
    EXPECT_EQ(a.Saved(), "1:p-1 2:p-2 3:p-3 ");

    // Removing grid row 2 drops p-2 and renumbers p-3 from 3 to 2.
    RemoveRosterRow(a.Grid, 2, 0);
    EXPECT_EQ(a.Saved(), "1:p-1 2:p-3 ");
    EXPECT_EQ(a.Grid.Cell(0, 2).Text, "2");
    RemoveRosterRow(a.Grid, 1, 0);
    RemoveRosterRow(a.Grid, 1, 0);
    EXPECT_EQ(a.Grid.RowCount(), 1);
    // Removing the last data row unfixes the header, just as showing an empty roster does.
    EXPECT_FALSE(a.Grid.HeaderFixed());
    EXPECT_EQ(a.Saved(), "");
}

TEST(RosterRows, RemovingATeamRemovesItsPlayersFromTheSave)
{
    TApplicationGrid a;
    a.Add("7", "Иванов", "p-1");
    AddTeamsToList(a.Teams, {{"t-2", "Динамо"}});
    // Rebinding makes the next Add store into team t-2's roster instead of t-1's.
    ShowRows(a.Grid, &a.Teams.Roster(1).Players);
    a.Add("4", "Бэ", "p-4");
    ShowRows(a.Grid, nullptr);
    a.Teams.RemoveTeam(0);
    // Removing team 0 takes p-1 with its roster, leaving only t-2's player, numbered 1.
    EXPECT_EQ(a.Saved(), "1:p-4 ");
}
