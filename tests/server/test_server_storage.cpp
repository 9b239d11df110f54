// Uploads, request size limits, concurrent clients, a crash in the middle of work, the demo league
// and the command line.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Storage, UploadsAreStoredAndAnsweredWithTheirId)
{
    ServerProcess server;
    ApiClient api(server);
    std::string photo = "\xFF\xD8\xFF\xE0 not really a picture";
    photo += std::string(1, '\0') + "binary tail";
    const Answer a = api.Upload(photo);
    ASSERT_EQ(a.status, 200) << a.body;
    const json answer = a.parsed();
    ASSERT_TRUE(answer.is_array());
    ASSERT_EQ(answer.size(), 1u);
    const std::string id = answer[0]["ID"];
    EXPECT_FALSE(id.empty());
    // Kept in the storage folder, or in the PostgreSQL database that several instances share.
    if (!TestDatabase::Available()) {
        EXPECT_EQ(ReadFile(server.storagePath() + "/" + id), photo);
    }
    EXPECT_EQ(api.Get("/storage/" + id).body, photo);
    EXPECT_NE(api.Upload(photo).parsed()[0]["ID"], id); // every upload is a file of its own

    const Answer wrongPart = api.Upload(photo, "picture");
    EXPECT_EQ(wrongPart.status, 400);
    EXPECT_NE(wrongPart.body.find("file"), std::string::npos);
    EXPECT_EQ(api.Get("/storage/..%2Fleague.db").status, 404);
}

TEST(Storage, OversizedBodiesAreRefusedAndTheServerGoesOn)
{
    ServerProcess server;
    ApiClient api(server);
    const Answer photo = api.Upload(std::string(10 * 1024 * 1024 + 1, 'x'));
    EXPECT_EQ(photo.status, 413);
    EXPECT_FALSE(photo.body.empty());
    EXPECT_FALSE(std::filesystem::exists(server.storagePath()) && !std::filesystem::is_empty(server.storagePath()));

    const Answer huge = api.Put("/apiv1/persons", R"({"name":")" + std::string(17 * 1024 * 1024, 'a') + R"("})");
    EXPECT_EQ(huge.status, 413);
    EXPECT_EQ(api.List("persons", "&&", "_ID").parsed().size(), 0u);
    EXPECT_EQ(api.Upload("small").status, 200); // still serving, still storing
}

TEST(Storage, ConcurrentClientsLoseNothing)
{
    ServerProcess server;
    constexpr int Threads = 4, Each = 25;
    std::mutex m;
    std::set<std::string> ids;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            ApiClient api(server);
            for (int i = 0; i < Each; ++i) {
                const std::string id = api.Create("teams", {{"name", "Команда " + std::to_string(t * 100 + i)}});
                api.List("teams", "&&orderBy[name]=asc", "_ID,name"); // reads while others write
                std::lock_guard lock(m);
                ids.insert(id);
            }
        });
    for (auto &w : workers)
        w.join();
    ASSERT_EQ(ids.size(), static_cast<size_t>(Threads * Each));
    ApiClient api(server);
    const json rows = api.List("teams", "&&", "_ID,name").parsed();
    ASSERT_EQ(rows.size(), ids.size());
    for (const auto &row : rows)
        EXPECT_TRUE(ids.count(row[0].get<std::string>()));
}

TEST(Storage, AKilledServerKeepsEveryAcknowledgedRecord)
{
    ServerProcess server({.demo = true});
    ApiClient setup(server);
    const std::string pid = setup.List("protocols", "&&", "_ID").parsed()[0][0];

    std::mutex m;
    std::vector<std::string> records, events;
    std::atomic<int> acknowledged{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&, t] {
            ApiClient api(server);
            for (int i = 0; i < 100000; ++i) {
                if (t == 0) {
                    char guid[40];
                    std::snprintf(guid, sizeof guid, "{00000000-0000-0000-0000-%012d}", i);
                    json e{{"GUID", guid},           {"action", "0. Common"}, {"time", i},
                           {"tournament", Ref("t")}, {"protocol", Ref(pid)},  {"round", 1},
                           {"mode", "custom"},       {"text", "сообщение"}};
                    if (api.Put("/hockey-match/action", e).status != 200)
                        return;
                    std::lock_guard lock(m);
                    events.push_back(guid);
                } else {
                    const Answer a = api.Put("/apiv1/stadiums", json{{"name", "Стадион " + std::to_string(i)}});
                    if (a.status != 200)
                        return;
                    std::lock_guard lock(m);
                    records.push_back(a.parsed().get<std::string>());
                }
                ++acknowledged;
            }
        });
    while (acknowledged < 60)
        std::this_thread::yield();
    server.kill(); // in the middle of the writers' work
    for (auto &w : workers)
        w.join();

    server.start();
    ApiClient api(server);
    for (const auto &id : records)
        EXPECT_EQ(api.Get("/apiv1/stadiums/" + id).status, 200) << id;
    EXPECT_GE(api.List("stats_events", "&filters[protocol]=" + pid + "&", "_ID").parsed().size(), events.size());
    for (const auto &guid : events) // each acknowledged event is known: a resend is not stored again
        EXPECT_EQ(api.Get("/hockey-match/remove-event/" + guid.substr(1, 36)).parsed()["res"], true) << guid;
}

bool IsDuration(const json &v)
{
    const std::string s = v.is_string() ? v.get<std::string>() : "";
    return s.size() == 8 && s[2] == ':' && s[5] == ':' && std::isdigit(static_cast<unsigned char>(s[0]));
}

TEST(Demo, TheDemoLeagueIsReadyToPlay)
{
    ServerProcess server({.demo = true});
    ApiClient api(server);
    for (const char *one : {"seasons", "stadiums", "weathers", "competition_types"})
        EXPECT_GE(api.List(one, "&&", "_ID,name").parsed().size(), 2u) << one;
    EXPECT_GE(api.List("persons", "&filters[is_trainer]=1&", "_ID").parsed().size(), 4u);
    EXPECT_GE(api.List("persons", "&filters[is_judge]=1&", "_ID").parsed().size(), 8u);

    const json tournaments = api.List("tournaments", "&&", "_ID").parsed();
    ASSERT_EQ(tournaments.size(), 1u);
    const json t = api.Read("tournaments", tournaments[0][0]);
    EXPECT_EQ(t["period_cnt"], "2");
    for (const char *d : {"period_1_dur", "period_2_dur", "period_3_dur", "overtime_1_dur", "overtime_2_dur",
                          "timeout_dur", "compensate_timeout_dur", "deletes_w_dur", "deletes_b_dur"})
        EXPECT_TRUE(IsDuration(t[d])) << d;
    EXPECT_EQ(t["period_1_dur"], "00:45:00");
    for (const char *b : {"overtime", "countdown_on_third_delete", "exit_deleted_on_goal", "has_apply_for_tournament"})
        EXPECT_TRUE(t[b].is_boolean()) << b;
    EXPECT_TRUE(t["timeouts"].is_number());
    EXPECT_TRUE(t["season"].contains("name"));
    EXPECT_TRUE(t["competition_type"].contains("name"));

    const json apps =
        api.List("applies-for-tournament", "&filters[tournament]=" + t["_ID"].get<std::string>() + "&", "_ID").parsed();
    ASSERT_EQ(apps.size(), 1u);
    const json app = api.Read("applies-for-tournament", apps[0][0]);
    ASSERT_GE(app["teams"].size(), 4u);
    std::map<std::string, std::set<std::string>> applied; // team → players
    for (const auto &e : app["players"]) {
        EXPECT_TRUE(e["player"].contains("name"));
        applied[e["team"]["_ID"]].insert(e["player"]["_ID"]);
    }
    for (const auto &team : app["teams"])
        EXPECT_GE(applied[team["team"]["_ID"]].size(), 16u) << team;

    // Each protocol passes the protocol editor's roster checks and gives the live game both teams.
    const json protocols = api.List("protocols", "&filters[completed]=0&&orderBy[num]=asc", "_ID").parsed();
    ASSERT_GE(protocols.size(), 2u);
    for (const auto &row : protocols) {
        const json p = api.Read("protocols", row[0]);
        EXPECT_EQ(p["tournament"]["_ID"], t["_ID"]);
        // Within the ranges of the protocol editor's number fields, which would otherwise change them.
        for (const auto &[member, low, high] : std::vector<std::tuple<std::string, int, int>>{
                 {"num", 0, 9999}, {"play_spectators_cnt", 0, 1000}, {"play_temp", -100, 100}}) {
            EXPECT_GE(p[member].get<int>(), low) << member;
            EXPECT_LE(p[member].get<int>(), high) << member;
        }
        for (const char *ref : {"team_a", "team_b", "coach_a", "coach_b", "play_area", "play_weather", "primary_judge",
                                "judge_assistant_1", "judge_assistant_2", "secondary_judge", "play_inspector",
                                "judge_secretary_1", "judge_secretary_2", "judge_informator"})
            EXPECT_TRUE(p[ref].contains("name")) << ref;
        for (const char *side : {"team_a", "team_b"}) {
            const std::string team = p[side]["_ID"];
            int players = 0, captains = 0, keepers = 0;
            for (const auto &e : p["players"]) {
                if (e["team"]["_ID"] != team)
                    continue;
                ++players;
                captains += e["is_captain"].get<bool>();
                keepers += e["is_vr"].get<bool>();
                EXPECT_TRUE(applied[team].count(e["player"]["_ID"])) << "not in the application: " << e;
            }
            EXPECT_GE(players, 11) << side;
            EXPECT_EQ(captains, 1) << side;
            EXPECT_GE(keepers, 1) << side;
        }
    }

    // Started again with --demo on a league that has data: nothing is added.
    const size_t persons = api.List("persons", "&&", "_ID").parsed().size();
    server.stop();
    server.start();
    ApiClient again(server);
    EXPECT_EQ(again.List("persons", "&&", "_ID").parsed().size(), persons);
    EXPECT_EQ(again.List("tournaments", "&&", "_ID").parsed().size(), 1u);
}

// The league opens with one finished game: stored through the live game's events, completed by its
// end event, with a result and marks, and printable with its final score.
TEST(Demo, OneGameIsPlayedAndPrintsItsFinalScore)
{
    ServerProcess server({.demo = true});
    ApiClient api(server);
    const json ready = api.List("protocols", "&filters[completed]=0&&orderBy[num]=asc", "num,play_date").parsed();
    EXPECT_EQ(ready, json::parse(R"([[1,"2027-01-10"],[2,"2027-01-11"],[3,"2027-01-17"]])"));
    const json played = api.List("protocols", "&filters[completed]=1&", "_ID,num,play_date").parsed();
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0][1], 4);
    EXPECT_EQ(played[0][2], "2026-12-05");
    const std::string pid = played[0][0];
    // The games to play start with no events.
    for (const auto &row : api.List("protocols", "&filters[completed]=0&", "_ID").parsed())
        EXPECT_EQ(api.List("stats_events", "&filters[protocol]=" + row[0].get<std::string>() + "&", "_ID").parsed(),
                  json::array());

    const json p = api.Read("protocols", pid);
    const json results = api.List("stats_results", "&filters[protocol]=" + pid + "&", "_ID").parsed();
    ASSERT_EQ(results.size(), 1u);
    const json result = api.Read("stats_results", results[0][0]);
    EXPECT_EQ(result["team_a"]["_ID"], p["team_a"]["_ID"]);
    EXPECT_EQ(result["players"].size(), p["players"].size());

    const Answer a = api.Get("/hockey-match/protocol/" + pid);
    ASSERT_EQ(a.status, 200) << a.body;
    const json printable = a.parsed();
    for (const auto &[member, value] : std::vector<std::pair<std::string, json>>{
             {"completed", "да"},
             {"score", "3:1"},
             {"period_1_score", "1:1"},
             {"period_2_score", "2:0"},
             {"result_exists", "да"},
             {"game_time", "90:00"},
             {"date", "05.12.2026"},
             {"goal_1_time", "09:00"},
             {"goal_1_score", "1:0"},
             {"goal_2_team", p["team_b"]["name"]},
             {"goal_4_score", "3:1"},
             {"penalty_1_card", "Синяя карточка"},
             {"penalty_1_duration", "10:00"},
             {"team_a_player_1_score", "7"},
             {"team_b_player_14_score", "5"},
         })
        EXPECT_EQ(printable[member], value) << member;
    EXPECT_FALSE(printable["goal_1_assistant"].get<std::string>().empty());
    // From the start event to the end event, and the end event tells the final score.
    const std::string last = "event_" + std::to_string(printable["events_count"].get<long long>());
    EXPECT_NE(printable["event_1"].get<std::string>().find("Начало игры"), std::string::npos);
    EXPECT_NE(printable[last].get<std::string>().find("Итоговый счёт 3:1"), std::string::npos) << printable[last];
}

TEST(CommandLine, HelpNamesTheFlagsAndBadFlagsAreRefused)
{
    const std::string binary = std::getenv("HOCKEYS_SERVER");
    FILE *p = popen((binary + " --help").c_str(), "r");
    ASSERT_TRUE(p);
    std::string out;
    char buf[256];
    while (size_t n = fread(buf, 1, sizeof buf, p))
        out.append(buf, n);
    EXPECT_EQ(pclose(p), 0);
    for (const char *flag : {"--listen", "--db", "--storage", "--demo", "--help"})
        EXPECT_NE(out.find(flag), std::string::npos) << flag;
    for (const char *bad : {" --port 80", " --listen nowhere", " --listen 127.0.0.1:99999", " --db"})
        EXPECT_NE(std::system((binary + bad + " 2>/dev/null").c_str()), 0) << bad;
}

} // namespace
