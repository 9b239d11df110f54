// The print steps without windows: the printable protocol of the real server becomes the data
// set's lines in the answer's order, the template is expanded with them, and every failure gives
// one Russian sentence without calling the error display.
#include <gtest/gtest.h>

#include "backend/TestHttp.h"
#include "backend/kestalAPI.h"
#include "server/ApiClient.h"
#include "shell/ProtocolPrintSteps.h"
#include "shell/ReportDataset.h"

using namespace hockeys::test;

namespace {

// Each test gets its own transport and client, aimed at the one server process the whole suite
// shares, plus the _ID of a protocol that server lists. Tests must leave that process running for
// the ones after them.
class PrintSteps : public ::testing::Test
{
  protected:
    // Runs once, before any fixture object exists, which is why the pointer is static;
    // TearDownTestSuite deletes the process after the last test.
    static void SetUpTestSuite() { server = new ServerProcess({.demo = true}); }
    static void TearDownTestSuite() { delete server; }

    void SetUp() override
    {
        http.BaseAddress = server->baseUrl();
        // Anything the client would pass to its error display lands in shown instead, and every
        // test ends by asserting it is empty: the print steps must report only through their why
        // text.
        http.OnParseErrors = [this](const std::string &Error, const std::string &) { shown.push_back(Error); };
        ApiClient api(*server);
        // With the list sorted by num ascending, the first column of the first row is taken as the
        // id; [0][0] needs the server to list at least one protocol.
        protocolId = api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed()[0][0];
    }

    static TTemplateSource Template(const std::string &Text)
    {
        // Builds a template that was already read successfully; the path matters only for
        // messages, and a syntax error names just its file part, protocol.fr3.
        return {TTemplateSource::tsRead, Text, "/opt/hockeys/protocol.fr3"};
    }

    static ServerProcess *server;
    THttplibTransport transport;
    THttpClient http{transport};
    std::vector<std::string> shown; // what reached the error display: must stay empty
    std::string protocolId;
};
ServerProcess *PrintSteps::server = nullptr;

TEST_F(PrintSteps, ThePrintableProtocolBecomesTheDataSetInTheAnswersOrder)
{
    TReportDataset data;
    // The stale contents of the data set and of why show that a successful fetch replaces the
    // lines and clears why, instead of adding to them.
    data.UserDataset = {"stale=1"};
    std::string why = "stale";
    ASSERT_TRUE(FetchPrintableProtocol(http, protocolId, data, why));
    EXPECT_EQ(why, "");
    EXPECT_EQ(http.LastURL, server->baseUrl() + "hockey-match/protocol/" + protocolId);

    ApiClient api(*server);
    const json answer = api.Get("/hockey-match/protocol/" + protocolId).parsed();
    // The same answer fetched again is the reference. Its member count equals the line count, so
    // the stale line is gone, and each member, in the order items() gives, sits at the same index
    // as name=text, with protocol_id first.
    ASSERT_EQ(data.RecordCount(), static_cast<int>(answer.size()));
    EXPECT_EQ(data.UserDataset.front(), "protocol_id=" + protocolId);
    std::size_t i = 0;
    for (const auto &[name, value] : answer.items())
        EXPECT_EQ(data.UserDataset[i++], name + "=" + JSONValueText(value));
    EXPECT_EQ(data.Value("team_a_players_count"), "14"); // a number as written

    std::string html;
    // TEAM_A finds team_a regardless of case, and the repeat numbers referee_#_role from 1 up to
    // referees_count, giving one |role per referee: eight in the expected page.
    ASSERT_TRUE(ExpandProtocolTemplate(
        Template("{{league}}: {{TEAM_A}} - {{team_b}}{{#repeat referees_count}}|{{referee_#_role}}{{/repeat}}"), data,
        html, why))
        << why;
    EXPECT_EQ(html, "СУПЕРЛИГА: " + answer["team_a"].get<std::string>() + " - " + answer["team_b"].get<std::string>() +
                        "|Главный судья|Помощник судьи 1|Помощник судьи 2|Резервный судья|Инспектор матча"
                        "|Секретарь протокола|Судья-секретарь|Судья-информатор");
    EXPECT_TRUE(shown.empty());
}

TEST_F(PrintSteps, ARequestThatFailsSaysWhyAndShowsNothing)
{
    // A port nobody listens on any more: a canned server's, after it stopped.
    std::string goneBase;
    {
        TRecordingServer gone;
        goneBase = gone.Base();
    }
    TRecordingServer canned;
    struct Case
    {
        const char *what;
        std::string base;
        std::string id;
        TCannedAnswer answer; // for the canned server
        std::string why;
    };
    // The why texts show how a refusal is shortened: from a text whose first line is База лиги
    // недоступна. only that first line is kept, without its full stop; from the HTML page only the
    // word Forbidden is kept.
    const Case cases[] = {
        {"unknown protocol",
         server->baseUrl(),
         "no-such-protocol",
         {},
         "Протокол не напечатан: на сервере лиги нет такого протокола."},
        {"no server", goneBase, "1", {}, "Протокол не напечатан: нет связи с сервером лиги."},
        {"an array",
         canned.Base(),
         "1",
         {200, "[1, 2]"},
         "Протокол не напечатан: сервер лиги прислал вместо протокола не объект JSON."},
        {"not JSON",
         canned.Base(),
         "1",
         {200, "<html>", "text/html"},
         "Протокол не напечатан: сервер лиги прислал вместо протокола не объект JSON."},
        {"a refusal with a text",
         canned.Base(),
         "1",
         {500, "База лиги недоступна.\nподробности", "text/plain"},
         "Протокол не напечатан: сервер лиги ответил ошибкой 500 (База лиги недоступна)."},
        {"a refusal with markup",
         canned.Base(),
         "1",
         {403, "<html><body>Forbidden</body></html>", "text/html"},
         "Протокол не напечатан: сервер лиги ответил ошибкой 403 (Forbidden)."},
    };
    for (const Case &c : cases) {
        // Only the cases aimed at the canned server load an answer into it, each one just before
        // its own request.
        if (c.base == canned.Base())
            canned.Answer(c.answer);
        http.BaseAddress = c.base;
        TReportDataset data;
        data.UserDataset = {"stale=1"};
        std::string why;
        EXPECT_FALSE(FetchPrintableProtocol(http, c.id, data, why)) << c.what;
        EXPECT_EQ(why, c.why) << c.what;
        // A failed fetch also leaves the data set empty, so the stale line does not survive it.
        EXPECT_TRUE(data.UserDataset.empty()) << c.what;
    }
    EXPECT_TRUE(shown.empty());
}

TEST_F(PrintSteps, ATemplateThatCannotBeUsedSaysWhyAndGivesNoPage)
{
    TReportDataset data;
    data.UserDataset = {"team_a=Ангара"};
    struct Case
    {
        TTemplateSource source;
        std::string why;
    };
    const Case cases[] = {
        {{TTemplateSource::tsMissing, "", "C:\\hockeys\\protocol.fr3"},
         "Протокол не напечатан: нет шаблона C:\\hockeys\\protocol.fr3."},
        {{TTemplateSource::tsUnreadable, "", "/opt/hockeys/protocol.fr3"},
         "Протокол не напечатан: не удалось прочитать шаблон /opt/hockeys/protocol.fr3."},
        {Template("<p>\n{{#if team_a}}{{team_a}}</p>"),
         "Протокол не напечатан: ошибка в шаблоне protocol.fr3, строка 2: блок {{#if team_a}} не закрыт."},
    };
    for (const Case &c : cases) {
        // html starts non-empty so that the check below shows a failure clears it.
        std::string html = "stale", why;
        EXPECT_FALSE(ExpandProtocolTemplate(c.source, data, html, why));
        EXPECT_EQ(why, c.why);
        EXPECT_EQ(html, "");
    }
    // The sentence for the error display differs from the why texts above: it names the template's
    // path without the Протокол не напечатан prefix.
    EXPECT_EQ(TemplateOpenFailure({TTemplateSource::tsMissing, "", "/x/protocol.fr3"}),
              "Нет шаблона протокола /x/protocol.fr3.");
}

} // namespace
