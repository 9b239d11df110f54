/*
 * Drives the program's own Qt transport and REST client against a demo league server process. A
 * season whose name holds Cyrillic letters and guillemets is created, found again through a filter
 * on that exact name, and deleted. The list must raise no parse error and return exactly one row
 * whose key and caption match the created record.
 */
#include <QtTest>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "server/ServerProcess.h"

// The program's own stack (Qt transport, REST client) against the league server: Cyrillic filter
// values and the bracketed query keys must reach the server intact.
class TestQtClientWithServer : public QObject
{
    Q_OBJECT

  private slots:
    void cyrillicFiltersReachTheServer()
    {
        hockeys::test::ServerProcess server({.demo = true});
        QtHttpTransport transport;
        THttpClient http(transport);
        http.BaseAddress = server.baseUrl();
        std::vector<std::string> shown;
        http.OnParseErrors = [&](const std::string &e, const std::string &) { shown.push_back(e); };

        TJSON body = {{"name", "Тестовый сезон «А»"}};
        std::string id;
        RequestPut(http, "seasons", body, "", "apiv1/", false, id);
        QVERIFY(!id.empty());

        TMemoryListView list;
        // The filter value holds spaces, Cyrillic letters and guillemets. Any damage to it while
        // the query is built or sent would make the server match nothing, and the row count would
        // then be zero instead of one.
        RequestList(http, list, "seasons", 1, "_ID,name", "name=Тестовый сезон «А»", "name=asc");
        QVERIFY(shown.empty());
        QCOMPARE(list.Rows.size(), std::size_t(1));
        QCOMPARE(list.Rows[0]->Key->ID(), id);
        QCOMPARE(list.Rows[0]->Caption, std::string("Тестовый сезон «А»"));

        QVERIFY(RequestDelete(http, "seasons", id));
    }
};

QTEST_GUILESS_MAIN(TestQtClientWithServer)
#include "test_qt_client_with_server.moc"
