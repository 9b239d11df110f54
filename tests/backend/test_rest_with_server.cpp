/*
 * Runs the REST client over the httplib transport against one demo league server process. The
 * process is shared by every test in the suite, started in SetUpTestSuite and stopped in
 * TearDownTestSuite. Tests read lists with filters, descending order, a negative limit and column
 * formatters. They take a season through create, read, rename, refresh and delete via bound
 * controls, and check that a refused save raises the server's status and text.
 */
#include <gtest/gtest.h>

#include "backend/TestHttp.h"
#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "server/ServerProcess.h"

namespace {

class TTestEdit : public TBoundObject
{
  public:
    std::string Text;
    std::string ClassName() const override { return "TTestEdit"; }
    void SetFromJSON(const TJSON &Value) override { Text = JSONAsString(Value); }
    std::optional<TJSON> GetToJSON() const override { return Text; }
};

// The REST client against the league server with its demo league.
class RestWithServer : public ::testing::Test
{
  protected:
    // Static, so one server process serves all tests of the suite instead of one per test.
    static inline std::unique_ptr<hockeys::test::ServerProcess> server;
    THttplibTransport transport;
    THttpClient http{transport};
    std::vector<std::string> shown;

    static void SetUpTestSuite()
    {
        server = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
    }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        http.BaseAddress = server->baseUrl();
        http.OnParseErrors = [this](const std::string &e, const std::string &) { shown.push_back(e); };
    }
};

TEST_F(RestWithServer, ListsAreFilteredOrderedLimitedAndFormatted)
{
    TMemoryListView seasons;
    RequestList(http, seasons, "seasons", 1, "_ID,name", "", "name=desc");
    ASSERT_GE(seasons.Rows.size(), 2u);
    for (std::size_t i = 1; i < seasons.Rows.size(); ++i)
        EXPECT_GE(seasons.Rows[i - 1]->Caption, seasons.Rows[i]->Caption);
    EXPECT_FALSE(seasons.Rows[0]->Key->ID().empty());

    TEntryRecordClass persons(true);
    // _ID is added as a plain field, so it fills the key and is not shown as a column.
    persons.Columns->AddField("_ID");
    persons.Columns->AddColumn(MakeColumn("name", "ФИО", 200, taLeftJustify));
    persons.Columns->AddColumn(MakeColumn("birthday", "Дата рождения", 90, taCenter, "Date"));
    persons.Columns->AddColumn(MakeColumn("is_player", "Игрок", 50, taCenter, "PrettyBool"));
    TMemoryListView players;
    // A limit of -3 asks for exactly three players. The formatter turns birthday and is_player
    // through their column formats, giving two sub-items per row after the name caption.
    RequestList(http, players, "persons", -3, persons.GetFieldList(), "is_player=1", "",
                [&](int index, const TJSON &input, std::string &result) { persons.FormatValue(index, input, result); });
    ASSERT_EQ(players.Rows.size(), 3u);
    for (const auto &row : players.Rows) {
        ASSERT_EQ(row->SubItems.size(), 2u);
        EXPECT_EQ(row->SubItems[0].size(), 10u) << row->SubItems[0]; // dd.mm.yyyy
        // The PrettyBool format shows true as a check mark.
        EXPECT_EQ(row->SubItems[1], "\u2713");
    }
    EXPECT_TRUE(shown.empty());

    TMemoryListView nothing;
    // An unknown collection answers 404; the list shows one message instead of raising.
    RequestList(http, nothing, "no_such_collection", 1, "_ID,name");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].empty());
    EXPECT_EQ(http.LastStatusCode, 404);
}

TEST_F(RestWithServer, RecordLifeCycleThroughBindings)
{
    TTestEdit name;
    name.Text = "Сезон для проверки";
    const TFormDefinitions defs = {{"name", &name}};
    std::string id;
    RequestSaveControls(http, "seasons", "", id, defs);
    ASSERT_FALSE(id.empty());
    // The id is the unquoted content of the server's JSON string answer.
    EXPECT_EQ(id.find('"'), std::string::npos);

    TTestEdit loaded;
    RequestEntryToControls(http, "seasons", id, {{"name", &loaded}});
    EXPECT_EQ(loaded.Text, "Сезон для проверки");

    name.Text = "Сезон переименован";
    std::string same;
    RequestSaveControls(http, "seasons", id, same, defs);
    // Saving under an existing id returns that same id.
    EXPECT_EQ(same, id);
    TMemoryListRow row;
    RequestEntryInto(http, row, "seasons", {}, "_ID,name", id);
    EXPECT_EQ(row.Caption, "Сезон переименован");

    EXPECT_TRUE(RequestDelete(http, "seasons", id));
    try {
        RequestObject(http, "apiv1/seasons", id);
        FAIL() << "the record is still there";
    } catch (const EProtocolError &e) {
        EXPECT_EQ(e.Code, 404);
        EXPECT_FALSE(e.Body.empty());
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(RestWithServer, ARefusedSaveRaisesTheServersText)
{
    // A reference with an empty ID is refused with 400 and a text naming the field, and the
    // connection is closed once.
    TJSON body = {{"name", "Команда"}, {"city", {{"_ID", ""}}}};
    std::string answer;
    try {
        RequestPut(http, "teams", body, "", "apiv1/", false, answer);
        FAIL() << "an empty reference was accepted";
    } catch (const EProtocolError &e) {
        EXPECT_EQ(e.Code, 400);
        EXPECT_NE(e.Body.find("city"), std::string::npos) << e.Body;
    }
    EXPECT_EQ(transport.CloseCount, 1);
}

} // namespace
