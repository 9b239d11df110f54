#include <QSslSocket>
#include <QtTest>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "server/SelfSigned.h"
#include "server/ServerProcess.h"

// The program's own stack (Qt transport, REST client) against the league server over HTTPS: Qt's
// TLS backend from the system, a certificate of the league's own making trusted through the
// transport, and one the transport was not told to trust refused.
class TestServerHttpsQt : public QObject
{
    Q_OBJECT

  private slots:
    void theProgramTalksToAnHttpsBackend()
    {
        QVERIFY2(QSslSocket::supportsSsl(), "Qt has no TLS backend (the OpenSSL plugin of Qt Network)");
        hockeys::test::SelfSigned tls;
        hockeys::test::ServerProcess server({.demo = true, .tlsCert = tls.certificate(), .tlsKey = tls.key()});
        QVERIFY(QString::fromStdString(server.baseUrl()).startsWith(QStringLiteral("https://")));

        QtHttpTransport transport;
        transport.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(tls.certificate())));
        THttpClient http(transport);
        http.BaseAddress = server.baseUrl();
        std::vector<std::string> shown;
        http.OnParseErrors = [&](const std::string &e, const std::string &) { shown.push_back(e); };

        TJSON body = {{"name", "Сезон по HTTPS"}};
        std::string id;
        RequestPut(http, "seasons", body, "", "apiv1/", false, id);
        QVERIFY(!id.empty());
        TMemoryListView list;
        RequestList(http, list, "seasons", 1, "_ID,name", "name=Сезон по HTTPS", "name=asc");
        QVERIFY(shown.empty());
        QCOMPARE(list.Rows.size(), std::size_t(1));
        QCOMPARE(list.Rows[0]->Key->ID(), id);

        // Without being told to trust the certificate, the transport refuses the connection.
        QtHttpTransport untrusting;
        THttpRequest request;
        request.Method = "GET";
        request.URL = server.baseUrl() + "apiv1/seasons/" + id;
        request.Headers.push_back({"Authorization", hockeys::test::ServerProcess::authorization()});
        QVERIFY_THROWS_EXCEPTION(ESocketError, untrusting.send(request));
        QCOMPARE(transport.send(request).StatusCode, 200);
    }
};

QTEST_GUILESS_MAIN(TestServerHttpsQt)
#include "test_server_https_qt.moc"
