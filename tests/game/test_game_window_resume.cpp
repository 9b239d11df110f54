// Nothing registered may be lost: a game closed in the middle and resumed from game.bin, uploads
// while the league's server is down, and everything that can happen while an upload waits.

#include "GameWindowKit.h"

#include "game/GameFile.h"
#include "game/NoticeBar.h"

#include <QLabel>
#include <QPushButton>

#include <fstream>
#include <iterator>

namespace {

std::string FileBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The time page, the first match event allowed now.
void MatchEvent(TGameWindowKit &kit)
{
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_4, Qt::AltModifier);
}

// A corner for team A on the game-event page.
void Corner(TGameWindowKit &kit)
{
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F2); // the team; the first position has the focus then
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_3, Qt::AltModifier);
}

void WhiteCard(TGameWindowKit &kit, int number)
{
    kit.Register(
        [number](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F3);
            TGameWindowKit::Type(QString::number(number));
            TGameWindowKit::Key(Qt::Key_F6);
            TGameWindowKit::Type(QStringLiteral("3"));
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_2, Qt::AltModifier);
}

QStringList Rows(TLiveGame &live)
{
    QStringList rows;
    for (const TEventRow &r : live.Events->Rows())
        rows << QString::fromStdString(r.Number + " | " + r.DateTime + " | " + r.Event + " | " +
                                       std::to_string(r.Status));
    return rows;
}

} // namespace

class TestGameWindowResume : public QObject
{
    Q_OBJECT

  private slots:
    void closedMidGameAndResumedWithEverythingItHad();
    void uploadsWhileTheServerIsDownStayUndeliveredUntilTheResend();
    void whileAnUploadWaitsACloseARegistrationAndATickWaitTheirTurn();
};

void TestGameWindowResume::closedMidGameAndResumedWithEverythingItHad()
{
    TGameWindowKit kit;
    QVERIFY(kit.Create());
    MatchEvent(kit);
    kit.Ticks(300);
    Corner(kit);
    WhiteCard(kit, kit.R().Team_b.Players[2].Num);
    QVERIFY(kit.WaitUploads());
    kit.Ticks(100);

    // No: the window stays, and the file is left exactly as it was.
    const std::string before = FileBytes(kit.Folder.Bin());
    kit.Main.Scripted->Answers = {false};
    kit.Game->close();
    QVERIFY(kit.Game && kit.Game->isVisible());
    QCOMPARE(kit.Main.Scripted->Questions.last(), QString::fromUtf8(LiveGameText::CloseRunningQuestion));
    QVERIFY(FileBytes(kit.Folder.Bin()) == before);

    // Yes: the record is written, and the window goes.
    const TGameRecord closing = kit.R();
    const QStringList rows = Rows(kit.Live());
    const QString bench = kit.Text("fleft_l_pn_b_time[0]");
    kit.Main.Scripted->Answers = {true};
    kit.Game->close();
    QTRY_VERIFY(kit.Game.isNull());
    QVERIFY(FileBytes(kit.Folder.Bin()) != before);

    QVERIFY(kit.Pickup());
    const TGameRecord &r = kit.R();
    QCOMPARE(r.State, gsPlaying);
    QCOMPARE(r.TotalGameTime, closing.TotalGameTime + 1); // one tick as the window opens
    QCOMPARE(r.Team_a.Score._grad, 1u);
    QCOMPARE(r.Team_b.Score._pen_time_person, closing.Team_b.Score._pen_time_person);
    QCOMPARE(r.Team_b.Deletions[0].SecondsLeft, closing.Team_b.Deletions[0].SecondsLeft - 1);
    QCOMPARE(kit.Text("fgamestate"), QString::fromStdString(TGameLogic::SecondsToMinSec(closing.TotalGameTime + 1)));
    QVERIFY(kit.Text("fleft_l_pn_b_time[0]") != bench); // one second less
    QCOMPARE(kit.Text("fleft_l_pn_b_num[0]"), QString::number(closing.Team_b.Deletions[0].Player.Num));
    QCOMPARE(Rows(kit.Live()), rows);
    QCOMPARE(kit.Game->windowTitle(), QString::fromStdString(GameTitle(closing)));
}

void TestGameWindowResume::uploadsWhileTheServerIsDownStayUndeliveredUntilTheResend()
{
    TGameWindowKit kit;
    QVERIFY(kit.Create());
    MatchEvent(kit);
    QVERIFY(kit.WaitUploads());
    const std::size_t delivered = kit.ServerEvents();
    auto *count = kit.Game->findChild<QLabel *>(QStringLiteral("lblUndelivered"));
    QCOMPARE(count->text(), QStringLiteral("Все события доставлены на сервер"));

    kit.Server.stop();
    Corner(kit);
    QVERIFY(kit.WaitUploads());
    Corner(kit);
    QVERIFY(kit.WaitUploads());
    QCOMPARE(UndeliveredCount(*kit.Live().Events), std::size_t{2});
    QCOMPARE(count->text(), QStringLiteral("Не доставлено на сервер: 2"));
    // No box at every event: the notice bar says why, and the game went on meanwhile.
    QVERIFY2(kit.Main.Scripted->Shown.isEmpty(), qPrintable(kit.Main.Scripted->Shown.join(QLatin1Char('\n'))));
    auto *notice = kit.Game->findChild<TNoticeBar *>();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->Title(), QString::fromUtf8(LiveGameText::NoConnectionTitle));
    QCOMPARE(kit.R().Team_a.Score._grad, 2u);

    // The league is back (on a new port, as a restarted server may be).
    kit.Server.start();
    kit.Main.MainHTTP().BaseAddress = kit.Server.baseUrl();
    hockeys::test::ApiClient api(kit.Server);
    auto *resend = kit.Game->findChild<QPushButton *>(QStringLiteral("btnResend"));
    kit.Activate();
    QTest::keyClick(kit.Game, Qt::Key_R, Qt::ControlModifier); // the button's key
    QVERIFY(kit.WaitUploads());
    QCOMPARE(UndeliveredCount(*kit.Live().Events), std::size_t{0});
    QCOMPARE(count->text(), QStringLiteral("Все события доставлены на сервер"));
    QVERIFY2(!notice->isVisible(), "the lost connection's notice goes once everything is delivered");
    const auto onServer = [&] {
        return api.List("stats_events", "&filters[protocol]=" + kit.ProtocolID + "&", "_ID").parsed().size();
    };
    QCOMPARE(onServer(), delivered + 2);
    QTest::mouseClick(resend, Qt::LeftButton); // nothing is left to send
    QCOMPARE(onServer(), delivered + 2);
    for (const TBlockInfo &b : kit.Live().MainGameStream->ReadBlocks().Blocks)
        QVERIFY(b.BlockType != btAction);
}

void TestGameWindowResume::whileAnUploadWaitsACloseARegistrationAndATickWaitTheirTurn()
{
    TGameWindowKit kit;
    QVERIFY(kit.Create());
    MatchEvent(kit);
    QVERIFY(kit.WaitUploads());
    // A penalty about to end, so that a tick during the upload sends a player's return.
    TGameLogic &g = kit.Live().Game;
    const TPlayer player = kit.R().Team_a.Players[4];
    QVERIFY(g.AddDeletion(kit.R().Team_a.ID.Get(), player.ID.Get(), false, 1, kit.R().TotalGameTime));
    const std::string guid = kit.Live().NewGuid();
    TJSON message = CommonEventRecord(ModeCustom, kit.R(), guid);
    message["text"] = "Перерыв на уборку льда";
    kit.Live().Events->AppendEvent(guid, EventText(message));
    const std::size_t before = kit.ServerEvents();

    bool duringUpload = false, closeHeld = false, spinning = false;
    QTimer::singleShot(0, kit.Game, [&] {
        duringUpload = kit.Live().Events->InUpload;
        // The uploading row spins (images 14 to 25) while the request waits.
        spinning = kit.Game->findChild<QTimer *>(QStringLiteral("SpinnerTimer"))->isActive() &&
                   kit.Live().Events->Rows().back().Status == rsUploading;
        kit.Game->close(); // held: the upload is still waiting
        closeHeld = kit.Game && kit.Game->isVisible();
        kit.Game->Tick();
        kit.Game->Tick(); // the penalty ends: the return is appended and waits its turn
        Corner(kit);      // a second registration
    });
    kit.Main.Scripted->Answers = {true}; // the held close, asked once the wait is over
    kit.Game->UploadLast();
    QVERIFY(duringUpload);
    QVERIFY(spinning);
    QVERIFY(closeHeld);
    QTRY_VERIFY(kit.Game.isNull());
    QCOMPARE(kit.Main.Scripted->Questions, QStringList{QString::fromUtf8(LiveGameText::CloseRunningQuestion)});
    QVERIFY2(kit.Main.Errors.isEmpty(), qPrintable(kit.Main.Errors.join(QLatin1Char('\n'))));

    // Everything reached the league once, and the file tells the same.
    QCOMPARE(kit.ServerEvents(), before + 3);
    TGameRecord r{};
    const TJournal journal = ReadJournalFile(kit.Folder.Bin(), r);
    QVERIFY(!journal.Damaged);
    std::size_t delivered = 0;
    for (const TBlockInfo &b : journal.Blocks) {
        QVERIFY(b.BlockType != btAction);
        delivered += b.BlockType == btDelivered;
    }
    QCOMPARE(delivered, kit.ServerEvents());
    QCOMPARE(r.Team_a.Score._grad, 1u);
}

QTEST_MAIN(TestGameWindowResume)
#include "test_game_window_resume.moc"
