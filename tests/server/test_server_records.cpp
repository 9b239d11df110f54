// Records over HTTP: authorization, create / read / merge / delete, references, refused bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

class Records : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { server = new ServerProcess(); }
    static void TearDownTestSuite() { delete server; }
    static ServerProcess *server;
    ApiClient api{*server};

    json Person(const std::string &family, bool player = true)
    {
        return json{{"image", ""},
                    {"name", family + " Иван Петрович"},
                    {"first_name", family},
                    {"last_name", "Иван"},
                    {"sur_name", "Петрович"},
                    {"birthday", "1999-02-03"},
                    {"is_player", player},
                    {"is_trainer", false},
                    {"is_judge", !player},
                    {"judge_category", ""},
                    {"city", "Киров"}};
    }
    // Counts the records of a collection by listing only their _ID member with no filters.
    size_t Count(const std::string &collection) { return api.List(collection, "&&", "_ID").parsed().size(); }
};
ServerProcess *Records::server = nullptr;

TEST_F(Records, EveryRequestNeedsTheExactAuthorization)
{
    // The record exists before the refused requests, so the final read can show that the refused
    // DELETE left it in place.
    const std::string id = api.Create("seasons", {{"name", "2030"}});
    // No header at all, another scheme word, a cut token, another letter case.
    for (const char *header :
         {(const char *)nullptr, "Bearer Qw7Lp2-hrtne_vbcz4", "Bauer Qw7Lp2-hrtne_vbcz", "bauer Qw7Lp2-hrtne_vbcz4"}) {
        // A client built with false for these requests; the header for each case is set by hand on
        // the request below.
        ApiClient anon(*server, false);
        httplib::Headers h;
        if (header)
            h.emplace("Authorization", header);
        for (const auto &[method, path] :
             std::vector<std::pair<std::string, std::string>>{{"GET", "/apiv1/seasons?&&"},
                                                              {"GET", "/apiv1/seasons/" + id},
                                                              {"PUT", "/apiv1/seasons"},
                                                              {"DELETE", "/apiv1/seasons/" + id},
                                                              {"GET", "/hockey-match/protocol/" + id}}) {
            // Requests are built by hand so that the Authorization header is only what this case
            // sets. Each one carries a body, even the GET and DELETE requests, and must still be
            // answered 401 with a non-empty text.
            httplib::Request req;
            req.method = method;
            req.path = path;
            req.headers = h;
            req.body = R"({"name":"x"})";
            auto res = anon.raw().send(req);
            // A missing result means the connection failed, and then the status cannot be checked;
            // ASSERT stops this test.
            ASSERT_TRUE(res) << method << " " << path;
            EXPECT_EQ(res->status, 401) << method << " " << path << " with " << (header ? header : "none");
            EXPECT_FALSE(res->body.empty());
        }
    }
    EXPECT_EQ(api.Read("seasons", id)["name"], "2030"); // the refused DELETE removed nothing
}

TEST_F(Records, CreateAnswersAQuotedIdAndReadsBackInOrder)
{
    const auto created = api.Put("/apiv1/persons", Person("Орлов"));
    ASSERT_EQ(created.status, 200) << created.body;
    // At least three characters: two quote marks around an identifier of at least one character.
    ASSERT_GE(created.body.size(), 3u);
    EXPECT_EQ(created.body.front(), '"');
    const std::string id = created.parsed().get<std::string>();
    EXPECT_FALSE(id.empty());
    // The identifier is not empty and at most 36 characters long.
    EXPECT_LE(id.size(), 36u);

    const json back = api.Read("persons", id);
    // Collects the member names in the order the answer gives them. The expected list requires _ID
    // first, then the members in the order Person sends them.
    std::vector<std::string> keys;
    for (const auto &[k, v] : back.items())
        keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"_ID", "image", "name", "first_name", "last_name", "sur_name", "birthday",
                                              "is_player", "is_trainer", "is_judge", "judge_category", "city"}));
    EXPECT_EQ(back["_ID"], id);
    EXPECT_EQ(back["first_name"], "Орлов");
    EXPECT_EQ(back["is_player"], true);

    // An "_ID" in the body never chooses the identifier.
    json withId = Person("Клим");
    withId["_ID"] = "mine";
    // Create sends the body with its own _ID of "mine". The server gives a new identifier, and no
    // record can be found under "mine".
    const std::string other = api.Create("persons", withId);
    EXPECT_NE(other, "mine");
    EXPECT_EQ(api.Get("/apiv1/persons/mine").status, 404);
}

TEST_F(Records, PutWithIdMergesAndDeleteRemoves)
{
    const std::string id = api.Create("persons", Person("Гусев"));
    // The short editors send a few members only: the others must stay.
    const auto changed = api.Put("/apiv1/persons/" + id, json{{"city", "Омск"}, {"is_judge", true}});
    ASSERT_EQ(changed.status, 200) << changed.body;
    EXPECT_EQ(changed.parsed(), id);
    const json back = api.Read("persons", id);
    EXPECT_EQ(back["city"], "Омск");
    EXPECT_EQ(back["is_judge"], true);
    EXPECT_EQ(back["first_name"], "Гусев");
    EXPECT_EQ(back["birthday"], "1999-02-03");

    EXPECT_EQ(api.Delete("/apiv1/persons/" + id).status, 200);
    // Once deleted, reading, deleting again and merging into the identifier each answer 404 with a
    // text.
    for (const auto &a : {api.Get("/apiv1/persons/" + id), api.Delete("/apiv1/persons/" + id),
                          api.Put("/apiv1/persons/" + id, json{{"city", "Омск"}})}) {
        EXPECT_EQ(a.status, 404);
        EXPECT_FALSE(a.body.empty());
    }
    EXPECT_EQ(api.Get("/apiv1/persons/" + id).status, 404); // the refused PUT did not bring it back

    // An empty identifier names no record: neither the list nor a new record answers it.
    for (const auto &a : {api.Get("/apiv1/persons/"), api.Put("/apiv1/persons/", json{{"city", "Омск"}}),
                          api.Delete("/apiv1/persons/")}) {
        EXPECT_EQ(a.status, 404) << a.body;
        EXPECT_FALSE(a.body.empty());
    }
}

TEST_F(Records, ReferencesAreExpandedEverywhereAndDanglingOnesKeepTheirId)
{
    const std::string team = api.Create("teams", {{"name", "Ракета"}, {"city", "Казань"}});
    const std::string player = api.Create("persons", Person("Быстров"));
    const std::string gone = api.Create("persons", Person("Ушедший"));
    const std::string stadium = api.Create("stadiums", {{"name", "Арена"}});
    // The protocol mixes the kinds of reference: a line-up entry whose player has a stale name, a
    // player who is deleted below, a null coach, and a weather reference to an identifier that was
    // never created.
    const std::string protocol = api.Create(
        "protocols", json{{"completed", false},
                          {"num", 7},
                          {"players", json::array({json{{"team", Ref(team)},
                                                        {"num", 1},
                                                        {"player_num", 9},
                                                        {"player", {{"_ID", player}, {"name", "stale name"}}},
                                                        {"is_captain", true},
                                                        {"is_vr", false}},
                                                   json{{"team", Ref(team)},
                                                        {"num", 2},
                                                        {"player_num", 1},
                                                        {"player", Ref(gone)},
                                                        {"is_captain", false},
                                                        {"is_vr", true}}})},
                          {"coach_a", nullptr},
                          {"play_area", Ref(stadium)},
                          {"team_a", Ref(team)},
                          {"play_weather", Ref("no-such-weather")}});
    // Deleting the person after the protocol was stored leaves the line-up's reference pointing at
    // a record that no longer exists.
    ASSERT_EQ(api.Delete("/apiv1/persons/" + gone).status, 200);

    const json p = api.Read("protocols", protocol);
    EXPECT_EQ(p["team_a"], (json{{"_ID", team}, {"name", "Ракета"}}));
    EXPECT_EQ(p["play_area"], (json{{"_ID", stadium}, {"name", "Арена"}}));
    EXPECT_EQ(p["coach_a"], nullptr);
    // A reference to a missing record is read back with its _ID alone, with no name member added.
    EXPECT_EQ(p["play_weather"], (json{{"_ID", "no-such-weather"}})); // stored as sent, read without name
    EXPECT_EQ(p["players"][0]["team"]["name"], "Ракета");
    // The name is always the referenced record's current one, never what a client sent along.
    EXPECT_EQ(p["players"][0]["player"]["name"], "Быстров Иван Петрович");
    // A reference to the deleted person is read back the same way: the _ID alone.
    EXPECT_EQ(p["players"][1]["player"], (json{{"_ID", gone}}));

    // A renamed team reads with its new name in every record that refers to it.
    ASSERT_EQ(api.Put("/apiv1/teams/" + team, json{{"name", "Ракета-2"}}).status, 200);
    EXPECT_EQ(api.Read("protocols", protocol)["players"][0]["team"]["name"], "Ракета-2");
}

TEST_F(Records, RefusedBodiesAnswerAClearErrorAndStoreNothing)
{
    const std::string team = api.Create("teams", {{"name", "Старт"}, {"city", "Ухта"}});
    // A protocol stored before the refused bodies. The case that merges into it must leave its num
    // of 1 and its team_a unchanged.
    const std::string existing = api.Create("protocols", json{{"num", 1}, {"team_a", Ref(team)}});
    struct Case
    {
        const char *what;
        std::string path;
        std::string body;
        int status;
        const char *mentions; // a word the error text must contain
    };
    // One line-up line whose player reference has an empty _ID. The error must name it by path, as
    // players[0].player.
    const std::string line = R"({"team":{"_ID":")" + team +
                             R"("},"num":1,"player_num":5,"player":{"_ID":""},"is_captain":true,"is_vr":false})";
    // Each case gives the path, the raw body, the expected status and a word its text must
    // contain. An empty word matches any text, so the last case checks only the status and that a
    // text exists.
    const std::vector<Case> cases = {
        {"malformed JSON", "/apiv1/protocols", R"({"num": 1,)", 400, "JSON"},
        {"empty body", "/apiv1/protocols", "", 400, "JSON"},
        {"array body", "/apiv1/protocols", "[1,2]", 400, "объект"},
        {"string body", "/apiv1/protocols", R"("text")", 400, "объект"},
        {"empty reference in a line-up", "/apiv1/protocols", R"({"num":2,"players":[)" + line + "]}", 400,
         "players[0].player"},
        {"empty top reference", "/apiv1/protocols", R"({"team_b":{"_ID":""}})", 400, "team_b"},
        {"reference as text", "/apiv1/protocols", R"({"team_b":"Старт"})", 400, "team_b"},
        {"number as text", "/apiv1/protocols", R"({"num":"два"})", 400, "num"},
        {"boolean as number", "/apiv1/protocols", R"({"completed":1})", 400, "completed"},
        {"number beyond 64 bits", "/apiv1/stats_results", R"({"score_a":1e300})", 400, "score_a"},
        {"number beyond 64 bits in a line-up", "/apiv1/protocols",
         R"({"players":[{"player_num":18446744073709551615}]})", 400, "players[0].player_num"},
        {"players not an array", "/apiv1/protocols", R"({"players":{"a":1}})", 400, "players"},
        {"bad date", "/apiv1/protocols", R"({"play_date":"12.01.2027"})", 400, "play_date"},
        // Dates of the calendar only: the program would read any other as the zero date.
        {"no such month", "/apiv1/protocols", R"({"play_date":"2021-13-45"})", 400, "play_date"},
        {"no such day", "/apiv1/persons", R"({"birthday":"2021-04-31"})", 400, "birthday"},
        {"February 29 of a common year", "/apiv1/persons", R"({"birthday":"2021-02-29"})", 400, "birthday"},
        {"February 29 of a century year", "/apiv1/tournaments", R"({"end_date":"1900-02-29"})", 400, "end_date"},
        {"year zero", "/apiv1/tournaments", R"({"begin_date":"0000-01-01"})", 400, "begin_date"},
        {"day zero", "/apiv1/protocols", R"({"play_date":"2027-01-00"})", 400, "play_date"},
        {"bad time", "/apiv1/protocols", R"({"play_time":"19.30"})", 400, "play_time"},
        {"no such time of day", "/apiv1/protocols", R"({"play_time":"99:99:99"})", 400, "play_time"},
        {"hour 24", "/apiv1/protocols", R"({"play_time":"24:00:00"})", 400, "play_time"},
        {"minute 60", "/apiv1/protocols", R"({"play_time":"19:60:00"})", 400, "play_time"},
        {"second 60", "/apiv1/protocols", R"({"play_time":"19:30:60"})", 400, "play_time"},
        {"bad duration", "/apiv1/tournaments", R"({"period_1_dur":"45 мин"})", 400, "period_1_dur"},
        {"merge with a bad member", "/apiv1/protocols/" + existing, R"({"num":3,"team_a":{"_ID":""}})", 400, "team_a"},
        {"deeply nested value", "/apiv1/protocols",
         R"({"x":)" + std::string(200000, '[') + std::string(200000, ']') + "}", 400, "JSON"},
        {"deeply nested event", "/hockey-match/action",
         R"({"GUID":"a","x":)" + std::string(200000, '[') + std::string(200000, ']') + "}", 400, "JSON"},
        // No storage keeps a U+0000 in a text, in a value or in a key, of a record or of an event.
        {"U+0000 in a value", "/apiv1/teams", R"({"name":"a\u0000b"})", 400, "U+0000"},
        {"U+0000 in an unknown member's key", "/apiv1/protocols", R"({"x":[{"k\u0000":1}]})", 400, "U+0000"},
        {"U+0000 in an event", "/hockey-match/action", R"({"GUID":"a","text":"\u0000"})", 400, "U+0000"},
        {"unknown collection", "/apiv1/players", R"({"name":"x"})", 404, "players"},
        {"nested name on write", "/apiv1/applies-for-tournament.teams", R"({"name":"x"})", 404, ""},
    };
    // Only the protocols are counted before and after, though some cases write to other
    // collections.
    const size_t before = Count("protocols");
    for (const auto &c : cases) {
        // The body goes out as raw text, not as JSON, so malformed, empty and deeply nested bodies
        // reach the server unchanged.
        const Answer a = api.Put(c.path, c.body);
        EXPECT_EQ(a.status, c.status) << c.what << ": " << a.body;
        EXPECT_FALSE(a.body.empty()) << c.what;
        EXPECT_NE(a.body.find(c.mentions), std::string::npos) << c.what << ": " << a.body;
        // Every refusal is answered as plain text, not as JSON.
        EXPECT_NE(a.contentType.find("text/plain"), std::string::npos) << c.what;
    }
    EXPECT_EQ(Count("protocols"), before);
    const json kept = api.Read("protocols", existing);
    // The merge case sent a valid num of 3 beside the bad team_a. The whole merge was refused, so
    // num is still 1.
    EXPECT_EQ(kept["num"], 1); // the refused merge changed nothing, also not its valid members
    EXPECT_EQ(kept["team_a"]["_ID"], team);
}

TEST_F(Records, CalendarDatesAndTimesOfDayAreTaken)
{
    struct Case
    {
        const char *collection;
        json body;
    };
    // Each case is stored and read back, and every value sent must come back unchanged. Empty
    // texts stand for no date or time given.
    const std::vector<Case> cases = {
        {"persons", {{"birthday", "2000-02-29"}}}, // a century year divisible by 400 is a leap year
        {"persons", {{"birthday", "2024-02-29"}}},
        {"persons", {{"birthday", "0001-01-01"}}},
        {"persons", {{"birthday", "9999-12-31"}}},
        {"persons", {{"birthday", ""}}}, // no date given
        {"protocols", {{"play_date", "2027-01-31"}, {"play_time", "23:59:59"}}},
        {"protocols", {{"play_date", "2027-04-30"}, {"play_time", "00:00:00"}}},
        {"protocols", {{"play_time", ""}}},
        // Rule durations keep their own form: the time of day does not bound them.
        {"tournaments", {{"period_1_dur", "00:45:00"}, {"deletes_w_dur", "99:00:00"}}},
    };
    for (const auto &c : cases) {
        const Answer a = api.Put(std::string("/apiv1/") + c.collection, c.body);
        ASSERT_EQ(a.status, 200) << c.body.dump() << ": " << a.body;
        // The create answer is the new identifier as a JSON string, so it is parsed before it is
        // used.
        const json back = api.Read(c.collection, a.parsed().get<std::string>());
        for (const auto &[key, value] : c.body.items())
            EXPECT_EQ(back[key], value) << key;
    }
}

TEST_F(Records, ReadsOnOneKeptConnectionAreAnsweredAtOnce)
{
    // The program's transport keeps one connection open. An answer written in two pieces without
    // TCP_NODELAY waits for the client's delayed acknowledgement, ~40 ms a request: 100 reads would
    // take seconds instead of a fraction of one.
    const std::string id = api.Create("persons", Person("Быстрый"));
    // A client of its own with keep-alive, so that all 100 reads go over one connection; the
    // default headers give each read the authorization.
    httplib::Client kept(server->host(), server->port());
    kept.set_keep_alive(true);
    kept.set_default_headers({{"Authorization", ServerProcess::authorization()}});
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) {
        const auto r = kept.Get("/apiv1/persons/" + id);
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200);
    }
    // Two seconds is far below 100 waits of about 40 ms each, yet far above reads that are
    // answered at once.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
}

TEST_F(Records, TextsNoRecordCanHoldFindNothing)
{
    // A NUL or broken UTF-8 in an address names no record, whichever storage runs: lookups by such
    // a text answer as for any unknown one, never as a failure of the storage.
    const std::string team = api.Create("teams", {{"name", "Обычная"}});
    struct Case
    {
        std::string path;
        int status;
        // An empty expected body means only the status is checked; the test looks at its first
        // character.
        const char *body; // "" = any
    };
    // Addresses and filters with a percent-encoded NUL or bytes that are not valid UTF-8. Record
    // lookups answer 404, filtered lists answer an empty array, removing one event answers res
    // false, and removing a protocol's events answers res true.
    const std::vector<Case> cases = {
        {"/apiv1/teams/%00", 404, ""},
        {"/apiv1/teams/" + team + "%FF", 404, ""},
        {"/apiv1/teams?&filters[name]=%00&", 200, "[]"},
        {"/apiv1/teams?&filters[name]=%D0&", 200, "[]"},
        {"/apiv1/teams?&filters[_ID]=%FF&", 200, "[]"},
        {"/apiv1/protocols?&filters[team_a]=%FF&", 200, "[]"},
        {"/apiv1/protocols?&filters[team_a._ID]=a%00&", 200, "[]"},
        {"/apiv1/applies-for-tournament.teams?&filters[%FF]=&", 200, "[]"},
        {"/hockey-match/remove-event/%00", 200, R"({"res":false})"},
        {"/hockey-match/remove-protocol-events/%FF", 200, R"({"res":true})"},
        {"/hockey-match/protocol/%C0%80", 404, ""},
    };
    for (const auto &c : cases) {
        const Answer a = api.Get(c.path);
        EXPECT_EQ(a.status, c.status) << c.path << ": " << a.body;
        if (*c.body) {
            EXPECT_EQ(a.body, c.body) << c.path;
        }
    }
    // DELETE and PUT with such identifiers also answer 404. The final read shows that the team
    // created above is untouched.
    EXPECT_EQ(api.Delete("/apiv1/teams/%00").status, 404);
    EXPECT_EQ(api.Put("/apiv1/teams/%FF", json{{"name", "x"}}).status, 404);
    EXPECT_EQ(api.Read("teams", team)["name"], "Обычная");
}

TEST_F(Records, UnknownAddressesAndMethodsAnswerWithText)
{
    // Each path names no route: the root, an unknown API version, a path with too many parts, a
    // collection name in Cyrillic, whether sent raw or percent-encoded, an unknown hockey-match
    // action, and a GET of the action route. Each may answer 404 or 405, but always with a text.
    for (const std::string path : {"/", "/apiv2/persons", "/apiv1/persons/a/b", "/apiv1/коллекция?&&",
                                   "/apiv1/%D0%BA%D0%BE%D0%BB?&&", "/hockey-match/nothing/1", "/hockey-match/action"}) {
        const Answer a = api.Get(path);
        EXPECT_TRUE(a.status == 404 || a.status == 405) << path << " " << a.status;
        EXPECT_FALSE(a.body.empty()) << path;
    }
    // A known collection address with a method it does not take answers 405, not 404.
    EXPECT_EQ(api.Delete("/apiv1/persons").status, 405);
    EXPECT_EQ(api.Get("/apiv1/seasons?&&").status, 200); // still serving

    // One line per request on standard error: method, address, status, milliseconds. The line is
    // written once the answer has gone out, so the last one may still be on its way.
    const char *const lines[] = {"GET /apiv1/persons/a/b 404 ", "DELETE /apiv1/persons 405 ",
                                 "GET /apiv1/seasons?&& 200 "};
    std::string log;
    // Reads the server's standard error until all three lines are there, for at most 100 tries 50
    // ms apart. The checks below then report any line that is still missing, along with the log.
    for (int attempt = 0; attempt < 100; ++attempt) {
        log = server->log();
        if (std::all_of(std::begin(lines), std::end(lines),
                        [&](const char *line) { return log.find(line) != std::string::npos; }))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    for (const char *line : lines)
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
}

} // namespace
