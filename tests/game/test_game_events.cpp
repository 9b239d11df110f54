/*
 * Tests how dialog selections become event records and what building them does to the game state.
 * For each kind of event, TEventsKit::Build turns a selection into record text made of a shared
 * head followed by kind-specific members, and the text is compared whole. Other tests parse that
 * text and check the effects on the game record: score, deletions, penalty seconds, game-event
 * counters, clocks and period. They also check the snapshot block written before those effects.
 * The last tests cover the helpers WordingNumber, NewGUID and CompensatedSeconds.
 */
#include "EventsTestKit.h"

#include <functional>

// ---- the record of every kind, as text ----

namespace {

// The head every dialog-built record starts with, in its text form (one member per line).
std::string Head(const std::string &action, std::uint32_t time = 600, std::uint32_t round = 1)
{
    // The head members are GUID, action, time, tournament, protocol and round, each on its own
    // line. The text ends in ",\n" so each case appends its own members. The defaults 600 and 1
    // are what a plain kit.Sel gives in these tests.
    return "{\n\"GUID\": \"" + Guid1 + "\",\n\"action\": \"" + action + "\",\n\"time\": " + std::to_string(time) +
           ",\n\"tournament\": {\n\"_ID\": \"t-1\"\n},\n\"protocol\": {\n\"_ID\": \"p-1\"\n},\n\"round\": " +
           std::to_string(round) + ",\n";
}

// One table entry: a trace name, a function that fills a selection on the kit it receives, and the
// full expected text.
struct TRecordCase
{
    const char *name;
    std::function<EventSelection(TEventsKit &)> select;
    std::string expected;
};

} // namespace

TEST(BuildEvent, RecordTextOfEveryKind)
{
    const std::vector<TRecordCase> cases = {
        {"goal with assistant",
         [](TEventsKit &k) {
             auto s = k.Sel(ekGoals);
             s.Team = sideA;
             s.GoalAuthor = k.P(sideA, 1);
             s.GoalAssistant = k.P(sideA, 2);
             s.GoalWording = 0;
             return s;
         },
         Head("1. Голы") + R"("goal_team": {
"_ID": "team-a",
"name": "Енисей"
},
"goal_author": {
"_ID": "pa7",
"name": "Петров Пётр"
},
"goal_assistant": {
"_ID": "pa9",
"name": "Сидоров Сидор"
},
"goal_notify": "1 - С игры",
"afterevt_team_a_score": 1,
"afterevt_team_b_score": 0
})"},
        {"unrealised 12-metre shot on the goals page",
         [](TEventsKit &k) {
             // The minutes and seconds become the head time: 12 × 60 + 34 = 754.
             auto s = k.Sel(ekGoals, 12, 34);
             s.Team = sideB;
             s.GoalAuthor = k.P(sideB, 0);
             // No goal wording is set, so the record carries the unrealised member instead of
             // goal_notify, and the score stays 0:0.
             s.UnrealisedWording = UnrealisedWordings[3];
             return s;
         },
         Head("1. Голы", 754) + R"("goal_team": {
"_ID": "team-b",
"name": "Динамо"
},
"goal_author": {
"_ID": "pb2",
"name": "Смирнов Олег"
},
"goal_unrealized_12m_goal": "8 - Мяч пробит в перекладину",
"afterevt_team_a_score": 0,
"afterevt_team_b_score": 0
})"},
        {"white card",
         [](TEventsKit &k) {
             // delete_form 3 is taken from the leading "3." of the wording.
             auto s = k.Sel(ekPenalties);
             s.Team = sideB;
             s.Card = CardNames[ckWhite];
             s.Wording = InfringementWordings[3].Text;
             s.PenalisedPlayer = k.P(sideB, 1);
             return s;
         },
         Head("2. Штрафы") + R"("card": "Белая карточка",
"team": {
"_ID": "team-b",
"name": "Динамо"
},
"mutually_deletion": false,
"team_penalty": false,
"player": {
"_ID": "pb5",
"name": "Кузнецов Илья"
},
"deletes_w_dur": 300,
"deletes_b_dur": 600,
"form": "3. Задержка игры",
"delete_form": 3
})"},
        {"yellow card without player",
         [](TEventsKit &k) {
             // No card is set, yet the text has the yellow card. With NoEarlyReturn set,
             // mutually_deletion is true, while the white card case without it shows false. The
             // wording has no leading number, so delete_form is 0.
             auto s = k.Sel(ekPenalties);
             s.Team = sideA;
             s.Wording = InfringementWordings[0].Text;
             s.NoEarlyReturn = true;
             return s;
         },
         Head("2. Штрафы") + R"("card": "Желтая карточка",
"team": {
"_ID": "team-a",
"name": "Енисей"
},
"mutually_deletion": true,
"team_penalty": false,
"deletes_w_dur": 300,
"deletes_b_dur": 600,
"form": "Командное предупреждение",
"delete_form": 0
})"},
        {"game event",
         [](TEventsKit &k) {
             auto s = k.Sel(ekGameEvents);
             s.Team = sideB;
             s.Case = "Угловой слева";
             return s;
         },
         Head("3. Игровые события") + R"("team": {
"_ID": "team-b",
"name": "Динамо"
},
"case": "Угловой слева"
})"},
        {"neutral game event without team",
         [](TEventsKit &k) {
             // With no team chosen, the record has no team member at all.
             auto s = k.Sel(ekGameEvents);
             s.Case = "Спорный мяч";
             return s;
         },
         Head("3. Игровые события") + R"("case": "Спорный мяч"
})"},
        {"time-out, statistics before it",
         [](TEventsKit &k) {
             // The kit's score is set before the selection. The stats show team B with 1 time-out,
             // not 2, so they are read before this guest time-out is applied.
             auto &r = k.Game.R;
             r.Team_a.Score.Score = 1;
             r.Team_b.Score.Score = 2;
             r.Team_a.Score._pen_time_person = 300;
             r.Team_b.Score._grad = 4;
             r.Team_b.Score._timeouts = 1;
             auto s = k.Sel(ekTime);
             s.TimeoutSide = "Гости";
             return s;
         },
         Head("4. Время") + R"("team_a_str": "Енисей",
"team_b_str": "Динамо",
"current_time": "14:05:09",
"game_time": 600,
"team_a_score": 1,
"team_b_score": 2,
"stats": {
"team_a": {
"score": 1,
"_pen_time_person": 300,
"_pen_time_command": 0,
"_grad": 0,
"_free": 0,
"_12m": 0,
"_out_game": 0,
"_timeouts": 0
},
"team_b": {
"score": 2,
"_pen_time_person": 0,
"_pen_time_command": 0,
"_grad": 4,
"_free": 0,
"_12m": 0,
"_out_game": 0,
"_timeouts": 1
}
},
"timeout": "Гости"
})"},
        {"match event and compensated time",
         [](TEventsKit &k) {
             // MatchEvent index 1 names the end of the first half, and the compensated entry is
             // copied into the record as entered.
             auto s = k.Sel(ekTime);
             s.MatchEvent = 1;
             s.CompensatedTime = true;
             s.CompensatedEntry = "01:30";
             return s;
         },
         Head("4. Время") + R"("team_a_str": "Енисей",
"team_b_str": "Динамо",
"current_time": "14:05:09",
"game_time": 600,
"team_a_score": 0,
"team_b_score": 0,
"stats": {
"team_a": {
"score": 0,
"_pen_time_person": 0,
"_pen_time_command": 0,
"_grad": 0,
"_free": 0,
"_12m": 0,
"_out_game": 0,
"_timeouts": 0
},
"team_b": {
"score": 0,
"_pen_time_person": 0,
"_pen_time_command": 0,
"_grad": 0,
"_free": 0,
"_12m": 0,
"_out_game": 0,
"_timeouts": 0
}
},
"match_event": "Окончание 1-го тайма",
"compensate_time": "01:30"
})"},
        {"substitution",
         [](TEventsKit &k) {
             auto s = k.Sel(ekSubstitution);
             s.Team = sideA;
             s.Goalkeeper = k.P(sideA, 0);
             return s;
         },
         Head("5. Замена") + R"("team": {
"_ID": "team-a",
"name": "Енисей"
},
"player": {
"_ID": "pa1",
"name": "Иванов Иван"
}
})"},
        {"12-metre shot missed",
         [](TEventsKit &k) {
             auto s = k.Sel(ekPenaltyShots);
             s.Team = sideB;
             s.Shooter = k.P(sideB, 0);
             s.Result = ResultMissed;
             s.UnrealisedWording = UnrealisedWordings[1];
             return s;
         },
         Head("6. 12-метровые") + R"("team": {
"_ID": "team-b",
"name": "Динамо"
},
"player": {
"_ID": "pb2",
"name": "Смирнов Олег"
},
"result": "Не забит",
"goal_unrealized_12m_goal": "7 - Мяч пробит мимо",
"afterevt_team_a_score": 0,
"afterevt_team_b_score": 0
})"},
        {"12-metre shot scored",
         [](TEventsKit &k) {
             auto s = k.Sel(ekPenaltyShots);
             s.Team = sideB;
             s.Shooter = k.P(sideB, 0);
             s.Result = ResultScored;
             s.UnrealisedWording = UnrealisedWordings[1]; // hidden on the page once "Забит" is chosen
             return s;
         },
         Head("6. 12-метровые") + R"("team": {
"_ID": "team-b",
"name": "Динамо"
},
"player": {
"_ID": "pb2",
"name": "Смирнов Олег"
},
"result": "Забит",
"afterevt_team_a_score": 0,
"afterevt_team_b_score": 1
})"},
        {"free message: action after round, lines joined by CR LF",
         [](TEventsKit &k) {
             // A free message puts action after round, adds mode custom and stores the text with
             // LF turned into CR LF and its quotes escaped.
             auto s = k.Sel(ekFreeMessage, 0, 5);
             s.FreeText = "Первая строка\nвторая \"в кавычках\"";
             return s;
         },
         "{\n\"GUID\": \"" + Guid1 + R"(",
"time": 5,
"tournament": {
"_ID": "t-1"
},
"protocol": {
"_ID": "p-1"
},
"round": 1,
"action": "0. Common",
"mode": "custom",
"text": "Первая строка\r\nвторая \"в кавычках\""
})"},
    };
    // Each case gets a fresh kit, so the effects of one build cannot change the next case's
    // expected text.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TEventsKit kit;
        EXPECT_EQ(kit.Build(c.select(kit)), c.expected);
    }
}

TEST(BuildEvent, WindowRecordsStartEndAndPlayerReturn)
{
    TEventsKit kit;
    kit.Game.R.TotalGameTime = 2710;
    // Records built outside the dialog take their time, 2710, from TotalGameTime and use round 0.
    // They also put protocol before tournament, so Head cannot be reused here.
    EXPECT_EQ(EventText(CommonEventRecord(ModeEnd, kit.Game.R, Guid1)), "{\n\"GUID\": \"" + Guid1 + R"(",
"action": "0. Common",
"mode": "end",
"time": 2710,
"round": 0,
"protocol": {
"_ID": "p-1"
},
"tournament": {
"_ID": "t-1"
}
})");
    EXPECT_EQ(EventText(PlayerReturnRecord(kit.Game.R, kit.Game.R.Team_b, kit.P(sideB, 1), Guid1)),
              "{\n\"GUID\": \"" + Guid1 + R"(",
"action": "3. Игровые события",
"time": 2710,
"round": 0,
"protocol": {
"_ID": "p-1"
},
"tournament": {
"_ID": "t-1"
},
"case": "Выход игрока",
"team": {
"_ID": "team-b",
"name": "Динамо"
},
"player": {
"_ID": "pb5",
"name": "Кузнецов Илья"
}
})");
}

// ---- effects, and when they happen relative to the members ----

TEST(BuildEvent, SnapshotHoldsTheRecordBeforeTheEffects)
{
    // Building a goal writes exactly one btSnapshot block under the event's GUID. Its record still
    // has score 0, while the live record already has 1.
    TEventsKit kit;
    auto s = kit.Sel(ekGoals);
    s.Team = sideA;
    s.GoalAuthor = kit.P(sideA, 1);
    s.GoalWording = 2;
    kit.Build(s);
    EXPECT_EQ(kit.Game.R.Team_a.Score.Score, 1u);

    const TJournal j = kit.File->ReadBlocks();
    ASSERT_EQ(j.Blocks.size(), 1u);
    EXPECT_EQ(j.Blocks[0].BlockType, btSnapshot);
    EXPECT_EQ(j.Blocks[0].GUID, Guid1);
    ASSERT_TRUE(j.Blocks[0].Record);
    EXPECT_EQ(j.Blocks[0].Record->Team_a.Score.Score, 0u);
}

// Side A is selected, but the own-goal wording scores for side B. With exit_deleted_on_goal set,
// B's penalised player pb2 is released: SecondsLeft becomes 0.
TEST(BuildEvent, OwnGoalScoresForTheOtherSideAndReleasesItsPenalisedPlayer)
{
    TEventsKit kit;
    kit.Game.R.Rules.exit_deleted_on_goal = 1;
    ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb2", false, 300, 600));
    auto s = kit.Sel(ekGoals);
    s.Team = sideA;
    s.GoalAuthor = kit.P(sideA, 1);
    s.GoalWording = OwnGoalWording;
    const auto rec = TJSON::parse(kit.Build(s));
    EXPECT_EQ(rec["goal_notify"], "5 - В свои ворота");
    EXPECT_EQ(rec["afterevt_team_a_score"], 0);
    EXPECT_EQ(rec["afterevt_team_b_score"], 1);
    EXPECT_EQ(kit.Game.R.Team_b.Deletions[0].SecondsLeft, 0);
}

// Rows read: card, team penalty, player given, deletion expected, seconds left, personal seconds,
// team seconds. A white card gives 300 − 10 = 290 left. Blue gives 600 − 10 = 590. A team penalty
// takes 600 into the team total instead of the personal one.
TEST(BuildEvent, CardEffects)
{
    struct TCase
    {
        TCardKind card;
        bool teamPenalty, withPlayer;
        bool deletion;
        std::int32_t secondsLeft;
        std::uint16_t personal, team;
    };
    // T = 590 while the clock shows 600: the penalty has run 10 seconds already.
    const TCase cases[] = {
        {ckYellow, false, false, false, 0, 0, 0},  {ckRed, false, true, false, 0, 0, 0},
        {ckWhite, false, true, true, 290, 300, 0}, {ckBlue, false, true, true, 590, 600, 0},
        {ckWhite, true, true, true, 590, 0, 600}, // a team penalty takes the blue card's length
        {ckRed, true, false, true, 590, 0, 600},  // team penalty slot without a player
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(CardNames[c.card]) + (c.teamPenalty ? " + КШ" : ""));
        TEventsKit kit;
        auto s = kit.Sel(ekPenalties, 9, 50);
        s.Team = sideA;
        s.Card = CardNames[c.card];
        s.TeamPenalty = c.teamPenalty;
        s.NoEarlyReturn = true;
        if (c.withPlayer)
            s.PenalisedPlayer = kit.P(sideA, 2);
        s.Wording = "28. Обоюдная драка";
        const auto rec = TJSON::parse(kit.Build(s));
        // delete_form is the leading number of the wording, 28, for every card.
        EXPECT_EQ(rec["delete_form"], 28);
        const TDeletion &d = kit.Game.R.Team_a.Deletions[0];
        EXPECT_EQ(d.Active != 0, c.deletion);
        if (c.deletion) {
            EXPECT_EQ(d.SecondsLeft, c.secondsLeft);
            // NoEarlyReturn sets DisableReleasePlayerAfterGoal on every created deletion, and a
            // deletion without a player is marked as a team penalty.
            EXPECT_EQ(d.DisableReleasePlayerAfterGoal, 1);
            EXPECT_EQ(d.TeamPenalty != 0, !c.withPlayer);
        }
        EXPECT_EQ(kit.Game.R.Team_a.Score._pen_time_person, c.personal);
        EXPECT_EQ(kit.Game.R.Team_a.Score._pen_time_command, c.team);
    }
}

// Player pa9 already has a deletion. The new blue card's deletion, in slot 1, stays inactive, but
// its 600 seconds still go into the personal penalty total.
TEST(BuildEvent, RefusedPenaltyStillCountsItsSeconds)
{
    TEventsKit kit;
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa9", false, 300, 600));
    auto s = kit.Sel(ekPenalties);
    s.Team = sideA;
    s.Card = CardNames[ckBlue];
    s.PenalisedPlayer = kit.P(sideA, 2);
    s.Wording = InfringementWordings[9].Text;
    kit.Build(s);
    EXPECT_FALSE(kit.Game.R.Team_a.Deletions[1].Active);
    EXPECT_EQ(kit.Game.R.Team_a.Score._pen_time_person, 600);
}

// A single kit is reused, so counters build up across cases. Each case compares them with copies
// taken just before its own build.
TEST(BuildEvent, GameEventCountersOfTheChosenTeam)
{
    // Every case of the dialog raises exactly the counter the vocabulary names, of team B only.
    const std::pair<TCaseCounter, std::uint32_t TScore::*> members[] = {
        {ccGrad, &TScore::_grad}, {ccFree, &TScore::_free}, {cc12m, &TScore::_12m}, {ccOutGame, &TScore::_out_game}};
    TEventsKit kit;
    for (const TGameEventCase &c : GameEventCases) {
        SCOPED_TRACE(c.Text);
        const TScore a = kit.Game.R.Team_a.Score, b = kit.Game.R.Team_b.Score;
        auto s = kit.Sel(ekGameEvents);
        s.Team = sideB;
        s.Case = c.Text;
        kit.Build(s);
        for (const auto &[counter, m] : members) {
            EXPECT_EQ(kit.Game.R.Team_b.Score.*m, b.*m + (counter == c.Counter ? 1u : 0u));
            EXPECT_EQ(kit.Game.R.Team_a.Score.*m, a.*m);
        }
    }
}

// Four blocks check what time events read and apply: start of match, start of the second half,
// stop and resume, and a time-out. A loop then checks compensated time while playing and while
// paused.
TEST(BuildEvent, TimeEventsReadTheStateBeforeAndApplyInOrder)
{
    // Before the match: round 1, "Начало матча" sets both clocks to the seconds since the dialog opened.
    {
        TEventsKit kit;
        kit.Game.R = {};
        kit.Game.R.Tournament.Set("t-1");
        kit.Game.R.Protocol.Set("p-1");
        kit.Game.R.period_index = 1;
        // The record is reset to a state before the match. The clock moves 7 seconds after the
        // selection is made: current_time is 14:05:09 + 7 = 14:05:16, and both game clocks become
        // 7.
        auto s = kit.Sel(ekTime, 0, 0);
        s.MatchEvent = 0;
        kit.Clock.Advance(std::chrono::seconds(7));
        const auto rec = TJSON::parse(kit.Build(s));
        EXPECT_EQ(rec["round"], 1);
        EXPECT_EQ(rec["current_time"], "14:05:16");
        EXPECT_EQ(kit.Game.R.State, gsPlaying);
        EXPECT_EQ(kit.Game.R.TotalGameTime, 7u);
        EXPECT_EQ(kit.Game.R.PeriodTime, 7u);
    }
    // "Начало 2-го тайма" is recorded in round 1, the period before it.
    {
        TEventsKit kit;
        kit.Game.R.State = gsPaused;
        // The selection says 45:00, yet game_time is the 600 already in the record. The period
        // index advances to 2 only after the record is written in round 1.
        auto s = kit.Sel(ekTime, 45, 0);
        s.MatchEvent = 2;
        const auto rec = TJSON::parse(kit.Build(s));
        EXPECT_EQ(rec["round"], 1);
        EXPECT_EQ(rec["game_time"], 600);
        EXPECT_EQ(kit.Game.R.period_index, 2u);
    }
    // "Матч прерван" stops the clock; "Матч возобновлен", the last match event, lets it run on.
    {
        TEventsKit kit;
        auto stop = kit.Sel(ekTime);
        stop.MatchEvent = 12;
        kit.Build(stop);
        EXPECT_EQ(kit.Game.R.State, gsPaused);
        auto resume = kit.Sel(ekTime);
        resume.MatchEvent = 13;
        const auto rec = TJSON::parse(kit.Build(resume));
        EXPECT_EQ(rec.value("match_event", ""), "Матч возобновлен");
        EXPECT_EQ(kit.Game.R.State, gsPlaying);
        const std::uint32_t total = kit.Game.R.TotalGameTime, period = kit.Game.R.PeriodTime;
        // Three ticks after the resume add 3 to both clocks, and the period index stays 1.
        kit.Ticks(3);
        EXPECT_EQ(kit.Game.R.TotalGameTime, total + 3);
        EXPECT_EQ(kit.Game.R.PeriodTime, period + 3);
        EXPECT_EQ(kit.Game.R.period_index, 1u);
    }
    // A time-out's record shows the side's time-outs without this one.
    {
        TEventsKit kit;
        auto s = kit.Sel(ekTime);
        s.TimeoutSide = "Хозяева";
        // The record shows 0 time-outs for team A, and the count becomes 1 afterwards.
        const auto rec = TJSON::parse(kit.Build(s));
        EXPECT_EQ(rec["stats"]["team_a"]["_timeouts"], 0);
        EXPECT_EQ(kit.Game.R.Team_a.Score._timeouts, 1u);
        EXPECT_EQ(kit.Game.R.Team_b.Score._timeouts, 0u);
    }
    // "05:00" two minutes into a period takes back 120 seconds; while paused it changes nothing.
    for (TGameState state : {gsPlaying, gsPaused}) {
        TEventsKit kit;
        // Period 2 with 120 seconds played and 2820 in total. While playing, 2820 − 120 = 2700 and
        // the period time goes to 0: only the 120 played seconds are taken back, not the 300
        // entered.
        kit.Play(2, 120, 2820);
        kit.Game.R.State = state;
        auto s = kit.Sel(ekTime);
        s.CompensatedTime = true;
        s.CompensatedEntry = "05:00";
        const auto rec = TJSON::parse(kit.Build(s));
        EXPECT_EQ(rec["compensate_time"], "05:00");
        EXPECT_EQ(kit.Game.R.TotalGameTime, state == gsPlaying ? 2700u : 2820u);
        EXPECT_EQ(kit.Game.R.PeriodTime, state == gsPlaying ? 0u : 120u);
    }
}

// An unrealised goal, a substitution and a free message leave 0:0. Each build still writes one
// snapshot, which makes three blocks.
TEST(BuildEvent, OnlyTheGoalAndShotsChangeTheScore)
{
    TEventsKit kit;
    auto unrealised = kit.Sel(ekGoals);
    unrealised.Team = sideA;
    unrealised.GoalAuthor = kit.P(sideA, 0);
    unrealised.UnrealisedWording = UnrealisedWordings[0];
    kit.Build(unrealised);
    auto sub = kit.Sel(ekSubstitution);
    sub.Team = sideA;
    kit.Build(sub);
    auto free = kit.Sel(ekFreeMessage);
    free.FreeText = "текст";
    kit.Build(free);
    EXPECT_EQ(kit.Game.R.Team_a.Score.Score, 0u);
    EXPECT_EQ(kit.Game.R.Team_b.Score.Score, 0u);
    EXPECT_EQ(kit.File->ReadBlocks().Blocks.size(), 3u); // one snapshot each
}

// ---- small pieces ----

TEST(WordingNumber, LeadingNumberBeforeThePoint)
{
    // Only text that starts with digits followed directly by '.' yields a number. A sign, a
    // letter, a space or nothing before the point gives 0.
    const std::pair<std::string, int> cases[] = {
        {"13. Участие в игре незаявленного на матч игрока (КШ-10мин)", 13},
        {"1. Выход команды на лёд с опозданием (КШ-5мин)", 1},
        {"Командное предупреждение", 0},
        {"", 0},
        {".5 точка первой", 0},
        {"1a. буква", 0},
        {"-3. знак", 0},
        {"2 - С игры. Точка дальше", 0},
    };
    for (const auto &[text, n] : cases)
        EXPECT_EQ(WordingNumber(text), n) << text;
    // Each infringement wording's leading number equals its index in InfringementWordings.
    for (const auto &w : InfringementWordings)
        EXPECT_EQ(WordingNumber(w.Text), &w - InfringementWordings.data()) << w.Text;
}

// 38 characters: braces at both ends, hyphens at positions 9, 14, 19 and 24, and uppercase hex
// digits everywhere else. Two calls differ.
TEST(NewGUID, RegistryTextFormUpperCaseAndFresh)
{
    const std::string a = NewGUID(), b = NewGUID();
    EXPECT_NE(a, b);
    for (const std::string &g : {a, b}) {
        ASSERT_EQ(g.size(), 38u) << g;
        EXPECT_EQ(g.front(), '{');
        EXPECT_EQ(g.back(), '}');
        for (std::size_t i = 1; i < 37; ++i) {
            if (i == 9 || i == 14 || i == 19 || i == 24)
                EXPECT_EQ(g[i], '-') << g;
            else
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(g[i])) || (g[i] >= 'A' && g[i] <= 'F')) << g;
        }
    }
}

// "mm:ss" becomes seconds, so "05:00" is 5 × 60 = 300. Text that is not exactly in that form, even
// with one trailing character, gives 0.
TEST(CompensatedSeconds, EntriesAsMinutesAndSeconds)
{
    EXPECT_EQ(CompensatedSeconds("00:30"), 30u);
    EXPECT_EQ(CompensatedSeconds("05:00"), 300u);
    EXPECT_EQ(CompensatedSeconds("нет"), 0u);
    EXPECT_EQ(CompensatedSeconds("01:30x"), 0u);
}
