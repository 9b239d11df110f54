/*
 * Plays a whole game through the match events and then checks what each kind of registered event
 * does to the game record. It finishes by reading the game rules from a tournament record. RunGame
 * is the shared driver: for each TStep it applies the optional event, runs the ticks, then
 * compares the record's clocks and state with the row and compares the match events a fresh
 * TMatchChoices is given. Every test builds its own TEngineKit, so no state passes from one case
 * to the next.
 */
#include "EngineTestKit.h"

#include <gtest/gtest.h>

// ---- a whole game through the match events ----

namespace {

// Indices of the match events. The same number goes to ApplyMatchEvent, names the step through
// MatchEvents in the trace, and comes back in the list from TMatchChoices::On(), so the order here
// must match theirs.
enum : int
{
    Start = 0,
    End1,
    Start2,
    End2,
    Start3,
    End3,
    StartOt1,
    EndOt1,
    StartOt2,
    EndOt2,
    Shootout,
    Over,
    Interrupt,
    Resume
};

// One row of the game table. It gives an optional event, how many ticks follow it, and the values
// the record and the offered events must hold afterwards.
struct TStep
{
    int event;          // match event registered, -1 for ticks only
    std::uint32_t T, E; // event time, seconds since the dialog opened
    int ticks;          // ticks after the event
    TGameState state;
    // Expected period_index, TotalGameTime, PeriodTime and PausedTime, in that order, after the
    // event and its ticks.
    std::uint32_t period, total, periodTime, paused;
    std::vector<int> enabled; // match events enabled afterwards ({-1}: the list is left alone)
};

void RunGame(TEngineKit &kit, const std::vector<TStep> &steps)
{
    int n = 0;
    for (const TStep &s : steps) {
        // The trace carries the step's index and, for an event, its name, so a failure inside the
        // long table points at its row.
        SCOPED_TRACE("step " + std::to_string(n++) + (s.event >= 0 ? std::string(": ") + MatchEvents[s.event] : ""));
        // Rows with event -1 only tick.
        if (s.event >= 0)
            kit.Game.ApplyMatchEvent(s.event, s.T, s.E);
        // While playing, each tick adds one second to both clocks; while paused, it adds one to
        // PausedTime instead. The table rows below bear this out.
        kit.Ticks(s.ticks);
        const auto &r = kit.Game.R;
        EXPECT_EQ(r.State, s.state);
        EXPECT_EQ(r.period_index, s.period);
        EXPECT_EQ(r.TotalGameTime, s.total);
        EXPECT_EQ(r.PeriodTime, s.periodTime);
        EXPECT_EQ(r.PausedTime, s.paused);
        // A new TMatchChoices each step, so the comparison shows only what EnableMatchEvents sets
        // for the current state and nothing left from earlier steps.
        TMatchChoices choices;
        kit.Game.EnableMatchEvents(choices);
        EXPECT_EQ(choices.On(), s.enabled);
    }
}

} // namespace

// Three periods with both overtimes and a shootout. The clocks and the offered events are checked
// after every step.
TEST(GameLogicFlow, ThreePeriodsWithBothOvertimesAndShootout)
{
    TEngineKit kit;
    kit.Game.R.Rules.period_cnt = 3;
    // Offered in every paused state besides the next period's start.
    const std::vector<int> paused = {Shootout, Over, Interrupt, Resume};
    // Builds a paused-state list from the given start event plus the four above. The list is
    // sorted into enum order because whole vectors are compared.
    const auto with = [&](std::initializer_list<int> extra) {
        std::vector<int> v(extra);
        v.insert(v.end(), paused.begin(), paused.end());
        std::sort(v.begin(), v.end());
        return v;
    };
    // Start with E=5 and 10 ticks gives 5+10=15 on both clocks. The pauses keep the clocks at 15
    // and 20 while PausedTime grows 20, then 23 over the two interrupts. End1 at T=2700 puts the
    // game clock at 2700, keeps the period clock at 20 and restarts PausedTime at 60. Start2 with
    // E=4 and 1 tick gives 2705 and a period clock of 5. After EndOt2 only the paused four are
    // offered. Shootout with E=30 and 1 tick gives 9900+31=9931.
    RunGame(kit, {
                     {-1, 0, 0, 3, gsPrestart, 1, 0, 0, 0, {Start}},
                     {Start, 0, 5, 10, gsPlaying, 1, 15, 15, 0, {End1, Over, Interrupt}},
                     {Interrupt, 900, 0, 20, gsPaused, 1, 15, 15, 20, with({Start2})},
                     {Resume, 0, 0, 5, gsPlaying, 1, 20, 20, 20, {End1, Over, Interrupt}},
                     {Interrupt, 0, 0, 3, gsPaused, 1, 20, 20, 23, with({Start2})}, // paused time goes on
                     {Resume, 0, 0, 0, gsPlaying, 1, 20, 20, 23, {End1, Over, Interrupt}},
                     {End1, 2700, 0, 60, gsPaused, 1, 2700, 20, 60, with({Start2})},
                     {Start2, 0, 4, 1, gsPlaying, 2, 2705, 5, 60, {End2, Over, Interrupt}},
                     {End2, 5400, 0, 1, gsPaused, 2, 5400, 5, 1, with({Start3})},
                     {Start3, 0, 0, 1, gsPlaying, 3, 5401, 1, 1, {End3, Over, Interrupt}},
                     {End3, 8100, 0, 2, gsPaused, 3, 8100, 1, 2, with({StartOt1})},
                     {StartOt1, 0, 10, 0, gsPlaying, PeriodOvertime1, 8110, 10, 2, {EndOt1, Over, Interrupt}},
                     {EndOt1, 9000, 0, 0, gsPaused, PeriodOvertime1, 9000, 10, 0, with({StartOt2})},
                     {StartOt2, 0, 0, 0, gsPlaying, PeriodOvertime2, 9000, 0, 0, {EndOt2, Over, Interrupt}},
                     {EndOt2, 9900, 0, 0, gsPaused, PeriodOvertime2, 9900, 0, 0, with({})},
                     {Shootout, 0, 30, 1, gsPlaying, PeriodShootout, 9931, 31, 0, {Over, Interrupt}},
                     {Over, 0, 0, 5, gsFinished, PeriodShootout, 9931, 31, 0, {-1}},
                 });
    // After Over the game reports itself finished through GetGameState.
    EXPECT_EQ(kit.Game.GetGameState(), "Матч окончен");
    kit.Game.R.period_index = PeriodCompleted; // the final protocol was confirmed
    // The helper text changes only on an update after period_index is set.
    kit.Game.Update();
    EXPECT_EQ(kit.Board["fgamehelper"], "Проставлены оценки");
}

// With two periods, whether overtime is on or off, the second period's end offers only the
// shootout besides the paused four.
TEST(GameLogicFlow, TwoPeriodsWithoutOvertimeNeverOfferExtraPeriods)
{
    // The same table must hold for both values of overtime.
    for (bool overtime : {false, true}) {
        TEngineKit kit;
        kit.Game.R.Rules.period_cnt = 2;
        kit.Game.R.Rules.overtime = overtime;
        RunGame(kit, {
                         {Start, 0, 0, 0, gsPlaying, 1, 0, 0, 0, {End1, Over, Interrupt}},
                         {End1, 2700, 0, 0, gsPaused, 1, 2700, 0, 0, {Start2, Shootout, Over, Interrupt, Resume}},
                         {Start2, 0, 0, 0, gsPlaying, 2, 2700, 0, 0, {End2, Over, Interrupt}},
                         {End2, 5400, 0, 0, gsPaused, 2, 5400, 0, 0, {Shootout, Over, Interrupt, Resume}},
                     });
    }
    // With period_cnt 1, End1 goes straight to the list without a second start.
    TEngineKit kit; // one period only: no second period offered
    kit.Game.R.Rules.period_cnt = 1;
    RunGame(kit, {{Start, 0, 0, 0, gsPlaying, 1, 0, 0, 0, {End1, Over, Interrupt}},
                  {End1, 2700, 0, 0, gsPaused, 1, 2700, 0, 0, {Shootout, Over, Interrupt, Resume}}});
}

// Once the game is finished, EnableMatchEvents must not touch the choices it is given.
TEST(GameLogicFlow, FinishedGameLeavesTheChoicesAlone)
{
    TEngineKit kit;
    kit.Game.R.State = gsFinished;
    TMatchChoices choices;
    // A value a fresh TMatchChoices does not hold. If the call rewrote the array, this check would
    // catch it.
    choices.Enabled[3] = 1;
    kit.Game.EnableMatchEvents(choices);
    EXPECT_EQ(choices.Enabled[3], 1);
    // Slot 0 keeps the -1 a fresh TMatchChoices starts with.
    EXPECT_EQ(choices.Enabled[0], -1);
}

// ---- effects of registered events ----

TEST(GameLogicEffects, GoalsAndTheReleaseOfTheConcedingSide)
{
    // One goal case. release sets exit_deleted_on_goal, and bLeft is the seconds left in B's first
    // slot after the goal.
    struct Case
    {
        const char *what;
        bool release, ownGoal;
        TSide side;
        std::uint32_t a, b;
        std::int32_t bLeft;
    };
    // Only a goal credited to A frees B's player, and only with the rule on: 200 drops to 0. An
    // own goal of A credits B yet still frees B's player. B's own goal leaves B's slot at 200.
    const Case cases[] = {
        {"goal of A, release on", true, false, sideA, 1, 0, 0},
        {"goal of A, release off", false, false, sideA, 1, 0, 200},
        {"own goal of A: B scores, B's player still released", true, true, sideA, 0, 1, 0},
        {"goal of B releases nobody of B", true, false, sideB, 0, 1, 200},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        kit.Game.R.Rules.exit_deleted_on_goal = c.release;
        // A 200-second deletion of B's pb5, offence at time 0, so SecondsLeft starts at 200.
        ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb5", false, 200, 0));
        kit.Game.ApplyGoal(c.side, c.ownGoal);
        EXPECT_EQ(kit.Game.R.Team_a.Score.Score, c.a) << c.what;
        EXPECT_EQ(kit.Game.R.Team_b.Score.Score, c.b) << c.what;
        EXPECT_EQ(kit.Game.R.Team_b.Deletions[0].SecondsLeft, c.bLeft) << c.what;
    }
}

// Cards given to A at 990 while the game clock reads 1000. The table fixes which card kinds open a
// slot, of which type and length, and which penalty counter they add to.
TEST(GameLogicEffects, Cards)
{
    struct Case
    {
        const char *what;
        TCardKind card;
        const char *player;
        bool teamPenalty;
        bool slot, slotIsTeam;
        std::uint32_t seconds;
        std::uint16_t person, command;
    };
    // Yellow and a plain red open no slot and count nothing. White counts 300 and blue 600 to the
    // person counter. With a team penalty the length is 600 and it counts to the command counter
    // instead. Without a player the slot is a team slot.
    const Case cases[] = {
        {"yellow", ckYellow, "pa7", false, false, false, 0, 0, 0},
        {"yellow with team penalty", ckYellow, "", true, false, false, 0, 0, 0},
        {"white", ckWhite, "pa7", false, true, false, 300, 300, 0},
        {"blue", ckBlue, "pa7", false, true, false, 600, 600, 0},
        {"red", ckRed, "pa7", false, false, false, 0, 0, 0},
        {"white, team penalty with player", ckWhite, "pa7", true, true, false, 600, 0, 600},
        {"blue, team penalty without player", ckBlue, "", true, true, true, 600, 0, 600},
        {"red, team penalty", ckRed, "", true, true, true, 600, 0, 600},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        kit.Game.R.TotalGameTime = 1000;
        // The card time is 10 s behind the clock, so every slot opened here starts 10 s short of
        // its length. For example, white gives 300-10=290.
        kit.Game.ApplyCard(sideA, c.card, c.player, c.teamPenalty, true, 990);
        const TTeam &a = kit.Game.R.Team_a;
        const TDeletion &d = a.Deletions[0];
        EXPECT_EQ(d.Active != 0, c.slot) << c.what;
        if (c.slot) {
            EXPECT_EQ(d.TeamPenalty != 0, c.slotIsTeam) << c.what;
            EXPECT_EQ(d.DeleteSeconds, c.seconds) << c.what;
            EXPECT_EQ(d.SecondsLeft, static_cast<std::int32_t>(c.seconds) - 10) << c.what;
            EXPECT_TRUE(d.DisableReleasePlayerAfterGoal) << c.what;
        }
        EXPECT_EQ(a.Score._pen_time_person, c.person) << c.what;
        EXPECT_EQ(a.Score._pen_time_command, c.command) << c.what;
        // The other side's counters stay untouched.
        EXPECT_EQ(kit.Game.R.Team_b.Score._pen_time_person, 0) << c.what;
    }
}

// A second white card for a player already serving is refused a slot but still adds its length to
// the counter. The 16-bit counter then wraps: 65000+65000=130000, and 130000-65536=64464.
TEST(GameLogicEffects, RefusedPenaltyStillCountsAndCountersWrapAt16Bits)
{
    TEngineKit kit;
    // Chosen so that two cards pass 65535.
    kit.Game.R.Rules.deletes_w_dur = 65000;
    kit.Game.ApplyCard(sideB, ckWhite, "pb2", false, false, 0);
    kit.Game.ApplyCard(sideB, ckWhite, "pb2", false, false, 0); // refused: already serving
    EXPECT_EQ(kit.Game.R.Team_b.Deletions[1].Active, 0);
    EXPECT_EQ(kit.Game.R.Team_b.Score._pen_time_person, static_cast<std::uint16_t>(130000 % 65536));
}

// Maps each game-event text to the one counter it raises, or to none.
TEST(GameLogicEffects, GameEventCases)
{
    struct Case
    {
        const char *text;
        std::uint32_t TScore::*counter;
    };
    const Case cases[] = {
        {"Угловой слева", &TScore::_grad},
        {"Угловой справа", &TScore::_grad},
        {"12-ти метровый", &TScore::_12m},
        {"Свободный слева", &TScore::_free},
        {"Свободный справа", &TScore::_free},
        {"Положение вне игры", &TScore::_out_game},
        {"Перекладина", nullptr},
        {"Сейв", nullptr},
        {"Спорный мяч", nullptr},
        {"Выход игрока", nullptr},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        kit.Game.ApplyGameEventCase(sideB, c.text);
        const TScore &b = kit.Game.R.Team_b.Score;
        // All five counters are checked, _timeouts included, though no text maps to it. Each text
        // may raise only its own counter, by exactly one.
        for (auto counter : {&TScore::_grad, &TScore::_free, &TScore::_12m, &TScore::_out_game, &TScore::_timeouts})
            EXPECT_EQ(b.*counter, counter == c.counter ? 1u : 0u) << c.text;
        // The event is for B, so A's counters must stay at zero.
        EXPECT_EQ(kit.Game.R.Team_a.Score._grad + kit.Game.R.Team_a.Score._free, 0u) << c.text;
    }
}

// A penalty shot scores only when it succeeds. Even with exit_deleted_on_goal on, A's scored shot
// leaves B's deletion at 200.
TEST(GameLogicEffects, PenaltyShotsAndTimeouts)
{
    TEngineKit kit;
    kit.Game.R.Rules.exit_deleted_on_goal = 1;
    ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb5", false, 200, 0));
    kit.Game.ApplyPenaltyShot(sideA, true);
    kit.Game.ApplyPenaltyShot(sideA, false);
    kit.Game.ApplyPenaltyShot(sideB, true);
    EXPECT_EQ(kit.Game.R.Team_a.Score.Score, 1u);
    EXPECT_EQ(kit.Game.R.Team_b.Score.Score, 1u);
    EXPECT_EQ(kit.Game.R.Team_b.Deletions[0].SecondsLeft, 200) << "a 12-metre goal releases nobody";

    // Puts the game in play in period 1 with both clocks at 100, so the timeouts are taken during
    // play.
    kit.Play(1, 100, 100);
    kit.Game.ApplyTimeout(sideA);
    kit.Game.ApplyTimeout(sideB);
    kit.Game.ApplyTimeout(sideB);
    EXPECT_EQ(kit.Game.R.Team_a.Score._timeouts, 1u);
    EXPECT_EQ(kit.Game.R.Team_b.Score._timeouts, 2u);
    // A timeout is only counted; the state stays gsPlaying.
    EXPECT_EQ(kit.Game.R.State, gsPlaying) << "the clock does not stop";
}

// back is how far the clocks go back. It is the compensation capped by the time already played in
// the period, and it is zero unless the game is playing.
TEST(GameLogicEffects, CompensatedTime)
{
    struct Case
    {
        const char *what;
        TGameState state;
        std::uint32_t C, periodTime, total, back;
    };
    // 300 s at 90 s into the period moves back only 90. 30 s moves back 30. Paused or before the
    // match, nothing moves.
    const Case cases[] = {
        {"5 min, 90 s into the period", gsPlaying, 300, 90, 2790, 90},
        {"30 s, 90 s into the period", gsPlaying, 30, 90, 2790, 30},
        {"while paused", gsPaused, 300, 90, 2790, 0},
        {"before the match", gsPrestart, 300, 90, 2790, 0},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        // Period 2, with the period clock at 90 and the game clock at 2790.
        kit.Play(2, c.periodTime, c.total);
        // The offence time equals the game clock, so both slots start at their full length: 300
        // and 600.
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa1", false, 300, c.total));
        ASSERT_TRUE(kit.Game.AddDeletion("team-b", "", false, 600, c.total));
        kit.Game.R.State = c.state;
        kit.Game.ApplyCompensatedTime(c.C);
        const auto &r = kit.Game.R;
        EXPECT_EQ(r.PeriodTime, c.periodTime - c.back) << c.what;
        EXPECT_EQ(r.TotalGameTime, c.total - c.back) << c.what;
        EXPECT_EQ(r.Team_a.Deletions[0].SecondsLeft, static_cast<std::int32_t>(300 + c.back)) << c.what;
        EXPECT_EQ(r.Team_b.Deletions[0].SecondsLeft, static_cast<std::int32_t>(600 + c.back)) << c.what;
        // Even an empty slot has back added, from 0, so the compensation runs over all nine slots.
        EXPECT_EQ(r.Team_a.Deletions[8].SecondsLeft, static_cast<std::int32_t>(c.back)) << "all nine slots";
    }
}

// ---- rules from the tournament record ----

namespace {

// A tournament record with every rule member present. Durations are "hh:mm:ss" strings, and
// period_cnt is a string holding a number.
nlohmann::ordered_json Tournament()
{
    return nlohmann::ordered_json::parse(R"({
        "_ID": "t1", "name": "Кубок",
        "period_cnt": "3", "period_1_dur": "00:45:00", "period_2_dur": "00:30:00", "period_3_dur": "00:20:00",
        "overtime": true, "overtime_1_dur": "00:15:00", "overtime_2_dur": "00:10:00",
        "timeout_dur": "00:01:00", "compensate_timeout_dur": "00:00:30", "timeouts": 2,
        "deletes_w_dur": "00:05:00", "deletes_b_dur": "00:10:00",
        "countdown_on_third_delete": false, "exit_deleted_on_goal": true })");
}

} // namespace

// Durations become seconds: 00:45:00 gives 2700, 00:15:00 gives 900, 00:00:30 gives 30. The
// booleans become 1 or 0.
TEST(GameLogicRules, ReadGameRulesFillsEveryRule)
{
    TGameRules g{};
    TGameLogic::ReadGameRules(Tournament(), g);
    EXPECT_EQ(g.period_cnt, 3);
    EXPECT_EQ(g.period_1_dur, 2700u);
    EXPECT_EQ(g.period_2_dur, 1800u);
    EXPECT_EQ(g.period_3_dur, 1200u);
    EXPECT_EQ(g.overtime, 1);
    EXPECT_EQ(g.overtime_1_dur, 900u);
    EXPECT_EQ(g.overtime_2_dur, 600u);
    EXPECT_EQ(g.timeout_dur, 60u);
    EXPECT_EQ(g.compensate_timeout_dur, 30u);
    EXPECT_EQ(g.timeouts, 2);
    EXPECT_EQ(g.deletes_w_dur, 300u);
    EXPECT_EQ(g.deletes_b_dur, 600u);
    EXPECT_EQ(g.countdown_on_third_delete, 0);
    EXPECT_EQ(g.exit_deleted_on_goal, 1);

    // Accepted variants: a JSON number in place of a numeric string, an unparsable duration read
    // as 0, and a whole number written as a double.
    auto t = Tournament();
    t["period_cnt"] = 2;            // a number's text is an integer too
    t["period_1_dur"] = "45 минут"; // a duration that does not parse counts as 0
    t["timeouts"] = 3.0;            // a number written with a fraction is still a count
    TGameLogic::ReadGameRules(t, g);
    EXPECT_EQ(g.period_cnt, 2);
    EXPECT_EQ(g.period_1_dur, 0u);
    EXPECT_EQ(g.timeouts, 3);
}

// Each case removes one member or gives it a wrong type or value. ReadGameRules must then throw
// std::runtime_error naming that member and leave the rules as they were.
TEST(GameLogicRules, ReadGameRulesRefusesMissingOrMistypedMembers)
{
    struct Case
    {
        const char *member;
        nlohmann::ordered_json value;
        bool remove;
    };
    // Refused values include a fraction for a count, text for a bool, a number for a bool, null,
    // and counts too large for the field. 4294967298 is 2^32+2, which would read as 2 if cut to 32
    // bits.
    const Case cases[] = {
        {"period_cnt", nullptr, true},    {"period_cnt", "три", false},       {"period_cnt", 2.5, false},
        {"period_cnt", nullptr, false},   {"period_2_dur", nullptr, true},    {"period_2_dur", 2700, false},
        {"overtime", "true", false},      {"exit_deleted_on_goal", 1, false}, {"timeouts", "2", false},
        {"deletes_b_dur", nullptr, true}, {"timeouts", 1e20, false},          {"timeouts", 4294967298LL, false},
    };
    for (const Case &c : cases) {
        auto t = Tournament();
        if (c.remove)
            t.erase(c.member);
        else
            t[c.member] = c.value;
        TGameRules g{};
        // A marker value, so any partial write before the throw would show.
        g.period_cnt = 9;
        try {
            TGameLogic::ReadGameRules(t, g);
            // Reached only when no exception was thrown.
            ADD_FAILURE() << c.member << " = " << c.value.dump() << " was accepted";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.member), std::string::npos) << e.what();
        }
        EXPECT_EQ(g.period_cnt, 9) << "rules unchanged after a failure";
    }
}
