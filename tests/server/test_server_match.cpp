// The live game's calls: hockey-match/action for every kind of event, its idempotent resend, the
// statistics rows, the removals and the printable protocol.
#include <gtest/gtest.h>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

// Exercises the live game's endpoint hockey-match/action against one demo server that every test
// of the suite shares: it is started in SetUpTestSuite and deleted in TearDownTestSuite. Before
// each test, SetUp reads the first two protocols by number and keeps the first whole, with its
// tournament, both teams, team A's captain and team B's player number 9. It then clears the events
// of both protocols, so each test starts with no statistics rows. Head, Common, Goal, Card and
// TimeEvent build event bodies from those values, Guid turns a number into a braced GUID, and
// Events lists a protocol's rows oldest first, so tests can compare counts and order after every
// call.
class Match : public ::testing::Test
{
  protected:
    // The server is static and made once per suite, so whatever one test writes stays for the
    // next; SetUp's removals and each test's own clean-up keep the counts the tests assert
    // predictable.
    static void SetUpTestSuite() { server = new ServerProcess({.demo = true}); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        // Ordering by num makes protocols[0] and protocols[1] the same two games in every test;
        // the three-period test gives its own protocol num 999 so that it sorts after them.
        const json protocols = api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed();
        ASSERT_GE(protocols.size(), 2u);
        protocol = api.Read("protocols", protocols[0][0]);
        other = protocols[1][0];
        pid = protocol["_ID"];
        tid = protocol["tournament"]["_ID"];
        teamA = protocol["team_a"];
        teamB = protocol["team_b"];
        for (const auto &e : protocol["players"]) {
            // When no entry matches, captainA or nineB stays a null JSON value, and the events
            // built from it carry null.
            if (e["team"]["_ID"] == teamA["_ID"] && e["is_captain"])
                captainA = e["player"];
            if (e["team"]["_ID"] == teamB["_ID"] && e["player_num"] == 9)
                nineB = e["player"];
        }
        // Clearing the protocol's events also clears its completed flag, as the end-event test
        // checks, so every test starts with an unfinished game.
        ASSERT_EQ(api.Get("/hockey-match/remove-protocol-events/" + pid).status, 200);
        ASSERT_EQ(api.Get("/hockey-match/remove-protocol-events/" + other).status, 200);
    }

    // Formats the number as uppercase hex padded to twelve digits, e.g. Guid(21) gives
    // "{6F9619FF-8B86-D011-B42D-000000000015}": 38 characters plus the terminator, which fits in
    // the 40-byte buffer.
    static std::string Guid(int n)
    {
        char buf[40];
        std::snprintf(buf, sizeof buf, "{6F9619FF-8B86-D011-B42D-%012X}", n);
        return buf;
    }

    // An empty protocolId means the fixture's own protocol; the removal test passes `other` to
    // write an event to the second game.
    json Head(int n, const std::string &action, int time, int round, const std::string &protocolId = {})
    {
        return json{{"GUID", Guid(n)},
                    {"action", action},
                    {"time", time},
                    {"tournament", Ref(tid)},
                    {"protocol", Ref(protocolId.empty() ? pid : protocolId)},
                    {"round", round}};
    }
    // Uses round 0 and always the fixture's protocol; mode selects the kind of common event, such
    // as start, end or custom.
    json Common(int n, const std::string &mode, int time)
    {
        return json{{"GUID", Guid(n)}, {"action", "0. Common"}, {"mode", mode},          {"time", time},
                    {"round", 0},      {"protocol", Ref(pid)},  {"tournament", Ref(tid)}};
    }
    // a and b are the score after the goal. The scorer is always team A's captain, so a test that
    // wants a team B goal overwrites goal_team and goal_author.
    json Goal(int n, int time, int round, int a, int b)
    {
        json e = Head(n, "1. Голы", time, round);
        e["goal_team"] = teamA;
        e["goal_author"] = captainA;
        e["goal_notify"] = "1 - С игры";
        e["afterevt_team_a_score"] = a;
        e["afterevt_team_b_score"] = b;
        return e;
    }
    // deletes_b_dur is 600 seconds, which the carded case in the first test expects to read as
    // "10:00" in the answer.
    json Card(int n, int time)
    {
        json e = Head(n, "2. Штрафы", time, 1);
        e["card"] = "Синяя карточка";
        e["team"] = teamB;
        e["mutually_deletion"] = false;
        e["team_penalty"] = false;
        e["player"] = nineB;
        e["deletes_w_dur"] = 300;
        e["deletes_b_dur"] = 600;
        e["form"] = "9. Подножка";
        e["delete_form"] = 9;
        return e;
    }
    // member and value are set last, so one builder serves the half-time, timeout and
    // compensated-time events; game_time always equals the event's time.
    json TimeEvent(int n, int time, const std::string &member, const std::string &value)
    {
        json e = Head(n, "4. Время", time, 1);
        e["team_a_str"] = teamA["name"];
        e["team_b_str"] = teamB["name"];
        e["current_time"] = "14:05:09";
        e["game_time"] = time;
        e["team_a_score"] = 1;
        e["team_b_score"] = 0;
        e["stats"] = json::parse(R"({"team_a":{"score":1,"_pen_time_person":0,"_pen_time_command":0,"_grad":0,
            "_free":0,"_12m":0,"_out_game":0,"_timeouts":0},"team_b":{"score":0,"_pen_time_person":600,
            "_pen_time_command":0,"_grad":0,"_free":0,"_12m":0,"_out_game":0,"_timeouts":0}})");
        e[member] = value;
        return e;
    }

    // The column order fixes the indices the tests read: [1] is the event time, [2] the action and
    // [3] the stored text.
    json Events(const std::string &protocolId)
    {
        return api
            .List("stats_events", "&filters[protocol]=" + protocolId + "&&orderBy[timestamp]=asc",
                  "_ID,eventTime,eventType,eventText")
            .parsed();
    }

    // Each message ends with a newline, so none of the expected words, which contain no newline,
    // can match across two messages.
    static std::string Joined(const json &messages)
    {
        std::string all;
        for (const auto &m : messages)
            all += m.get<std::string>() + "\n";
        return all;
    }

    static ServerProcess *server;
    // Built from the static pointer when each test object is constructed, which works because
    // gtest runs SetUpTestSuite before it creates the first fixture.
    ApiClient api{*server};
    json protocol, teamA, teamB, captainA, nineB;
    std::string pid, tid, other;
};
ServerProcess *Match::server = nullptr;

TEST_F(Match, EveryKindOfEventIsStoredAndAnswered)
{
    const std::string scorer = captainA["name"], carded = nineB["name"];
    json custom = Head(8, "0. Common", 700, 1);
    custom.erase("action");
    custom["action"] = "0. Common";
    custom["mode"] = "custom";
    // The text holds "|" and a CRLF; the case below expects only "Матч идёт", and the loop checks
    // that no message keeps either separator.
    custom["text"] = "Матч идёт | без задержек\r\nвторая строка";
    json corner = Head(3, "3. Игровые события", 200, 1);
    corner["team"] = teamA;
    corner["case"] = "Угловой слева";
    json neutral = Head(4, "3. Игровые события", 210, 1);
    neutral["case"] = "Спорный мяч";
    json keeper = Head(6, "5. Замена", 400, 1);
    keeper["team"] = teamB;
    keeper["player"] = nineB;
    json shot = Head(7, "6. 12-метровые", 500, 1);
    shot["team"] = teamA;
    shot["player"] = captainA;
    shot["result"] = "Забит";
    shot["afterevt_team_a_score"] = 2;
    shot["afterevt_team_b_score"] = 0;
    // Round 0, as in the common events, for an event sent outside a period.
    json back = Head(9, "3. Игровые события", 900, 0);
    back["case"] = "Выход игрока";
    back["team"] = teamB;
    back["player"] = nineB;

    struct Case
    {
        json event;
        std::vector<std::string> words; // what the secretary must read in the answer
    };
    // The cases run in this order and each adds exactly one row, so the goal (the second case) is
    // row 1 when the goal text is read after the loop.
    const std::vector<Case> cases = {
        {Common(1, "start", 0), {"Добро пожаловать", "<b>"}},
        {Goal(2, 120, 1, 1, 0), {scorer, "<b>1:0</b>"}},
        {corner, {"Угловой слева"}},
        {neutral, {"Спорный мяч"}},
        {Card(5, 300), {carded, "Синяя карточка", "10:00"}},
        {keeper, {carded}},
        {shot, {scorer, "Забит", "2:0"}},
        {custom, {"Матч идёт"}},
        {back, {carded}},
        {TimeEvent(10, 2700, "match_event", "Окончание 1-го тайма"), {"Окончание 1-го тайма"}},
        {TimeEvent(11, 2800, "timeout", "Гости"), {"Тайм-аут", teamB["name"]}},
        {TimeEvent(12, 2900, "compensate_time", "01:30"), {"01:30"}},
        {Common(13, "end", 5400), {"2:0", "завершена"}},
    };
    size_t rows = 0;
    for (const auto &c : cases) {
        const Answer a = api.Put("/hockey-match/action", c.event);
        ASSERT_EQ(a.status, 200) << c.event.dump() << "\n" << a.body;
        const json messages = a.parsed();
        ASSERT_TRUE(messages.is_array());
        ASSERT_FALSE(messages.empty()) << c.event["action"];
        for (const auto &m : messages) {
            ASSERT_TRUE(m.is_string());
            // The program shows a message up to "|" and only its first line.
            EXPECT_EQ(m.get<std::string>().find_first_of("|\r\n"), std::string::npos) << m;
        }
        for (const auto &w : c.words)
            EXPECT_NE(Joined(messages).find(w), std::string::npos) << "'" << w << "' in " << Joined(messages);
        const json events = Events(pid);
        // After the k-th case there must be exactly k rows; a duplicated or dropped row fails
        // here, at the event that caused it.
        ASSERT_EQ(events.size(), ++rows);
        EXPECT_EQ(events.back()[1], c.event["time"]);
        EXPECT_EQ(events.back()[2], c.event["action"]);
        EXPECT_FALSE(events.back()[3].get<std::string>().empty());
    }
    // A goal's statistics row names the scorer and the new score.
    const std::string goalText = Events(pid)[1][3];
    EXPECT_NE(goalText.find(scorer), std::string::npos) << goalText;
    EXPECT_NE(goalText.find("1:0"), std::string::npos) << goalText;
    // Rows carry the protocol as a reference and a growing timestamp.
    const json full =
        api.List("stats_events", "&filters[protocol]=" + pid + "&&orderBy[timestamp]=asc", "protocol,timestamp")
            .parsed();
    EXPECT_EQ(full[0][0]["name"], protocol["name"]);
    // The first two rows were written one after another, so their timestamps must strictly
    // increase.
    EXPECT_LT(full[0][1].get<long long>(), full[1][1].get<long long>());
}

TEST_F(Match, AResentEventIsStoredOnceAndAnsweredAlike)
{
    const json goal = Goal(20, 60, 1, 1, 0);
    const Answer first = api.Put("/hockey-match/action", goal);
    ASSERT_EQ(first.status, 200) << first.body;
    // The same body with the same GUID must return the first answer unchanged and add no second
    // row.
    const Answer again = api.Put("/hockey-match/action", goal);
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.parsed(), first.parsed());
    EXPECT_EQ(Events(pid).size(), 1u);
    // A second connection resending at the same moment changes nothing either.
    ApiClient second(*server);
    EXPECT_EQ(second.Put("/hockey-match/action", goal).parsed(), first.parsed());
    EXPECT_EQ(Events(pid).size(), 1u);
}

TEST_F(Match, AnEventIsKnownByItsGuidWhateverItsBracesAndLetterCase)
{
    const json goal = Goal(21, 60, 1, 1, 0);
    const Answer first = api.Put("/hockey-match/action", goal);
    ASSERT_EQ(first.status, 200) << first.body;
    // substr(1, 36) drops the braces; lowering changes at least the fixed letters of the prefix
    // (F, B, D), which the next assertion confirms, so the resend really differs in case.
    std::string lower = Guid(21).substr(1, 36);
    for (char &c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_NE(lower, Guid(21).substr(1, 36));

    // A resend whose GUID another writer spelt in lower case without braces is the same event.
    json resent = goal;
    resent["GUID"] = lower;
    EXPECT_EQ(api.Put("/hockey-match/action", resent).parsed(), first.parsed());
    EXPECT_EQ(Events(pid).size(), 1u);
    // Removal by the lower-case, unbraced form must find the event stored under the upper-case,
    // braced one.
    EXPECT_EQ(api.Get("/hockey-match/remove-event/" + lower).parsed(), json::parse(R"({"res":true})"));
    EXPECT_TRUE(Events(pid).empty());

    // Stored in lower case with braces, it is removed by the upper-case form the program sends.
    resent["GUID"] = "{" + lower + "}";
    ASSERT_EQ(api.Put("/hockey-match/action", resent).status, 200);
    // The upper-case braced form is recognised as the event already stored in lower case, so it
    // returns the first answer and adds no row.
    EXPECT_EQ(api.Put("/hockey-match/action", goal).parsed(), first.parsed());
    EXPECT_EQ(Events(pid).size(), 1u);
    EXPECT_EQ(api.Get("/hockey-match/remove-event/" + Guid(21).substr(1, 36)).parsed(),
              json::parse(R"({"res":true})"));
    EXPECT_TRUE(Events(pid).empty());
}

TEST_F(Match, RemovingEventsTakesBackWhatTheyAdded)
{
    ASSERT_EQ(api.Put("/hockey-match/action", Goal(30, 60, 1, 1, 0)).status, 200);
    ASSERT_EQ(api.Put("/hockey-match/action", Card(31, 90)).status, 200);
    json elsewhere = Head(32, "3. Игровые события", 10, 1, other);
    elsewhere["case"] = "Спорный мяч";
    ASSERT_EQ(api.Put("/hockey-match/action", elsewhere).status, 200);

    // Removal takes the GUID without braces, which substr(1, 36) yields.
    const std::string goalGuid = Guid(30).substr(1, 36); // the program drops the braces
    EXPECT_EQ(api.Get("/hockey-match/remove-event/" + goalGuid).parsed(), json::parse(R"({"res":true})"));
    const json left = Events(pid);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][2], "2. Штрафы");
    // A second removal of the same GUID, an unknown GUID and an empty one each answer res false
    // rather than an error status.
    EXPECT_EQ(api.Get("/hockey-match/remove-event/" + goalGuid).parsed(), json::parse(R"({"res":false})"));
    EXPECT_EQ(api.Get("/hockey-match/remove-event/00000000-0000-0000-0000-000000000000").parsed(),
              json::parse(R"({"res":false})"));
    EXPECT_EQ(api.Get("/hockey-match/remove-event/").parsed(), json::parse(R"({"res":false})")); // empty GUID
    // Once removed, the same GUID is a new event again.
    ASSERT_EQ(api.Put("/hockey-match/action", Goal(30, 60, 1, 1, 0)).status, 200);
    EXPECT_EQ(Events(pid).size(), 2u);

    EXPECT_EQ(api.Get("/hockey-match/remove-protocol-events/" + pid).parsed(), json::parse(R"({"res":true})"));
    EXPECT_TRUE(Events(pid).empty());
    // Removing all of pid's events must leave the one event written to the other protocol.
    EXPECT_EQ(Events(other).size(), 1u); // another game keeps its events
}

TEST_F(Match, TheEndEventCompletesTheProtocolUntilItIsRemoved)
{
    ASSERT_FALSE(api.Read("protocols", pid)["completed"].get<bool>());
    ASSERT_EQ(api.Put("/hockey-match/action", Common(40, "end", 5400)).status, 200);
    // The end event sets completed, and the list filter must then find the protocol as well.
    EXPECT_TRUE(api.Read("protocols", pid)["completed"].get<bool>());
    EXPECT_EQ(api.List("protocols", "&filters[completed]=1&", "_ID").parsed()[0][0], pid);
    ASSERT_EQ(api.Get("/hockey-match/remove-protocol-events/" + pid).status, 200);
    EXPECT_FALSE(api.Read("protocols", pid)["completed"].get<bool>());
}

TEST_F(Match, EventsItCannotUnderstandAreRefusedWithAReason)
{
    // Both helpers take the event by value, so each case changes a copy and goal stays valid for
    // the final send.
    auto without = [&](json e, const char *member) {
        e.erase(member);
        return e;
    };
    auto with = [&](json e, const char *member, json value) {
        e[member] = std::move(value);
        return e;
    };
    const json goal = Goal(50, 60, 1, 1, 0);
    // Each pair is a request body and a text that the 400 answer must contain: the member, value
    // or kind of problem the server objects to.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[1,2]", "объект"},
        {"{\"GUID\": ", "JSON"},
        {without(goal, "protocol").dump(), "protocol"},
        {with(goal, "protocol", Ref("no-such-protocol")).dump(), "no-such-protocol"},
        {with(goal, "action", "9. Неизвестно").dump(), "9. Неизвестно"},
        {without(goal, "goal_author").dump(), "goal_author"},
        {with(goal, "afterevt_team_a_score", "1").dump(), "afterevt_team_a_score"},
        {with(goal, "time", "12:00").dump(), "time"},
        // Numbers of events are whole seconds and counts: a fraction, a negative or a huge one is refused.
        {with(goal, "time", 1e30).dump(), "time"},
        {with(goal, "time", 1.5).dump(), "time"},
        {with(goal, "afterevt_team_b_score", -1).dump(), "afterevt_team_b_score"},
        {with(goal, "afterevt_team_a_score", 1e300).dump(), "afterevt_team_a_score"},
        {with(goal, "round", "1").dump(), "round"},
        {with(Card(55, 10), "deletes_b_dur", 4294967296LL).dump(), "deletes_b_dur"},
        {with(Card(51, 10), "card", "Зелёная карточка").dump(), "Зелёная карточка"},
        {without(Card(52, 10), "team_penalty").dump(), "team_penalty"},
        {with(Common(53, "start", 0), "mode", "pause").dump(), "pause"},
        {without(with(Common(54, "custom", 0), "mode", "custom"), "GUID").dump(), "text"},
    };
    for (const auto &[body, reason] : cases) {
        const Answer a = api.Put("/hockey-match/action", body);
        EXPECT_EQ(a.status, 400) << body;
        EXPECT_NE(a.body.find(reason), std::string::npos) << body << " -> " << a.body;
    }
    // No refused body may leave a statistics row behind.
    EXPECT_TRUE(Events(pid).empty());
    // A refused event is not remembered: sent again correctly, it is taken.
    EXPECT_EQ(api.Put("/hockey-match/action", goal).status, 200);
}

TEST_F(Match, ThePrintableProtocolIsOneFlatObjectOfTexts)
{
    ASSERT_EQ(api.Put("/hockey-match/action", Common(60, "start", 0)).status, 200);
    ASSERT_EQ(api.Put("/hockey-match/action", Goal(61, 600, 1, 1, 0)).status, 200);
    ASSERT_EQ(api.Put("/hockey-match/action", Goal(62, 3000, 2, 2, 0)).status, 200);
    json late = Goal(63, 3100, 2, 2, 1);
    late["goal_team"] = teamB;
    late["goal_author"] = nineB;
    ASSERT_EQ(api.Put("/hockey-match/action", late).status, 200);
    // A corner at 20:00 that reached the server only now, resent after a lost connection.
    json resent = Head(64, "3. Игровые события", 1200, 1);
    resent["team"] = teamA;
    resent["case"] = "Угловой справа";
    ASSERT_EQ(api.Put("/hockey-match/action", resent).status, 200);

    const Answer a = api.Get("/hockey-match/protocol/" + pid);
    ASSERT_EQ(a.status, 200) << a.body;
    const json p = a.parsed();
    // Every value must be a string or number and every key lowercase letters, digits or
    // underscores.
    for (const auto &[key, value] : p.items()) {
        EXPECT_TRUE(value.is_string() || value.is_number()) << key; // objects would print empty
        for (char c : key)
            EXPECT_TRUE(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
                        c == '_')
                << key;
    }
    // These expected texts come from the demo data the server was started with.
    EXPECT_EQ(p["tournament"], "Чемпионат России по хоккею с мячом 2026/2027");
    EXPECT_EQ(p["league"], "СУПЕРЛИГА");
    EXPECT_EQ(p["date"], "10.01.2027");
    EXPECT_EQ(p["time"], "14:00");
    EXPECT_EQ(p["city"], "Архангельск");
    EXPECT_EQ(p["stadium"], "Стадион «Труд»");
    EXPECT_EQ(p["weather"], "Небольшой снег");
    EXPECT_EQ(p["spectators"], "1000");
    EXPECT_EQ(p["temperature"], "-12");
    EXPECT_EQ(p["team_a"], teamA["name"]);
    EXPECT_EQ(p["team_b"], teamB["name"]);
    EXPECT_EQ(p["coach_a"], protocol["coach_a"]["name"]);
    EXPECT_EQ(p["team_a_players_count"], 14);
    EXPECT_EQ(p["team_a_player_1"], "1 " + protocol["players"][0]["player"]["name"].get<std::string>() + " (В)");
    EXPECT_EQ(p["team_a_player_6_marks"], "К");
    EXPECT_EQ(p["team_a_player_6_name"], captainA["name"]);
    EXPECT_EQ(p["primary_judge"], protocol["primary_judge"]["name"]);
    EXPECT_EQ(p["primary_judge_role"], "Главный судья");
    // Period 1 holds only the 600 s goal (1:0); period 2 holds one goal for each side (1:1); the
    // total is 2:1.
    EXPECT_EQ(p["period_1_score"], "1:0");
    EXPECT_EQ(p["period_2_score"], "1:1");
    EXPECT_EQ(p["score"], "2:1");
    EXPECT_EQ(p["events_count"], 5);
    // The events in the order of the game, not of their arrival.
    for (const auto &[key, time] : std::vector<std::pair<std::string, std::string>>{
             {"event_1", "00:00 "}, {"event_2", "10:00 "}, {"event_3", "20:00 "}, {"event_4", "50:00 "},
             {"event_5", "51:40 "}})
        EXPECT_EQ(p[key].get<std::string>().rfind(time, 0), 0u) << key << ": " << p[key];
    EXPECT_NE(p["event_3"].get<std::string>().find("Угловой справа"), std::string::npos) << p["event_3"];
    EXPECT_EQ(p["result_exists"], "нет");

    // With a saved result its score and the players' marks are printed.
    json marks = json::array();
    marks.push_back(
        json{{"team", Ref(teamA["_ID"])}, {"player_num", 8}, {"player", Ref(captainA["_ID"])}, {"score", 5}});
    // The saved result overrides what the events gave: score 3:1 instead of 2:1, and game_time
    // 3725 s prints as 62:05 (62 × 60 + 5).
    api.Create("stats_results", json{{"tournament", Ref(tid)},
                                     {"protocol", Ref(pid)},
                                     {"game_time", 3725},
                                     {"score_a", 3},
                                     {"score_b", 1},
                                     {"team_a", Ref(teamA["_ID"])},
                                     {"team_b", Ref(teamB["_ID"])},
                                     {"players", marks}});
    const json withResult = api.Get("/hockey-match/protocol/" + pid).parsed();
    EXPECT_EQ(withResult["score"], "3:1");
    EXPECT_EQ(withResult["game_time"], "62:05");
    // Player 6 of team A is the captain whose mark was saved with score 5, printed as the text
    // "5".
    EXPECT_EQ(withResult["team_a_player_6_score"], "5");
    EXPECT_EQ(withResult["result_exists"], "да");

    // An unknown protocol yields 404 with a non-empty body, not an empty object.
    const Answer missing = api.Get("/hockey-match/protocol/no-such-protocol");
    EXPECT_EQ(missing.status, 404);
    EXPECT_FALSE(missing.body.empty());
}

TEST_F(Match, AThirdPeriodWithoutGoalsPrintsNoScoreChange)
{
    // The same game under a tournament of three periods: goals in the first two only.
    json rules = api.Read("tournaments", tid);
    rules.erase("_ID");
    rules["name"] = "Турнир в три тайма";
    rules["period_cnt"] = "3";
    const std::string threePeriods = api.Create("tournaments", rules);
    json game = protocol;
    game.erase("_ID");
    game["num"] = 999; // after the demo's protocols, which the other tests take by number
    game["tournament"] = Ref(threePeriods);
    const std::string gameId = api.Create("protocols", game);
    for (const auto &[n, round, a] : std::vector<std::tuple<int, int, int>>{{80, 1, 1}, {81, 2, 2}}) {
        // Goal times are round × 2700 − 100, i.e. 2600 and 5300 s, and a gives the running score
        // 1:0 then 2:0, so each of the first two periods shows 1:0.
        json goal = Goal(n, round * 2700 - 100, round, a, 0);
        goal["protocol"] = Ref(gameId);
        goal["tournament"] = Ref(threePeriods);
        ASSERT_EQ(api.Put("/hockey-match/action", goal).status, 200);
    }

    const json p = api.Get("/hockey-match/protocol/" + gameId).parsed();
    EXPECT_EQ(p["period_1_score"], "1:0");
    EXPECT_EQ(p["period_2_score"], "1:0");
    // A period that exists but has no goals prints "0:0", while overtime and shootout, which did
    // not happen, print empty strings.
    EXPECT_EQ(p["period_3_score"], "0:0");
    EXPECT_EQ(p["period_3_score_a"], "0");
    EXPECT_EQ(p["period_3_score_b"], "0");
    EXPECT_EQ(p["overtime_1_score"], "");
    EXPECT_EQ(p["shootout_score"], "");
    EXPECT_EQ(p["score"], "2:0");
    // The demo's tournament has two periods: no third one to print.
    EXPECT_EQ(api.Get("/hockey-match/protocol/" + pid).parsed()["period_3_score"], "");

    // Clean-up runs in this order, events first, then the game and then its tournament, so later
    // tests of the shared server see only the demo's protocols when they list by num.
    ASSERT_EQ(api.Get("/hockey-match/remove-protocol-events/" + gameId).status, 200);
    ASSERT_EQ(api.Delete("/apiv1/protocols/" + gameId).status, 200);
    ASSERT_EQ(api.Delete("/apiv1/tournaments/" + threePeriods).status, 200);
}

} // namespace
