/*
 * Applies the changes that registered events make to the game record: goals, cards, counted
 * game-event cases, penalty shots, match-state transitions, compensated time and timeouts. Each
 * method updates R and the teams' scores and deletions in place. None of them writes the file or
 * builds a record.
 */
#include "game/GameLogic.h"

#include <algorithm>

// Effects of registered events on the game record: the event builder calls one of these for each
// event, in the order its record prescribes.

void TGameLogic::ApplyGoal(TSide S, bool ownGoal)
{
    const TSide O = S == sideA ? sideB : sideA;
    if (R.Rules.exit_deleted_on_goal)
        ReleaseIn(Team(O), true); // always the side that conceded the play, also for an own goal
    // For an own goal the point goes to the other side: S = A with ownGoal adds one to B's score.
    ++Team(ownGoal ? O : S).Score.Score;
}

void TGameLogic::ApplyCard(TSide S, TCardKind card, const std::string &PlayerID, bool teamPenalty, bool noEarlyReturn,
                           std::uint32_t T)
{
    // A yellow card only records the event and changes no counter.
    if (card == ckYellow)
        return;
    TTeam &team = Team(S);
    // The builder does not look at the result: a refused penalty still counts its seconds.
    if (teamPenalty) {
        // A team penalty always lasts deletes_b_dur, whatever the card, and counts toward team
        // penalty time instead of personal time.
        AddDeletionTo(team, PlayerID, noEarlyReturn, R.Rules.deletes_b_dur, T);
        team.Score._pen_time_command = static_cast<std::uint16_t>(team.Score._pen_time_command + R.Rules.deletes_b_dur);
        return;
    }
    // A personal red card adds no deletion and no penalty time.
    if (card == ckRed)
        return;
    // White uses deletes_w_dur; any other card that reaches this line uses deletes_b_dur.
    const std::uint32_t seconds = card == ckWhite ? R.Rules.deletes_w_dur : R.Rules.deletes_b_dur;
    AddDeletionTo(team, PlayerID, noEarlyReturn, seconds, T);
    team.Score._pen_time_person = static_cast<std::uint16_t>(team.Score._pen_time_person + seconds);
}

void TGameLogic::ApplyGameEventCase(TSide S, const std::string &caseText)
{
    TScore &score = Team(S).Score;
    // Only the cases listed here count; any other text changes nothing.
    if (caseText == "Угловой слева" || caseText == "Угловой справа")
        ++score._grad;
    else if (caseText == "12-ти метровый")
        ++score._12m;
    else if (caseText == "Свободный слева" || caseText == "Свободный справа")
        ++score._free;
    else if (caseText == "Положение вне игры")
        ++score._out_game;
}

void TGameLogic::ApplyPenaltyShot(TSide S, bool scored)
{
    if (scored)
        ++Team(S).Score.Score;
}

void TGameLogic::ApplyMatchEvent(int index, std::uint32_t T, std::uint32_t E)
{
    // The elapsed seconds E are counted into the new period. The first period starts the total at
    // E and later periods add to it; for example, a total of 1200 with E = 5 becomes 1205.
    const auto startPeriod = [&](std::uint32_t period, bool first) {
        R.State = gsPlaying;
        R.period_index = period;
        R.PeriodTime = E;
        R.TotalGameTime = first ? E : R.TotalGameTime + E;
    };
    // Ending a period pauses the game, restarts the pause counter and sets the total to the
    // event's time T.
    const auto endPeriod = [&](std::uint32_t period) {
        R.State = gsPaused;
        R.period_index = period;
        R.PausedTime = 0;
        R.TotalGameTime = T;
    };
    // Indexes 0 to 9 alternate between the start and end of periods 1, 2 and 3 and the two
    // overtimes. Index 10 starts the shootout, 11 finishes the game, 12 pauses and 13 resumes.
    switch (index) {
    case 0:
        startPeriod(1, true);
        break;
    case 1:
        endPeriod(1);
        break;
    case 2:
        startPeriod(2, false);
        break;
    case 3:
        endPeriod(2);
        break;
    case 4:
        startPeriod(3, false);
        break;
    case 5:
        endPeriod(3);
        break;
    case 6:
        startPeriod(PeriodOvertime1, false);
        break;
    case 7:
        endPeriod(PeriodOvertime1);
        break;
    case 8:
        startPeriod(PeriodOvertime2, false);
        break;
    case 9:
        endPeriod(PeriodOvertime2);
        break;
    case 10:
        startPeriod(PeriodShootout, false);
        break;
    case 11:
        R.State = gsFinished;
        break;
    case 12:
        R.State = gsPaused;
        break;
    case 13:
        R.State = gsPlaying;
        break;
    default:
        break;
    }
}

void TGameLogic::ApplyCompensatedTime(std::uint32_t C)
{
    if (R.State != gsPlaying)
        return;
    // C is capped at the period's time so neither clock goes below zero: with PeriodTime 40 and C
    // = 90, 40 comes off both.
    C = std::min(C, R.PeriodTime);
    R.TotalGameTime -= C;
    R.PeriodTime -= C;
    // Every deletion of both teams gets the same seconds back, so penalties lose no time to the
    // part of the clock that was taken back.
    for (TTeam *team : {&R.Team_a, &R.Team_b})
        for (TDeletion &d : team->Deletions)
            d.SecondsLeft = static_cast<std::int32_t>(static_cast<std::uint32_t>(d.SecondsLeft) + C);
}

void TGameLogic::ApplyTimeout(TSide side)
{
    ++Team(side).Score._timeouts;
}
