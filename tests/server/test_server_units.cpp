// The server's shortcuts against the long way they stand for: strings written by hand as nlohmann
// writes them, and records answered from their stored text as ExpandRecord + dump answers them; the
// storage's promises to several readers, writers and processes. The storage is an SQLite file, or
// a fresh PostgreSQL database when the run has a cluster (HOCKEYS_TEST_POSTGRES).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <future>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "server/Database.h"
#include "server/Records.h"
#include "server/Schema.h"
#include "server/TestDatabase.h"

using namespace hockeys::server;
using hockeys::test::TestDatabase;

namespace {

std::string Dumped(const std::string &text)
{
    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Hex(const std::string &text)
{
    std::string out;
    char buf[4];
    for (unsigned char c : text) {
        std::snprintf(buf, sizeof buf, "%02x ", c);
        out += buf;
    }
    return out;
}

TEST(JsonText, WritesEveryStringAsNlohmannDoes)
{
    std::vector<std::string> cases = {"",
                                      "abc-123_X",
                                      "Петров Кирилл Николаевич",
                                      "«Кавычки» \"и\" \\ слеш / дробь",
                                      "табуляция\tи\nстроки\r\b\f",
                                      std::string("ноль\0внутри", 19),
                                      "\x7f DEL",
                                      "😀 четыре байта",
                                      "\xC0\x80 overlong",
                                      "\xE0\x80\x80 overlong",
                                      "\xED\xA0\x80 surrogate",
                                      "\xF4\x90\x80\x80 beyond",
                                      "\xF5\x80\x80\x80",
                                      "\x80 lone",
                                      "cut \xE2\x82",
                                      "\xD0"};
    for (int c = 0; c < 256; ++c)
        cases.push_back(std::string(1, static_cast<char>(c)));
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        std::string s(random() % 12, ' ');
        for (char &c : s)
            c = static_cast<char>(random() % 4 == 0 ? 0xC0 + random() % 0x40 : random() % 256);
        cases.push_back(s);
    }
    for (const auto &text : cases)
        ASSERT_EQ(JsonText(text), Dumped(text)) << Hex(text);
}

TEST(OpenDatabase, PostgresAddressesAreToldFromFileNames)
{
    for (const auto &[where, postgres] : std::vector<std::pair<std::string, bool>>{
             {"postgresql://hockeys@db.example/league", true},
             {"postgres://hockeys:secret@10.0.0.5:5433/league?sslmode=verify-full", true},
             {"host=/var/run/postgresql dbname=league", true},
             {"dbname=league user=hockeys", true},
             {"service=league", true},
             {"hockeys.db", false},
             {"/var/lib/hockeys/league.db", false},
             {"postgresql.db", false},
             {"leagues/host=1.db", false}})
        EXPECT_EQ(IsPostgresAddress(where), postgres) << where;
}

class StoredRecords : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FFile = std::filesystem::temp_directory_path() /
                ("hockeys-units-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 std::to_string(reinterpret_cast<uintptr_t>(this)) + ".db");
        if (TestDatabase::Available())
            FPostgres = std::make_unique<TestDatabase>();
        db = Open();
    }
    void TearDown() override
    {
        db.reset();
        FPostgres.reset();
        for (const char *tail : {"", "-wal", "-shm"})
            std::filesystem::remove(FFile.string() + tail);
    }
    std::string Add(const std::string &collection, const json &doc)
    {
        const std::string id = db->NewId();
        db->Transaction([&] { db->Insert(collection, id, doc); });
        return id;
    }

    // Another opening of the same storage, as a second server process would have.
    std::unique_ptr<Database> Open() { return OpenDatabase(FPostgres ? FPostgres->url() : FFile.string()); }

    std::filesystem::path FFile;
    std::unique_ptr<TestDatabase> FPostgres;
    std::unique_ptr<Database> db;
};

TEST_F(StoredRecords, AreAnsweredAsTheirExpansionIsWritten)
{
    const std::string team = Add("teams", {{"name", "Ракета \"А\""}, {"city", "Казань"}});
    const std::string nameless = Add("teams", {{"city", "Безымянск"}});
    const std::string player = Add("persons", {{"name", "Петров\tКирилл"}});
    const json refs = json::array({json{{"_ID", team}}, json{{"_ID", nameless}}, json{{"_ID", "gone"}}, nullptr});
    const std::vector<std::pair<std::string, json>> docs = {
        {"protocols", json::object()},
        {"protocols",
         {{"completed", false},
          {"num", 2.5},
          {"players", json::array({json{{"team", refs[0]}, {"player", {{"_ID", player}}}, {"player_num", 9}},
                                   json{{"team", refs[2]}, {"player", nullptr}, {"is_vr", true}}, json::object(),
                                   json{{"team", refs[3]}}})},
          {"team_a", refs[0]},
          {"team_b", refs[1]},
          {"coach_a", refs[2]},
          {"coach_b", refs[3]},
          {"unknown", json::array({1, "два", json{{"team", refs[0]}}})}}},
        // Escapes in a key or an _ID: read the long way.
        {"protocols", {{"extra \"key\"", {{"team_a", {{"_ID", team}}}}}, {"team_a", refs[0]}}},
        {"protocols", {{"players", json::array()}, {"players_x", json::array({1})}}},
        {"protocols", {{"players", json::array({1, "x", nullptr, json::array()})}}},
        {"applies-for-tournament",
         {{"teams", json::array({json{{"team", refs[0]}}, json{{"team", refs[1]}, {"note", "«»"}}})},
          {"tournament", {{"_ID", "t\"1"}}}}},
        {"stats_events", {{"protocol", refs[2]}, {"eventText", "Гол!\nСчёт 1:0"}, {"eventTime", 60}}},
        {"persons", {{"name", "Орлов"}, {"birthday", "1999-02-03"}, {"is_player", true}}},
        {"teams", json::object()},
    };
    for (const auto &[collection, doc] : docs) {
        const std::string id = Add(collection, doc);
        const CollectionSchema &schema = *FindCollection(collection);
        const std::string body = *db->FindText(collection, id);
        NameCache fast(*db), slow(*db);
        EXPECT_EQ(
            RecordAnswer(schema, id, body, fast),
            ExpandRecord(schema, id, json::parse(body), slow).dump(-1, ' ', false, json::error_handler_t::replace))
            << collection << " " << body;
    }
}

TEST_F(StoredRecords, ReadersNeitherWaitForAWriterNorSeeWhatItHasNotCommitted)
{
    const std::string id = Add("teams", {{"name", "Старое имя"}});
    std::promise<void> inside, release;
    std::thread writer([&] {
        db->Transaction([&] {
            db->Update("teams", id, {{"name", "Новое имя"}});
            inside.set_value();
            release.get_future().wait();
        });
    });
    inside.get_future().wait();
    auto read = std::async(std::launch::async, [&] {
        std::optional<std::string> name;
        db->Snapshot([&] { name = db->NameOf("teams", id); });
        return name;
    });
    const bool answered = read.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    release.set_value();
    writer.join();
    ASSERT_TRUE(answered) << "the read waited for the writer";
    EXPECT_EQ(read.get(), "Старое имя");
    // Once committed, the change is what every read sees, also a read of a name read before.
    EXPECT_EQ(db->NameOf("teams", id), "Новое имя");
}

TEST_F(StoredRecords, TimestampsAndIdentifiersComeFromTheStorageForEveryProcess)
{
    // Two openings of one storage stand for two server processes: their timestamps together grow
    // strictly, also after both are closed and the storage opened again, and no identifier repeats.
    std::unique_ptr<Database> other = Open();
    std::vector<long long> stamps;
    std::set<std::string> ids;
    std::vector<std::thread> writers;
    std::mutex m;
    for (Database *each : {db.get(), other.get()})
        writers.emplace_back([&, each] {
            for (int i = 0; i < 50; ++i) {
                long long stamp = 0;
                each->Transaction([&] { stamp = each->NextTimestamp(); });
                const std::string id = each->NewId();
                std::lock_guard lock(m);
                stamps.push_back(stamp);
                ids.insert(id);
            }
        });
    for (auto &w : writers)
        w.join();
    std::sort(stamps.begin(), stamps.end());
    EXPECT_EQ(std::adjacent_find(stamps.begin(), stamps.end()), stamps.end()) << "a timestamp given twice";
    EXPECT_EQ(ids.size(), 100u);
    for (const auto &id : ids)
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    EXPECT_EQ(ids.begin()->size(), 24u);

    other.reset();
    db.reset();
    db = Open();
    long long next = 0;
    db->Transaction([&] { next = db->NextTimestamp(); });
    EXPECT_GT(next, stamps.back());
}

} // namespace
