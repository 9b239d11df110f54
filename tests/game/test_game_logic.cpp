/*
 * Tests TGameLogic's text helpers and its per-second Update. The helpers convert seconds,
 * penalties and times of day to and from text, look up match events, and choose the state, clock
 * and period texts. Update advances clocks and penalties according to the state, writes the
 * scoreboard in a fixed order and raises period notices at most once each. Most tests use
 * TEngineKit, which gives a game together with a log of board writes (Board), the notices received
 * (Notices) and helpers to start play and run ticks; the others build TGameLogic with a null sink.
 */
#include "EngineTestKit.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GameLogicCreate, RecordIsAllZeroExceptTheFirstPeriod)
{
    // A null sink is accepted, and the whole record is zero, padding included, except
    // period_index, which starts at 1.
    TGameLogic game(nullptr);
    TGameRecord expected;
    std::memset(static_cast<void *>(&expected), 0, sizeof expected);
    expected.period_index = 1;
    EXPECT_EQ(std::memcmp(&game.R, &expected, sizeof expected), 0);
    game.Update(); // no sink and no callback: the tick still runs
    EXPECT_EQ(game.R.TotalGameTime, 0u);
}

TEST(GameLogicTexts, SecondsToMinSec)
{
    // Minutes are never folded into hours: 7384 s is 123 min 4 s, and 4294967295 s is 71582788 min
    // 15 s.
    const std::pair<std::uint32_t, const char *> cases[] = {
        {0, "00:00"}, {59, "00:59"}, {75, "01:15"}, {3600, "60:00"}, {7384, "123:04"}, {0xFFFFFFFFu, "71582788:15"}};
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(TGameLogic::SecondsToMinSec(seconds), text) << seconds;
}

TEST(GameLogicTexts, PenaltyTimeText)
{
    struct Case
    {
        std::uint16_t personal, team;
        const char *text;
    };
    // Personal seconds become whole minutes rounded down (150 gives 2, 65535 gives 1092); a
    // non-zero team part adds "+", its whole minutes and "к", so 59 still gives "+0к".
    const Case cases[] = {{150, 0, "2"},      {150, 120, "2+2к"}, {0, 0, "0"},
                          {270, 120, "4+2к"}, {0, 59, "0+0к"},    {65535, 0, "1092"}};
    for (const Case &c : cases)
        EXPECT_EQ(TGameLogic::PenaltyTimeText(c.personal, c.team), c.text) << c.personal << "/" << c.team;
}

TEST(GameLogicTexts, TimeTextToSecondsParsesTimesOfDayAndGivesZeroOtherwise)
{
    // Hours must be 0 to 23 and minutes and seconds 0 to 59, each one or two digits, with nothing
    // before or after; anything else, a bare MM:SS included, gives 0. Example: "01:02:03" is 3600
    // + 120 + 3 = 3723.
    const std::pair<const char *, std::uint32_t> cases[] = {
        {"00:45:00", 2700}, {"01:02:03", 3723}, {"1:2:3", 3723}, {"23:59:59", 86399},
        {"00:00:30", 30},   {"24:00:00", 0},    {"00:60:00", 0}, {"00:00:60", 0},
        {"00:45", 0},       {"abc", 0},         {"", 0},         {"00:45:00 ", 0},
        {"-1:00:00", 0},    {"001:00:00", 0}};
    for (const auto &[text, seconds] : cases)
        EXPECT_EQ(TGameLogic::TimeTextToSeconds(text), seconds) << '"' << text << '"';
}

TEST(GameLogicTexts, MatchEventIndexIsExactAndCaseSensitive)
{
    // Every MatchEvents entry maps back to its own index, while a change of case, an extra space
    // or an empty string gives -1.
    for (int i = 0; i < MatchEventCount; ++i)
        EXPECT_EQ(TGameLogic::MatchEventIndex(MatchEvents[i]), i);
    EXPECT_STREQ(MatchEvents[10], "Начало послематчевой серии 12-метровых");
    EXPECT_EQ(TGameLogic::MatchEventIndex("начало матча"), -1);
    EXPECT_EQ(TGameLogic::MatchEventIndex("Начало матча "), -1);
    EXPECT_EQ(TGameLogic::MatchEventIndex(""), -1);
}

TEST(GameLogicTexts, StateClockAndPeriodTextsByState)
{
    struct Case
    {
        TGameState state;
        std::uint32_t period;
        const char *state_text, *clock, *sub;
    };
    // While playing the clock shows TotalGameTime (75 gives 01:15), while paused it shows
    // PausedTime (30 gives 00:30), and in both states the sub text is the period index in decimal.
    // Before the start and after the end both texts are empty, and a completed period index
    // changes the finished state's text.
    const Case cases[] = {
        {gsPrestart, 1, "Матч не начат", "", ""},
        {gsPlaying, 2, "Идет игра", "01:15", "2"},
        {gsPlaying, PeriodShootout, "Идет игра", "01:15", "200"},
        {gsPaused, PeriodOvertime1, "Матч остановлен", "00:30", "101"},
        {gsFinished, 3, "Матч окончен", "", ""},
        {gsFinished, PeriodCompleted, "Проставлены оценки", "", ""},
    };
    for (const Case &c : cases) {
        TGameLogic game(nullptr);
        game.R.State = c.state;
        game.R.period_index = c.period;
        game.R.TotalGameTime = 75;
        game.R.PausedTime = 30;
        EXPECT_EQ(game.GetGameState(), c.state_text);
        EXPECT_EQ(game.GetGameTime(), c.clock) << c.state_text;
        EXPECT_EQ(game.GetGameStateSub(), c.sub) << c.state_text;
    }
}

TEST(GameLogicTick, ClocksAndPenaltiesAdvanceOnlyWhereTheStateSays)
{
    struct Case
    {
        TGameState state;
        std::uint32_t total, period, paused;
        std::int32_t left;
    };
    // A tick while playing adds a second to the total and period clocks and takes one from the
    // penalty (60 to 59); paused adds only to PausedTime, and before the start or after the end
    // nothing moves.
    const Case cases[] = {
        {gsPrestart, 100, 50, 10, 60},
        {gsPlaying, 101, 51, 10, 59},
        {gsPaused, 100, 50, 11, 60},
        {gsFinished, 100, 50, 10, 60},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        auto &r = kit.Game.R;
        r.TotalGameTime = 100;
        r.PeriodTime = 50;
        r.PausedTime = 10;
        // With 100 equal to the current total, the penalty starts with all of its 60 s left.
        ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb5", false, 60, 100));
        r.State = c.state;
        kit.Game.Update();
        EXPECT_EQ(r.TotalGameTime, c.total) << int(c.state);
        EXPECT_EQ(r.PeriodTime, c.period) << int(c.state);
        EXPECT_EQ(r.PausedTime, c.paused) << int(c.state);
        EXPECT_EQ(r.Team_b.Deletions[0].SecondsLeft, c.left) << int(c.state);
    }
}

TEST(GameLogicTick, WritesTheScoreboard)
{
    TEngineKit kit;
    auto &r = kit.Game.R;
    // One tick from 2800 makes 2801 s, shown as 46:41, and the penalty texts follow
    // PenaltyTimeText: 270 and 120 give "4+2к", 150 and 0 give "2".
    kit.Play(2, 100, 2800);
    r.Team_a.Score = {3, 270, 120, 4, 5, 1, 2, 1};
    r.Team_b.Score = {1, 150, 0, 6, 7, 0, 3, 0};
    kit.Game.Update();
    const std::pair<const char *, const char *> expected[] = {
        {"ftop_l_cmd_a_name", "Енисей"},   {"fleft_l_pn_a_cmd", "Енисей"},  {"ftop_l_cmd_a_count", "3"},
        {"ftop_l_cmd_b_count", "1"},       {"ftop_l_cmd_b_name", "Динамо"}, {"fleft_l_pn_b_cmd", "Динамо"},
        {"fgamehelper", "Идет игра"},      {"fgamestate", "46:41"},         {"fgametime", "2"},
        {"fgamestat_pen_time[1]", "4+2к"}, {"fgamestat_pen_time[2]", "2"},  {"fgamestat_deg[1]", "4"},
        {"fgamestat_deg[2]", "6"},         {"fgamestat_free[1]", "5"},      {"fgamestat_free[2]", "7"},
        {"fgamestat_12m[1]", "1"},         {"fgamestat_12m[2]", "0"},       {"fgamestat_outgame[1]", "2"},
        {"fgamestat_outgame[2]", "3"},     {"fgamestat_timeouts[1]", "1"},  {"fgamestat_timeouts[2]", "0"},
    };
    for (const auto &[element, text] : expected)
        EXPECT_EQ(kit.Board[element], text) << element;
}

TEST(GameLogicTick, StepsRunInTheirOrderWithTheNoticesWhereTheyBelong)
{
    TEngineKit kit;
    auto &r = kit.Game.R;
    // One log for scoreboard writes and notices, so their order against each other shows.
    kit.Game.NotifyFn = [&](const std::string &, const std::string &m, const std::string &, std::uint8_t) {
        kit.Board.Order.push_back("notice: " + m);
    };
    kit.Play(1, 2639, 2639);                                              // this tick reaches the last minute
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 300, 2339)); // runs out at this tick
    // A deletion with an empty player ID shows "КШ" instead of a number, and 600 s less one tick
    // reads 09:59.
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 600, 2639));
    ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb5", false, 300, 2639));
    kit.Game.Update();
    // The order is team names and counts, the return notice for the expired penalty, each team's
    // penalty slots, the state texts and paired statistics, and last the last-minute notice.
    const std::vector<std::string> expected = {
        "ftop_l_cmd_a_name",
        "fleft_l_pn_a_cmd",
        "ftop_l_cmd_a_count",
        "ftop_l_cmd_b_count",
        "ftop_l_cmd_b_name",
        "fleft_l_pn_b_cmd",
        "notice: Игрок 7 из команды Енисей выходит после удаления",
        "fleft_l_pn_a_num[0]",
        "fleft_l_pn_a_time[0]",
        "fleft_l_pn_a_time[1]",
        "fleft_l_pn_a_num[1]",
        "fleft_l_pn_b_time[0]",
        "fleft_l_pn_b_num[0]",
        "fgamehelper",
        "fgamestate",
        "fgametime",
        "fgamestat_pen_time[1]",
        "fgamestat_pen_time[2]",
        "fgamestat_deg[1]",
        "fgamestat_deg[2]",
        "fgamestat_free[1]",
        "fgamestat_free[2]",
        "fgamestat_12m[1]",
        "fgamestat_12m[2]",
        "fgamestat_outgame[1]",
        "fgamestat_outgame[2]",
        "fgamestat_timeouts[1]",
        "fgamestat_timeouts[2]",
        "notice: Пошла последняя минута тайма",
    };
    EXPECT_EQ(kit.Board.Order, expected);
    // The expired slot is cleared on the board and marked inactive in the record.
    EXPECT_EQ(kit.Board["fleft_l_pn_a_num[0]"], "");
    EXPECT_EQ(kit.Board["fleft_l_pn_a_num[1]"], "КШ");
    EXPECT_EQ(kit.Board["fleft_l_pn_a_time[1]"], "09:59");
    EXPECT_EQ(r.Team_a.Deletions[0].Active, 0);
}

// ---- notices ----

TEST(GameLogicNotices, LastMinuteRepeatsButPeriodEndIsRaisedOncePerGame)
{
    TEngineKit kit;
    kit.Play(1, 2630, 2630);
    // Period 1 runs 45:00 here, so the last minute starts at 2700 - 60 = 2640 and the period-end
    // notice comes at 2701.
    const TNotice lastMinute{"Правила игры", "Пошла последняя минута тайма", "", 0};
    const TNotice periodEnd{"Правила игры", "1 период вышел по времени, продолжительность по правилам 45:00", "", 0};

    kit.Ticks(9);
    EXPECT_TRUE(kit.Notices.empty());
    kit.Ticks(1); // PeriodTime 2640
    EXPECT_EQ(kit.Notices, std::vector<TNotice>{lastMinute});
    kit.Ticks(60); // 2700: at the regulation length, not past it
    EXPECT_EQ(kit.Notices.size(), 1u);
    kit.Ticks(1); // 2701
    EXPECT_EQ(kit.Notices, (std::vector<TNotice>{lastMinute, periodEnd}));
    // Bit 1 marks period 1's end notice as raised and is kept in the record.
    EXPECT_EQ(kit.Game.R.NotifiesPassed, 1);

    kit.Game.R.PeriodTime = 2600; // as after a correction of the clock
    // 200 ticks from 2600 pass 2640 again, so the last minute repeats, while bit 1 stops the
    // period end from repeating at 2701.
    kit.Ticks(200);
    EXPECT_EQ(kit.Notices, (std::vector<TNotice>{lastMinute, periodEnd, lastMinute}));
}

TEST(GameLogicNotices, EachPeriodUsesItsOwnLengthAndBit)
{
    struct Case
    {
        std::uint32_t period, length;
        std::uint8_t bit;
        const char *message;
    };
    // Each period has its own length and bit (1, 2, 4, 8, 16); its notices come at length - 60 and
    // length + 1, for example 1140 and 1201 for 1200, with the length written as MM:SS.
    const Case cases[] = {
        {1, 1200, 1, "1 период вышел по времени, продолжительность по правилам 20:00"},
        {2, 1500, 2, "2 период вышел по времени, продолжительность по правилам 25:00"},
        {3, 1800, 4, "3 период вышел по времени, продолжительность по правилам 30:00"},
        {PeriodOvertime1, 300, 8, "1 овертайм вышел по времени, продолжительность по правилам 05:00"},
        {PeriodOvertime2, 600, 16, "2 овертайм вышел по времени, продолжительность по правилам 10:00"},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        auto &rules = kit.Game.R.Rules;
        rules.period_1_dur = 1200, rules.period_2_dur = 1500, rules.period_3_dur = 1800;
        rules.overtime_1_dur = 300, rules.overtime_2_dur = 600;
        kit.Play(c.period, 0, 0);
        std::vector<std::uint32_t> raisedAt;
        // Ticks run up to 2000 s, past every length here, and the period time is recorded whenever
        // a notice arrives.
        while (kit.Game.R.PeriodTime < 2000) {
            const std::size_t before = kit.Notices.size();
            kit.Game.Update();
            if (kit.Notices.size() != before)
                raisedAt.push_back(kit.Game.R.PeriodTime);
        }
        ASSERT_EQ(kit.Notices.size(), 2u) << c.period;
        EXPECT_EQ(kit.Notices[0].Message, "Пошла последняя минута тайма");
        EXPECT_EQ(kit.Notices[1].Message, c.message);
        EXPECT_EQ(raisedAt, (std::vector<std::uint32_t>{c.length - 60, c.length + 1})) << c.period;
        EXPECT_EQ(kit.Game.R.NotifiesPassed, c.bit);
    }
}

TEST(GameLogicNotices, NoneForShortPeriodsShootoutPausesOrRaisedBefore)
{
    struct Case
    {
        const char *what;
        TGameState state;
        std::uint32_t period;
        std::uint8_t passed;
        std::size_t notices;
    };
    // With a 30 s first period, length - 60 falls before the start, so only the end notice comes;
    // the shootout, a completed game, a pause or an end bit already set raise nothing in 100
    // ticks.
    const Case cases[] = {
        {"period under a minute: end only", gsPlaying, 1, 0, 1}, {"shootout", gsPlaying, PeriodShootout, 0, 0},
        {"completed game", gsPlaying, PeriodCompleted, 0, 0},    {"paused", gsPaused, 1, 0, 0},
        {"already raised (resumed game)", gsPlaying, 1, 1, 0},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        kit.Game.R.Rules.period_1_dur = 30;
        kit.Play(c.period, 0, 0);
        kit.Game.R.State = c.state;
        kit.Game.R.NotifiesPassed = c.passed;
        kit.Ticks(100);
        EXPECT_EQ(kit.Notices.size(), c.notices) << c.what;
    }
}

TEST(GameLogicNotices, MakeNtfyRecordsOnlyPeriodEndBits)
{
    TEngineKit kit;
    // NtfyPlayerReturn and NtfyLastMinute pass through every time and set no bit.
    kit.Game.MakeNtfy(NtfyPlayerReturn, "Заголовок", "Текст", "p1", 2);
    kit.Game.MakeNtfy(NtfyPlayerReturn, "Заголовок", "Текст", "p1", 2);
    kit.Game.MakeNtfy(NtfyLastMinute, "", "", "", 0);
    kit.Game.MakeNtfy(NtfyLastMinute, "", "", "", 0);
    EXPECT_EQ(kit.Notices.size(), 4u);
    EXPECT_EQ(kit.Notices[0], (TNotice{"Заголовок", "Текст", "p1", 2}));
    EXPECT_EQ(kit.Game.R.NotifiesPassed, 0);

    kit.Game.MakeNtfy(64, "", "", "", 0); // unknown index: only remembered
    EXPECT_EQ(kit.Notices.size(), 4u);
    EXPECT_EQ(kit.Game.R.NotifiesPassed, 64);
    // Bit 2 passes the first time and is then remembered (64 + 2 = 66), so the repeat is dropped.
    kit.Game.MakeNtfy(2, "", "", "", 0);
    kit.Game.MakeNtfy(2, "", "", "", 0);
    EXPECT_EQ(kit.Notices.size(), 5u);
    EXPECT_EQ(kit.Game.R.NotifiesPassed, 66);
}

TEST(GameLogicCreate, PlayerClassCopiesTheEntryWithinItsLengths)
{
    TPlayer p;
    std::memset(static_cast<void *>(&p), 0x5A, sizeof p); // stale bytes everywhere
    p.ID.len = 3;
    std::memcpy(p.ID.chars, "pa7", 3);
    p.Name.len = 250; // a length byte beyond the field, as a damaged file could hold
    p.Num = 17;
    p.is_Captain = 1;
    p.is_goalkeeper = 0;
    // The copy clamps Name's length of 250 to 100 and clears chars past ID's three letters.
    const TPlayerClass c(p);
    EXPECT_EQ(c.Player.ID.Get(), "pa7");
    EXPECT_EQ(c.Player.Name.len, 100);
    EXPECT_EQ(c.Player.Num, 17);
    EXPECT_EQ(c.Player.is_Captain, 1);
    EXPECT_EQ(c.Player.is_goalkeeper, 0);
    EXPECT_EQ(c.Player.ID.chars[3], 0) << "nothing stale beyond the text";
}
