/*
 * Validates a registration-dialog selection against the game state, with one case per event kind.
 * Each case returns the first failing message in a fixed order. Every kind except time events and
 * free messages requires the game to be in gsPlaying.
 */
#include "game/EventChecks.h"

std::string CheckEvent(const EventSelection &sel, const TGameLogic &game)
{
    using namespace CheckMessage;
    const bool playing = game.R.State == gsPlaying;

    switch (sel.Kind) {
    case ekGoals:
        if (!playing)
            return NotPlaying;
        if (!sel.GoalAuthor)
            return NoGoalAuthor;
        if (!sel.Team)
            return NoTeam;
        // A goal needs either a goal wording or an unrealised wording.
        if (!sel.GoalWording && sel.UnrealisedWording.empty())
            return NoWording;
        return {};
    case ekPenalties: {
        if (!playing)
            return NotPlaying;
        if (sel.Wording.empty())
            return NoCardWording;
        if (!sel.Team)
            return NoTeam;
        const auto card = CardKindByName(sel.Card);
        // Only white and blue cards require a penalised player and CheckDeletion on the chosen
        // side's team.
        if (card == ckWhite || card == ckBlue) {
            if (!sel.PenalisedPlayer)
                return NoPenalisedPlayer;
            const TTeam &team = *sel.Team == sideA ? game.R.Team_a : game.R.Team_b;
            if (!game.CheckDeletion(team.ID.Get(), sel.PenalisedPlayer->ID.Get()))
                return AlreadyDeleted;
        }
        return {};
    }
    case ekGameEvents: {
        if (!playing)
            return NotPlaying;
        if (sel.Case.empty())
            return NoCase;
        const TGameEventCase *c = FindGameEventCase(sel.Case);
        // A case marked neutral needs no team; an unknown case name is treated as needing one.
        if (!(c && c->Neutral) && !sel.Team)
            return NoCaseTeam;
        return {};
    }
    case ekTime:
        // At least one of a match event, a timeout side or compensated time must be chosen, and
        // compensated time needs its entry.
        if (!sel.MatchEvent && sel.TimeoutSide.empty() && !sel.CompensatedTime)
            return NoTimeEvent;
        if (sel.CompensatedTime && sel.CompensatedEntry.empty())
            return NoCompensatedTime;
        return {};
    case ekSubstitution:
        if (!playing)
            return NotPlaying;
        return {};
    case ekPenaltyShots:
        if (!playing)
            return NotPlaying;
        if (!sel.Shooter)
            return NoPlayer;
        if (sel.Result.empty())
            return NoResult;
        // Only a missed shot requires the unrealised wording.
        if (sel.Result == ResultMissed && sel.UnrealisedWording.empty())
            return NoUnrealisedWording;
        return {};
    case ekFreeMessage:
        return {};
    }
    return {};
}
