// What the tournament editor decides without a window: the rule fields' wire forms as the live game
// reads them, which lengths may be edited, the application line and the protocol list.

#include <gtest/gtest.h>

#include "game/GameLogic.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/TournamentRecord.h"

using namespace tournament;

// The table pins PeriodRule: a count of N enables the first N period lengths, while an empty count
// or one outside 1 to 3, such as "4", enables none; OvertimeRule hands its switch straight back as
// the overtime lengths' editable state.
TEST(TournamentRules, PeriodAndOvertimeLengthsFollowTheirSwitches)
{
    struct TCase
    {
        const char *count;
        TPeriodLengths enabled;
    };
    const std::vector<TCase> cases = {
        {"", {false, false, false}},
        {"1", {true, false, false}},
        {"2", {true, true, false}},
        {"3", {true, true, true}},
        {"4", {false, false, false}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(PeriodRule(c.count), c.enabled) << "count \"" << c.count << "\"";
    EXPECT_TRUE(OvertimeRule(true));
    EXPECT_FALSE(OvertimeRule(false));
}

// Each text is read back both by the editor's DurationSeconds and by the game's own
// TimeTextToSeconds, so the two readers must agree on every text the editor writes.
TEST(TournamentRules, DurationsAreWrittenAsTheGameClockReadsThem)
{
    struct TCase
    {
        std::uint32_t seconds;
        const char *text;
        std::uint32_t readBack;
    };
    // Seconds are split into hours, minutes and seconds: 3600 + 61 gives 1 hour, 1 minute and 1
    // second, written "01:01:01"; anything above DurationMaximum is clamped on writing, so one
    // second over still reads back as the maximum.
    const std::vector<TCase> cases = {
        {0, "00:00:00", 0},
        {45 * 60, "00:45:00", 45 * 60},
        {3600 + 61, "01:01:01", 3600 + 61},
        {DurationMaximum, "23:59:59", DurationMaximum},
        {DurationMaximum + 1, "23:59:59", DurationMaximum}, // never a time of day the clock refuses
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DurationText(c.seconds), c.text);
        EXPECT_EQ(DurationSeconds(c.text), c.readBack);
        EXPECT_EQ(TGameLogic::TimeTextToSeconds(c.text), c.readBack);
    }
    // Malformed texts read as 0 rather than failing: an empty text, a missing hour field, an hour
    // of 24, a minute of 60 and non-digits.
    for (const char *unreadable : {"", "45:00", "24:00:00", "00:60:00", "ab:cd:ef"})
        EXPECT_EQ(DurationSeconds(unreadable), 0u) << unreadable;
}

TEST(TournamentRules, ARecordAsTheEditorWritesItIsPlayable)
{
    // The members, in the editor's order and wire forms, read by the live game's own reader.
    TJSON record = TJSON::object();
    // Each member is first set to null, so the object holds exactly the keys in Members and in
    // their order; the size check below then catches any assignment that adds a key Members lacks.
    for (const char *member : Members)
        record[member] = nullptr;
    record["name"] = "Кубок";
    record["begin_date"] = "2026-11-01";
    record["end_date"] = "2027-03-31";
    record["has_apply_for_tournament"] = false;
    // The read-back period_cnt of 2 below shows that this entry is the count "2".
    record["period_cnt"] = PeriodCounts[1];
    record["period_1_dur"] = DurationText(45 * 60);
    record["period_2_dur"] = DurationText(45 * 60);
    record["period_3_dur"] = DurationText(0);
    record["overtime"] = true;
    record["overtime_1_dur"] = DurationText(15 * 60);
    record["overtime_2_dur"] = DurationText(10 * 60);
    record["timeout_dur"] = DurationText(60);
    record["compensate_timeout_dur"] = DurationText(30);
    record["timeouts"] = 2;
    record["defeat_score"] = 0;
    record["draw_score"] = 1;
    record["win_score"] = 3;
    record["deletes_w_dur"] = DurationText(5 * 60);
    record["deletes_b_dur"] = DurationText(10 * 60);
    record["countdown_on_third_delete"] = true;
    record["exit_deleted_on_goal"] = false;
    record["play_league"] = PlayLeagues[0];
    record["organizator"] = "ФХМР";
    record["competition_type"] = nullptr;
    record["season"] = TJSON{{"_ID", "s-1"}};
    ASSERT_EQ(record.size(), Members.size());
    EXPECT_EQ(record.begin().key(), "name");

    // ReadGameRules turns the wire forms back into numbers: 45 * 60 written as "00:45:00" comes
    // back as 2700, and the zero-length third period comes back as 0.
    TGameRules rules{};
    TGameLogic::ReadGameRules(record, rules);
    EXPECT_EQ(rules.period_cnt, 2);
    EXPECT_EQ(rules.period_1_dur, 2700u);
    EXPECT_EQ(rules.period_3_dur, 0u);
    EXPECT_TRUE(rules.overtime);
    EXPECT_EQ(rules.overtime_2_dur, 600u);
    EXPECT_EQ(rules.compensate_timeout_dur, 30u);
    EXPECT_EQ(rules.timeouts, 2);
    EXPECT_EQ(rules.deletes_b_dur, 600u);
    EXPECT_TRUE(rules.countdown_on_third_delete);
    EXPECT_FALSE(rules.exit_deleted_on_goal);

    // A tournament saved without a period count could never be played: it is not saved.
    EXPECT_EQ(SaveProblem(""), NoPeriodCount);
    // An empty count makes the game's reader throw, and SaveProblem refuses the same empty count,
    // so such a record is never stored.
    record["period_cnt"] = "";
    EXPECT_THROW(TGameLogic::ReadGameRules(record, rules), std::runtime_error);
    for (const char *count : PeriodCounts)
        EXPECT_EQ(SaveProblem(count), "");
}

// These positions are fixed: moving an entry in PlayLeagues or Members, such as timeouts at index
// 13 or season at the end, changes what the editor offers and writes.
TEST(TournamentRules, ChoicesOfferedInOrder)
{
    EXPECT_EQ(PlayLeagues.front(), std::string("СУПЕРЛИГА"));
    EXPECT_EQ(PlayLeagues[5], std::string("СТ.МАЛЬЧ."));
    EXPECT_EQ(PlayLeagues.back(), std::string("ВЕТЕРАНЫ"));
    EXPECT_EQ(Members.back(), std::string("season"));
    EXPECT_EQ(Members[13], std::string("timeouts"));
}

// The tournament's own id decides first: without it the tournament must be saved, whatever the
// application id; once it is saved, an empty application id means create and a present one opens
// that application.
TEST(TournamentEditor, ApplicationLineAndItsLink)
{
    EXPECT_EQ(ApplicationLine("a-1"), "Существует <A HREF=\"a-1\">заявка на турнир</A>");
    EXPECT_EQ(ApplicationLinkAction("", ""), alaSaveFirst);
    EXPECT_EQ(ApplicationLinkAction("", "a-1"), alaSaveFirst);
    EXPECT_EQ(ApplicationLinkAction("t-1", ""), alaCreate);
    EXPECT_EQ(ApplicationLinkAction("t-1", "a-1"), alaOpenExisting);
    EXPECT_EQ(ForTournament("t-1"), "tournament=t-1");
    EXPECT_FALSE(HasOwnRecords(""));
}

TEST(TournamentEditor, ProtocolListDescriptor)
{
    auto rec = MakeProtocolEntryRec();
    EXPECT_EQ(rec->CollectionName(), "protocols");
    EXPECT_EQ(rec->Description(), "Протоколы");
    EXPECT_FALSE(rec->EntryClass);
    // Column indexes follow this field list, so column 3 is play_date, shown as day.month.year,
    // and column 5 is completed, centered.
    EXPECT_EQ(rec->GetFieldList(), "_ID,num,name,play_date,play_city,completed");
    const TColumnDef *name = rec->Columns->DefAt(2);
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->AutoSize);
    std::string shown = "2026-11-04";
    rec->FormatValue(3, TJSON("2026-11-04"), shown);
    EXPECT_EQ(shown, "04.11.2026");
    EXPECT_EQ(rec->Columns->DefAt(5)->Alignment, taCenter);
}

// Only an object whose res member is the boolean true counts as removal; the string "true", the
// number 1, null, a missing member or an array all leave the protocol in place.
TEST(TournamentEditor, ProtocolGoesOnlyWhenItsEventsWereRemoved)
{
    struct TCase
    {
        const char *answer;
        bool removed;
    };
    const std::vector<TCase> cases = {
        {R"({"res": true})", true},   {R"({"res": false})", false}, {R"({"res": "true"})", false},
        {R"({"res": 1})", false},     {R"({})", false},             {R"([true])", false},
        {R"({"res": null})", false},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(EventsRemoved(ParseJSON(c.answer)), c.removed) << c.answer;
}

TEST(TournamentEditor, GameStartsOnlyFromASavedTournament)
{
    // While the first argument is true, the answer is always to save first, whatever the second
    // is; with the first false, the game starts only when the second is true.
    EXPECT_EQ(GameStartAction(true, true), gsaSaveChangesFirst);
    EXPECT_EQ(GameStartAction(true, false), gsaSaveChangesFirst);
    EXPECT_EQ(GameStartAction(false, false), gsaNothing);
    EXPECT_EQ(GameStartAction(false, true), gsaStart);
}

TEST(TournamentEditor, StatisticsAddress)
{
    // The base may end with or without a slash and a single slash is kept; an empty base or an
    // empty tournament id gives an empty address.
    EXPECT_EQ(StatisticsAddress("http://stats.example", "t-1"), "http://stats.example/hockey/stats.php?r=tournament/t-1");
    EXPECT_EQ(StatisticsAddress("http://stats.example/", "t-1"), "http://stats.example/hockey/stats.php?r=tournament/t-1");
    EXPECT_EQ(StatisticsAddress("", "t-1"), "");
    EXPECT_EQ(StatisticsAddress("http://stats.example", ""), "");
}

TEST(ApplicationEditor, TextsAndPaths)
{
    EXPECT_EQ(application::UnknownPlayerQuestion("Новиков Олег"),
              "Игрок:\n\nНовиков Олег\n\nне найден в базе данных. Создать ?");
    EXPECT_EQ(application::RosterGroupCaption("Енисей"), "Игроки для команды Енисей");
    // Three "."-separated items: collection, array member, member paths.
    for (const char *path : {application::TeamsPath, application::PlayersPath, application::PlayerNamesPath}) {
        // GetItem counts from 1, so item 1 is the collection that every path must begin with.
        EXPECT_EQ(CountItems(path, '.'), 3) << path;
        EXPECT_EQ(GetItem(path, 1, '.'), application::Collection);
    }
    // The third item of PlayersPath is itself a ";"-separated list of member paths, and its second
    // entry is player_num.
    EXPECT_EQ(GetItem(GetItem(application::PlayersPath, 3, '.'), 2, ';'), "player_num");
}
