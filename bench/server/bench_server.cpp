// How fast the server answers what the program asks most, each figure beside a baseline measured in
// the same run on the same machine, so the ratio says what the server adds:
//   record GET with 8 keep-alive clients   vs  a bare cpp-httplib handler answering the same text
//   record PUT (create)                     vs  INSERT + COMMIT on the same SQLite file
//   list of 10,000 persons (filter, order,  vs  the same SQL with json_group_array on the same database
//   columns)
// Pairs are measured alternately and the medians compared. Then Google Benchmark figures of a few
// other requests.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <thread>

#include "StoredPersons.h"
#include "server/ApiClient.h"

using namespace hockeys::test;
using Clock = std::chrono::steady_clock;

namespace {

// These persons are added on top of the demo league, so the list figure runs over more than 10,000
// records.
constexpr int ExtraPersons = 10000;
const char *const PersonColumns = "_ID,name,birthday,city,is_player,is_trainer,is_judge";
// The query keeps players only, ordered by name ascending. PersonList's SQL baseline repeats this
// filter and order.
const char *const PersonQuery = "/apiv1/persons?&filters[is_player]=1&&orderBy[name]=asc";

// Each of the 24 characters takes the low four bits of one draw, giving one of sixteen hex digits.
std::string RandomId(std::mt19937_64 &engine)
{
    static const char *digits = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 24; ++i)
        id += digits[engine() & 15];
    return id;
}

// The demo league and 10,000 persons more, written straight into the file as the server stores
// records (creating them over HTTP one by one would take minutes).
void AddPersons(const std::string &file)
{
    // Seed 42 makes every run store the same persons. Names draw a number below 100,000, so two
    // persons may share a name. Birthdays come from i: i = 23 gives 1993-06-13 (23 % 10 = 3, 1 +
    // 23 % 9 = 6).
    bench::StorePersons(file, ExtraPersons, 42, [](int i, std::mt19937_64 &engine) {
        return json{{"image", ""},
                    {"name", "Игрок " + std::to_string(engine() % 100000) + " Иванович"},
                    {"first_name", "Игрок"},
                    {"last_name", "Иван"},
                    {"sur_name", "Иванович"},
                    {"birthday",
                     "199" + std::to_string(i % 10) + "-0" + std::to_string(1 + i % 9) + "-1" + std::to_string(i % 10)},
                    {"is_player", i % 3 != 0},
                    {"is_trainer", i % 7 == 0},
                    {"is_judge", i % 11 == 0},
                    {"judge_category", ""},
                    {"city", "Город " + std::to_string(i % 40)}};
    });
}

ServerProcess &Server()
{
    // The function-static server starts once per process and is shared by every figure and every
    // Google Benchmark case. The persons are written into its database while it is stopped, and it
    // starts again on the filled file.
    static std::unique_ptr<ServerProcess> server = [] {
        ServerOptions o;
        o.demo = true;
        // A binary is set only when HOCKEYS_SERVER is not in the environment. Otherwise the built
        // one is used.
        if (!std::getenv("HOCKEYS_SERVER"))
            o.binary = HOCKEYS_SERVER_BINARY;
        auto s = std::make_unique<ServerProcess>(o);
        s->stop();
        AddPersons(s->dbPath());
        s->start();
        return s;
    }();
    return *server;
}

// For an even count this takes the upper of the two middle values. With 200 samples that is the
// sorted element at index 100. With 3 or 9 samples it is the exact middle.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Keep-alive and TCP_NODELAY keep each client on one connection without small-packet delay. URL
// encoding is off so the query's brackets are sent as written. Every request carries the server's
// authorization header.
std::unique_ptr<httplib::Client> KeptClient(int port)
{
    auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
    c->set_keep_alive(true);
    c->set_tcp_nodelay(true);
    c->set_url_encode(false);
    c->set_default_headers({{"Authorization", ServerProcess::authorization()}});
    return c;
}

// Requests per second of `clients` threads, each on its own kept connection, for `span`.
double RequestsPerSecond(int port, const std::string &path, int clients, std::chrono::milliseconds span)
{
    std::atomic<bool> stop{false};
    std::atomic<long> done{0}, failed{0};
    std::vector<std::thread> threads;
    // Each thread opens its own kept client, so the figure measures how the server handles
    // concurrent connections.
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&] {
            auto c = KeptClient(port);
            long mine = 0;
            while (!stop) {
                auto r = c->Get(path);
                if (!r || r->status != 200)
                    ++failed;
                // Every request counts toward the rate, answered or not. The refused ones are also
                // tallied in failed and reported below.
                ++mine;
            }
            // Each thread counts locally and adds to the shared atomic once, at the end, so
            // counting adds no contention while timing.
            done += mine;
        });
    const auto start = Clock::now();
    std::this_thread::sleep_for(span);
    stop = true;
    for (auto &t : threads)
        t.join();
    // Time runs from the start until every thread has joined, which includes each thread's last
    // request. For example, 12,000 requests in 1.5 s give 8,000 req/s.
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed > 0)
        std::fprintf(stderr, "%ld failed requests on %s\n", failed.load(), path.c_str());
    return static_cast<double>(done) / seconds;
}

void Row(const char *what, double figure, double baseline, const char *unit, double ratio, const char *target)
{
    std::printf("%-46s %12.2f %-6s %12.2f %-6s %8.2f   %s\n", what, figure, unit, baseline, unit, ratio, target);
}

void RecordReads(const std::string &collection, const std::string &id, const char *target)
{
    ServerProcess &server = Server();
    const std::string path = "/apiv1/" + collection + "/" + id;
    // The body is fetched once from the real server, so the bare handler answers with
    // byte-identical text.
    const std::string body = KeptClient(server.port())->Get(path)->body;
    // The bare handler answers the same text, as a server without storage or checks would.
    httplib::Server bare;
    bare.set_tcp_nodelay(true);
    bare.set_keep_alive_max_count(1000);
    // The ".*" pattern makes the bare server answer any path with that same body.
    bare.Get(".*", [&body](const httplib::Request &, httplib::Response &res) {
        res.set_content(body, "application/json; charset=utf-8");
    });
    // The bare server binds any free loopback port and listens on its own thread until stop().
    const int barePort = bare.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { bare.listen_after_bind(); });
    std::vector<double> ours, base;
    // Three rounds alternate the server and the bare handler, each 1.5 s of 8 clients. The median
    // of three is the middle round.
    for (int round = 0; round < 3; ++round) {
        ours.push_back(RequestsPerSecond(server.port(), path, 8, std::chrono::milliseconds(1500)));
        base.push_back(RequestsPerSecond(barePort, path, 8, std::chrono::milliseconds(1500)));
    }
    bare.stop();
    listener.join();
    const std::string what = "record GET (" + collection + "), 8 kept clients";
    // For throughput the ratio is ours over bare, so higher is better. A target of ">= 0.3" asks
    // the server to reach at least 30% of the bare handler's rate.
    Row(what.c_str(), Median(ours), Median(base), "req/s", Median(ours) / Median(base), target);
}

void RecordCreates()
{
    ServerProcess &server = Server();
    auto c = KeptClient(server.port());
    sqlite3 *db = nullptr;
    // This opens the server's own database file beside the running server. The busy timeout makes
    // a locked database wait up to 5 s instead of failing.
    sqlite3_open(server.dbPath().c_str(), &db);
    sqlite3_busy_timeout(db, 5000);
    bench::ExecOrDie(db, "PRAGMA journal_mode=WAL");
    bench::ExecOrDie(db, "PRAGMA synchronous=FULL");
    // Baseline rows go into a table of their own, apart from the records table the server stores
    // in.
    bench::ExecOrDie(db, "CREATE TABLE IF NOT EXISTS bench_baseline (id TEXT, body TEXT)");
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO bench_baseline (id, body) VALUES (?1, ?2)", -1, &insert, nullptr);
    std::mt19937_64 engine{7};
    std::vector<double> ours, base;
    // Ten rounds of twenty give 200 samples per side, in milliseconds. Alternating rounds spreads
    // any drift over both sides.
    for (int round = 0; round < 10; ++round) {
        for (int i = 0; i < 20; ++i) {
            const json body{{"name", "Стадион " + std::to_string(round * 100 + i)}};
            const auto start = Clock::now();
            auto r = c->Put("/apiv1/stadiums", body.dump(), "application/json");
            ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            if (!r || r->status != 200)
                std::fprintf(stderr, "create failed\n");
        }
        for (int i = 0; i < 20; ++i) {
            const std::string id = RandomId(engine);
            const std::string body = json{{"name", "Стадион " + std::to_string(round * 100 + i)}}.dump();
            const auto start = Clock::now();
            // BEGIN and COMMIT fall inside the timed span, so each baseline sample is one full
            // durable transaction per row, like one create.
            bench::ExecOrDie(db, "BEGIN");
            sqlite3_bind_text(insert, 1, id.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, body.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(insert);
            sqlite3_reset(insert);
            bench::ExecOrDie(db, "COMMIT");
            base.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    // Here lower is better: a create may cost at most three times a bare committed insert.
    Row("record PUT (create), median", Median(ours), Median(base), "ms", Median(ours) / Median(base), "<= 3");
}

void PersonList()
{
    ServerProcess &server = Server();
    auto c = KeptClient(server.port());
    // Both headers name the same columns, as a request for rows of values does.
    const httplib::Headers headers = {{"columns", PersonColumns}, {"array", PersonColumns}};
    sqlite3 *db = nullptr;
    sqlite3_open_v2(server.dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *same = nullptr;
    // The SQL filters the same way, orders by name then insertion sequence, and folds the rows
    // into one JSON array text inside SQLite.
    sqlite3_prepare_v2(db,
                       "SELECT json_group_array(json_array(id, body -> '$.name', body -> '$.birthday',"
                       " body -> '$.city', body -> '$.is_player', body -> '$.is_trainer', body -> '$.is_judge'))"
                       " FROM (SELECT id, body FROM records WHERE collection = 'persons'"
                       " AND json_extract(body, '$.is_player') = 1 ORDER BY json_extract(body, '$.name'), seq)",
                       -1, &same, nullptr);
    std::vector<double> ours, base;
    std::string answer, baseline;
    for (int round = 0; round < 9; ++round) {
        auto start = Clock::now();
        auto r = c->Get(PersonQuery, headers);
        ours.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        // A failed request leaves the answer empty.
        answer = r ? r->body : "";
        start = Clock::now();
        sqlite3_step(same);
        // The one aggregate row is read and reset each round, so the statement runs again next
        // round.
        baseline = reinterpret_cast<const char *>(sqlite3_column_text(same, 0));
        sqlite3_reset(same);
        base.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    sqlite3_finalize(same);
    sqlite3_close(db);
    Row("list of persons: filter, order, columns", Median(ours), Median(base), "ms", Median(ours) / Median(base),
        "<= 1.5");
    // The printout gives the row count and byte size of the server's answer, and whether it is
    // textually identical to the SQL baseline's.
    std::printf("  (%zu rows, %zu bytes; the same text as the baseline's: %s)\n", json::parse(answer).size(),
                answer.size(), answer == baseline ? "yes" : "no");
}

void BM_ReadProtocol(benchmark::State &state)
{
    auto c = KeptClient(Server().port());
    ApiClient api(Server());
    // The protocol id is taken from the first row of the list's _ID column.
    const std::string id = api.List("protocols", "&&", "_ID").parsed()[0][0];
    for (auto _ : state)
        benchmark::DoNotOptimize(c->Get("/apiv1/protocols/" + id));
}
BENCHMARK(BM_ReadProtocol)->Unit(benchmark::kMicrosecond);

void BM_PrintableProtocol(benchmark::State &state)
{
    auto c = KeptClient(Server().port());
    ApiClient api(Server());
    const std::string id = api.List("protocols", "&&", "_ID").parsed()[0][0];
    for (auto _ : state)
        benchmark::DoNotOptimize(c->Get("/hockey-match/protocol/" + id));
}
BENCHMARK(BM_PrintableProtocol)->Unit(benchmark::kMicrosecond);

void BM_GameEvent(benchmark::State &state)
{
    auto c = KeptClient(Server().port());
    ApiClient api(Server());
    // This uses the second protocol, so events posted here land on a different protocol from the
    // one read above.
    const std::string protocol = api.List("protocols", "&&", "_ID").parsed()[1][0];
    long n = 0;
    for (auto _ : state) {
        char guid[64];
        // n makes the GUID unique on each iteration, so no event repeats an earlier one.
        std::snprintf(guid, sizeof guid, "{BE000000-0000-0000-0000-%012ld}", ++n);
        json e{{"GUID", guid},           {"action", "0. Common"},     {"time", n},
               {"tournament", Ref("t")}, {"protocol", Ref(protocol)}, {"round", 1},
               {"mode", "custom"},       {"text", "Сообщение"}};
        auto r = c->Put("/hockey-match/action", e.dump(), "application/json");
        if (!r || r->status != 200)
            state.SkipWithError("event refused");
    }
}
BENCHMARK(BM_GameEvent)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Calling Server() first starts and fills the server before anything is measured.
    Server();
    ApiClient api(Server());
    const std::string person = api.List("persons", "&&", "_ID", "1").parsed()[0][0];
    const std::string protocol = api.List("protocols", "&&", "_ID").parsed()[0][0];
    std::printf("hockeys-server, %u cores; %d persons more than the demo league\n", std::thread::hardware_concurrency(),
                ExtraPersons);
    std::printf("%-46s %19s %19s %8s   %s\n", "", "figure", "baseline", "ratio", "target");
    RecordReads("persons", person, ">= 0.3");
    // A protocol names some forty people, each looked up for its name: no target, for comparison.
    RecordReads("protocols", protocol, "");
    RecordCreates();
    PersonList();
    std::printf("\n");
    // Google Benchmark runs after the paired figures and reads its flags from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
