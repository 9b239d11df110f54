// The main window's decisions without a window: which page a tree node shows and what it loads,
// when the page actions can be used, how the lists sort and search, and what the recent games
// page makes of the protocols and of game.bin.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "game/GameFile.h"
#include "shell/ListSearch.h"
#include "shell/ListSorting.h"
#include "shell/MainNavigation.h"
#include "shell/PageActions.h"
#include "shell/RecentGames.h"

namespace {

// ---- navigation ----

TEST(Navigation, EachNodeShowsItsPageTitleAndLoad)
{
    std::vector<std::string> captions = InitialPageCaptions();
    captions[pgReferenceList] = ReferenceListPageCaption("Люди");
    struct Case
    {
        TNavigationNode Node;
        int Page;
        const char *Title;
        bool Back;
        TPageLoad Load;
    };
    const Case cases[] = {
        {{nodeMain, false, "Основное окно", ""}, pgMain, "Основное окно", false, TPageLoad::RecentGames},
        {{nodeReferences, false, "Справочники", ""}, pgReferences, "Справочники", false, TPageLoad::None},
        {{nodeTournaments, false, "Турниры", ""}, pgTournaments, "Турниры", false, TPageLoad::AllTournaments},
        {{nodeReferences, true, "Люди", "Справочники"}, pgReferenceList, "Справочники: Люди", true,
         TPageLoad::Collection},
        {{nodeTournaments, true, "2023/2024", "Турниры"}, pgTournaments, "Турниры: 2023/2024", true,
         TPageLoad::SeasonTournaments},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Title);
        const TNodeChange change = DecideNodeChange(c.Node, captions);
        EXPECT_EQ(change.Page, c.Page);
        EXPECT_EQ(change.Title, c.Title);
        EXPECT_EQ(change.ShowBack, c.Back);
        EXPECT_EQ(change.Load, c.Load);
    }
}

TEST(Navigation, ACollectionWhosePageCaptionWasNotSetKeepsThePageShown)
{
    // The page is found by its caption: until the list page carries the collection's title, the
    // collection's node matches no page.
    const TNodeChange change = DecideNodeChange({nodeReferences, true, "Люди", "Справочники"}, InitialPageCaptions());
    EXPECT_EQ(change.Page, -1);
    EXPECT_EQ(change.Title, "");
    EXPECT_EQ(change.Load, TPageLoad::Collection);
}

// ---- page actions ----

TEST(PageActions, EnabledBySelectedRows)
{
    struct Case
    {
        TPageAction Action;
        bool None, One, Two;
    };
    const Case cases[] = {
        {paPrintProtocol, false, true, false},   {paAddRecord, true, true, true},
        {paEditRecord, false, true, false},      {paDeleteRecord, false, true, true},
        {paAddTournament, true, true, true},     {paCopyTournament, false, true, false},
        {paEditTournament, false, true, false},  {paDeleteTournament, false, true, true},
        {paApplication, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Action);
        EXPECT_EQ(ActionEnabled(c.Action, 0), c.None);
        EXPECT_EQ(ActionEnabled(c.Action, 1), c.One);
        EXPECT_EQ(ActionEnabled(c.Action, 2), c.Two);
    }
}

// ---- sorting ----

TEST(ListSorting, ClicksCycleAscendingDescendingAndAnotherColumnStartsAscending)
{
    TSortOrder order = soNone;
    int column = 0;
    auto click = [&](int Clicked) {
        order = NextSortOrder(order, column, Clicked);
        column = Clicked;
        return order;
    };
    EXPECT_EQ(click(2), soAscending);
    EXPECT_EQ(click(2), soDescending);
    EXPECT_EQ(click(2), soAscending);
    EXPECT_EQ(click(2), soDescending);
    EXPECT_EQ(click(3), soAscending);
    // The very first click on column 0 of an unsorted list sorts it ascending too.
    order = soNone;
    column = 0;
    EXPECT_EQ(click(0), soAscending);
}

TEST(ListSorting, TextsCompareByCodesWithOnlyLatinLettersFolded)
{
    EXPECT_EQ(CompareListTexts("abc", "ABC"), 0);
    EXPECT_LT(CompareListTexts("Abc", "abd"), 0);
    EXPECT_LT(CompareListTexts("ab", "abc"), 0);
    EXPECT_GT(CompareListTexts("b", "A"), 0);
    // Cyrillic keeps its case: capitals come before small letters, by their codes.
    EXPECT_NE(CompareListTexts("иван", "ИВАН"), 0);
    EXPECT_LT(CompareListTexts("ИВАН", "иван"), 0);
    EXPECT_LT(CompareListTexts("Антонов", "Борисов"), 0);
    // Digits and Latin before Cyrillic.
    EXPECT_LT(CompareListTexts("Zeta", "Альфа"), 0);
    EXPECT_EQ(Ordered(CompareListTexts("a", "b"), soDescending), 1);
}

// ---- search ----

TEST(ListSearch, RowsPassByCaptionOrAnyFurtherTextInListOrder)
{
    TSearchIndex index;
    index.Add({"ИВАНОВ ИВАН", "01.02.1990", "КИРОВ"});
    index.Add({"ПЕТРОВ ПЁТР", "03.04.1985", "АРХАНГЕЛЬСК"});
    index.Add({"СИДОРОВ", "", "МОСКВА"});
    using Rows = std::vector<std::size_t>;
    EXPECT_EQ(index.Matching(""), (Rows{0, 1, 2}));
    EXPECT_EQ(index.Matching("ИВ"), (Rows{0}));
    EXPECT_EQ(index.Matching("ОВ"), (Rows{0, 1, 2}));
    EXPECT_EQ(index.Matching("КИРОВ"), (Rows{0}));    // a further text
    EXPECT_EQ(index.Matching("1985"), (Rows{1}));     // a date
    EXPECT_EQ(index.Matching("ПЁТР"), (Rows{1}));     // ё is its own letter
    EXPECT_EQ(index.Matching("ВАНКИ"), (Rows{}));     // never across two texts
    EXPECT_EQ(index.Matching("1990КИРОВ"), (Rows{})); // nor across two columns
    index.Set(2, {"СИДОРОВА", "", "КИРОВСК"});
    EXPECT_EQ(index.Matching("КИРОВ"), (Rows{0, 2}));
    EXPECT_TRUE(SearchPasses({"А", "Б"}, ""));
    EXPECT_TRUE(SearchPasses({"А", "БВ"}, "В"));
    EXPECT_FALSE(SearchPasses({"А", "БВ"}, "Г"));
}

TEST(ListSearch, TheTwinIsTheRowOfTheSameRecordEvenWhenTwoRowsLookAlike)
{
    // Two people with the same name, birthday and city: the twin of the second is the second.
    const std::vector<TRowIdentity> full = {
        {"p1", {"Иванов Иван", "01.01.1990", "Киров"}},
        {"p2", {"Иванов Иван", "01.01.1990", "Киров"}},
        {"p3", {"Петров", "", ""}},
    };
    EXPECT_EQ(FindTwinRow(full, {"p2", {"Иванов Иван", "01.01.1990", "Киров"}}), 1);
    // The visible row was just refreshed: its texts differ from the twin's old ones.
    EXPECT_EQ(FindTwinRow(full, {"p3", {"Петров Пётр", "", "Омск"}}), 2);
    EXPECT_EQ(FindTwinRow(full, {"p9", {"Петров", "", ""}}), -1);
    // Rows without a record _ID can only be told by their texts.
    const std::vector<TRowIdentity> unkeyed = {{"", {"а"}}, {"", {"б"}}};
    EXPECT_EQ(FindTwinRow(unkeyed, {"", {"б"}}), 1);
}

// ---- recent games ----

class RecentGames : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FDir = std::filesystem::temp_directory_path() /
               ("hockeys-recent-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(FDir);
    }
    void TearDown() override { std::filesystem::remove_all(FDir); }
    std::string File() const { return (FDir / "game.bin").string(); }

    void WriteGame(const std::string &Protocol)
    {
        auto record = std::make_unique<TGameRecord>();
        std::memset(static_cast<void *>(record.get()), 0, sizeof(TGameRecord));
        record->Protocol.Set(Protocol);
        record->Team_a.Name.Set("Енисей");
        record->Team_b.Name.Set("Динамо");
        TGameFile::Create(File(), *record);
    }

    std::filesystem::path FDir;
    const std::vector<TRecentGameRow> FRows = {
        {"p1", "Кубок", "Финал"},
        {"p2", "Чемпионат", "Тур 3"},
        {"p3", "Кубок", "Полуфинал"},
        {"p4", "", "Товарищеская"},
    };
};

TEST_F(RecentGames, RowsFallIntoOneGroupPerTournamentInTheOrderOfTheirFirstRow)
{
    const TRecentGamesView view = LayOutRecentGames(FRows, {});
    EXPECT_EQ(view.Groups, (std::vector<std::string>{"Кубок", "Чемпионат", ""}));
    EXPECT_EQ(view.GroupOfRow, (std::vector<int>{0, 1, 0, 2}));
}

TEST_F(RecentGames, TheSavedGameIsMarkedAndNamedOnTheResumeButtonOnce)
{
    WriteGame("p3");
    const TSavedGame saved = ReadSavedGame(File());
    ASSERT_EQ(saved.Kind, TSavedGame::sgReadable);
    EXPECT_EQ(saved.ProtocolID, "p3");
    EXPECT_EQ(saved.Teams, "Енисей — Динамо");
    // Every load builds the caption afresh: loading again never makes it longer.
    for (int load = 0; load < 3; ++load) {
        const TRecentGamesView view = LayOutRecentGames(FRows, saved);
        EXPECT_EQ(view.SavedRows, std::vector<int>{2});
        EXPECT_EQ(view.ResumeCaption, "Запустить прошлую игру - Полуфинал");
        EXPECT_TRUE(view.ResumeEnabled);
        EXPECT_EQ(view.ResumeHint, "Сохранённая игра: Енисей — Динамо");
        EXPECT_EQ(view.Notice, "");
    }
}

TEST_F(RecentGames, ASavedGameNotAmongTheRowsCanStillBeResumed)
{
    // A game broken off is not completed, so its protocol is usually not in the list.
    WriteGame("p-live");
    const TRecentGamesView view = LayOutRecentGames(FRows, ReadSavedGame(File()));
    EXPECT_TRUE(view.SavedRows.empty());
    EXPECT_EQ(view.ResumeCaption, "Запустить прошлую игру");
    EXPECT_TRUE(view.ResumeEnabled);
}

TEST_F(RecentGames, NoGameFileIsSilentAndLeavesNothingToResume)
{
    const TSavedGame saved = ReadSavedGame(File());
    EXPECT_EQ(saved.Kind, TSavedGame::sgNone);
    const TRecentGamesView view = LayOutRecentGames(FRows, saved);
    EXPECT_FALSE(view.ResumeEnabled);
    EXPECT_EQ(view.Notice, "");
    EXPECT_TRUE(view.SavedRows.empty());
    EXPECT_EQ(view.ResumeCaption, "Запустить прошлую игру");
}

TEST_F(RecentGames, AnUnreadableGameFileSaysWhyAndMarksNothing)
{
    {
        std::ofstream junk(File(), std::ios::binary);
        junk << "not a game";
    }
    const TSavedGame saved = ReadSavedGame(File());
    ASSERT_EQ(saved.Kind, TSavedGame::sgUnreadable);
    EXPECT_FALSE(saved.Reason.empty());
    const TRecentGamesView view = LayOutRecentGames(FRows, saved);
    EXPECT_FALSE(view.ResumeEnabled);
    EXPECT_TRUE(view.SavedRows.empty());
    EXPECT_EQ(view.Notice, "Сохранённую игру (game.bin) прочитать нельзя: " + saved.Reason);
}

TEST_F(RecentGames, AGameFileHeldByTheRunningGameCannotBeReadNorResumed)
{
    auto record = std::make_unique<TGameRecord>();
    std::memset(static_cast<void *>(record.get()), 0, sizeof(TGameRecord));
    record->Protocol.Set("p1");
    const auto open = TGameFile::Create(File(), *record); // as the live game window holds it
    const TSavedGame saved = ReadSavedGame(File());
    EXPECT_EQ(saved.Kind, TSavedGame::sgUnreadable);
    EXPECT_FALSE(LayOutRecentGames(FRows, saved).ResumeEnabled);
}

} // namespace
