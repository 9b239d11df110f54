/*
 * Exercises QtHttpTransport against loopback peers: a recording HTTP server from the test helpers,
 * and QTcpServer scripts that break off mid-answer or never answer. Each test calls send() and
 * checks one of two things: what the recording server saw (method, target, headers, body,
 * multipart files), or that an ESocketError came back. After every failure the transport must
 * report not busy, so a failed send leaves nothing marked as in flight. The last test checks that
 * send() keeps the event loop running while it waits, and that a send issued from inside that loop
 * goes out only after the current one.
 */
#include <QCoreApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>

#include "backend/QtHttpTransport.h"
#include "backend/TestHttp.h"

// The program's transport against a real HTTP server on loopback.
class TestQtTransport : public QObject
{
    Q_OBJECT

  private slots:
    void verbsHeadersAndBodiesGoOutAsBuilt()
    {
        TRecordingServer server;
        QtHttpTransport transport;
        // Answer queues the canned reply for the next request. The target keeps the empty '&&'
        // pieces the REST client builds, and the test checks only that orderBy survives, not how
        // the brackets are encoded.
        server.Answer(200, "[]");
        THttpResponse r = transport.send({"GET",
                                          server.Base() + "apiv1/seasons?&&orderBy[name]=asc",
                                          {{"Authorization", "Bauer x"}, {"columns", "_ID,name"}}});
        QCOMPARE(r.StatusCode, 200);
        QCOMPARE(r.Body, std::string("[]"));
        TRecordedRequest got = server.Last();
        QCOMPARE(got.Method, std::string("GET"));
        QCOMPARE(got.Header("Authorization"), std::string("Bauer x"));
        QCOMPARE(got.Header("columns"), std::string("_ID,name"));
        QVERIFY(got.Target.find("orderBy") != std::string::npos);

        server.Answer(200, "\"5\"");
        // The fourth and fifth fields of the request are the body and its content type. The UTF-8
        // body must reach the server byte for byte, with the content type unchanged.
        r = transport.send(
            {"PUT", server.Base() + "apiv1/persons", {}, R"({"name":"Иван"})", "application/json; charset=utf-8"});
        QCOMPARE(r.Body, std::string("\"5\""));
        got = server.Last();
        QCOMPARE(got.Method, std::string("PUT"));
        QCOMPARE(got.Body, std::string(R"({"name":"Иван"})"));
        QCOMPARE(got.Header("Content-Type"), std::string("application/json; charset=utf-8"));

        server.Answer(200, "");
        // The response is not kept; the recorded target starts with a slash because the server
        // sees only the path part of the address.
        transport.send({"DELETE", server.Base() + "apiv1/teams/3"});
        QCOMPARE(server.Last().Method, std::string("DELETE"));
        QCOMPARE(server.Last().Target, std::string("/apiv1/teams/3"));

        server.Answer(200, R"([{"ID":"f"}])");
        THttpRequest upload{"POST", server.Base() + "storage"};
        // The content is built with an explicit length of six, so its embedded zero byte is kept.
        // Comparing the received file with the same six bytes shows that the multipart body is not
        // cut short at that byte.
        upload.Parts.push_back({"file", "a.png", "image/png", std::string("\x89PNG\0x", 6)});
        r = transport.send(upload);
        QCOMPARE(r.Body, std::string(R"([{"ID":"f"}])"));
        got = server.Last();
        QCOMPARE(got.Method, std::string("POST"));
        QCOMPARE(got.Files.size(), std::size_t(1));
        QCOMPARE(got.Files[0].name, std::string("file"));
        QCOMPARE(got.Files[0].filename, std::string("a.png"));
        QCOMPARE(got.Files[0].content, std::string("\x89PNG\0x", 6));
    }

    void errorStatusIsAnAnswerAndNoConnectionIsASocketError()
    {
        TRecordingServer server;
        QtHttpTransport transport;
        // An error status is returned as an ordinary response carrying its status text and body.
        // Only failures below HTTP raise ESocketError.
        server.Answer(404, "Нет записи");
        const THttpResponse r = transport.send({"GET", server.Base() + "apiv1/persons/1"});
        QCOMPARE(r.StatusCode, 404);
        QCOMPARE(r.StatusText, std::string("Not Found"));
        QCOMPARE(r.Body, std::string("Нет записи"));

        bool raised = false;
        try {
            // Nothing is expected to listen on port 1, so the connection fails; any non-empty
            // message is accepted.
            transport.send({"GET", "http://127.0.0.1:1/apiv1/persons"});
        } catch (const ESocketError &e) {
            raised = std::string(e.what()).size() > 0;
        }
        QVERIFY(raised);
        QVERIFY(!transport.busy());

        // No base address set yet: the address has no scheme at all.
        raised = false;
        try {
            transport.send({"GET", "apiv1/persons?&"});
        } catch (const ESocketError &) {
            raised = true;
        }
        QVERIFY(raised);
        QVERIFY(!transport.busy());
    }

    // A connection that breaks after the status line has arrived is a socket error, not an answer
    // with half a body. Scripted, since a well-behaved server never does this.
    void aConnectionBrokenMidAnswerIsASocketError()
    {
        QTcpServer broken;
        QVERIFY(broken.listen(QHostAddress::LocalHost));
        // Server and client share this thread, and the server can only accept and answer from its
        // slots. Its reply therefore arrives only while send() keeps the event loop spinning.
        connect(&broken, &QTcpServer::newConnection, &broken, [&broken] {
            QTcpSocket *socket = broken.nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [socket] {
                socket->readAll();
                // The header promises 100 bytes of body, but only a few follow before the socket
                // closes. The transport therefore sees a full status line and a truncated body.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100\r\n\r\n[\"cut");
                socket->flush();
                socket->disconnectFromHost();
            });
        });
        QtHttpTransport transport;
        bool raised = false;
        try {
            transport.send({"GET", "http://127.0.0.1:" + std::to_string(broken.serverPort()) + "/apiv1/persons/1"});
        } catch (const ESocketError &e) {
            raised = std::string(e.what()).size() > 0;
        }
        QVERIFY(raised);
        QVERIFY(!transport.busy());
    }

    // A server that takes the request and never answers does not hold the program for ever.
    void aServerThatNeverAnswersIsASocketErrorAfterTheTimeout()
    {
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        connect(&silent, &QTcpServer::newConnection, &silent, [&silent] {
            QTcpSocket *socket = silent.nextPendingConnection();
            // The request is read and thrown away but nothing is ever written back, so only the
            // transport's timeout can end the wait.
            connect(socket, &QTcpSocket::readyRead, socket, [socket] { socket->readAll(); });
        });
        QtHttpTransport transport;
        // A short timeout keeps the test fast instead of waiting for the transport's default.
        transport.setTimeout(300);
        QString raised;
        try {
            transport.send({"PUT", "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/hockey-match/action"});
        } catch (const ESocketError &e) {
            raised = QString::fromUtf8(e.what());
        }
        // The message is compared exactly, so any change to its wording fails here.
        QCOMPARE(raised, QStringLiteral("Сервер не отвечает 1 с"));
        QVERIFY(!transport.busy());
    }

    void cookiesAreKeptForTheRun()
    {
        TRecordingServer server;
        QtHttpTransport transport;
        TCannedAnswer first{200, "{}"};
        // Only the first canned answer sets the cookie; the second, plain answer serves the
        // request made after close().
        first.SetCookie = "session=abc123; Path=/";
        server.Answer(first);
        server.Answer(200, "{}");
        transport.send({"GET", server.Base() + "apiv1/a/1"});
        transport.close(); // dropping the connection keeps the cookies
        transport.send({"GET", server.Base() + "apiv1/a/2"});
        // Only the name=value pair comes back in the Cookie header; the Path attribute is not
        // sent.
        QCOMPARE(server.Last().Header("Cookie"), std::string("session=abc123"));
    }

    // While a request waits, timers run; a request asked for meanwhile goes out only after it.
    void waitingKeepsTimersRunningAndQueuesTheNextRequest()
    {
        TRecordingServer server;
        std::atomic<bool> timerFired{false};
        // BeforeAnswer runs on the server's side before it replies. For /slow it holds the reply
        // until the client's timer has fired, proving the outer send was still waiting when the
        // timer ran. The loop gives up after about 10000 one-millisecond sleeps.
        server.BeforeAnswer = [&](const httplib::Request &req) {
            if (req.path != "/slow")
                return;
            // Held until the client's timer has run; gives up after a while so a fault fails, not hangs.
            for (int i = 0; i < 10000 && !timerFired; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        server.Answer(200, "slow");
        server.Answer(200, "second");
        QtHttpTransport transport;
        THttpResponse nested;
        // A zero-delay timer fires only once the event loop runs, and here that happens inside the
        // outer send(). The nested send therefore starts while the transport is busy.
        QTimer::singleShot(0, &transport, [&] {
            timerFired = true;
            QVERIFY(transport.busy());
            nested = transport.send({"GET", server.Base() + "second"});
        });
        const THttpResponse outer = transport.send({"GET", server.Base() + "slow"});
        QVERIFY(timerFired);
        QCOMPARE(outer.Body, std::string("slow"));
        QCOMPARE(nested.Body, std::string("second"));
        // A peak of one open request shows the nested send did not overlap /slow; the recorded
        // order shows it went out afterwards.
        QCOMPARE(server.MaxConcurrent(), 1);
        const auto requests = server.Requests();
        QCOMPARE(requests.size(), std::size_t(2));
        QCOMPARE(requests[0].Target, std::string("/slow"));
        QCOMPARE(requests[1].Target, std::string("/second"));
    }
};

QTEST_GUILESS_MAIN(TestQtTransport)
#include "test_qt_transport.moc"
