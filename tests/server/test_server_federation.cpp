// Several server instances on one PostgreSQL database, as a federation runs them behind a load
// balancer: whatever instance a client reaches, every acknowledged write is stored once, an event
// sent to two instances at once is one event, and what one instance changed or stored the other
// reads.
// Runs on the test run's PostgreSQL cluster only (HOCKEYS_TEST_POSTGRES).
#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <set>
#include <thread>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

class Federation : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!TestDatabase::Available())
            GTEST_SKIP() << "needs a PostgreSQL cluster (HOCKEYS_TEST_POSTGRES)";
        // Both start at once on an empty database with --demo: the tables and the demo league are
        // made once.
        database = std::make_unique<TestDatabase>();
        const ServerOptions options{.demo = true, .database = database->url()};
        auto other = std::async(std::launch::async, [&] { return std::make_unique<ServerProcess>(options); });
        first = std::make_unique<ServerProcess>(options);
        second = other.get();
        ASSERT_TRUE(second && second->running());
    }
    void TearDown() override
    {
        first.reset();
        second.reset();
        database.reset();
    }

    ServerProcess &Instance(int n) { return n % 2 == 0 ? *first : *second; }

    std::unique_ptr<TestDatabase> database;
    std::unique_ptr<ServerProcess> first, second;
};

std::string Guid(int pair, int n)
{
    char buf[40];
    std::snprintf(buf, sizeof buf, "{0000FEDE-0000-0000-%04d-%012d}", pair, n);
    return buf;
}

TEST_F(Federation, EveryAcknowledgedWriteThroughEitherInstanceIsStoredOnce)
{
    ApiClient a(*first), b(*second);
    EXPECT_EQ(a.List("tournaments", "&&", "_ID").parsed().size(), 1u) << "one demo league, not two";
    EXPECT_EQ(a.Get("/apiv1/persons?&&", {{"columns", "_ID"}}).body,
              b.Get("/apiv1/persons?&&", {{"columns", "_ID"}}).body);
    const std::string pid = a.List("protocols", "&&orderBy[num]=asc", "_ID").parsed()[0][0];
    const std::string tid = a.List("tournaments", "&&", "_ID").parsed()[0][0];

    // Eight clients, four on each instance. Each creates teams and changes its own record; the
    // clients of a pair send the same events, one to each instance, at the same time.
    constexpr int Clients = 8, Rounds = 25;
    std::mutex m;
    std::vector<std::string> teams;
    std::map<std::string, std::set<std::string>> answers; // GUID → the answers it got
    std::vector<std::thread> workers;
    for (int c = 0; c < Clients; ++c)
        workers.emplace_back([&, c] {
            ApiClient api(Instance(c));
            std::string own;
            for (int i = 0; i < Rounds; ++i) {
                const Answer created =
                    api.Put("/apiv1/teams", json{{"name", "Команда " + std::to_string(c) + "-" + std::to_string(i)},
                                                 {"city", "Город " + std::to_string(c)}});
                ASSERT_EQ(created.status, 200) << created.body;
                const std::string id = created.parsed().get<std::string>();
                if (own.empty())
                    own = id;
                // A merge on a record of its own: the members it does not send stay.
                ASSERT_EQ(api.Put("/apiv1/teams/" + own, json{{"name", "Своя " + std::to_string(i)}}).status, 200);

                const json event{{"GUID", Guid(c / 2, i)}, {"action", "0. Common"},
                                 {"mode", "custom"},       {"text", "Сообщение " + std::to_string(i)},
                                 {"time", 60 * i},         {"round", 1},
                                 {"protocol", Ref(pid)},   {"tournament", Ref(tid)}};
                const Answer sent = api.Put("/hockey-match/action", event);
                ASSERT_EQ(sent.status, 200) << sent.body;
                std::lock_guard lock(m);
                teams.push_back(id);
                answers[event["GUID"]].insert(sent.body);
            }
        });
    for (auto &w : workers)
        w.join();
    ASSERT_FALSE(HasFatalFailure());

    ASSERT_EQ(teams.size(), static_cast<size_t>(Clients * Rounds));
    for (int n = 0; n < 2; ++n) {
        ApiClient api(Instance(n));
        const json rows = api.List("teams", "&&", "_ID,name,city").parsed();
        std::map<std::string, int> seen;
        for (const auto &row : rows)
            ++seen[row[0].get<std::string>()];
        for (const auto &id : teams)
            EXPECT_EQ(seen[id], 1) << id;
        for (int c = 0; c < Clients; ++c) {
            const json own = api.List("teams",
                                      "&filters[name]=Своя%20" + std::to_string(Rounds - 1) +
                                          "&filters[city]=Город%20" + std::to_string(c) + "&",
                                      "_ID")
                                 .parsed();
            EXPECT_EQ(own.size(), 1u) << "the last change of client " << c;
        }
    }

    // One event per GUID, however many instances received it, each answered alike.
    EXPECT_EQ(answers.size(), static_cast<size_t>(Clients / 2 * Rounds));
    for (const auto &[guid, bodies] : answers)
        EXPECT_EQ(bodies.size(), 1u) << guid;
    const json rows =
        b.List("stats_events", "&filters[protocol]=" + pid + "&&orderBy[timestamp]=asc", "_ID,timestamp").parsed();
    EXPECT_EQ(rows.size(), answers.size());
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LT(rows[i - 1][1].get<long long>(), rows[i][1].get<long long>()) << "timestamps strictly growing";
}

TEST_F(Federation, WhatOneInstanceChangedOrStoredTheOtherReadsAtOnce)
{
    ApiClient a(*first), b(*second);
    const std::string pid = a.List("protocols", "&&orderBy[num]=asc", "_ID").parsed()[0][0];
    const json protocol = b.Read("protocols", pid);
    const std::string team = protocol["team_a"]["_ID"];
    // Read through the second instance first, so that anything it would keep is there to go stale.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(b.Read("protocols", pid)["team_a"]["name"], protocol["team_a"]["name"]);
    ASSERT_EQ(a.Put("/apiv1/teams/" + team, json{{"name", "Переименованная"}}).status, 200);
    EXPECT_EQ(b.Read("protocols", pid)["team_a"]["name"], "Переименованная");
    EXPECT_EQ(b.List("protocols", "&filters[_ID]=" + pid + "&", "team_a.name").parsed()[0][0], "Переименованная");
    // A photo uploaded through one instance is served by the other.
    std::string photo = "\xFF\xD8 фото";
    photo += std::string(1, '\0') + std::string(100000, '\x7f');
    const Answer uploaded = a.Upload(photo);
    ASSERT_EQ(uploaded.status, 200) << uploaded.body;
    const std::string file = uploaded.parsed()[0]["ID"];
    EXPECT_EQ(b.Get("/storage/" + file).body, photo);
    EXPECT_EQ(b.Get("/storage/0" + file).status, 404);

    ASSERT_EQ(b.Delete("/apiv1/teams/" + team).status, 200);
    EXPECT_FALSE(a.Read("protocols", pid)["team_a"].contains("name")) << "a deleted team has no name to show";
    EXPECT_EQ(a.Get("/apiv1/teams/" + team).status, 404);
}

TEST_F(Federation, InstancesGoOnWhenTheDatabaseDropsTheirConnections)
{
    // A restart or failover of the database ends every connection the instances hold: the next
    // requests are answered on new ones, none fails for it.
    ApiClient a(*first), b(*second);
    const std::string team = a.Create("teams", {{"name", "До перезапуска"}});
    std::vector<std::thread> readers;
    for (int c = 0; c < 4; ++c) // several connections in each instance's pool
        readers.emplace_back([&, c] {
            ApiClient api(Instance(c));
            for (int i = 0; i < 10; ++i)
                api.Get("/apiv1/teams/" + team);
        });
    for (auto &r : readers)
        r.join();
    database->DropConnections();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(b.Get("/apiv1/teams/" + team).status, 200) << i;
        EXPECT_EQ(a.List("teams", "&&", "_ID").status, 200) << i;
    }
    EXPECT_EQ(a.Put("/apiv1/teams/" + team, json{{"name", "После"}}).status, 200);
    EXPECT_EQ(b.Read("teams", team)["name"], "После");
}

} // namespace
