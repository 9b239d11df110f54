// The rows of a collection path: which argument is a path, and what one element gives.

#include <gtest/gtest.h>

#include "framework/MemoryTargets.h"
#include "framework/uSelectReferenceRows.h"

TEST(SelectReferenceRows, OnlyThreeOrMoreItemsMakeAPath)
{
    // Only three or more dot-separated items make a path; fields after ";" do not add items, and
    // an empty text is no path.
    EXPECT_FALSE(IsCollectionPath("persons"));
    EXPECT_FALSE(IsCollectionPath("applies-for-tournament.teams"));
    EXPECT_TRUE(IsCollectionPath("applies-for-tournament.teams.team"));
    EXPECT_TRUE(IsCollectionPath("applies-for-tournament.players.player;player_num"));
    EXPECT_TRUE(IsCollectionPath("a.b.c.d"));
    EXPECT_FALSE(IsCollectionPath(""));
}

TEST(SelectReferenceRows, AnElementGivesIdAndNameOfReferencesAndTheTextOfOtherValues)
{
    const TJSON player = {{"team", {{"_ID", "t1"}, {"name", "Енисей"}}},
                          {"num", 3},
                          {"player_num", 17},
                          {"player", {{"_ID", "p9"}, {"name", "Иванов Иван Иванович"}}}};
    // Each field after ";" adds to the row in order: a reference adds its _ID and name, any other
    // value its text, so "team;player;num" gives t1, its name, p9, its name and "3".
    EXPECT_EQ(NestedRow(player, "player;player_num"), TJSON({"p9", "Иванов Иван Иванович", "17"}));
    EXPECT_EQ(NestedRow(player, "player"), TJSON({"p9", "Иванов Иван Иванович"}));
    EXPECT_EQ(NestedRow(player, "team;player;num"), TJSON({"t1", "Енисей", "p9", "Иванов Иван Иванович", "3"}));
    // A reference the server could not name keeps its place in the row.
    EXPECT_EQ(NestedRow({{"player", {{"_ID", "p0"}}}, {"player_num", 5}}, "player;player_num"), TJSON({"p0", "", "5"}));
}

TEST(SelectReferenceRows, AMissingFieldOrAnElementThatIsNoObjectFails)
{
    // A field absent from the element throws, and so does an element that is a string instead of
    // an object.
    EXPECT_THROW(NestedRow({{"player", {{"_ID", "p9"}}}}, "player;player_num"), EJSONError);
    EXPECT_THROW(NestedRow(TJSON("p9"), "player"), EJSONError);
}

TEST(SelectReferenceRows, ARowArrayBecomesKeyCaptionAndFurtherTexts)
{
    TMemoryListView rows;
    // The array's first item becomes the row key, the second its caption and the rest its further
    // texts.
    AssignJSONValue(
        NestedRow({{"player", {{"_ID", "p9"}, {"name", "Иванов"}}}, {"player_num", 17}}, "player;player_num"),
        rows.AddRow(), {}, {});
    ASSERT_EQ(rows.Rows.size(), 1u);
    EXPECT_EQ(rows.Rows[0]->Key->ID(), "p9");
    EXPECT_EQ(rows.Rows[0]->Caption, "Иванов");
    EXPECT_EQ(rows.Rows[0]->SubItems, std::vector<std::string>{"17"});
}
