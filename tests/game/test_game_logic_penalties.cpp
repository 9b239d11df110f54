/*
 * Checks the nine deletion slots of each team. It covers how AddDeletion fills and refuses them,
 * what CheckDeletion answers, how the first six slots appear on the board, how each tick counts
 * them down and frees them with a notice, and how ReleaseDeletedPlayers shortens them. ActiveSlots
 * and FillRoster are helpers for the tests that need every slot busy.
 */
#include "EngineTestKit.h"

#include <gtest/gtest.h>

namespace {

// Counts the busy slots among all of a team's Deletions.
int ActiveSlots(const TTeam &t)
{
    int n = 0;
    for (const TDeletion &d : t.Deletions)
        n += d.Active ? 1 : 0;
    return n;
}

// A team of ten players, so that nine slots can be filled with different players.
void FillRoster(TTeam &t)
{
    // Restarts the roster, so p1..p10 with shirt numbers 11..20 are the only players.
    t.PlayersCount = 0;
    for (int i = 1; i <= 10; ++i)
        AddPlayer(t, "p" + std::to_string(i), "Игрок " + std::to_string(i), 10 + i);
}

} // namespace

TEST(GameLogicPenalties, AddDeletionFillsTheFirstFreeSlot)
{
    TEngineKit kit;
    auto &r = kit.Game.R;
    r.TotalGameTime = 1000;
    // Clock at 1000 and offence at 900, so 300-100=200 seconds are left.
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", true, 300, 900)); // registered 100 s late
    // A team penalty has no player: an empty ID and number 0.
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 600, 1000));  // team penalty beside a player's
    const TDeletion &p = r.Team_a.Deletions[0];
    EXPECT_TRUE(p.Active);
    EXPECT_FALSE(p.TeamPenalty);
    EXPECT_EQ(p.Player.ID.Get(), "pa7");
    EXPECT_EQ(p.Player.Name.Get(), "Петров Пётр");
    EXPECT_EQ(p.Player.Num, 7);
    EXPECT_EQ(p.SecondsLeft, 200);
    EXPECT_EQ(p.DeleteSeconds, 300u);
    EXPECT_TRUE(p.DisableReleasePlayerAfterGoal);
    const TDeletion &t = r.Team_a.Deletions[1];
    EXPECT_TRUE(t.Active);
    EXPECT_TRUE(t.TeamPenalty);
    EXPECT_EQ(t.Player.ID.len, 0);
    EXPECT_EQ(t.Player.Num, 0);
    EXPECT_EQ(t.SecondsLeft, 600);

    // A freed slot is reused before later ones.
    r.Team_a.Deletions[0].SecondsLeft = 0;
    // A slot with 0 left is freed on the next update.
    kit.Game.Update();
    ASSERT_FALSE(r.Team_a.Deletions[0].Active);
    // Slot 0 is free again and is taken before slot 2.
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa9", false, 300, 1000));
    EXPECT_EQ(r.Team_a.Deletions[0].Player.ID.Get(), "pa9");
}

// A refused AddDeletion must return false and change nothing in the record.
TEST(GameLogicPenalties, AddDeletionRefusals)
{
    struct Case
    {
        const char *what;
        const char *team, *player;
    };
    const Case cases[] = {
        {"unknown team", "team-x", "pa1"},
        {"player not in the roster", "team-a", "pb2"},
        {"second penalty of one player", "team-a", "pa7"},
        {"second team penalty", "team-a", ""},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 300, 0));
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 600, 0));
        // A copy of the whole record. A bytewise comparison afterwards proves no field was
        // touched, padding included.
        const TGameRecord before = kit.Game.R;
        EXPECT_FALSE(kit.Game.AddDeletion(c.team, c.player, false, 300, 0)) << c.what;
        EXPECT_EQ(std::memcmp(&before, &kit.Game.R, sizeof before), 0) << c.what << ": record changed";
    }
    // Nine different players fill all nine slots. After that, both a player and a team penalty are
    // refused.
    TEngineKit kit; // a tenth penalty: all nine slots busy
    FillRoster(kit.Game.R.Team_b);
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(kit.Game.AddDeletion("team-b", "p" + std::to_string(i), false, 300, 0));
    EXPECT_FALSE(kit.Game.AddDeletion("team-b", "p10", false, 300, 0));
    EXPECT_FALSE(kit.Game.AddDeletion("team-b", "", false, 300, 0));
    EXPECT_EQ(ActiveSlots(kit.Game.R.Team_b), 9);
}

// True means the player may be deleted. False means he already serves, or the team is unknown. A
// name absent from the roster gets true.
TEST(GameLogicPenalties, CheckDeletion)
{
    TEngineKit kit;
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 300, 0));
    EXPECT_FALSE(kit.Game.CheckDeletion("team-a", "pa7"));
    EXPECT_TRUE(kit.Game.CheckDeletion("team-a", "pa9"));
    EXPECT_TRUE(kit.Game.CheckDeletion("team-a", "nobody")); // not in the roster: nothing to refuse
    EXPECT_TRUE(kit.Game.CheckDeletion("team-b", "pa7"));    // the same person is free in the other team
    EXPECT_FALSE(kit.Game.CheckDeletion("team-x", "pa9"));
}

// Each row shows the shirt number, or "КШ" for a team penalty. Its time is the smaller of the
// seconds left and the length: 400 left of 300 shows 05:00, while 549 = 9*60+9 shows 09:09.
TEST(GameLogicPenalties, RowsShowNumberAndTheSmallerOfLeftAndLength)
{
    TEngineKit kit;
    auto &r = kit.Game.R;
    kit.Play(1, 1000, 1000);
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 300, 1100)); // offence "in the future": 400 left
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 600, 950));     // 550 left
    ASSERT_TRUE(kit.Game.AddDeletion("team-b", "pb5", false, 300, 1000));
    // One update while playing takes one second off every slot: 400 to 399, 550 to 549, 300 to
    // 299.
    kit.Game.Update();
    EXPECT_EQ(r.Team_a.Deletions[0].SecondsLeft, 399);
    EXPECT_EQ(kit.Board["fleft_l_pn_a_num[0]"], "7");
    EXPECT_EQ(kit.Board["fleft_l_pn_a_time[0]"], "05:00");
    EXPECT_EQ(kit.Board["fleft_l_pn_a_num[1]"], "КШ");
    EXPECT_EQ(kit.Board["fleft_l_pn_a_time[1]"], "09:09");
    EXPECT_EQ(kit.Board["fleft_l_pn_b_num[0]"], "5");
    EXPECT_EQ(kit.Board["fleft_l_pn_b_time[0]"], "04:59");
    // A row is written only for a busy slot; slot 2 was never set.
    EXPECT_EQ(kit.Board["fleft_l_pn_a_num[2]"], "<unset>");
    // 399-100 = 299 drops below the length, so the row now shows 04:59.
    kit.Ticks(100);
    EXPECT_EQ(kit.Board["fleft_l_pn_a_time[0]"], "04:59");
}

// A slot at or below zero is freed on the next update whatever the state. A notice is raised for
// each slot in slot order, and the row is blanked.
TEST(GameLogicPenalties, ExpiredPenaltyIsReleasedAtTheNextTickInAnyState)
{
    for (TGameState state : {gsPrestart, gsPlaying, gsPaused, gsFinished}) {
        TEngineKit kit;
        auto &r = kit.Game.R;
        r.TotalGameTime = 1000;
        // Clock 1000 and offence at 700 leave 300-300=0.
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 300, 700)); // 0 left
        // A length of 100 with the offence at 0 gives 100-1000=-900.
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 100, 0));      // -900 left (32-bit wrap)
        EXPECT_EQ(r.Team_a.Deletions[1].SecondsLeft, -900);
        r.State = state;
        kit.Game.Update();
        EXPECT_EQ(ActiveSlots(r.Team_a), 0) << int(state);
        ASSERT_EQ(kit.Notices.size(), 2u) << int(state);
        EXPECT_EQ(kit.Notices[0],
                  (TNotice{"Удаление игрока", "Игрок 7 из команды Енисей выходит после удаления", "pa7", 2}));
        EXPECT_EQ(kit.Notices[1],
                  (TNotice{"Удаление игрока", "Игрок КШ из команды Енисей выходит после удаления", "", 2}));
        EXPECT_EQ(kit.Board["fleft_l_pn_a_num[0]"], "");
        EXPECT_EQ(kit.Board["fleft_l_pn_a_time[0]"], "");
    }
}

// Slots 7 and 8 have no board row, but they still count down. When freed, their notice names the
// player by shirt number and ID.
TEST(GameLogicPenalties, SlotsBeyondTheSixRowsCountDownAndNameTheirPlayer)
{
    TEngineKit kit;
    auto &t = kit.Game.R.Team_b;
    FillRoster(t);
    kit.Play(1, 0, 0);
    for (int i = 1; i <= 8; ++i)
        ASSERT_TRUE(kit.Game.AddDeletion("team-b", "p" + std::to_string(i), false, 300, 0));
    t.Deletions[7].SecondsLeft = 1; // slot 8, player p8 with shirt 18
    // Two updates: enough for the last second to run out and the slot to be freed.
    kit.Game.Update();
    kit.Game.Update();
    EXPECT_FALSE(t.Deletions[7].Active);
    ASSERT_EQ(kit.Notices.size(), 1u);
    EXPECT_EQ(kit.Notices[0].Message, "Игрок 18 из команды Динамо выходит после удаления");
    EXPECT_EQ(kit.Notices[0].PlayerID, "p8");
    // No board element is written for indices 6 or 7.
    for (const auto &[element, text] : kit.Board.Texts)
        EXPECT_EQ(element.find("[6]") == std::string::npos && element.find("[7]") == std::string::npos, true)
            << element;
}

// While paused, no tick takes time off a slot or frees one.
TEST(GameLogicPenalties, PausedGameDoesNotCountDown)
{
    TEngineKit kit;
    kit.Play(1, 100, 100);
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa1", false, 300, 100));
    kit.Game.R.State = gsPaused;
    kit.Ticks(500);
    EXPECT_EQ(kit.Game.R.Team_a.Deletions[0].SecondsLeft, 300);
    EXPECT_TRUE(kit.Notices.empty());
}

// ReleaseDeletedPlayers sets SecondsLeft to 0 on the slots it frees. The freeing itself, and its
// notice, come on the next tick.
TEST(GameLogicPenalties, ReleaseDeletedPlayers)
{
    struct Case
    {
        const char *what;
        bool onlyOne;
        const char *team;
        // onlyOne frees the releasable slot with the fewest seconds left; on a tie, the lower slot
        // wins. Otherwise all releasable slots are freed, team penalty included. pa9, added with
        // its early return barred, stays at 10 in every case.
        std::vector<std::int32_t> expected; // SecondsLeft of slots 0..3 afterwards
    };
    // Slots: pa1 30 s, pa7 30 s, pa9 10 s but no early return, team penalty 50 s.
    const Case cases[] = {
        {"one: smallest releasable, lower slot on a tie", true, "team-a", {0, 30, 10, 50}},
        {"all releasable, team penalty too", false, "team-a", {0, 0, 10, 0}},
        {"unknown team", false, "team-x", {30, 30, 10, 50}},
    };
    for (const Case &c : cases) {
        TEngineKit kit;
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa1", false, 30, 0));
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa7", false, 30, 0));
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa9", true, 10, 0));
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 50, 0));
        kit.Game.ReleaseDeletedPlayers(c.team, c.onlyOne);
        std::vector<std::int32_t> left;
        for (int i = 0; i < 4; ++i)
            left.push_back(kit.Game.R.Team_a.Deletions[i].SecondsLeft);
        EXPECT_EQ(left, c.expected) << c.what;
        EXPECT_TRUE(kit.Notices.empty()) << "the release itself waits for the tick";
    }
    // With no releasable slot, a single release finds nothing to shorten.
    TEngineKit kit; // only slots that may not return early: nothing happens
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "pa9", true, 10, 0));
    kit.Game.ReleaseDeletedPlayers("team-a", true);
    EXPECT_EQ(kit.Game.R.Team_a.Deletions[0].SecondsLeft, 10);
}
