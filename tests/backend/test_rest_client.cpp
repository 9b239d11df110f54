/*
 * Checks the REST client helpers over the httplib transport, against a recording server that plays
 * canned answers. The fixture sends parse errors and work begin/end notices into vectors, so each
 * test can compare what the user would be shown and how work was announced. Some tests depend on
 * state an earlier call left on the client: a list request leaves headers such as array and limit,
 * and later writes carry them. Table-driven tests pin the query string and limit header built from
 * the arguments, and which failures are shown and which are raised.
 */
#include <gtest/gtest.h>

#include "backend/TestHttp.h"
#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"

namespace {

// A text control as the window layer would bind it: takes strings only.
class TTestEdit : public TBoundObject
{
  public:
    // It starts as "designed", so a test can tell a control that was never assigned from one that
    // was set to an empty string.
    std::string Text = "designed";
    std::string ClassName() const override { return "TTestEdit"; }
    // A null value fails here, and the entry test expects that failure to be reported for its
    // field.
    void SetFromJSON(const TJSON &Value) override { Text = JSONAsString(Value); }
    std::optional<TJSON> GetToJSON() const override { return Text; }
};

// Like a radio group with nothing selected: saves no member at all.
class TNothingSelected : public TBoundObject
{
  public:
    std::string ClassName() const override { return "TNothingSelected"; }
    void SetFromJSON(const TJSON &) override {}
    // Returning nullopt makes a save leave this field out of the body altogether, as the save
    // test's expected body shows.
    std::optional<TJSON> GetToJSON() const override { return std::nullopt; }
};

struct TShownError
{
    std::string Error, Extra;
};

class RestClient : public ::testing::Test
{
  protected:
    TRecordingServer server;
    THttplibTransport transport;
    THttpClient http{transport};
    std::vector<TShownError> shown;
    std::vector<std::string> work; // "begin", "begin quiet", "end", "end quiet"

    void SetUp() override
    {
        http.BaseAddress = server.Base();
        // Both texts are recorded, since tests check the record text and the per-field message
        // separately.
        http.OnParseErrors = [this](const std::string &e, const std::string &x) { shown.push_back({e, x}); };
        http.OnWorkBegin = [this](bool quiet) { work.push_back(quiet ? "begin quiet" : "begin"); };
        http.OnWorkEnd = [this](bool quiet) { work.push_back(quiet ? "end quiet" : "end"); };
    }
};

TEST_F(RestClient, ListAddressesHeadersAndQuery)
{
    struct Case
    {
        std::string Collection;
        int Limit;
        std::string Filters, OrderBy, Target, LimitHeader;
    };
    // Worked cases. A limit of -20 sends a limit header of 20, and -1 sends 1, while 0 or a
    // positive limit sends none. Filters 'k=a=b' become filters[k]=a. A quoted '"k=a,b"' keeps its
    // comma, while an unquoted comma separates filters. Two order pairs give two orderBy entries.
    // An empty filter part still leaves '&&' before the order.
    const Case cases[] = {
        {"seasons", 1, "", "name=asc", "/apiv1/seasons?&&orderBy[name]=asc", "<absent>"},
        {"persons", 1, "is_player=1", "", "/apiv1/persons?&filters[is_player]=1&", "<absent>"},
        {"protocols", -20, "completed=1", "play_date=desc,play_time=desc",
         "/apiv1/protocols?&filters[completed]=1&&orderBy[play_date]=desc&orderBy[play_time]=desc", "20"},
        {"teams", 0, "", "", "/apiv1/teams?&", "<absent>"},
        {"teams", -1, "k=a=b", "", "/apiv1/teams?&filters[k]=a&", "1"},
        {"teams", 1, "\"k=a,b\",z=1", "", "/apiv1/teams?&filters[k]=a,b&filters[z]=1&", "<absent>"},
        {"applies-for-tournament.teams", 1, "", "", "/apiv1/applies-for-tournament.teams?&", "<absent>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Target);
        server.Answer(200, "[]");
        TMemoryListView list;
        RequestList(http, list, c.Collection, c.Limit, "_ID,name", c.Filters, c.OrderBy);
        const TRecordedRequest r = server.Last();
        EXPECT_EQ(r.Method, "GET");
        EXPECT_EQ(r.Target, c.Target);
        EXPECT_EQ(r.Header("limit"), c.LimitHeader);
        // Every list carries the same Authorization and Accept headers, and the column list goes
        // out twice, as array and as columns.
        EXPECT_EQ(r.Header("Authorization"), "Bauer Qw7Lp2-hrtne_vbcz4");
        EXPECT_EQ(r.Header("Accept"), "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
        EXPECT_EQ(r.Header("array"), "_ID,name");
        EXPECT_EQ(r.Header("columns"), "_ID,name");
        EXPECT_EQ(http.LastMethod, "GET");
        // LastURL is the base address plus the target without its leading slash, since the base
        // ends with a slash.
        EXPECT_EQ(http.LastURL, server.Base() + c.Target.substr(1));
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(RestClient, ListPoursFormattedRowsAndProcessesEventsPerRow)
{
    // The first row arrives as an array and the second as an object, so the client takes both
    // shapes. Fields are matched to the column list by position or by name.
    server.Answer(200, R"([["1","Иванов",true],{"_ID":"2","name":"Петров","is_player":false}])");
    TMemoryListView list;
    int processed = 0;
    // A zero interval lets OnProcessMessages run once per row, which gives the count of two.
    http.ProcessMessagesInterval = std::chrono::milliseconds(0);
    http.OnProcessMessages = [&] { ++processed; };
    // The map receives the column index. Index 0 feeds the key and 1 the caption, so index 2
    // (is_player) is the only sub-item, turned into yes/no here.
    TMapMethod map = [](int index, const TJSON &input, std::string &result) {
        if (index == 2)
            result = input.get<bool>() ? "yes" : "no";
    };
    RequestList(http, list, "persons", 1, "_ID,name,is_player", "", "", map);
    ASSERT_EQ(list.Rows.size(), 2u);
    EXPECT_EQ(list.Rows[0]->Key->ID(), "1");
    EXPECT_EQ(list.Rows[0]->Caption, "Иванов");
    EXPECT_EQ(list.Rows[0]->SubItems, std::vector<std::string>{"yes"});
    EXPECT_EQ(list.Rows[1]->Key->ID(), "2");
    EXPECT_EQ(list.Rows[1]->SubItems, std::vector<std::string>{"no"});
    EXPECT_EQ(processed, 2);
    // A list read announces non-quiet work exactly once.
    EXPECT_EQ(work, (std::vector<std::string>{"begin", "end"}));
}

TEST_F(RestClient, ListFailuresAreShownOrSwallowedAndKeepEarlierRows)
{
    struct Case
    {
        const char *Name;
        int Status;
        std::string Body;
        bool DeadServer;
        std::vector<std::string> ShownErrors; // "*" = any non-empty text
        int Closes;
    };
    // Error statuses and redirects show the response body through OnParseErrors with empty extra
    // text, and leave the connection open. Bodies that do not convert to rows show nothing but
    // close the connection once. A failed connection shows some message and also closes. A 302
    // body shaped like rows still adds nothing.
    const Case cases[] = {
        {"error status", 500, "Нет такой коллекции", false, {"Нет такой коллекции"}, 0},
        {"redirect", 302, R"([["9","чужая строка"]])", false, {R"([["9","чужая строка"]])"}, 0},
        {"not JSON", 200, "<html>", false, {}, 1},
        {"not an array", 200, R"({"a":1})", false, {}, 1},
        {"row without a field", 200, R"([{"_ID":"1"}])", false, {}, 1},
        {"no connection", 0, "", true, {"*"}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        shown.clear();
        // Both counters are reset per case, so each case's expectations count only its own
        // request.
        transport.CloseCount = 0;
        if (c.DeadServer) {
            http.BaseAddress = "http://127.0.0.1:1/"; // nothing listens on port 1
        } else {
            http.BaseAddress = server.Base();
            server.Answer(c.Status, c.Body);
        }
        TMemoryListView list;
        // The row added before the request must survive every failure, so a failed list leaves the
        // earlier rows in place.
        list.AddRow().SetCaption("before");
        RequestList(http, list, "persons", 1, "_ID,name");
        ASSERT_EQ(shown.size(), c.ShownErrors.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (c.ShownErrors[i] == "*")
                EXPECT_FALSE(shown[i].Error.empty());
            else
                EXPECT_EQ(shown[i].Error, c.ShownErrors[i]);
            EXPECT_EQ(shown[i].Extra, "");
        }
        EXPECT_EQ(transport.CloseCount, c.Closes);
        EXPECT_EQ(list.Rows.front()->Caption, "before");
    }
}

TEST_F(RestClient, ObjectReadClearsListHeadersAndRaisesItsFailures)
{
    server.Answer(200, "[]");
    TMemoryListView list;
    // This leaves array and limit headers on the client; the object read below must not send them.
    RequestList(http, list, "persons", -5, "_ID,name");

    server.Answer(200, R"({"_ID":"17","name":"Иванов"})");
    const TJSON person = RequestObject(http, "apiv1/persons", "17");
    EXPECT_EQ(person.dump(), R"({"_ID":"17","name":"Иванов"})");
    TRecordedRequest r = server.Last();
    EXPECT_EQ(r.Target, "/apiv1/persons/17");
    EXPECT_EQ(r.Header("Authorization"), "Bauer Qw7Lp2-hrtne_vbcz4");
    EXPECT_FALSE(r.HasHeader("array"));
    EXPECT_FALSE(r.HasHeader("limit"));

    server.Answer(404, "Запись не найдена");
    try {
        // The path is used as given, without the apiv1 prefix; the address becomes base, path, '/'
        // and the id.
        RequestObject(http, "hockey-match/remove-event", "abc");
        FAIL() << "no protocol error";
    } catch (const EProtocolError &e) {
        EXPECT_EQ(e.Code, 404);
        EXPECT_EQ(e.Body, "Запись не найдена");
    }
    EXPECT_EQ(http.LastURL, server.Base() + "hockey-match/remove-event/abc");
    // The last status code and text stay readable on the client after the exception.
    EXPECT_EQ(http.LastStatusCode, 404);
    EXPECT_EQ(http.LastStatusText, "Not Found");

    // A redirect is no answer: its body is not the record asked for.
    for (int status : {301, 302, 304, 307}) {
        server.Answer(status, R"({"_ID":"17","name":"Иванов"})");
        try {
            RequestObject(http, "apiv1/persons", "17");
            ADD_FAILURE() << status << " taken as success";
        } catch (const EProtocolError &e) {
            EXPECT_EQ(e.Code, status);
        }
    }

    server.Answer(200, "[1]");
    // A JSON array where an object is expected raises a conversion error, and text that is not
    // JSON raises a parse error. Neither reaches OnParseErrors.
    EXPECT_THROW(RequestObject(http, "apiv1/persons", "1"), EJSONConversionError);
    server.Answer(200, "oops");
    EXPECT_THROW(RequestObject(http, "apiv1/persons", "1"), EJSONParseError);
    EXPECT_TRUE(shown.empty());
    // Every read announced its end, failed or not.
    EXPECT_EQ(std::count(work.begin(), work.end(), "begin"), std::count(work.begin(), work.end(), "end"));
}

TEST_F(RestClient, PutCreatesChangesAndSendsEventsQuietly)
{
    server.Answer(200, "[]");
    TMemoryListView list;
    RequestList(http, list, "persons", -20, "_ID,name"); // leaves the list headers on the client
    // Cleared so only the write's own announcements are compared.
    work.clear();

    TJSON body = TJSON::object();
    body["name"] = "Иван";
    body["birthday"] = "2001-02-03";
    body["team"] = {{"_ID", "7"}};
    server.Answer(200, "\"new-id\"");
    std::string answer;
    RequestPut(http, "persons", body, "", "apiv1/", false, answer);
    EXPECT_EQ(answer, "new-id");
    TRecordedRequest r = server.Last();
    EXPECT_EQ(r.Method, "PUT");
    EXPECT_EQ(r.Target, "/apiv1/persons");
    // The keys stay in the order they were set, so TJSON keeps insertion order when dumping
    // compactly for the wire.
    EXPECT_EQ(r.Body, R"({"name":"Иван","birthday":"2001-02-03","team":{"_ID":"7"}})");
    EXPECT_EQ(r.Header("Content-Type"), "application/json; charset=utf-8");
    EXPECT_EQ(r.Header("array"), "_ID,name"); // carried over from the list
    EXPECT_EQ(r.Header("limit"), "20");
    // RequestText keeps the body indented by four for display, while the compact form is what goes
    // on the wire.
    EXPECT_EQ(http.RequestText, body.dump(4));
    EXPECT_EQ(work, (std::vector<std::string>{"begin quiet", "end quiet"}));
    // The write is announced as quiet work, and the Quiet counter is back at zero afterwards.
    EXPECT_EQ(http.Quiet, 0);

    server.Answer(200, "");
    // Given an id, the path gains '/5', and an empty answer body yields that id as the answer.
    RequestPut(http, "persons", body, "5", "apiv1/", true, answer);
    EXPECT_EQ(answer, "5");
    EXPECT_EQ(server.Last().Target, "/apiv1/persons/5");

    server.Answer(200, R"(["Гол! <b>1:0</b>"])");
    // With an empty collection the base path alone is the target, and the answer is the raw JSON
    // text of the server's reply.
    RequestPut(http, "", TJSON{{"GUID", "{X}"}}, "", "hockey-match/action", false, answer);
    EXPECT_EQ(server.Last().Target, "/hockey-match/action");
    EXPECT_EQ(ParseJSON(answer), TJSON::array({"Гол! <b>1:0</b>"}));
}

TEST_F(RestClient, AWriteBeforeAnyReadStillCarriesTheToken)
{
    server.Answer(200, "\"1\"");
    std::string answer;
    RequestPut(http, "seasons", TJSON{{"name", "2026"}}, "", "apiv1/", false, answer);
    EXPECT_EQ(server.Last().Header("Authorization"), "Bauer Qw7Lp2-hrtne_vbcz4");
    // The client holds exactly one custom header, so a write before any list sends the token and
    // nothing else.
    EXPECT_EQ(http.CustomHeaders().size(), 1u);
}

TEST_F(RestClient, PutErrorStatusClosesConnectionAndRaisesSameCodeAndBody)
{
    server.Answer(400, "Поле team: пустая ссылка");
    std::string answer = "unchanged";
    // Quiet starts at zero, and it must be zero again after the throw, so the counter is restored
    // even when the write fails.
    http.Quiet = 0;
    try {
        RequestPut(http, "persons", TJSON::object(), "", "apiv1/", false, answer);
        FAIL() << "no protocol error";
    } catch (const EProtocolError &e) {
        EXPECT_EQ(e.Code, 400);
        EXPECT_EQ(e.Body, "Поле team: пустая ссылка");
    }
    EXPECT_EQ(transport.CloseCount, 1);
    EXPECT_EQ(http.Quiet, 0);
    // On failure the answer argument is left untouched.
    EXPECT_EQ(answer, "unchanged");

    http.BaseAddress = "http://127.0.0.1:1/";
    // A failed connection on a write is raised rather than shown.
    EXPECT_THROW(RequestPut(http, "persons", TJSON::object(), "", "apiv1/", false, answer), ESocketError);
    EXPECT_EQ(http.Quiet, 0);
    EXPECT_TRUE(shown.empty());
}

TEST_F(RestClient, DeleteAddressesOneRecordAndRaisesFailures)
{
    server.Answer(200, "");
    EXPECT_TRUE(RequestDelete(http, "teams", "3"));
    EXPECT_EQ(server.Last().Method, "DELETE");
    EXPECT_EQ(server.Last().Target, "/apiv1/teams/3");
    server.Answer(404, "нет");
    // A delete reports success with true and raises on an error status.
    EXPECT_THROW(RequestDelete(http, "teams", "4"), EProtocolError);
}

TEST_F(RestClient, EntryToControlsReportsEachFailingFieldAndFillsTheOthers)
{
    const std::string record =
        R"({"_ID":"9","name":"Иванов","team":{"_ID":"3","name":"Старт"},"players":[1,2],"city":null})";
    server.Answer(200, record);
    TTestEdit name, missing, city;
    TLinkReference team;
    TKestalArray players, wrongKind;
    // Three definitions must fail: a field absent from the record, 'name' bound a second time to
    // an array control that cannot take a string, and a null city. They are reported in definition
    // order, each with the whole record indented by four as the error text, while every other
    // field is still filled.
    const TFormDefinitions defs = {{"name", &name},       {"nickname", &missing}, {"team", &team},
                                   {"players", &players}, {"name", &wrongKind},   {"city", &city}};
    RequestEntryToControls(http, "persons", "9", defs);
    EXPECT_EQ(server.Last().Target, "/apiv1/persons/9");
    EXPECT_EQ(name.Text, "Иванов");
    EXPECT_EQ(team.ID(), "3");
    EXPECT_EQ(team.Name(), "Старт");
    EXPECT_EQ(players.Items, TJSON::array({1, 2}));
    EXPECT_EQ(missing.Text, "designed");
    EXPECT_EQ(city.Text, "designed"); // null is no string for this control
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].Extra, "Failed to assign to TTestEdit for nickname");
    EXPECT_EQ(shown[1].Extra, "Failed to assign to TKestalArray for name");
    EXPECT_EQ(shown[2].Extra, "Failed to assign to TTestEdit for city");
    EXPECT_EQ(shown[0].Error, TJSON::parse(record).dump(4));

    server.Answer(500, "down");
    EXPECT_THROW(RequestEntryToControls(http, "persons", "9", defs), EProtocolError);
}

TEST_F(RestClient, SaveControlsSendsBindingsInOrderAndLearnsTheNewIdentifier)
{
    TTestEdit name;
    name.Text = "Сидоров";
    TNothingSelected side;
    // An empty ID is saved as null; the second constructor argument is not part of what is sent.
    TLinkReference team("", "shown but not sent");
    TKestalArray players;
    players.Items.push_back({{"player", {{"_ID", "4"}}}});
    // The body follows definition order and leaves out 'side', whose control returns no value.
    const TFormDefinitions defs = {{"name", &name}, {"side", &side}, {"team", &team}, {"players", &players}};

    server.Answer(200, "\"77\"");
    std::string newID;
    RequestSaveControls(http, "persons", "", newID, defs);
    EXPECT_EQ(newID, "77");
    EXPECT_EQ(server.Last().Target, "/apiv1/persons");
    EXPECT_EQ(server.Last().Body, R"({"name":"Сидоров","team":null,"players":[{"player":{"_ID":"4"}}]})");
    // Saving reads the array's items without changing them.
    EXPECT_EQ(players.Items.size(), 1u);

    server.Answer(200, "");
    // Saving an existing id targets '/77', and with an empty answer the id stays 77.
    RequestSaveControls(http, "persons", "77", newID, defs);
    EXPECT_EQ(newID, "77");
    EXPECT_EQ(server.Last().Target, "/apiv1/persons/77");
}

TEST_F(RestClient, EntryIntoRefreshesOneRowByFieldPaths)
{
    // The extra field is not in the column list and is ignored.
    server.Answer(200, R"({"_ID":"5","name":"Турнир","season":{"_ID":"2","name":"2026"},"extra":1})");
    TMemoryListRow row;
    row.EnsureKey().SetID("old");
    // The address is kept to prove the row's key is updated in place, not replaced.
    TEntryKey *key = &row.EnsureKey();
    row.SubItems = {"stale", "stale"};
    // The path 'season.name' reaches into the nested object. The sub-items are rebuilt from the
    // columns after the caption, so the two stale entries become one.
    RequestEntryInto(http, row, "tournaments", {}, "_ID,name,season.name", "5");
    EXPECT_EQ(server.Last().Target, "/apiv1/tournaments/5");
    EXPECT_EQ(&row.EnsureKey(), key);
    EXPECT_EQ(key->ID(), "5");
    EXPECT_EQ(row.Caption, "Турнир");
    EXPECT_EQ(row.SubItems, std::vector<std::string>{"2026"});

    server.Answer(200, R"({"_ID":"5","name":"Турнир"})");
    // When a field path is missing from the record, the refresh raises instead of filling the row
    // partly.
    EXPECT_THROW(RequestEntryInto(http, row, "tournaments", {}, "_ID,name,season.name", "5"), EJSONError);

    // The list was reloaded while the record was on its way: the row is left alone.
    server.Answer(200, R"({"_ID":"6","name":"Кубок"})");
    // Setting Gone during OnWorkBegin marks the row as taken away while its request is under way.
    http.OnWorkBegin = [&row](bool) { row.Gone = true; };
    // The refresh returns false and the row keeps its earlier key and caption.
    EXPECT_FALSE(RequestEntryInto(http, row, "tournaments", {}, "_ID,name", "6"));
    EXPECT_EQ(key->ID(), "5");
    EXPECT_EQ(row.Caption, "Турнир");
}

TEST_F(RestClient, UploadSendsOneMultipartFileWithTheHeadersLeftOnTheClient)
{
    server.Answer(200, "[]");
    TMemoryListView list;
    // The list leaves its headers on the client, and the upload goes out with them.
    RequestList(http, list, "persons", 1, "_ID,name");
    server.Answer(200, R"([{"ID":"f1"}])");
    const std::string answer =
        RequestUpload(http, "storage", "file", "photo.jpg", "image/jpeg", std::string("\xff\xd8\x00\x01", 4));
    EXPECT_EQ(answer, R"([{"ID":"f1"}])");
    const TRecordedRequest r = server.Last();
    EXPECT_EQ(r.Method, "POST");
    EXPECT_EQ(r.Target, "/storage");
    EXPECT_EQ(r.Header("Authorization"), "Bauer Qw7Lp2-hrtne_vbcz4");
    ASSERT_EQ(r.Files.size(), 1u);
    EXPECT_EQ(r.Files[0].name, "file");
    EXPECT_EQ(r.Files[0].filename, "photo.jpg");
    EXPECT_EQ(r.Files[0].content, std::string("\xff\xd8\x00\x01", 4));
}

} // namespace
