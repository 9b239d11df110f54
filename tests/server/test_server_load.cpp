// The server under the load of a busy match evening: eight clients creating, changing and reading
// records and sending match events at once, for a while; then everything acknowledged must be
// there, whole, once. A second run kills the server (SIGKILL) twice in the middle of it and starts
// it again: the clients carry on against the new process, resend what got no answer, and still
// nothing acknowledged is lost.
//
// Each phase runs 10 s; HOCKEYS_LOAD_SECONDS=60 makes it a minute (the figures are the amount of
// load, not a speed to reach: nothing here is timed).
//
// "Whole" is checked through the records themselves: every record carries a payload of a length
// that changes with each version, its digest and its version, always written together, and a
// numbers array whose length is the version. A reader that ever saw a payload with another
// version's digest, or a cut array, saw a record half written.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Clients = 8;
const std::string Marker = "Нагрузка"; // the first name of every record the clients make

std::chrono::seconds PhaseLength()
{
    const char *env = std::getenv("HOCKEYS_LOAD_SECONDS");
    const int seconds = env ? std::atoi(env) : 0;
    return std::chrono::seconds(seconds > 0 ? seconds : 10);
}

std::uint64_t Fnv(const std::string &text)
{
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : text)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

// The content of version `v` of the record `key`: a payload whose length varies from a few hundred
// bytes to a few kilobytes, with Cyrillic in it, so a cut would fall anywhere.
json Content(const std::string &key, int v)
{
    std::string payload;
    const std::size_t length = 200 + Fnv(key + "/" + std::to_string(v)) % 4000;
    while (payload.size() < length)
        payload += key + " версия " + std::to_string(v) + "; ";
    json numbers = json::array();
    for (int i = 0; i < v; ++i)
        numbers.push_back(i);
    return {{"last_name", key}, {"first_name", Marker}, {"payload", payload}, {"digest", std::to_string(Fnv(payload))},
            {"version", v},     {"numbers", numbers}};
}

// Whether a record read back is one whole version of its record; the version, or -1.
int WholeVersion(const json &record)
{
    if (!record.is_object() || !record.contains("payload") || !record.contains("version") ||
        !record.contains("last_name") || !record["payload"].is_string() || !record["version"].is_number_integer())
        return -1;
    const int v = record["version"].get<int>();
    const json expected = Content(record["last_name"].get<std::string>(), v);
    for (const char *member : {"payload", "digest", "numbers", "first_name"})
        if (!record.contains(member) || record[member] != expected[member])
            return -1;
    return v;
}

// What the clients know of their writes: acknowledged (an answer 200 came back) and attempted.
struct TLedger
{
    struct TRecord
    {
        std::string id;      // the _ID answered to the create; empty until one was acknowledged
        int acked = 0;       // last version acknowledged
        int attempted = 0;   // last version sent
        int lostCreates = 0; // creates sent without an answer: each may have made a record
    };
    std::mutex m;
    std::map<std::string, TRecord> records;          // by key
    std::map<std::string, int> eventsAcked;          // GUID -> time, answered
    std::map<std::string, int> eventsPending;        // GUID -> time, sent without an answer yet
    std::map<std::string, std::string> eventAnswers; // GUID -> the first answer
    std::vector<std::string> failures;               // what a client saw that it must never see

    void Fail(const std::string &what)
    {
        std::lock_guard lock(m);
        failures.push_back(what);
    }
};

// Where the server is now: the port changes when it is started again.
struct TTarget
{
    std::atomic<int> port{0};
    std::atomic<bool> down{false};
};

class TLoadClient
{
  public:
    TLoadClient(int n, TLedger &ledger, TTarget &target, std::string protocol)
        : FN(n), FLedger(ledger), FTarget(target), FProtocol(std::move(protocol))
    {
    }

    // Works until the deadline; then sends what still has no answer, once the server is there, and
    // some of what was answered once more, as the program does when an answer was lost on its way.
    void Run(Clock::time_point deadline)
    {
        for (std::uint64_t step = 0; Clock::now() < deadline; ++step) {
            if (FTarget.down) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                continue;
            }
            switch (step % 8) {
            case 0:
            case 4:
                Create();
                break;
            case 1:
            case 5:
                Change();
                break;
            case 2:
            case 6:
                Event();
                break;
            case 3:
                ReadOwn();
                break;
            case 7:
                ReadList();
                break;
            }
        }
        ResendPending();
    }

    void ResendPending()
    {
        std::map<std::string, int> pending;
        {
            std::lock_guard lock(FLedger.m);
            for (const auto &[guid, time] : FLedger.eventsPending)
                if (time / 1000000 == FN)
                    pending.emplace(guid, time);
        }
        {
            std::lock_guard lock(FLedger.m);
            int n = 0;
            for (const auto &[guid, time] : FLedger.eventsAcked)
                if (time / 1000000 == FN && n++ % 4 == 0)
                    pending.emplace(guid, time);
        }
        for (const auto &[guid, time] : pending)
            for (int attempt = 0; attempt < 200 && !SendEvent(guid, time); ++attempt)
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }

  private:
    std::string Tag() const { return std::to_string(FN); }

    httplib::Client &Http()
    {
        const int port = FTarget.port;
        if (!FHttp || FPort != port) {
            FHttp = std::make_unique<httplib::Client>("127.0.0.1", port);
            FHttp->set_url_encode(false);
            FHttp->set_default_headers({{"Authorization", ServerProcess::authorization()}});
            FHttp->set_connection_timeout(std::chrono::seconds(2));
            FHttp->set_read_timeout(std::chrono::seconds(30));
            FHttp->set_keep_alive(true);
            FPort = port;
        }
        return *FHttp;
    }

    // The answer's status and body; status 0 when none came (the server is gone).
    std::pair<int, std::string> Put(const std::string &path, const json &body)
    {
        const auto r = Http().Put(path, body.dump(), "application/json; charset=utf-8");
        if (!r) {
            FHttp.reset();
            return {0, {}};
        }
        return {r->status, r->body};
    }
    std::pair<int, std::string> Get(const std::string &path, const httplib::Headers &headers = {})
    {
        const auto r = Http().Get(path, headers);
        if (!r) {
            FHttp.reset();
            return {0, {}};
        }
        return {r->status, r->body};
    }

    // A status other than 200 or "no answer" is a fault whatever the load.
    bool Answered(int status, const std::string &body, const std::string &what)
    {
        if (status != 0 && status != 200)
            FLedger.Fail(what + ": " + std::to_string(status) + " " + body);
        return status == 200;
    }

    void Create()
    {
        const std::string key = "c" + Tag() + "-" + std::to_string(FCreated++);
        {
            std::lock_guard lock(FLedger.m);
            FLedger.records[key].attempted = 1;
        }
        const auto [status, body] = Put("/apiv1/persons", Content(key, 1));
        const bool ok = Answered(status, body, "create " + key);
        std::lock_guard lock(FLedger.m);
        auto &r = FLedger.records[key];
        if (!ok) {
            ++r.lostCreates;
            return;
        }
        r.id = json::parse(body).get<std::string>();
        r.acked = 1;
        FOwn.push_back(key);
    }

    void Change()
    {
        if (FOwn.empty())
            return;
        const std::string key = FOwn[FStep++ % FOwn.size()];
        std::string id;
        int v = 0;
        {
            std::lock_guard lock(FLedger.m);
            auto &r = FLedger.records[key];
            id = r.id;
            v = ++r.attempted;
        }
        json change = Content(key, v);
        change.erase("first_name"); // a merge: what is not sent stays
        change.erase("last_name");
        const auto [status, body] = Put("/apiv1/persons/" + id, change);
        const bool ok = Answered(status, body, "change " + key);
        std::lock_guard lock(FLedger.m);
        if (ok)
            FLedger.records[key].acked = v;
    }

    bool SendEvent(const std::string &guid, int time)
    {
        const json event{{"GUID", guid},           {"action", "0. Common"},      {"time", time},
                         {"tournament", Ref("t")}, {"protocol", Ref(FProtocol)}, {"round", 1},
                         {"mode", "custom"},       {"text", "Сообщение " + guid}};
        const auto [status, body] = Put("/hockey-match/action", event);
        const bool ok = Answered(status, body, "event " + guid);
        if (ok && !json::parse(body).is_array())
            FLedger.Fail("event " + guid + " answered " + body);
        std::lock_guard lock(FLedger.m);
        if (ok) {
            FLedger.eventsPending.erase(guid);
            FLedger.eventsAcked[guid] = time;
            // A resent event is answered with the messages it got the first time.
            const auto [first, inserted] = FLedger.eventAnswers.emplace(guid, body);
            if (!inserted && first->second != body)
                FLedger.failures.push_back("event " + guid + " answered " + body + ", first " + first->second);
        }
        return ok;
    }

    void Event()
    {
        const int n = FEvents++;
        char guid[40];
        std::snprintf(guid, sizeof guid, "{00000000-0000-4000-%04d-%012d}", FN, n);
        const int time = FN * 1000000 + n; // tells the statistics rows apart
        {
            std::lock_guard lock(FLedger.m);
            FLedger.eventsPending[guid] = time;
        }
        SendEvent(guid, time);
    }

    // Reading one's own record gives the last version acknowledged, or a later one sent since.
    void ReadOwn()
    {
        if (FOwn.empty())
            return;
        const std::string key = FOwn[FStep++ % FOwn.size()];
        std::string id;
        int acked = 0;
        {
            std::lock_guard lock(FLedger.m);
            id = FLedger.records[key].id;
            acked = FLedger.records[key].acked;
        }
        const auto [status, body] = Get("/apiv1/persons/" + id);
        if (!Answered(status, body, "read " + key))
            return;
        const int v = WholeVersion(json::parse(body, nullptr, false));
        if (v < acked)
            FLedger.Fail("read " + key + ": version " + std::to_string(v) + ", acknowledged " + std::to_string(acked));
    }

    // Every row of a list read while others write is one whole version of its record.
    void ReadList()
    {
        const auto [status, body] =
            Get("/apiv1/persons?&filters[first_name]=" + Marker + "&orderBy[last_name]=desc&",
                {{"columns", "_ID,last_name,first_name,payload,digest,version,numbers"}, {"limit", "40"}});
        if (!Answered(status, body, "list"))
            return;
        const json rows = json::parse(body, nullptr, false);
        if (!rows.is_array())
            return FLedger.Fail("list answered " + body.substr(0, 200));
        for (const json &row : rows) {
            const json record{{"last_name", row[1]}, {"first_name", row[2]}, {"payload", row[3]},
                              {"digest", row[4]},    {"version", row[5]},    {"numbers", row[6]}};
            if (WholeVersion(record) < 1)
                FLedger.Fail("list row of " + row[1].dump() + " is not whole");
        }
    }

    int FN;
    TLedger &FLedger;
    TTarget &FTarget;
    std::string FProtocol;
    std::unique_ptr<httplib::Client> FHttp;
    int FPort = 0;
    int FCreated = 0, FEvents = 0;
    std::size_t FStep = 0;
    std::vector<std::string> FOwn; // keys of the records this client's creates made
};

// The league after the load: every acknowledged write there, whole, once.
void CheckLeague(ServerProcess &server, TLedger &ledger, const std::string &protocol)
{
    ApiClient api(server);
    for (const auto &f : ledger.failures)
        ADD_FAILURE() << f;

    std::map<std::string, std::vector<int>> stored; // key -> versions of its records
    const Answer list = api.List("persons", "&filters[first_name]=" + Marker + "&", "_ID,last_name");
    ASSERT_EQ(list.status, 200) << list.body;
    for (const json &row : list.parsed()) {
        const Answer a = api.Get("/apiv1/persons/" + row[0].get<std::string>());
        ASSERT_EQ(a.status, 200);
        const json record = a.parsed();
        const int v = WholeVersion(record);
        EXPECT_GE(v, 1) << "half written: " << a.body.substr(0, 300);
        stored[record["last_name"].get<std::string>()].push_back(v);
    }
    std::size_t acknowledged = 0;
    for (const auto &[key, r] : ledger.records) {
        SCOPED_TRACE(key);
        const auto &versions = stored[key];
        if (!r.id.empty()) {
            ++acknowledged;
            const Answer a = api.Get("/apiv1/persons/" + r.id);
            ASSERT_EQ(a.status, 200) << "an acknowledged record is gone";
            const int v = WholeVersion(a.parsed());
            EXPECT_GE(v, r.acked);
            EXPECT_LE(v, r.attempted);
        }
        // A create whose answer was lost may have made a record too, never more than one each.
        EXPECT_GE(versions.size(), r.id.empty() ? 0u : 1u);
        EXPECT_LE(versions.size(), (r.id.empty() ? 0u : 1u) + static_cast<std::size_t>(r.lostCreates));
    }
    for (const auto &[key, versions] : stored)
        EXPECT_TRUE(ledger.records.count(key)) << "a record nobody wrote: " << key;
    EXPECT_GT(acknowledged, 0u);

    // Every event once: resent or not, acknowledged or left without an answer.
    EXPECT_TRUE(ledger.eventsPending.empty()) << ledger.eventsPending.size() << " events never delivered";
    const Answer events = api.List("stats_events", "&filters[protocol]=" + protocol + "&", "eventTime");
    ASSERT_EQ(events.status, 200);
    std::map<int, int> rows;
    for (const json &row : events.parsed())
        ++rows[row[0].get<int>()];
    std::size_t ours = 0;
    for (const auto &[guid, time] : ledger.eventsAcked) {
        EXPECT_EQ(rows[time], 1) << guid;
        ++ours;
    }
    EXPECT_EQ(rows.size(), ours) << "statistics rows of events nobody acknowledged";
    EXPECT_GT(ours, 0u);
}

std::string FirstProtocol(ServerProcess &server)
{
    ApiClient api(server);
    return api.List("protocols", "&&", "_ID").parsed()[0][0].get<std::string>();
}

} // namespace

TEST(ServerLoad, EightClientsWritingAndReadingLoseNothingAndSeeNothingHalfWritten)
{
    ServerProcess server({.demo = true});
    const std::string protocol = FirstProtocol(server);
    TLedger ledger;
    TTarget target;
    target.port = server.port();
    const auto deadline = Clock::now() + PhaseLength();
    std::vector<std::thread> clients;
    for (int n = 0; n < Clients; ++n)
        clients.emplace_back([&, n] { TLoadClient(n, ledger, target, protocol).Run(deadline); });
    for (auto &c : clients)
        c.join();
    // Nothing failed to get an answer while the server ran all along.
    for (const auto &[key, r] : ledger.records)
        EXPECT_EQ(r.lostCreates, 0) << key;
    EXPECT_TRUE(server.running());
    CheckLeague(server, ledger, protocol);
}

TEST(ServerLoad, KilledAndRestartedMidLoadTheServerLosesNoAcknowledgedWrite)
{
    ServerProcess server({.demo = true});
    const std::string protocol = FirstProtocol(server);
    TLedger ledger;
    TTarget target;
    target.port = server.port();
    const auto length = PhaseLength();
    const auto start = Clock::now();
    const auto deadline = start + length;
    std::vector<std::thread> clients;
    for (int n = 0; n < Clients; ++n)
        clients.emplace_back([&, n] { TLoadClient(n, ledger, target, protocol).Run(deadline); });

    // Twice, in the middle of the clients' work: a crash, a moment without a server, a new one.
    for (int kill = 1; kill <= 2; ++kill) {
        std::this_thread::sleep_until(start + length * kill / 3);
        server.kill();
        target.down = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        server.start();
        target.port = server.port();
        target.down = false;
    }
    for (auto &c : clients)
        c.join();
    int lost = 0;
    for (const auto &[key, r] : ledger.records)
        lost += r.lostCreates;
    std::cout << "creates left without an answer by the kills: " << lost << "\n";
    CheckLeague(server, ledger, protocol);
}
