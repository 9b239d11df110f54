// The same league on both storages gives the same answers, byte for byte: one server on an SQLite
// file and one on PostgreSQL receive the same requests, and every answer (status, type and text,
// with each server's identifiers put back to the order they were made in) must be equal.
// Runs on the test run's PostgreSQL cluster only (HOCKEYS_TEST_POSTGRES).
#include <gtest/gtest.h>

#include <filesystem>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

// One request of the script. "{n}" in its path or body stands for the n-th identifier the server
// answered so far (records and files alike).
struct Step
{
    // Anything other than GET, PUT or DELETE is sent as a file upload, and the script uses only
    // POST for that. The path of a POST is not sent, and neither is the body of a GET.
    std::string method;
    std::string path;
    std::string body;
    std::string columns; // "" = no columns header
    // Sent as the "limit" header when not empty. The script gives "3" only to protocol lists that
    // carry an ordering.
    std::string limit;
};

// One server plus its client and the identifiers that server answered, in answer order. Two sides
// fed the same steps can be compared because each side maps its own identifiers to the same "{n}".
class Side
{
  public:
    // FServer is declared before FApi, so the server exists before the client is built on it.
    // Swapping the two fields would hand the client a server that is not yet constructed.
    explicit Side(ServerOptions options) : FServer(std::move(options)), FApi(FServer) {}

    // Runs the step and answers what came back, with identifiers written as "{n}".
    std::string Run(const Step &step)
    {
        // Marks become this side's own identifiers. So "/apiv1/teams/{4}" reaches the same record
        // on both servers, whatever values each one gave it.
        const std::string path = Fill(step.path), body = Fill(step.body);
        Answer a;
        if (step.method == "GET") {
            httplib::Headers h;
            if (!step.columns.empty())
                h.emplace("columns", step.columns);
            if (!step.limit.empty())
                h.emplace("limit", step.limit);
            a = FApi.Get(path, h);
        } else if (step.method == "PUT") {
            a = FApi.Put(path, body);
        } else if (step.method == "DELETE") {
            a = FApi.Delete(path);
        } else {
            // The body is the file's content.
            a = FApi.Upload(body);
        }
        // A new record's or file's identifier joins the list.
        if (a.status == 200 && (step.method == "POST" || (step.method == "PUT" && path.rfind("/apiv1/", 0) == 0 &&
                                                          std::count(path.begin(), path.end(), '/') == 2))) {
            // Reached only for a 200 answer to a POST, or to a PUT on "/apiv1/<table>" with
            // exactly two slashes. "/apiv1/teams" counts as a creation. "/apiv1/teams/{4}" (three
            // slashes, a merge) and "/hockey-match/action" do not.
            const json made = a.parsed();
            // A created record answers its identifier as a JSON string. An upload answers an array
            // whose first element holds it under "ID".
            FIds.push_back(made.is_string() ? made.get<std::string>() : made[0]["ID"].get<std::string>());
        }
        // Status, content type and body go into one text, so a single comparison covers all three.
        std::string text = std::to_string(a.status) + " " + a.contentType + "\n" + a.body;
        // Each occurrence of the n-th identifier becomes "{n}". The season made first shows as
        // "{0}" on both sides.
        for (size_t n = 0; n < FIds.size(); ++n)
            for (size_t at = text.find(FIds[n]); at != std::string::npos; at = text.find(FIds[n], at))
                text.replace(at, FIds[n].size(), "{" + std::to_string(n) + "}");
        return text;
    }

    // The number of identifiers collected. The test expects 20: records {0}..{18} and the uploaded
    // file {19}.
    size_t Made() const { return FIds.size(); }

  private:
    // Only marks up to the number of identifiers known so far are replaced. A mark naming a later
    // creation stays literal.
    std::string Fill(std::string text) const
    {
        for (size_t n = FIds.size(); n-- > 0;) {
            const std::string mark = "{" + std::to_string(n) + "}";
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at))
                text.replace(at, mark.size(), FIds[n]);
        }
        return text;
    }

    ServerProcess FServer;
    ApiClient FApi;
    // Index n is the script's "{n}"; the list only grows.
    std::vector<std::string> FIds;
};

// The "{n}" references below depend on the exact order of the creating PUTs and the POST.
// Inserting a creation earlier shifts every later number.
std::vector<Step> Script()
{
    std::vector<Step> s;
    // Columns and limit stay empty.
    const auto put = [&](const std::string &path, const json &body) { s.push_back({"PUT", path, body.dump()}); };
    // A link object whose "{n}" Fill later turns into the real identifier.
    const auto ref = [](int n) { return json{{"_ID", "{" + std::to_string(n) + "}"}}; };
    // {0}..{4}: a season, four teams with names that need care in JSON and in ordering.
    put("/apiv1/seasons", {{"name", "2026/2027"}});
    put("/apiv1/teams", {{"name", "Альфа"}, {"city", "Иркутск"}});
    put("/apiv1/teams", {{"name", "«Кавычки» \"и\" \\ слеш"}, {"city", "Омск"}});
    put("/apiv1/teams", {{"name", "😀 эмодзи\tи табуляция"}});
    put("/apiv1/teams", {{"city", "Безымянск"}});
    // {5}..{8}: people.
    for (const auto &[name, born, player] :
         std::vector<std::tuple<std::string, std::string, bool>>{{"Яковлев", "1995-05-01", true},
                                                                 {"Абрамов", "1990-01-01", true},
                                                                 {"abc", "", false},
                                                                 {"Ω", "2001-12-31", true}})
        put("/apiv1/persons", {{"name", name}, {"first_name", name}, {"birthday", born}, {"is_player", player}});
    // {9}: a tournament, {10}: its application, {11}..{18}: protocols of every shape.
    put("/apiv1/tournaments", {{"name", "Кубок"}, {"season", ref(0)}, {"timeouts", 1}, {"overtime", false}});
    // The application is {10}. The 200 answers to the eight protocol PUTs below make {11}..{18}.
    put("/apiv1/applies-for-tournament",
        {{"name", ""},
         {"tournament", ref(9)},
         {"teams", json::array({json{{"team", ref(2)}}, json{{"team", ref(1)}}})},
         {"players", json::array({json{{"team", ref(1)}, {"num", 1}, {"player_num", 17}, {"player", ref(5)}}})}});
    // Indexed by i % 6: four real teams, an identifier no record has, and null.
    const std::vector<json> teams = {ref(1), ref(2), ref(3), ref(4), json{{"_ID", "нет-такой"}}, nullptr};
    // Indexed by i. Protocol 5 gets the null entry, so it has no "num" member. The list includes
    // 2^53, a fraction, a negative number and 1e5.
    const std::vector<json> nums = {7, 2.5, -3, 9007199254740992LL, 1e5, json(), 0, 1.25e-7};
    // Each protocol varies by i. For example, i = 5 has no num, a null team_a, no completed flag
    // and play_date "2027-01-15".
    for (int i = 0; i < 8; ++i) {
        json p{{"name", i % 3 == 0 ? "Финал" : "Матч " + std::to_string(i)}, {"tournament", ref(9)}};
        if (!nums[i].is_null())
            p["num"] = nums[i];
        // Protocols 3 and 7 get no team_a.
        if (i % 4 != 3)
            p["team_a"] = teams[i % teams.size()];
        // Protocols 2 and 5 get no completed flag; the others get true when i is even.
        if (i % 3 != 2)
            p["completed"] = i % 2 == 0;
        // Empty for i = 0 and 4. Otherwise i = 1 gives "2027-02-11" and i = 6 gives "2027-02-16".
        p["play_date"] = i % 4 == 0 ? "" : "2027-0" + std::to_string(1 + i % 5) + "-1" + std::to_string(i);
        p["extra"] = json{{"k", i}, {"list", json::array({1.5, "x", nullptr})}};
        // For i % 4 == 2 (i = 2 and 6), the player is {7}, the person deleted further down.
        p["players"] = json::array({json{{"team", teams[(i + 1) % teams.size()]}, {"player", ref(5 + i % 4)}}});
        put("/apiv1/protocols", p);
    }
    // Merges, reads, a delete.
    put("/apiv1/teams/{4}", {{"name", "Бета"}});
    // Protocol {12} is the i = 1 protocol.
    put("/apiv1/protocols/{12}", {{"num", 8}, {"team_b", ref(2)}});
    // n picks the table: 0 season, 1..4 teams, 5..8 persons, 9 tournament, 10 application, 11..18
    // protocols.
    for (int n = 0; n <= 18; ++n)
        s.push_back({"GET", "/apiv1/" +
                                std::string(n == 0    ? "seasons"
                                            : n <= 4  ? "teams"
                                            : n <= 8  ? "persons"
                                            : n == 9  ? "tournaments"
                                            : n == 10 ? "applies-for-tournament"
                                                      : "protocols") +
                                "/{" + std::to_string(n) + "}"});
    // Comes after the reads, so each read above still finds the person.
    s.push_back({"DELETE", "/apiv1/persons/{7}"});

    // Lists: every storage filter, ordering and column form, and the long way beside it.
    const std::vector<std::string> filters = {"",
                                              "&filters[num]=7&",
                                              "&filters[num]=2.5&",
                                              "&filters[num]=100000&",
                                              "&filters[num]=7.0&",
                                              "&filters[completed]=1&",
                                              "&filters[completed]=false&",
                                              "&filters[team_a]={1}&",
                                              "&filters[team_a]=null&",
                                              "&filters[team_a]=&",
                                              "&filters[team_a._ID]=нет-такой&",
                                              "&filters[name]=Финал&",
                                              "&filters[play_date]=&",
                                              "&filters[tournament]={9}&filters[completed]=0&",
                                              "&filters[extra]=x&"};
    // Limit "3" is sent only when an ordering is given.
    const std::vector<std::string> orders = {"",
                                             "&orderBy[num]=asc",
                                             "&orderBy[num]=desc",
                                             "&orderBy[team_a]=asc",
                                             "&orderBy[team_a]=desc&orderBy[name]=asc",
                                             "&orderBy[completed]=desc&orderBy[play_date]=asc",
                                             "&orderBy[play_date]=desc&orderBy[play_time]=desc"};
    const std::vector<std::string> columns = {"", "_ID,name,num,completed,play_date",
                                              "team_a,team_a._ID,team_a.name,team_a.city,team_b.name",
                                              "extra,extra.k,extra.list,missing,players"};
    // 15 filters × 7 orderings × 4 column sets make 420 list requests. This is why more than 400
    // answers of 200 are expected. Empty f and o give "/apiv1/protocols?&".
    for (const auto &f : filters)
        for (const auto &o : orders)
            for (const auto &c : columns)
                s.push_back({"GET", "/apiv1/protocols?" + f + "&" + o, "", c, o.empty() ? "" : "3"});
    for (const auto &o : std::vector<std::string>{"&&orderBy[first_name]=asc", "&&orderBy[birthday]=desc",
                                                  "&filters[is_player]=1&&orderBy[name]=desc"})
        s.push_back({"GET", "/apiv1/persons?" + o, "", "_ID,name,birthday,is_player"});
    s.push_back({"GET", "/apiv1/teams?&&orderBy[name]=asc", "", "_ID,name,city"});
    s.push_back({"GET", "/apiv1/applies-for-tournament.teams?&filters[_ID]={10}&", "", "_ID,name"});
    s.push_back(
        {"GET", "/apiv1/applies-for-tournament.players?&filters[tournament]={9}&", "", "player.name,player_num"});

    // The live game: events, a resend, a removal, the statistics rows and the printable protocol.
    const auto event = [&](int n, const std::string &mode, int time) {
        char guid[40];
        // Pads n to twelve digits. Event 2's GUID is the one the remove-event path below names
        // without braces.
        std::snprintf(guid, sizeof guid, "{0000E0E0-0000-0000-0000-%012d}", n);
        s.push_back({"PUT", "/hockey-match/action",
                     json{{"GUID", guid},
                          {"action", "0. Common"},
                          {"mode", mode},
                          {"text", "Событие " + std::to_string(n)},
                          {"time", time},
                          {"round", 1},
                          {"protocol", ref(11)},
                          {"tournament", ref(9)}}
                         .dump()});
    };
    event(1, "custom", 10);
    event(2, "custom", 70);
    // A resend of event 1 with the same GUID.
    event(1, "custom", 10);
    event(3, "end", 5400);
    s.push_back({"GET", "/hockey-match/remove-event/0000E0E0-0000-0000-0000-000000000002"});
    s.push_back({"GET", "/apiv1/stats_events?&filters[protocol]={11}&&orderBy[timestamp]=asc", "",
                 "eventTime,eventType,eventText,protocol"});
    s.push_back({"GET", "/apiv1/protocols/{11}"});
    s.push_back({"GET", "/hockey-match/protocol/{11}"});
    s.push_back({"GET", "/hockey-match/remove-protocol-events/{11}"});
    s.push_back({"GET", "/apiv1/stats_events?&&", "", "eventText"});

    // Files, and refusals with their texts.
    s.push_back({"POST", "/storage", std::string("\xFF\xD8 фото\0хвост", 19)});
    // The upload is the twentieth identifier, so it is {19}.
    s.push_back({"GET", "/storage/{19}"});
    for (const auto &[path, body] : std::vector<std::pair<std::string, std::string>>{
             {"/apiv1/protocols", R"({"num": 1,)"},
             {"/apiv1/protocols", R"({"team_b":{"_ID":""}})"},
             {"/apiv1/persons", R"({"birthday":"2021-02-29"})"},
             {"/apiv1/teams", R"({"name":"a\u0000"})"},
             {"/apiv1/teams/нет", R"({"name":"x"})"},
             {"/hockey-match/action", R"({"GUID":"x","protocol":{"_ID":"нет"},"time":1})"}})
        s.push_back({"PUT", path, body});
    // These refusals, with others in the script, feed the 400 and 404 counts checked in the test.
    // Adding or removing one changes those expectations.
    for (const std::string path : {"/apiv1/teams/нет", "/apiv1/players?&&", "/hockey-match/protocol/нет",
                                   "/apiv1/teams/%FF", "/apiv1/teams?&filters[name]=%00&"})
        s.push_back({"GET", path});
    return s;
}

TEST(Engines, SqliteAndPostgresAnswerEveryRequestAlike)
{
    if (!TestDatabase::Available())
        GTEST_SKIP() << "needs a PostgreSQL cluster (HOCKEYS_TEST_POSTGRES)";
    // Named by process id, so runs in parallel do not share one SQLite file.
    const auto file = std::filesystem::temp_directory_path() / ("hockeys-engines-" + std::to_string(getpid()) + ".db");
    {
        // Only the SQLite side names a database; the other runs with default options.
        Side sqlite({.database = file.string()});
        Side postgres({});
        std::map<std::string, size_t> statuses;
        for (const Step &step : Script()) {
            // ASSERT stops at the first difference. Later steps depend on identifiers made
            // earlier, so going on would only repeat it.
            const std::string a = sqlite.Run(step), b = postgres.Run(step);
            ASSERT_EQ(a, b) << step.method << " " << step.path << " columns " << step.columns << " limit "
                            << step.limit;
            // The first three characters of the text are the status code.
            ++statuses[a.substr(0, 3)];
        }
        // The script did what it meant to: made every record and file, and answered mostly rows.
        EXPECT_EQ(sqlite.Made(), 20u);
        EXPECT_GT(statuses["200"], 400u);
        EXPECT_EQ(statuses["400"], 5u);
        EXPECT_EQ(statuses["404"], 5u);
    }
    // The scope above has ended, so both servers are gone before the SQLite file and its WAL and
    // shared-memory companions are removed.
    for (const char *tail : {"", "-wal", "-shm"})
        std::filesystem::remove(file.string() + tail);
}

} // namespace
