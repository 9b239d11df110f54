// Nothing registered is lost when the program dies in the middle of a game: the live game window
// runs in a process of its own (game_kill_driver), registering event after event; the test kills
// it with SIGKILL at a random moment, then reads game.bin as support staff and the program would.
// Every event the driver had reported as registered must be in the file and in the resumed
// window's list, and hockeys-journal may find at most a damaged tail, which it skips. Round after
// round the same game goes on from the file; in one round the league's server is down as well,
// and at the end the resend delivers every event exactly once.
//
// HOCKEYS_KILL_SEED=<n> repeats the moments of a run (the seed is printed).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <set>

#include "ShellTestKit.h"
#include "framework/MemoryTargets.h"
#include "game/EventList.h"
#include "game/GameFile.h"
#include "game/LiveGame.h"
#include "game/uGame.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

namespace {

struct TKilledRun
{
    QStringList Registered; // the GUIDs the driver reported before it died
    bool Ready = false;
    QString Failure; // what the driver said when it failed by itself
};

// Starts the driver and kills it KillAfterMs after the moment chosen: its start when Settled < 0,
// else the moment it is READY and has reported Settled events registered. Answers what it reported.
TKilledRun RunAndKill(const QString &Folder, const std::string &Server, const QString &Mode,
                      const std::string &Protocol, int KillAfterMs, int Settled)
{
    TKilledRun run;
    QProcess driver;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("HOCKEYS_DRIVE_SERVER"), QString::fromStdString(Server));
    env.insert(QStringLiteral("HOCKEYS_DRIVE_MODE"), Mode);
    env.insert(QStringLiteral("HOCKEYS_DRIVE_PROTOCOL"), QString::fromStdString(Protocol));
    driver.setProcessEnvironment(env);
    driver.setWorkingDirectory(Folder);
    driver.setProcessChannelMode(QProcess::SeparateChannels);
    QByteArray pending;
    const auto read = [&] {
        pending += driver.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1)) {
            const QString line = QString::fromUtf8(pending.left(end));
            if (line == QStringLiteral("READY"))
                run.Ready = true;
            else if (line.startsWith(QStringLiteral("REGISTERED ")))
                run.Registered << line.mid(11);
            else if (line.startsWith(QStringLiteral("FAIL!")))
                run.Failure += line;
        }
    };
    driver.start(qEnvironmentVariable("HOCKEYS_GAME_DRIVER"), {QStringLiteral("-silent")});
    if (!driver.waitForStarted(10000)) {
        run.Failure = QStringLiteral("the driver did not start: ") + driver.errorString();
        return run;
    }
    QElapsedTimer since;
    since.start();
    bool timing = Settled < 0;
    while (driver.state() == QProcess::Running) {
        driver.waitForReadyRead(5);
        read();
        if (!timing && run.Ready && run.Registered.size() >= Settled) {
            since.restart();
            timing = true;
        }
        if (timing && since.elapsed() >= KillAfterMs)
            break;
        if (!timing && since.elapsed() > 30000)
            break;
    }
    driver.kill(); // SIGKILL: no handler, no flush, no destructor runs
    driver.waitForFinished(10000);
    read();
    if (driver.exitStatus() == QProcess::NormalExit)
        run.Failure += QStringLiteral(" the driver ended by itself: ") + QString::fromUtf8(driver.readAllStandardError());
    return run;
}

struct TJournalDump
{
    int Exit = -1;
    QByteArray Json;
};

TJournalDump Dump(const QString &File)
{
    QProcess journal;
    journal.start(qEnvironmentVariable("HOCKEYS_JOURNAL"), {QStringLiteral("dump"), File});
    journal.waitForFinished(30000);
    return {journal.exitStatus() == QProcess::NormalExit ? journal.exitCode() : -1, journal.readAllStandardOutput()};
}

// The GUIDs of the file's events, delivered or not.
std::set<QString> EventsInFile(const QString &File, bool &Damaged)
{
    TGameRecord record{};
    const TJournal journal = ReadJournalFile(File.toStdString(), record);
    Damaged = journal.Damaged.has_value();
    std::set<QString> guids;
    for (const TBlockInfo &block : journal.Blocks)
        if (block.BlockType == btAction || block.BlockType == btDelivered)
            guids.insert(QString::fromStdString(block.GUID));
    return guids;
}

} // namespace

class TestGameKilled : public QObject
{
    Q_OBJECT

  private slots:
    void killedAtRandomMomentsLosesNoRegisteredEvent();
};

void TestGameKilled::killedAtRandomMomentsLosesNoRegisteredEvent()
{
    QVERIFY2(QFile::exists(qEnvironmentVariable("HOCKEYS_GAME_DRIVER")), "HOCKEYS_GAME_DRIVER names no program");
    const quint32 seed = qEnvironmentVariableIsSet("HOCKEYS_KILL_SEED")
                             ? qEnvironmentVariable("HOCKEYS_KILL_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    qInfo("HOCKEYS_KILL_SEED=%u", seed);
    QRandomGenerator random(seed);

    hockeys::test::ServerProcess server({.demo = true});
    QTemporaryDir folder;
    const QString bin = folder.filePath(QStringLiteral("game.bin"));
    const std::string protocol = TLeague(server.baseUrl()).Find("protocols");
    QVERIFY(!protocol.empty());

    constexpr int Rounds = 6;
    constexpr int ServerDownRound = 3;
    std::set<QString> registered;
    for (int round = 0; round < Rounds; ++round) {
        if (round == ServerDownRound)
            server.stop();
        // The first round kills once the game runs and holds a few events; later ones at any
        // moment, resuming included.
        const bool first = round == 0;
        const int after = first ? random.bounded(0, 1500) : random.bounded(0, 2500);
        const TKilledRun run = RunAndKill(folder.path(), server.baseUrl(), first ? QStringLiteral("create")
                                                                                 : QStringLiteral("resume"),
                                          protocol, after, first ? 3 : -1);
        QVERIFY2(run.Failure.isEmpty(), qPrintable(run.Failure));
        QVERIFY2(run.Ready || !first, "the game never started");
        qInfo("round %d: killed after %d ms, %lld events registered", round, after,
              static_cast<long long>(run.Registered.size()));
        for (const QString &guid : run.Registered)
            registered.insert(guid);

        // As support staff find it: whole, or with a damaged tail that is skipped.
        const TJournalDump dump = Dump(bin);
        QVERIFY2(dump.Exit == 0 || dump.Exit == 1, qPrintable(QStringLiteral("hockeys-journal: %1").arg(dump.Exit)));
        const TJSON json = TJSON::parse(dump.Json.toStdString());
        if (dump.Exit == 1) {
            const TJSON &damaged = json["damaged"];
            QVERIFY(damaged.is_object());
            QCOMPARE(damaged["offset"].get<qint64>() + damaged["ignored_bytes"].get<qint64>(), QFileInfo(bin).size());
        } else {
            QVERIFY(json["damaged"].is_null());
        }
        bool damaged = false;
        const std::set<QString> inFile = EventsInFile(bin, damaged);
        for (const QString &guid : registered)
            QVERIFY2(inFile.count(guid), qPrintable(guid + QStringLiteral(" is not in game.bin")));

        // As the program resumes it: every event in the window's list.
        if (round == ServerDownRound)
            server.start();
        TTestMainForm main(server.baseUrl());
        {
            const QString previous = QDir::currentPath();
            QDir::setCurrent(folder.path());
            QPointer<TfGame> game = TfGame::PickupGame(nullptr, "game.bin");
            QDir::setCurrent(previous);
            QVERIFY2(game, qPrintable(main.Scripted->Shown.join(u'|')));
            // A row shows its event, or in its place the league's answer to it; either way the
            // row leads to the event.
            std::set<QString> listed;
            for (std::size_t row = 0; row < game->Live().Events->Count(); ++row)
                listed.insert(QString::fromStdString(
                    game->Live().Events->ViewEvent(row).Event.value("GUID", std::string())));
            for (const QString &guid : registered)
                QVERIFY2(listed.count(guid), qPrintable(guid + QStringLiteral(" is not in the resumed list")));
            if (round == Rounds - 1) {
                // The league gets every event once, those the server never saw and those whose
                // answer the kill cut off alike.
                game->ResendUndelivered();
                QCOMPARE(UndeliveredCount(*game->Live().Events), std::size_t{0});
                QVERIFY2(main.Errors.isEmpty(), qPrintable(main.Errors.join(u'|')));
            }
            main.Scripted->Answers = {true}; // "Игра не завершена, действительно закрыть игру?"
            game->close();
            QTRY_VERIFY(game.isNull());
        }
    }

    bool damaged = false;
    const std::set<QString> inFile = EventsInFile(bin, damaged);
    QVERIFY(!damaged);
    // One statistics row per event the file holds, the start included.
    const auto rows = [&] {
        QtHttpTransport transport;
        THttpClient http(transport);
        http.BaseAddress = server.baseUrl();
        TMemoryPointerList events;
        RequestList(http, events, "stats_events", 0, "_ID", "protocol=" + protocol);
        return events.Keys.size();
    }();
    QCOMPARE(rows, inFile.size());
    QVERIFY(registered.size() >= 3);
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestGameKilled test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_game_killed.moc"
