// The printable protocol's members for the official protocol's tables: the line-up side by side
// with captains and goals, referees as numbered lines, the events in parts, the goals and the
// penalties as the game counts them.
#include <gtest/gtest.h>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

class PrintableMembers : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { server = new ServerProcess({.demo = true}); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        const json protocols = api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed();
        protocol = api.Read("protocols", protocols[0][0]);
        pid = protocol["_ID"];
        teamA = Ref(protocol["team_a"]["_ID"]);
        teamB = Ref(protocol["team_b"]["_ID"]);
        for (const auto &e : protocol["players"]) {
            const bool a = e["team"]["_ID"] == teamA["_ID"];
            const int num = e["player_num"];
            (a ? playersA : playersB)[num] = e["player"];
        }
        ASSERT_EQ(api.Get("/hockey-match/remove-protocol-events/" + pid).status, 200);
    }

    json Send(json event)
    {
        static int n = 0;
        char guid[40];
        std::snprintf(guid, sizeof guid, "{5A0C0000-0000-0000-0000-%012X}", ++n);
        event["GUID"] = guid;
        event["tournament"] = protocol["tournament"];
        event["protocol"] = Ref(pid);
        if (!event.contains("round"))
            event["round"] = 1;
        const Answer a = api.Put("/hockey-match/action", event);
        EXPECT_EQ(a.status, 200) << event.dump() << a.body;
        return event;
    }
    // References as the program sends them: the _ID alone, the server looks the name up.
    json Player(bool a, int num) { return Ref((a ? playersA : playersB).at(num)["_ID"]); }
    std::string Name(bool a, int num) { return (a ? playersA : playersB).at(num)["name"]; }

    json Goal(int time, bool a, int author, const char *wording, int sa, int sb)
    {
        return json{{"action", "1. Голы"},
                    {"time", time},
                    {"goal_team", a ? teamA : teamB},
                    {"goal_author", Player(a, author)},
                    {"goal_notify", wording},
                    {"afterevt_team_a_score", sa},
                    {"afterevt_team_b_score", sb}};
    }
    json Card(int time, bool a, int num, const char *card, bool teamPenalty, const char *form)
    {
        json e{{"action", "2. Штрафы"},
               {"time", time},
               {"card", card},
               {"team", a ? teamA : teamB},
               {"mutually_deletion", false},
               {"team_penalty", teamPenalty},
               {"deletes_w_dur", 300},
               {"deletes_b_dur", 600},
               {"form", form},
               {"delete_form", 1}};
        if (num)
            e["player"] = Player(a, num);
        return e;
    }

    json Printable() { return api.Get("/hockey-match/protocol/" + pid).parsed(); }

    static ServerProcess *server;
    ApiClient api{*server};
    json protocol, teamA, teamB;
    std::string pid;
    std::map<int, json> playersA, playersB; // by shirt number
};
ServerProcess *PrintableMembers::server = nullptr;

// Reads the printable protocol without sending any events, so it shows the demo protocol's own
// line-up and referees. The only goals cell checked must stay empty because SetUp removed all
// events.
TEST_F(PrintableMembers, LineUpsSideBySideWithCaptainsAndRefereesAsNumberedLines)
{
    const json p = Printable();
    EXPECT_EQ(p["lineup_rows"], 14);
    // The captain members hold the player's name as the demo line-up gives it, looked up by shirt
    // number through Name rather than written out.
    EXPECT_EQ(p["team_a_captain"], Name(true, 8)); // the demo's captains wear 8
    EXPECT_EQ(p["team_b_captain"], Name(false, 8));
    EXPECT_EQ(p["team_a_player_6_goals"], "");
    EXPECT_EQ(p["referees_count"], 8);
    EXPECT_EQ(p["referee_1"], protocol["primary_judge"]["name"]);
    EXPECT_EQ(p["referee_1_role"], "Главный судья");
    EXPECT_EQ(p["referee_8_role"], "Судья-информатор");

    // Referees not named leave no gap in the lines; the roles follow the refereeing mode.
    ApiClient(*server).Put("/apiv1/protocols/" + pid,
                           json{{"judge_assistant_1", nullptr}, {"play_inspector", nullptr}, {"judgement", "Двойное"}});
    const json twofold = Printable();
    EXPECT_EQ(twofold["referees_count"], 6);
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"primary_judge", "Судья в поле"},        {"judge_assistant_2", "Судья у ворот"},
        {"secondary_judge", "Судья у ворот"},     {"judge_secretary_1", "Секретарь протокола"},
        {"judge_secretary_2", "Судья-секретарь"}, {"judge_informator", "Судья-информатор"},
    };
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string key = "referee_" + std::to_string(i + 1);
        EXPECT_EQ(twofold[key], protocol[lines[i].first]["name"]) << key;
        EXPECT_EQ(twofold[key + "_role"], lines[i].second) << key;
    }
    // Six lines only, so no seventh key exists at all, not even an empty one.
    EXPECT_FALSE(twofold.contains("referee_7"));
    // Restores the original references and the threefold mode. Every test in the suite shares one
    // server process, and a later test's SetUp would otherwise read these changed referees.
    ApiClient(*server).Put("/apiv1/protocols/" + pid, json{{"judge_assistant_1", protocol["judge_assistant_1"]},
                                                           {"play_inspector", protocol["play_inspector"]},
                                                           {"judgement", "Тройное"}});
}

TEST_F(PrintableMembers, GoalsInTheOrderOfTheGameWithTheirScorersAndCounts)
{
    // Time 1865 s is 31 min 5 s, the "31:05" expected in the second row. It is sent first but
    // sorted by time, so it becomes goal_2.
    json assisted = Goal(1865, true, 10, "3 - С углового удара", 2, 0);
    assisted["goal_assistant"] = Player(true, 8);
    // A 12-metre shot in round 2, scored and taking the score to 3:2. It is built by hand because
    // Goal only makes events of the goals action.
    json shot{{"action", "6. 12-метровые"},
              {"time", 4665},
              {"round", 2},
              {"team", teamA},
              {"player", Player(true, 8)},
              {"result", "Забит"},
              {"afterevt_team_a_score", 3},
              {"afterevt_team_b_score", 2}};
    // A copy of the scored shot with only the result and time changed. It must not add a goal row.
    json missed = shot;
    missed["result"] = "Не забит";
    missed["time"] = 4700;
    // A 12-metre shot by team B that was not realised. The goal_notify member is swapped for
    // goal_unrealized_12m_goal, and the test expects no goal row from it.
    json unrealised = Goal(4800, false, 9, "", 3, 2);
    unrealised.erase("goal_notify");
    unrealised["goal_unrealized_12m_goal"] = "7 - Мяч пробит мимо";
    Send(assisted); // arrives first, stands second
    Send(Goal(432, true, 8, "1 - С игры", 1, 0));
    Send(Goal(3150, false, 9, "1 - С игры", 2, 1));
    Send(Goal(3300, true, 9, "5 - В свои ворота", 2, 2)); // team A's no. 9 puts it into his own goal
    Send(shot);
    Send(missed);     // no goal
    Send(unrealised); // no goal

    const json p = Printable();
    // Seven events were sent, but only five count as goals: the missed shot and the unrealised one
    // add nothing.
    ASSERT_EQ(p["goals_count"], 5);
    struct Row
    {
        const char *time, *team;
        std::string num, player, assistant;
        const char *kind, *score;
    };
    const std::string A = protocol["team_a"]["name"], B = protocol["team_b"]["name"];
    // Rows in game-time order, with times from seconds: 432 → 07:12, 3150 → 52:30, 3300 → 55:00,
    // 4665 → 77:45. The scored 12-metre shot is listed with the kind "12-метровый удар" rather
    // than a goal_notify wording, and its score comes from its afterevt members.
    const Row rows[] = {
        {"07:12", A.c_str(), "8", Name(true, 8), "", "С игры", "1:0"},
        {"31:05", A.c_str(), "10", Name(true, 10), Name(true, 8), "С углового удара", "2:0"},
        {"52:30", B.c_str(), "9", Name(false, 9), "", "С игры", "2:1"},
        {"55:00", A.c_str(), "9", Name(true, 9), "", "В свои ворота", "2:2"},
        {"77:45", A.c_str(), "8", Name(true, 8), "", "12-метровый удар", "3:2"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string g = "goal_" + std::to_string(i + 1);
        EXPECT_EQ(p[g + "_time"], rows[i].time) << g;
        EXPECT_EQ(p[g + "_team"], rows[i].team) << g;
        EXPECT_EQ(p[g + "_num"], rows[i].num) << g;
        EXPECT_EQ(p[g + "_player"], rows[i].player) << g;
        EXPECT_EQ(p[g + "_assistant"], rows[i].assistant) << g;
        EXPECT_EQ(p[g + "_kind"], rows[i].kind) << g;
        EXPECT_EQ(p[g + "_score"], rows[i].score) << g;
    }
    // The goals by player in the line-up: an own goal counts for nobody.
    EXPECT_EQ(p["team_a_player_6_goals"], "2"); // no. 8: one from play, one 12-metre shot
    EXPECT_EQ(p["team_a_player_8_goals"], "1"); // no. 10
    EXPECT_EQ(p["team_a_player_7_goals"], "");  // no. 9, own goal
    EXPECT_EQ(p["team_b_player_7_goals"], "1"); // no. 9
}

TEST_F(PrintableMembers, PenaltiesWithTheRemovalTheGameCountsAndTotals)
{
    // Sent out of time order on purpose: the penalty at 600 s arrives second but must be listed
    // first.
    Send(Card(1120, false, 9, "Синяя карточка", false, "9. Подножка"));
    Send(Card(600, true, 10, "Белая карточка", false, "3. Задержка игры"));
    // A team penalty carrying a yellow card for a team warning. Its expected duration is the word
    // for a warning, not a length of time.
    Send(Card(2000, true, 5, "Желтая карточка", true, "Командное предупреждение"));
    // Player number 0 makes Card leave out the player member, as for a team penalty against nobody
    // in particular.
    Send(Card(2100, true, 0, "Белая карточка", true, "1. Выход команды на лёд с опозданием (КШ-5мин)"));
    Send(Card(3000, false, 11, "Красная карточка", false, "27. Удар соперника"));

    const json p = Printable();
    // All five sent penalties are listed, including the one with no player and the warning.
    ASSERT_EQ(p["penalties_count"], 5);
    struct Row
    {
        const char *time;
        bool a;
        int num; // 0: no player named
        const char *card, *duration, *reason;
    };
    // Times from seconds: 600 → 10:00, 1120 → 18:40, 2000 → 33:20, 2100 → 35:00, 3000 → 50:00. A
    // white card removes for deletes_w_dur (300 s → 05:00) and a blue one for deletes_b_dur (600 s
    // → 10:00). The list number before the reason, like "3. ", is dropped, and team penalties gain
    // a "Командный штраф. " prefix.
    const Row rows[] = {
        {"10:00", true, 10, "Белая карточка", "05:00", "Задержка игры"},
        {"18:40", false, 9, "Синяя карточка", "10:00", "Подножка"},
        {"33:20", true, 5, "Желтая карточка", "предупреждение", "Командный штраф. Командное предупреждение"},
        // A team penalty removes for the blue card's length, whatever its card.
        {"35:00", true, 0, "Белая карточка", "10:00", "Командный штраф. Выход команды на лёд с опозданием (КШ-5мин)"},
        {"50:00", false, 11, "Красная карточка", "до конца матча", "Удар соперника"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const std::string k = "penalty_" + std::to_string(i + 1);
        EXPECT_EQ(p[k + "_time"], rows[i].time) << k;
        EXPECT_EQ(p[k + "_team"], rows[i].a ? protocol["team_a"]["name"] : protocol["team_b"]["name"]) << k;
        EXPECT_EQ(p[k + "_num"], rows[i].num ? std::to_string(rows[i].num) : "") << k;
        EXPECT_EQ(p[k + "_player"], rows[i].num ? Name(rows[i].a, rows[i].num) : "") << k;
        EXPECT_EQ(p[k + "_card"], rows[i].card) << k;
        EXPECT_EQ(p[k + "_duration"], rows[i].duration) << k;
        EXPECT_EQ(p[k + "_reason"], rows[i].reason) << k;
    }
    // Team A: the white card's 05:00 plus the team penalty's 10:00 makes 15:00; the warning adds
    // nothing. Team B: only the blue card's 10:00 counts.
    EXPECT_EQ(p["team_a_penalty_time"], "15:00");
    EXPECT_EQ(p["team_b_penalty_time"], "10:00"); // the red card counts no minutes
    // Penalties alone make no goal rows.
    EXPECT_EQ(p["goals_count"], 0);
}

TEST_F(PrintableMembers, EventsInPartsBesideTheirLines)
{
    // The start event gives round 0 explicitly, so Send leaves it as given instead of setting
    // round 1. It becomes the first event part at 00:00.
    Send(json{{"action", "0. Common"}, {"mode", "start"}, {"time", 0}, {"round", 0}});
    Send(Goal(432, true, 8, "1 - С игры", 1, 0));
    Send(Card(1120, false, 9, "Синяя карточка", false, "9. Подножка"));
    // A game event of team A at 1200 s, listed at 20:00 under its own kind.
    json corner{{"action", "3. Игровые события"}, {"time", 1200}, {"team", teamA}, {"case", "Угловой справа"}};
    Send(corner);

    const json p = Printable();
    // Every kind of event is counted here: the start, the goal, the penalty and the corner.
    ASSERT_EQ(p["events_count"], 4);
    const std::vector<std::pair<const char *, const char *>> parts = {
        {"00:00", "Игра"}, {"07:12", "Гол"}, {"18:40", "Штраф"}, {"20:00", "Игровое событие"}};
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string e = "event_" + std::to_string(i + 1);
        EXPECT_EQ(p[e + "_time"], parts[i].first) << e;
        EXPECT_EQ(p[e + "_kind"], parts[i].second) << e;
        // Each event line is built from its time, one space, and its text member.
        EXPECT_EQ(p[e].get<std::string>(), p[e + "_time"].get<std::string>() + " " + p[e + "_text"].get<std::string>());
    }
    // The penalty's text names the penalised player, team B's no. 9.
    EXPECT_NE(p["event_3_text"].get<std::string>().find(Name(false, 9)), std::string::npos) << p["event_3_text"];
}

} // namespace
