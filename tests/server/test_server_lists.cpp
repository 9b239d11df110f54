// Lists: filters, orderings, the columns/array headers, limit, and the addresses the program builds
// (literal "?&" and "&&", unescaped Cyrillic) next to percent-encoded ones.
#include <gtest/gtest.h>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

// Fixture shared by the whole suite: one server is started once and filled with four persons, a
// season, a tournament, two teams and one application. Tests that create more records delete them
// again, so later tests still count exactly four persons and one application.
class Lists : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // Created once here and deleted in TearDownTestSuite. Each test's own ApiClient talks to
        // this same process, so data written by one test is visible to the next.
        server = new ServerProcess();
        ApiClient api(*server);
        season = api.Create("seasons", {{"name", "2026/2027"}});
        // Each person gets its family as both name and first_name, and ids maps that family to the
        // new _ID. The creation order (Яковлев, Абрамов, Борисов, then the hostile text) is what
        // the plain "&&" case expects back. Абрамов and Борисов share a birthday, so the birthday
        // orderings need first_name as a second key to give a fixed order.
        for (const auto &[family, city, player, born] :
             std::vector<std::tuple<std::string, std::string, bool, std::string>>{
                 {"Яковлев", "Иркутск", true, "1995-05-01"},
                 {"Абрамов", "Москва", true, "1990-01-01"},
                 {"Борисов", "Иркутск", false, "1990-01-01"},
                 {"O'Brien\"; DROP TABLE records; --", "Москва", true, "2001-12-31"}})
            ids[family] = api.Create(
                "persons",
                {{"name", family}, {"first_name", family}, {"birthday", born}, {"is_player", player}, {"city", city}});
        // The tournament points at the season through Ref, so its "season" column expands to the
        // season's _ID and name.
        const std::string t = api.Create("tournaments", {{"name", "Кубок"}, {"season", Ref(season)}});
        team1 = api.Create("teams", {{"name", "Альфа"}, {"city", "Иркутск"}});
        team2 = api.Create("teams", {{"name", "Бета"}, {"city", "Москва"}});
        // The application lists team2 before team1, so ArrayMembersOfARecordListAsRows can tell
        // element order from creation order. Its name is an empty text, which the empty-value
        // filter in AnEmptyValueOnAReferenceMatchesNoRecord relies on.
        application = api.Create(
            "applies-for-tournament",
            {{"name", ""},
             {"tournament", Ref(t)},
             {"teams", json::array({json{{"team", Ref(team2)}}, json{{"team", Ref(team1)}}})},
             {"players",
              json::array(
                  {json{{"team", Ref(team1)}, {"num", 1}, {"player_num", 17}, {"player", Ref(ids["Яковлев"])}}})}});
        tournament = t;
    }
    static void TearDownTestSuite() { delete server; }

    // Takes the second value of each row. Callers ask for "_ID,first_name", so this is first_name.
    // Fewer columns or a non-string value would make at() or get() throw.
    static std::vector<std::string> Names(const Answer &a)
    {
        std::vector<std::string> out;
        for (const auto &row : a.parsed())
            out.push_back(row[1].get<std::string>());
        return out;
    }

    // These are static because SetUpTestSuite is static and fills them before any test object
    // exists.
    static ServerProcess *server;
    static std::map<std::string, std::string> ids;
    static std::string season, tournament, team1, team2, application;
    // Each test builds its own client, but on the suite's one server.
    ApiClient api{*server};
};
ServerProcess *Lists::server = nullptr;
std::map<std::string, std::string> Lists::ids;
std::string Lists::season, Lists::tournament, Lists::team1, Lists::team2, Lists::application;

// Must equal the fourth family created in SetUpTestSuite, since expected name lists compare
// against it.
const std::string Hostile = "O'Brien\"; DROP TABLE records; --";
// The same text as it can stand in a request line (blanks and quotes escaped by any HTTP client).
const std::string HostileEscaped = "O'Brien%22;%20DROP%20TABLE%20records;%20--";

TEST_F(Lists, FiltersAndOrderingsAsTheProgramSendsThem)
{
    // A query as the program writes it, and the first_name values expected back in order.
    struct Case
    {
        std::string query;
        std::vector<std::string> names;
    };
    // Ordering by first_name ascending puts the Latin-letter hostile text first, because in UTF-8
    // every Cyrillic letter has a lead byte above any ASCII byte. With birthday descending and
    // first_name ascending: 2001 (hostile), 1995 (Яковлев), then the two 1990 persons as Абрамов,
    // Борисов.
    const std::vector<Case> cases = {
        {"&&", {"Яковлев", "Абрамов", "Борисов", Hostile}}, // insertion order
        {"&&orderBy[first_name]=asc", {Hostile, "Абрамов", "Борисов", "Яковлев"}},
        {"&filters[is_player]=1&", {"Яковлев", "Абрамов", Hostile}},
        {"&filters[is_player]=true&", {"Яковлев", "Абрамов", Hostile}},
        {"&filters[is_player]=0&", {"Борисов"}},
        {"&filters[is_player]=false&", {"Борисов"}},
        {"&filters[city]=Иркутск&&orderBy[first_name]=desc", {"Яковлев", "Борисов"}},
        {"&filters[city]=Иркутск&filters[is_player]=1&", {"Яковлев"}},
        {"&&orderBy[birthday]=asc&orderBy[first_name]=desc", {"Борисов", "Абрамов", "Яковлев", Hostile}},
        {"&&orderBy[birthday]=desc&orderBy[first_name]=asc", {Hostile, "Яковлев", "Абрамов", "Борисов"}},
        {"&filters[city]=Нигде&", {}},
        {"&filters[unknown_member]=1&", {}},
        // Percent-encoded keys and values read the same as the raw ones.
        {"&filters%5Bcity%5D=%D0%98%D1%80%D0%BA%D1%83%D1%82%D1%81%D0%BA&&orderBy%5Bfirst_name%5D=asc",
         {"Борисов", "Яковлев"}},
        // Quotes and SQL in a value are only text to compare.
        {"&filters[first_name]=" + HostileEscaped + "&", {Hostile}},
        {"&filters[first_name]=x'%20OR%20'1'='1&", {}},
        {"&filters[first_name]=%27);DELETE%20FROM%20records;--&", {}},
    };
    for (const auto &c : cases) {
        // Each query is sent with "_ID,first_name", which gives the column layout that Names
        // expects.
        const Answer a = api.List("persons", c.query, "_ID,first_name");
        ASSERT_EQ(a.status, 200) << c.query << ": " << a.body;
        EXPECT_EQ(Names(a), c.names) << c.query;
    }
    // Counts persons again after the SQL-looking values to show that no filter changed the stored
    // records.
    EXPECT_EQ(api.List("persons", "&&", "_ID").parsed().size(), 4u); // the table is still there
}

TEST_F(Lists, CyrillicInTheAddressWorksRawAndEncodedByTheClientLibrary)
{
    ApiClient encoding(*server);
    // With URL encoding on, the client library percent-encodes the Cyrillic and the brackets
    // itself. The server must read this the same way as the raw form above.
    encoding.raw().set_url_encode(true);
    const Answer a = encoding.List("persons", "&filters[city]=Москва&&orderBy[first_name]=asc", "_ID,first_name");
    ASSERT_EQ(a.status, 200) << a.body;
    EXPECT_EQ(Names(a), (std::vector<std::string>{Hostile, "Абрамов"}));
}

TEST_F(Lists, ColumnsChooseAndOrderRowValuesAndReferencesExpand)
{
    // Values come back in the order the columns are listed. A bare reference column gives the
    // whole {_ID,name} object, a dotted one gives one member, and an unknown column gives null.
    const Answer a = api.List("tournaments", "&&", "season,name,_ID,season.name,season._ID,missing");
    ASSERT_EQ(a.status, 200) << a.body;
    const json rows = a.parsed();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (json::array({json{{"_ID", season}, {"name", "2026/2027"}}, "Кубок", tournament, "2026/2027",
                                     season, nullptr})));
    // A filter on a reference compares its _ID.
    EXPECT_EQ(api.List("tournaments", "&filters[season]=" + season + "&", "_ID").parsed().size(), 1u);
    // The season's name does not match, because a filter on a reference compares only its _ID.
    EXPECT_EQ(api.List("tournaments", "&filters[season]=2026/2027&", "_ID").parsed().size(), 0u);

    // "array" alone is enough; without either header rows are whole records.
    const Answer arrayOnly = api.Get("/apiv1/seasons?&&", {{"array", "name"}});
    // The "array" header alone picks the columns.
    EXPECT_EQ(arrayOnly.parsed(), json::parse(R"([["2026/2027"]])"));
    // With neither header, rows are whole records written as objects.
    const json objects = api.Get("/apiv1/seasons?&&").parsed();
    EXPECT_EQ(objects, (json::array({json{{"_ID", season}, {"name", "2026/2027"}}})));
}

TEST_F(Lists, AnEmptyValueOnAReferenceMatchesNoRecord)
{
    // A tournament never saved has an empty _ID: its editor must find no protocol and no application,
    // not every record whose tournament is null, or it would add protocols to them.
    const std::string orphan = api.Create("protocols", {{"name", "Без турнира"}, {"tournament", nullptr}});
    // Both records have a null tournament. A filter with an empty value must not match them.
    const std::string orphanApp =
        api.Create("applies-for-tournament", {{"name", "Без турнира"},
                                              {"tournament", nullptr},
                                              {"teams", json::array({json{{"team", Ref(team1)}}})}});
    EXPECT_EQ(api.List("protocols", "&filters[tournament]=&", "_ID").parsed(), json::array());
    EXPECT_EQ(api.List("applies-for-tournament", "&filters[tournament]=&", "_ID").parsed(), json::array());
    EXPECT_EQ(api.List("applies-for-tournament.teams", "&filters[tournament]=&", "_ID,name").parsed(), json::array());
    // The reference's own _ID still finds it, and an empty value on a text member finds empty texts.
    EXPECT_EQ(api.List("applies-for-tournament", "&filters[tournament]=" + tournament + "&", "_ID").parsed(),
              json::array({json::array({application})}));
    // The setup application has an empty name, so it matches here. The orphan, named "Без
    // турнира", does not.
    EXPECT_EQ(api.List("applies-for-tournament", "&filters[name]=&&orderBy[name]=asc", "_ID").parsed(),
              json::array({json::array({application})}));
    // Deleting the orphans keeps the suite's counts as the other tests expect them.
    ASSERT_EQ(api.Delete("/apiv1/protocols/" + orphan).status, 200);
    ASSERT_EQ(api.Delete("/apiv1/applies-for-tournament/" + orphanApp).status, 200);
}

TEST_F(Lists, EveryWayOfAnsweringGivesTheSameText)
{
    // A filter on a member the server does not know is applied to the expanded records, and with it
    // the ordering, the limit and the columns; without it the storage answers alone. Both must give
    // the same bytes, in the form nlohmann writes.
    const std::string nameless = api.Create("teams", {{"city", "Безымянск"}});
    // Quotes, guillemets and a backslash in a name test how strings are escaped in both kinds of
    // answer.
    const std::string quoted = api.Create("teams", {{"name", "«Кавычки» \"и\" \\ слеш"}, {"city", "Омск"}});
    const std::string twin = api.Create("teams", {{"name", "Альфа"}, {"city", "Тверь"}});
    const std::vector<json> refs = {Ref(team1), Ref(team2), Ref("no-such-team"), nullptr, Ref(nameless),
                                    Ref(quoted), Ref(twin)};
    // Eight entries. json() means that num is left out. 9007199254740992 is 2^53, and 1e5 is a
    // double, which tests how 100000 compares and is written.
    const std::vector<json> nums = {7, 2.5, -3, 9007199254740992LL, 1e5, 7, json(), 0};
    const std::vector<std::string> names = {"Финал", "Полуфинал \"А\"", std::string("управляющий \x01 символ\t"),
                                            "😀 эмодзи", "", "Финал", "\\обратная/", "Ω"};
    std::vector<std::string> made;
    // Indices wrap around each vector: names and nums have 8 entries, refs has 7. For example, i=4
    // gets no team_a (4%5==4), completed=true, an empty play_date (4%4==0) and the object extra.
    for (size_t i = 0; i < 14; ++i) {
        json p{{"tag", "t"}, {"name", names[i % names.size()]}};
        // num is 7 for i%8 in {0,5}, that is i=0,5,8,13, which gives the four [7] rows in the spot
        // check below.
        if (!nums[i % nums.size()].is_null())
            p["num"] = nums[i % nums.size()];
        if (i % 5 != 4)
            p["team_a"] = refs[i % refs.size()];
        if (i % 3 != 2)
            p["completed"] = i % 2 == 0;
        // For i=3 this gives "2027-0" + "4" + "-1" + "3" = "2027-04-13".
        p["play_date"] = i % 4 == 0 ? "" : "2027-0" + std::to_string(1 + i % 7) + "-1" + std::to_string(i % 10);
        if (i % 2 == 0)
            p["extra"] = json{{"k", 1e5}, {"list", json::array({1, "x", nullptr})}, {"o", {{"deep", "в"}}}};
        else if (i % 3 == 0)
            p["extra"] = "текст";
        p["players"] = json::array({json{{"team", refs[(i + 1) % refs.size()]}, {"player_num", i}}});
        made.push_back(api.Create("protocols", p));
    }

    // There are 21 filters, 9 orderings and 5 column lists. The unlimited runs give 945 requests,
    // and limit "3" adds 21×8×4=672 more, well over the 500 checked below.
    const std::vector<std::string> filters = {
        "", "&filters[num]=7&", "&filters[num]=2.5&", "&filters[num]=100000.0&", "&filters[num]=100000&",
        "&filters[num]=-3&", "&filters[num]=9007199254740992&", "&filters[num]=7.0&", "&filters[completed]=1&",
        "&filters[completed]=false&", "&filters[completed]=yes&", "&filters[team_a]=" + team1 + "&",
        "&filters[team_a]=null&", "&filters[team_a]=&", "&filters[team_a]=no-such-team&",
        "&filters[team_a._ID]=" + team2 + "&", "&filters[name]=Финал&", "&filters[name]=&",
        "&filters[play_date]=2027-02-11&", "&filters[_ID]=" + made[3] + "&",
        "&filters[num]=7&filters[completed]=1&"};
    const std::vector<std::string> orders = {"",
                                             "&orderBy[num]=asc",
                                             "&orderBy[num]=desc",
                                             "&orderBy[team_a]=asc",
                                             "&orderBy[team_a]=desc&orderBy[num]=asc",
                                             "&orderBy[completed]=asc&orderBy[name]=desc",
                                             "&orderBy[play_date]=desc",
                                             "&orderBy[_ID]=asc",
                                             "&orderBy[name]=asc&orderBy[team_a]=asc"};
    const std::vector<std::string> columnLists = {
        "", "_ID,name,num,completed,play_date",
        "team_a,team_a._ID,team_a.name,team_a.city,_ID,num.x,name.y",
        "extra,extra.k,extra.list,extra.o.deep,extra.list.0,missing,tag", "players,num,_ID"};
    size_t compared = 0;
    for (const auto &filter : filters)
        for (const auto &order : orders)
            for (const auto &columns : columnLists)
                for (const std::string limit : {"", "3"}) {
                    if (!limit.empty() && (columns.empty() || order.empty()))
                        continue;
                    httplib::Headers h;
                    if (!columns.empty())
                        h = {{"columns", columns}};
                    if (!limit.empty())
                        h.emplace("limit", limit);
                    // For filter "&filters[num]=7&" and order "&orderBy[num]=asc", this gives
                    // "&filters[num]=7&&orderBy[num]=asc". The second request adds a tag filter in
                    // front, and every protocol here has tag "t", so both requests select the same
                    // records.
                    const std::string query = filter + "&" + order;
                    const Answer stored = api.Get("/apiv1/protocols?" + query, h);
                    const Answer expanded = api.Get("/apiv1/protocols?&filters[tag]=t" + query, h);
                    ASSERT_EQ(stored.status, 200) << query << " " << columns << ": " << stored.body;
                    ASSERT_EQ(stored.body, expanded.body) << query << " columns " << columns << " limit " << limit;
                    // The answer must match nlohmann's compact dump with non-ASCII left as UTF-8
                    // and invalid bytes replaced rather than thrown on.
                    EXPECT_EQ(stored.body, stored.parsed().dump(-1, ' ', false, json::error_handler_t::replace))
                        << query << " " << columns;
                    ++compared;
                }
    EXPECT_GT(compared, 500u);
    // Spot checks of what both say.
    EXPECT_EQ(api.List("protocols", "&filters[num]=7&", "num").parsed(), json::parse("[[7],[7],[7],[7]]"));
    EXPECT_EQ(api.List("protocols", "&filters[num]=7.0&", "num").parsed(), json::array());
    // Only i=2 refers to "no-such-team" (i=9 has no team_a), so there is one row: the bare _ID and
    // a null name.
    const json dangling = api.List("protocols", "&filters[team_a]=no-such-team&", "team_a,team_a.name").parsed();
    EXPECT_EQ(dangling[0], json::parse(R"([{"_ID":"no-such-team"},null])"));
    // A team created without a name expands with an empty name, not a missing one.
    const json noName = api.List("protocols", "&filters[team_a]=" + nameless + "&", "team_a").parsed();
    EXPECT_EQ(noName[0][0], (json{{"_ID", nameless}, {"name", ""}}));

    for (const auto &id : made)
        ASSERT_EQ(api.Delete("/apiv1/protocols/" + id).status, 200);
    for (const auto &id : {nameless, quoted, twin})
        ASSERT_EQ(api.Delete("/apiv1/teams/" + id).status, 200);
}

TEST_F(Lists, LimitCapsTheRows)
{
    for (const auto &[limit, expected] :
         std::vector<std::pair<std::string, size_t>>{{"2", 2}, {"1", 1}, {"20", 4}, {"0", 4}, {"", 4}}) {
        // The fourth argument is the limit header. "0", "" and "20" all give the four rows.
        const Answer a = api.List("persons", "&&orderBy[first_name]=desc", "_ID,first_name", limit);
        ASSERT_EQ(a.status, 200) << limit;
        EXPECT_EQ(a.parsed().size(), expected) << "limit " << limit;
    }
    // Descending first_name gives Яковлев, Борисов, Абрамов, then the hostile text, so a limit of
    // 2 keeps the first two.
    EXPECT_EQ(Names(api.List("persons", "&&orderBy[first_name]=desc", "_ID,first_name", "2")),
              (std::vector<std::string>{"Яковлев", "Борисов"}));
}

TEST_F(Lists, BadOrderingsAndLimitsAreRefused)
{
    for (const auto &[query, limit] :
         std::vector<std::pair<std::string, std::string>>{{"&&orderBy[name]=up", ""},
                                                          {"&&orderBy[name]=asc;%20DROP%20TABLE%20records", ""},
                                                          {"&&", "ten"},
                                                          {"&&", "-5"}}) {
        // An ordering other than asc or desc, and a limit that is not a non-negative number, must
        // each give 400 with a reason in the body.
        const Answer a = api.List("persons", query, "_ID", limit);
        EXPECT_EQ(a.status, 400) << query << " limit " << limit;
        EXPECT_FALSE(a.body.empty());
    }
    EXPECT_EQ(api.List("persons", "&&", "_ID").parsed().size(), 4u);
}

TEST_F(Lists, ArrayMembersOfARecordListAsRows)
{
    // The application's teams in its own order, answering "_ID,name" from each element's team.
    const Answer teams = api.List("applies-for-tournament.teams", "&filters[_ID]=" + application + "&", "_ID,name");
    ASSERT_EQ(teams.status, 200) << teams.body;
    EXPECT_EQ(teams.parsed(), (json::array({json::array({team2, "Бета"}), json::array({team1, "Альфа"})})));
    // A picker whose whole filter list is the application's _ID sends it as a key without value.
    EXPECT_EQ(api.List("applies-for-tournament.teams", "&filters[" + application + "]=&", "_ID,name").parsed(),
              teams.parsed());
    // Selecting the application by its tournament works the same.
    EXPECT_EQ(api.List("applies-for-tournament.teams", "&filters[tournament]=" + tournament + "&", "_ID,name")
                  .parsed()
                  .size(),
              2u);
    const Answer players = api.List("applies-for-tournament.players", "&filters[_ID]=" + application + "&",
                                    "player._ID,player.name,player_num");
    EXPECT_EQ(players.parsed(), (json::array({json::array({ids["Яковлев"], "Яковлев", 17})})));
    // A 404 comes back for an unknown member, a member that is not an array, a type without that
    // member, an unknown type, and a path one level deeper than an array.
    for (const std::string bad : {"applies-for-tournament.nothing", "applies-for-tournament.name", "persons.teams",
                                  "nothing.teams", "applies-for-tournament.players.player"})
        EXPECT_EQ(api.List(bad, "&&", "_ID,name").status, 404) << bad;
}

} // namespace
