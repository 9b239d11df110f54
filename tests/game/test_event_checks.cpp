/*
 * Table-driven checks of CheckEvent, followed by the dialog's small rules. Each case starts a
 * fresh TEventsKit, writes its game state, lets its fill function shape an EventSelection (and
 * sometimes the game's deletions), and compares the first message CheckEvent returns. Within one
 * kind, cases that leave two fields empty fix which check fires first. The last two tests cover
 * the no-early-return checkbox rule and the text helpers for roster entries, the default-time link
 * and page captions.
 */
#include "EventsTestKit.h"

#include "game/EventRegistration.h"

#include <functional>

// Each row: a selection and game state, and the first message CheckEvent gives ("" = accepted).
namespace {

// One row of the table: name labels failures through SCOPED_TRACE, state is written to
// kit.Game.R.State before fill runs, and fill may also record deletions in kit.Game.
struct TCheckCase
{
    const char *name;
    TGameState state;
    std::function<void(EventSelection &, TEventsKit &)> fill;
    std::string expected;
};

// The smallest goal the checks accept during play: side A, the first player of side A as author
// and wording 0; other cases break it one field at a time.
void Goal(EventSelection &s, TEventsKit &k)
{
    s.Kind = ekGoals;
    s.Team = sideA;
    s.GoalAuthor = k.P(sideA, 0);
    s.GoalWording = 0;
}

// Yellow cards take wording 0 and every other card takes wording 9. No penalised player is set, so
// white and blue cards here fail with NoPenalisedPlayer, while yellow and red pass.
void Card(EventSelection &s, TEventsKit &k, TCardKind card)
{
    s.Kind = ekPenalties;
    s.Team = sideA;
    s.Card = CardNames[card];
    s.Wording = InfringementWordings[card == ckYellow ? 0 : 9].Text;
    (void)k;
}

// A scored 12-metre shot by the first player of side B, accepted during play.
void Shot(EventSelection &s, TEventsKit &k)
{
    s.Kind = ekPenaltyShots;
    s.Team = sideB;
    s.Shooter = k.P(sideB, 0);
    s.Result = ResultScored;
}

} // namespace

TEST(CheckEvent, FirstFailingCheckOfEachKind)
{
    using namespace CheckMessage;
    const std::vector<TCheckCase> cases = {
        // goals
        {"goal accepted", gsPlaying, Goal, ""},
        {"goal outside play", gsPaused, Goal, NotPlaying},
        {"goal: nothing chosen asks for the author first", gsPlaying,
         [](EventSelection &s, TEventsKit &) { s.Kind = ekGoals; }, NoGoalAuthor},
        {"goal without team", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Goal(s, k);
             // Only the team is missing, so NoTeam shows that the author check has already passed.
             s.Team.reset();
         },
         NoTeam},
        {"goal without any wording", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Goal(s, k);
             s.GoalWording.reset();
         },
         NoWording},
        {"unrealised wording alone is enough", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Goal(s, k);
             s.GoalWording.reset();
             // An unrealised wording stands in for the goal wording, so the selection is accepted.
             s.UnrealisedWording = UnrealisedWordings[4];
         },
         ""},
        // penalties
        {"yellow card without player", gsPlaying, [](EventSelection &s, TEventsKit &k) { Card(s, k, ckYellow); }, ""},
        {"red card without player", gsPlaying, [](EventSelection &s, TEventsKit &k) { Card(s, k, ckRed); }, ""},
        {"card outside play", gsPrestart, [](EventSelection &s, TEventsKit &k) { Card(s, k, ckRed); }, NotPlaying},
        {"card without wording, before team", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             // Both wording and team are missing and NoCardWording comes back, so cards check the
             // wording before the team.
             Card(s, k, ckWhite);
             s.Wording.clear();
             s.Team.reset();
         },
         NoCardWording},
        {"card without team", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Card(s, k, ckRed);
             s.Team.reset();
         },
         NoTeam},
        {"white card without player", gsPlaying, [](EventSelection &s, TEventsKit &k) { Card(s, k, ckWhite); },
         NoPenalisedPlayer},
        {"blue card without player", gsPlaying, [](EventSelection &s, TEventsKit &k) { Card(s, k, ckBlue); },
         NoPenalisedPlayer},
        {"blue card with a free player", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Card(s, k, ckBlue);
             // A blue card names a player, and nobody is serving yet, so it is accepted.
             s.PenalisedPlayer = k.P(sideA, 1);
         },
         ""},
        {"blue card for a player already serving", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Card(s, k, ckBlue);
             s.PenalisedPlayer = k.P(sideA, 1);
             // A running deletion stored under team-a and pa7 makes the same blue card fail with
             // AlreadyDeleted.
             k.Game.AddDeletion("team-a", "pa7", false, 300, 600);
         },
         AlreadyDeleted},
        {"the same player serving for the other team does not count", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Card(s, k, ckWhite);
             s.Team = sideB;
             s.PenalisedPlayer = k.P(sideB, 1);
             // The deletion is stored under team-a while the penalised player is picked from side
             // B; the check compares the team as well, so the card is accepted.
             k.Game.AddDeletion("team-a", "pa7", false, 300, 600);
         },
         ""},
        // game events
        {"game event outside play", gsFinished,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekGameEvents;
             // A case is chosen, but the finished game is reported first, so the state check runs
             // before any content check.
             s.Case = "Сейв";
         },
         NotPlaying},
        {"no case", gsPlaying,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekGameEvents;
             s.Team = sideA;
         },
         NoCase},
        {"neutral case needs no team", gsPlaying,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekGameEvents;
             s.Case = "Спорный мяч";
         },
         ""},
        {"other case needs a team", gsPlaying,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekGameEvents;
             // Unlike the neutral case above, this case names no team and is refused with
             // NoCaseTeam.
             s.Case = "Угловой слева";
         },
         NoCaseTeam},
        // time: any state
        {"nothing on the time page", gsPlaying, [](EventSelection &s, TEventsKit &) { s.Kind = ekTime; }, NoTimeEvent},
        {"start of match before it started", gsPrestart,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekTime;
             // Time events skip the state check: match event 0 is accepted before the start and 13
             // while paused.
             s.MatchEvent = 0;
         },
         ""},
        {"resume while paused", gsPaused,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekTime;
             s.MatchEvent = 13;
         },
         ""},
        {"time-out", gsPaused,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekTime;
             // A time-out side alone is enough for the time page.
             s.TimeoutSide = "Гости";
         },
         ""},
        {"compensated time without entry", gsPlaying,
         [](EventSelection &s, TEventsKit &) {
             s.Kind = ekTime;
             // Setting the compensated flag without any amount asks for the amount.
             s.CompensatedTime = true;
         },
         NoCompensatedTime},
        // substitution
        {"substitution outside play", gsPaused, [](EventSelection &s, TEventsKit &) { s.Kind = ekSubstitution; },
         NotPlaying},
        {"substitution with nothing chosen", gsPlaying,
         [](EventSelection &s, TEventsKit &) { s.Kind = ekSubstitution; }, ""},
        // 12-metre shots
        {"shot accepted", gsPlaying, Shot, ""},
        {"shot outside play", gsPaused, Shot, NotPlaying},
        {"shot without shooter", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Shot(s, k);
             s.Shooter.reset();
             // Both shooter and result are empty and NoPlayer comes back, so the shooter is
             // checked before the result.
             s.Result.clear();
         },
         NoPlayer},
        {"shot without result", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Shot(s, k);
             s.Result.clear();
         },
         NoResult},
        {"missed shot without reason", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Shot(s, k);
             // A missed shot needs a reason; the next case supplies one and passes.
             s.Result = ResultMissed;
         },
         NoUnrealisedWording},
        {"missed shot with reason", gsPlaying,
         [](EventSelection &s, TEventsKit &k) {
             Shot(s, k);
             s.Result = ResultMissed;
             s.UnrealisedWording = UnrealisedWordings[0];
         },
         ""},
        // free message: no checks at all
        {"free message in any state", gsFinished, [](EventSelection &s, TEventsKit &) { s.Kind = ekFreeMessage; }, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh kit per case keeps deletions added by one fill out of the next case.
        TEventsKit kit;
        kit.Game.R.State = c.state;
        EventSelection sel;
        c.fill(sel, kit);
        EXPECT_EQ(CheckEvent(sel, kit.Game), c.expected);
    }
}

// ---- the dialog's small rules ----

TEST(RegistrationDialogRules, NoEarlyReturnFollowsWording13UntilClicked)
{
    const std::string w13 = InfringementWordings[13].Text, w12 = InfringementWordings[12].Text;
    // The box follows the wording while the user has not clicked: wording 13 checks it and any
    // other wording clears it. After UserClicked, the clicked value holds whatever wording is
    // chosen, as the last lines show: clicked true stays true on 12, false stays false on 13.
    TNoEarlyReturnRule rule;
    rule.WordingChosen(w13);
    EXPECT_TRUE(rule.Checked);
    rule.WordingChosen(w12);
    EXPECT_FALSE(rule.Checked);
    rule.WordingChosen(w12);
    EXPECT_FALSE(rule.Checked);

    rule.UserClicked(true);
    rule.WordingChosen(w12);
    EXPECT_TRUE(rule.Checked);
    rule.UserClicked(false);
    rule.WordingChosen(w13);
    EXPECT_FALSE(rule.Checked);
}

TEST(RegistrationDialogRules, EntriesCaptionsAndPages)
{
    TPlayer p{};
    p.Name.Set("Петров Пётр");
    p.Num = 7;
    // Entries read "number. name"; goalkeeper and captain add the markers in that order.
    EXPECT_EQ(PlayerEntryText(p), "7. Петров Пётр");
    p.is_goalkeeper = 1;
    p.is_Captain = 1;
    EXPECT_EQ(PlayerEntryText(p), "7. Петров Пётр (в) (к)");

    // 425 s gives 07:05 (7·60+5). 7540 s gives 125:40, so minutes are not wrapped into hours.
    EXPECT_EQ(DefaultTimeLinkCaption(425), "Значение по умолчанию: <A HREF=\"425\">07:05</A>");
    EXPECT_EQ(DefaultTimeLinkCaption(7540), "Значение по умолчанию: <A HREF=\"7540\">125:40</A>");

    // A leading & is ignored when matching a page caption. "0. Common" is not a page caption and
    // yields nullopt.
    EXPECT_EQ(PageByCaption("&4. Время"), ekTime);
    EXPECT_EQ(PageByCaption("0. Произвольное"), ekFreeMessage);
    EXPECT_EQ(PageByCaption("0. Common"), std::nullopt);
}
