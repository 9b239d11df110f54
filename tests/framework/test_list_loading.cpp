/*
 * Tests record descriptors and the pouring of JSON answers into in-memory targets. A descriptor
 * gathers fields and columns; GetFieldList joins them in order with commas, and the fill functions
 * read each row's values by that list. FillListColumns replaces a view's columns and rows, and
 * FormatValue turns a value into text by the format of the column at a given position.
 * FillFromJSONArray adds one row per array element through AssignJSONValue, calling an optional
 * events callback before each row. It stops when the target is gone or a newer load has begun on
 * it, and a failure leaves the rows added so far.
 */
#include <gtest/gtest.h>

#include "framework/EntryRecordClass.h"
#include "framework/MemoryTargets.h"

namespace {

// The persons descriptor as the main window defines it.
TEntryRecordClass PersonsDescriptor()
{
    TEntryRecordClass persons(true);
    persons.SetCollectionName("persons");
    persons.SetDescription("Люди");
    // "_ID" is a field but not a column: the descriptor lists seven fields and FillListColumns
    // below makes six columns.
    persons.Columns->AddField("_ID");
    // The last argument marks the column as auto-sized, which FillListColumns carries into the
    // view's first column.
    persons.Columns->AddColumn(MakeColumn("name", "ФИО", 200, taLeftJustify, "", true));
    persons.Columns->AddColumn(MakeColumn("birthday", "Дата рождения", 90, taCenter, "Date"));
    persons.Columns->AddColumn(MakeColumn("city", "Город", 100, taLeftJustify));
    persons.Columns->AddColumn(MakeColumn("is_player", "Игрок", 50, taCenter, "PrettyBool"));
    persons.Columns->AddColumn(MakeColumn("is_trainer", "Тренер", 50, taCenter, "PrettyBool"));
    persons.Columns->AddColumn(MakeColumn("is_judge", "Судья", 50, taCenter, "PrettyBool"));
    return persons;
}

TEST(Descriptors, FieldListsAndTextLimits)
{
    EXPECT_EQ(PersonsDescriptor().GetFieldList(), "_ID,name,birthday,city,is_player,is_trainer,is_judge");

    TEntryRecordClass onlyID(true);
    onlyID.Columns->AddField("_ID");
    EXPECT_EQ(onlyID.GetFieldList(), "_ID");

    // Four one-field collections share one column list.
    auto shared = std::make_shared<TColumnList>();
    shared->AddField("_ID");
    shared->AddColumn(MakeColumn("name", "Название", 300, taLeftJustify));
    TEntryRecordClass seasons(false), stadiums(false);
    // Both descriptors hold the same list object, so a field added through either shows in the
    // other.
    seasons.Columns = shared;
    stadiums.Columns = shared;
    EXPECT_EQ(seasons.GetFieldList(), "_ID,name");
    EXPECT_EQ(stadiums.Columns.get(), seasons.Columns.get());

    // Texts are cut at fixed lengths: description 150, field 100, caption 150 and format name 255.
    seasons.SetDescription(std::string(160, 'x'));
    EXPECT_EQ(seasons.Description().size(), 150u);
    const auto def = MakeColumn(std::string(120, 'f'), std::string(200, 'c'), 1, taRightJustify, std::string(300, 'n'));
    EXPECT_EQ(def->Field.size(), 100u);
    EXPECT_EQ(def->Caption.size(), 150u);
    EXPECT_EQ(def->FormatName.size(), 255u);
    // Cyrillic counts as one character each.
    std::string longRussian;
    for (int i = 0; i < 160; ++i)
        longRussian += "Ж";
    EXPECT_EQ(MakeColumn("f", longRussian, 1, taLeftJustify)->Caption.size(), 300u);
}

TEST(Descriptors, FillListColumnsReplacesColumnsAndRows)
{
    const TEntryRecordClass persons = PersonsDescriptor();
    TMemoryListView list;
    // The old column and row must vanish: FillListColumns replaces them rather than adding to
    // them.
    list.AddColumn(TColumnDef{"old", "old"});
    list.AddRow().SetCaption("old row");
    int processed = 0;
    // The callback runs once for each column, six times here.
    persons.FillListColumns(list, [&] { ++processed; });
    EXPECT_EQ(list.Descriptor, &persons);
    EXPECT_TRUE(list.Rows.empty());
    ASSERT_EQ(list.Columns.size(), 6u);
    EXPECT_EQ(list.Columns[0].Caption, "ФИО");
    EXPECT_TRUE(list.Columns[0].AutoSize);
    EXPECT_EQ(list.Columns[1].Alignment, taCenter);
    EXPECT_EQ(list.Columns[1].Width, 90);
    EXPECT_EQ(processed, 6);
}

// The index is a position in the field list, where 0 is "_ID", so index 2 is "birthday" with its
// Date format.
TEST(Descriptors, FormatValueFollowsTheColumnAtThatPosition)
{
    const TEntryRecordClass persons = PersonsDescriptor();
    struct Case
    {
        int Index;
        TJSON Input;
        std::string Expected;
    };
    const Case cases[] = {
        {0, "abc", "abc"},               // "_ID" has no definition
        {1, nullptr, "null"},            // no format: plain text
        {2, "2021-03-04", "04.03.2021"}, // Date
        {4, true, "\u2713"},             // PrettyBool
        {5, false, ""},                  //
        {9, 17, "17"},                   // beyond the columns
    };
    for (const Case &c : cases) {
        // Every case starts from "stale", so each expected text shows the result is always
        // overwritten.
        std::string result = "stale";
        persons.FormatValue(c.Index, c.Input, result);
        EXPECT_EQ(result, c.Expected) << c.Index;
    }
    std::string result;
    // PrettyBool throws on a value that is not a JSON boolean, even the string "yes".
    EXPECT_THROW(persons.FormatValue(4, "yes", result), EJSONConversionError);
}

// The first value becomes the key's ID, the second the caption and the rest sub-items. Array rows
// are read by position; object rows by the field names in column order, whatever order their
// members come in.
TEST(ListPouring, RowRulesForArrayAndObjectRows)
{
    struct Case
    {
        const char *Name;
        const char *Row;
        std::string Columns;
        std::string ID, Caption;
        std::vector<std::string> SubItems;
    };
    const Case cases[] = {
        {"array row", R"(["1","Иванов","Москва"])", "_ID,name,city", "1", "Иванов", {"Москва"}},
        {"more values than columns", R"(["1","a","b","c"])", "_ID,name", "1", "a", {"b", "c"}},
        {"one value keeps the caption", R"(["1"])", "_ID,name", "1", "kept", {}},
        {"object row by column order",
         R"({"city":"Тверь","name":"Пётр","_ID":2})",
         "_ID,name,city",
         "2",
         "Пётр",
         {"Тверь"}},
        {"dotted path",
         R"({"_ID":"3","name":"Кубок","season":{"_ID":"1","name":"2026"}})",
         "_ID,name,season.name",
         "3",
         "Кубок",
         {"2026"}},
        {"null caption shows null", R"({"_ID":"4","name":null})", "_ID,name", "4", "null", {}},
        {"other kinds change nothing", "17", "_ID,name", "old", "kept", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        TMemoryListRow row;
        // Every row starts with the sub-items {"stale"}, and every case expects them replaced,
        // even the scalar row whose ID and caption stay as they were.
        row.Caption = "kept";
        row.EnsureKey().SetID("old");
        row.SubItems = {"stale"};
        AssignJSONValue(ParseJSON(c.Row), row, c.Columns, {});
        EXPECT_EQ(row.Key->ID(), c.ID);
        EXPECT_EQ(row.Caption, c.Caption);
        EXPECT_EQ(row.SubItems, c.SubItems);
    }
}

TEST(ListPouring, MissingFieldsAndFailingFormattersStopTheLoadKeepingEarlierRows)
{
    TMemoryListView list;
    // The second row has no "name": it is added, then its assignment throws, so two rows remain
    // and the third is never reached.
    EXPECT_THROW(FillFromJSONArray(ParseJSON(R"([{"_ID":"1","name":"a"},{"_ID":"2"},{"_ID":"3","name":"c"}])"), list,
                                   "_ID,name", {}),
                 EJSONError);
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0]->Caption, "a");
    // Neither an empty field name nor a path into a plain value finds a member.
    for (const char *columns : {"_ID,,name", "_ID,name.first", "_ID,season."}) {
        SCOPED_TRACE(columns);
        TMemoryListRow row;
        EXPECT_THROW(AssignJSONValue(ParseJSON(R"({"_ID":"1","name":"a","season":{"_ID":"2"}})"), row, columns, {}),
                     EJSONError);
    }

    // The formatter reads column 1 with JSONAsBoolean; the string "no" makes it throw, and the
    // exception leaves FillFromJSONArray after the first row already shows "y".
    TMapMethod failing = [](int index, const TJSON &input, std::string &result) {
        if (index == 1)
            result = JSONAsBoolean(input) ? "y" : "n";
    };
    TMemoryListView formatted;
    EXPECT_THROW(FillFromJSONArray(ParseJSON(R"([["1",true],["2","no"]])"), formatted, "_ID,flag", failing),
                 EJSONConversionError);
    EXPECT_EQ(formatted.Rows[0]->Caption, "y");
    // An answer that is an object rather than an array throws before any row.
    EXPECT_THROW(FillFromJSONArray(ParseJSON("{}"), formatted, "_ID", {}), EJSONConversionError);
}

TEST(ListPouring, TreeNodePointerAndNameLists)
{
    const TJSON answer = ParseJSON(R"([["1","Сезон 2025"],["2","Сезон 2026","x"]])");
    TMemoryTreeNode node;
    node.AddChild("old child", std::make_unique<TEntryKey>("9"));
    // The node's old child is replaced; the formatter returns "formatted", but child texts keep
    // the raw names.
    FillFromJSONArray(answer, node, "_ID,name", [](int, const TJSON &, std::string &r) { r = "formatted"; });
    ASSERT_EQ(node.Children.size(), 2u);
    EXPECT_EQ(node.Children[0].Text, "Сезон 2025"); // tree texts are never formatted
    EXPECT_EQ(node.Children[1].Key->ID(), "2");
    // A tree row with only an ID throws, unlike a list row, which keeps its caption; an object row
    // throws a conversion error.
    EXPECT_THROW(FillFromJSONArray(ParseJSON(R"([["1"]])"), node, "_ID", {}), EJSONError);
    EXPECT_THROW(FillFromJSONArray(ParseJSON(R"([{"_ID":"1"}])"), node, "_ID", {}), EJSONConversionError);

    TMemoryPointerList pointers;
    pointers.AddKey(std::make_unique<TEntryKey>("0"));
    // Keys are appended to the existing ones: "0" plus two loaded makes three.
    FillFromJSONArray(answer, pointers, "_ID", {});
    ASSERT_EQ(pointers.Keys.size(), 3u);
    EXPECT_EQ(pointers.Keys[2]->ID(), "2");
    EXPECT_THROW(FillFromJSONArray(ParseJSON(R"(["1"])"), pointers, "_ID", {}), EJSONConversionError);

    TMemoryNameList names;
    // Rows with fewer than two values are skipped, the third value becomes the key's code, and a
    // missing one leaves it empty.
    FillFromJSONArray(ParseJSON(R"([["1","Иванов","17"],["2","Петров"],["3"],["4","Сидоров","12345678901234"]])"),
                      names, "_ID,name,player_num", {});
    ASSERT_EQ(names.Entries.size(), 3u);
    EXPECT_EQ(names.Entries[0].Name, "Иванов");
    EXPECT_EQ(names.Entries[0].Key->Code(), "17");
    EXPECT_EQ(names.Entries[1].Key->Code(), "");
    EXPECT_EQ(names.Entries[2].Key->ID(), "4");
    // The code is cut to ten characters: "12345678901234" keeps "1234567890".
    EXPECT_EQ(names.Entries[2].Key->Code(), "1234567890");
}

TEST(ListPouring, EventsAreProcessedBeforeEachRowAndAGoneTargetEndsTheLoad)
{
    const TJSON answer = ParseJSON(R"([["1","a"],["2","b"],["3","c"]])");
    TMemoryListView list;
    int processed = 0;
    // The callback runs before each row: on its second call the view is gone, so only the first
    // row is added.
    FillFromJSONArray(answer, list, "_ID,name", {}, [&] {
        // The window closes while events are processed before the second row.
        if (++processed == 2)
            list.Gone = true;
    });
    EXPECT_EQ(processed, 2);
    EXPECT_EQ(list.Rows.size(), 1u);

    // Gone before the answer arrived: nothing is touched.
    struct TGoneTree : TMemoryTreeNode
    {
        // A target that is already gone when the fill starts keeps its existing child.
        bool IsGone() const override { return true; }
    } tree;
    tree.AddChild("kept", nullptr);
    FillFromJSONArray(answer, tree, "_ID,name", {});
    EXPECT_EQ(tree.Children.size(), 1u);
}

TEST(ListPouring, ALoadBegunBetweenRowsTakesTheTargetOver)
{
    const TJSON persons = ParseJSON(R"([["1","Иванов"],["2","Петров"],["3","Сидоров"]])");
    const TJSON teams = ParseJSON(R"([["7","Старт"]])");

    // Another list load into the same view, begun while the first processes events.
    TMemoryListView list;
    int processed = 0;
    // The nested load appends "Старт" after "Иванов", and the outer load adds nothing more: two
    // rows, not four.
    FillFromJSONArray(persons, list, "_ID,name", {}, [&] {
        if (++processed == 2)
            FillFromJSONArray(teams, list, "_ID,name", {});
    });
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0]->Caption, "Иванов");
    EXPECT_EQ(list.Rows[1]->Caption, "Старт");

    // Another collection opened: its columns replace the list, the old rows stop coming.
    TEntryRecordClass teamsDescriptor(true);
    teamsDescriptor.Columns->AddField("_ID");
    teamsDescriptor.Columns->AddColumn(MakeColumn("name", "Название", 200, taLeftJustify));
    TMemoryListView view;
    processed = 0;
    // Replacing the columns between rows clears the rows and also stops the first load, so the
    // view stays empty.
    FillFromJSONArray(persons, view, "_ID,name", {}, [&] {
        if (++processed == 2)
            teamsDescriptor.FillListColumns(view);
    });
    EXPECT_TRUE(view.Rows.empty());
    EXPECT_EQ(view.Descriptor, &teamsDescriptor);

    // A tree node expanded again: its children are the second load's alone.
    TMemoryTreeNode node;
    processed = 0;
    FillFromJSONArray(persons, node, "_ID,name", {}, [&] {
        if (++processed == 2)
            FillFromJSONArray(teams, node, "_ID,name", {});
    });
    ASSERT_EQ(node.Children.size(), 1u);
    EXPECT_EQ(node.Children[0].Text, "Старт");

    // An answer to a load that was overtaken while its request waited is dropped.
    TMemoryNameList names;
    // BeginLoad hands out a token; the teams fill begun after it makes it stale, so the persons
    // answer passed with that token is dropped.
    const unsigned first = names.BeginLoad();
    FillFromJSONArray(teams, names, "_ID,name", {});
    FillFromJSONArray(persons, names, "_ID,name", {}, {}, first);
    ASSERT_EQ(names.Entries.size(), 1u);
    EXPECT_EQ(names.Entries[0].Name, "Старт");
}

} // namespace
