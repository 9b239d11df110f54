// A whole match on the live game window, the way a secretary runs it: every event through the
// registration dialog by keys alone, the clock ticked by hand, against the real server.

#include "GameWindowKit.h"

#include "game/GameFile.h"
#include "game/NoticeBar.h"

#include <QLabel>
#include <QListWidget>

namespace {

int Num(const TTeam &t, int index)
{
    return t.Players[index].Num;
}

QString N(int num)
{
    return QString::number(num);
}

} // namespace

class TestGameWindowPlay : public QObject
{
    Q_OBJECT

  private slots:
    void aWholeTwoPeriodGameWithOvertimeAndASeriesByKeys();
};

void TestGameWindowPlay::aWholeTwoPeriodGameWithOvertimeAndASeriesByKeys()
{
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    QVERIFY(game);
    QCOMPARE(game->windowTitle(), QString::fromStdString(GameTitle(kit.R())));
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Матч не начат"));
    const TTeam &A = kit.R().Team_a;
    const TTeam &B = kit.R().Team_b;
    const auto match = [&](int index) {
        // Alt+4 opens the time page; the first match event allowed now has the focus.
        kit.Register(
            [&](TfRegEvents *d) {
                auto *events = d->findChild<TChoiceGroup *>(QStringLiteral("rgMatchEvents"));
                QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(events->Button(index)));
                TGameWindowKit::Key(Qt::Key_Space);
                TGameWindowKit::Key(Qt::Key_Return);
            },
            Qt::Key_4, Qt::AltModifier);
        QVERIFY(kit.WaitUploads());
    };
    // Alt+1, F2/F3, the author's number, Tab, the assistant's number, Tab, the wording's digit, Enter.
    const auto goal = [&](int team, int author, int assistant, const QString &wording) {
        kit.Register(
            [&](TfRegEvents *) {
                TGameWindowKit::Key(team == 0 ? Qt::Key_F2 : Qt::Key_F3);
                TGameWindowKit::Type(N(author));
                TGameWindowKit::Key(Qt::Key_Tab);
                if (assistant)
                    TGameWindowKit::Type(N(assistant));
                TGameWindowKit::Key(Qt::Key_Tab);
                TGameWindowKit::Type(wording);
                TGameWindowKit::Key(Qt::Key_Return);
            },
            Qt::Key_1, Qt::AltModifier);
        QVERIFY(kit.WaitUploads());
    };
    // Alt+2, the team, the player, the card's key, the wording's number, Enter.
    const auto card = [&](int team, int player, int cardKey, const QString &wording) {
        kit.Register(
            [&](TfRegEvents *) {
                TGameWindowKit::Key(team == 0 ? Qt::Key_F2 : Qt::Key_F3);
                if (player)
                    TGameWindowKit::Type(N(player));
                TGameWindowKit::Key(cardKey);
                TGameWindowKit::Type(wording);
                TGameWindowKit::Key(Qt::Key_Return);
            },
            Qt::Key_2, Qt::AltModifier);
        QVERIFY(kit.WaitUploads());
    };
    const auto shot = [&](int team, int player, bool scored) {
        kit.Register(
            [&](TfRegEvents *) {
                TGameWindowKit::Key(team == 0 ? Qt::Key_F2 : Qt::Key_F3);
                TGameWindowKit::Type(N(player));
                TGameWindowKit::Key(Qt::Key_Tab); // "Забит"
                if (!scored)
                    TGameWindowKit::Key(Qt::Key_Down); // "Не забит"
                TGameWindowKit::Key(Qt::Key_Space);
                if (!scored) {
                    TGameWindowKit::Key(Qt::Key_Tab); // the reason, shown with "Не забит"
                    TGameWindowKit::Type(QStringLiteral("6"));
                }
                TGameWindowKit::Key(Qt::Key_Return);
            },
            Qt::Key_6, Qt::AltModifier);
        QVERIFY(kit.WaitUploads());
    };

    // ---- First half ----
    match(0);
    QCOMPARE(kit.R().State, gsPlaying);
    kit.Ticks(120);
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Идет игра"));
    QCOMPARE(kit.Text("fgamestate"), QStringLiteral("02:00"));

    goal(0, Num(A, 7), Num(A, 5), QStringLiteral("1"));
    kit.Ticks(1); // the scoreboard shows the goal at the next tick
    QCOMPARE(kit.Text("ftop_l_cmd_a_count"), QStringLiteral("1"));
    QCOMPARE(kit.Text("ftop_l_cmd_b_count"), QStringLiteral("0"));

    card(1, Num(B, 3), Qt::Key_F6, QStringLiteral("2")); // white: 5 minutes
    card(0, Num(A, 2), Qt::Key_F7, QStringLiteral("9")); // blue: 10 minutes
    // A team penalty without a player (a red card): the box is two Shift+Tabs back from the wordings.
    kit.Register(
        [&](TfRegEvents *d) {
            TGameWindowKit::Key(Qt::Key_F2);
            TGameWindowKit::Key(Qt::Key_F8);
            TGameWindowKit::Type(QStringLiteral("18"));
            TGameWindowKit::Key(Qt::Key_Backtab);
            TGameWindowKit::Key(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("cbTeamPenalty"));
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Return);
            Q_UNUSED(d);
        },
        Qt::Key_2, Qt::AltModifier);
    QVERIFY(kit.WaitUploads());
    kit.Ticks(60);
    QCOMPARE(kit.Text("fleft_l_pn_b_num[0]"), N(Num(B, 3)));
    QCOMPARE(kit.Text("fleft_l_pn_b_time[0]"), QStringLiteral("04:00"));
    QCOMPARE(kit.Text("fleft_l_pn_a_num[0]"), N(Num(A, 2)));
    QCOMPARE(kit.Text("fleft_l_pn_a_time[0]"), QStringLiteral("09:00"));
    QCOMPARE(kit.Text("fleft_l_pn_a_num[1]"), QStringLiteral("КШ"));
    QCOMPARE(kit.Text("fgamestat_pen_time[1]"), QStringLiteral("10+10к"));
    QCOMPARE(kit.Text("fgamestat_pen_time[2]"), QStringLiteral("5"));

    // The white card runs out: the notice, the bench row cleared, the player's return sent.
    const std::size_t rowsBefore = kit.Live().Events->Count();
    kit.Ticks(240);
    auto *notice = game->findChild<TNoticeBar *>();
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->Title(), QStringLiteral("Удаление игрока"));
    QCOMPARE(notice->Message(), QStringLiteral("Игрок %1 из команды %2 выходит после удаления")
                                    .arg(Num(B, 3))
                                    .arg(QString::fromStdString(B.Name.Get())));
    QCOMPARE(kit.Text("fleft_l_pn_b_num[0]"), QString());
    QVERIFY(kit.WaitUploads());
    QVERIFY(kit.Live().Events->Count() > rowsBefore);

    // A goal releases the conceding side's penalised player at the next tick.
    card(1, Num(B, 4), Qt::Key_F7, QStringLiteral("10"));
    kit.Ticks(1);
    QCOMPARE(kit.Text("fleft_l_pn_b_num[0]"), N(Num(B, 4)));
    goal(0, Num(A, 9), 0, QStringLiteral("3"));
    kit.Ticks(1);
    QCOMPARE(kit.Text("fleft_l_pn_b_num[0]"), QString());
    QVERIFY(kit.WaitUploads());
    // An own goal of team B: team A scores, and one of team A's penalties ends.
    goal(1, Num(B, 6), 0, QStringLiteral("5"));
    kit.Ticks(1);
    QCOMPARE(kit.Text("ftop_l_cmd_a_count"), QStringLiteral("3"));
    QCOMPARE(kit.Text("fleft_l_pn_a_num[0]"), QString());
    QCOMPARE(kit.Text("fleft_l_pn_a_num[1]"), QStringLiteral("КШ"));
    QVERIFY(kit.WaitUploads());

    // Time-outs of both sides and a minute of compensated time, on the time page.
    for (int side : {0, 1}) {
        kit.Register(
            [&](TfRegEvents *) {
                TGameWindowKit::Key(Qt::Key_Tab); // from the match events to "Хозяева"
                if (side == 1)
                    TGameWindowKit::Key(Qt::Key_Down); // to "Гости"
                TGameWindowKit::Key(Qt::Key_Space);
                TGameWindowKit::Key(Qt::Key_Return);
            },
            Qt::Key_4, Qt::AltModifier);
        QVERIFY(kit.WaitUploads());
    }
    kit.Ticks(1);
    QCOMPARE(kit.Text("fgamestat_timeouts[1]"), QStringLiteral("1"));
    QCOMPARE(kit.Text("fgamestat_timeouts[2]"), QStringLiteral("1"));
    const std::uint32_t before = kit.R().TotalGameTime;
    kit.Register(
        [&](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_Tab);
            TGameWindowKit::Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("rbCompensated"));
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Tab);
            TGameWindowKit::Key(Qt::Key_Down); // 00:30
            TGameWindowKit::Key(Qt::Key_Down); // 01:00
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_4, Qt::AltModifier);
    QVERIFY(kit.WaitUploads());
    QCOMPARE(kit.R().TotalGameTime, before - 60);

    // A shot on the post, a change of goalkeeper, a free message; and a registration called off.
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F3);
            TGameWindowKit::Key(Qt::Key_Tab); // past the rink to the goal: "Перекладина"
            TGameWindowKit::Key(Qt::Key_Tab); // "Штанга"
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_3, Qt::AltModifier);
    QCOMPARE(kit.LastEvent()["case"].get<std::string>(), std::string("Штанга"));
    kit.Register(
        [&](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F3);
            TGameWindowKit::Type(N(Num(B, 13)));
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_5, Qt::AltModifier);
    QCOMPARE(kit.LastEvent()["player"]["name"].get<std::string>(), B.Players[13].Name.Get());
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Type(QStringLiteral("Перерыв: чистят лёд"));
            TGameWindowKit::Key(Qt::Key_Return); // a second line
            TGameWindowKit::Type(QStringLiteral("5 минут"));
            TGameWindowKit::Key(Qt::Key_Return, Qt::ControlModifier);
        },
        Qt::Key_0, Qt::AltModifier);
    QCOMPARE(kit.LastEvent()["text"].get<std::string>(), std::string("Перерыв: чистят лёд\r\n5 минут"));
    QVERIFY(kit.WaitUploads());
    const std::size_t rowsNow = kit.Live().Events->Count();
    kit.Register(
        [&](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F2);
            TGameWindowKit::Type(N(Num(A, 7)));
            TGameWindowKit::Key(Qt::Key_Escape);
        },
        Qt::Key_1, Qt::AltModifier);
    QCOMPARE(kit.Live().Events->Count(), rowsNow);
    QCOMPARE(kit.R().Team_a.Score.Score, 3u);

    kit.CorrectClock(QStringLiteral("45"), QStringLiteral("00"));
    QCOMPARE(kit.R().TotalGameTime, 2700u);
    match(1); // "Окончание 1-го тайма"
    kit.Ticks(5);
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Матч остановлен"));
    QCOMPARE(kit.Text("fgamestate"), QStringLiteral("00:05"));

    // ---- Second half: team B levels ----
    match(2);
    QCOMPARE(kit.R().period_index, 2u);
    for (int i = 0; i < 3; ++i) {
        kit.Ticks(30);
        goal(1, Num(B, 7 + i), Num(B, 1), QStringLiteral("2"));
    }
    kit.Ticks(1);
    QCOMPARE(kit.Text("ftop_l_cmd_b_count"), QStringLiteral("3"));
    kit.CorrectClock(QStringLiteral("90"), QStringLiteral("00"));
    match(3);

    // ---- Overtime: both extra periods, still level ----
    match(6);
    QCOMPARE(kit.R().period_index, PeriodOvertime1);
    kit.Ticks(900);
    match(7);
    match(8);
    kit.Ticks(900);
    match(9);
    QCOMPARE(kit.R().period_index, PeriodOvertime2);

    // ---- The 12-metre series ----
    match(10);
    kit.Ticks(1);
    QCOMPARE(kit.Text("fgametime"), QStringLiteral("200"));
    shot(0, Num(A, 10), true);
    shot(1, Num(B, 10), false);
    kit.Ticks(1);
    QCOMPARE(kit.Text("ftop_l_cmd_a_count"), QStringLiteral("4"));
    QCOMPARE(kit.Text("ftop_l_cmd_b_count"), QStringLiteral("3"));

    // ---- The end, the final protocol, the marks ----
    kit.Main.Scripted->Answers = {true};
    match(11);
    QCOMPARE(kit.Main.Scripted->Questions.last(), QString::fromUtf8(LiveGameText::FinishAfterEndQuestion));
    QCOMPARE(kit.FinalCalls, 1);
    kit.Ticks(1);
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Проставлены оценки"));
    QCOMPARE(kit.R().period_index, PeriodCompleted);
    QVERIFY(kit.Main.Errors.isEmpty());
    QVERIFY(kit.Main.Scripted->Unanswered.isEmpty());

    // Every event reached the league once, and its answers are shown and kept.
    QCOMPARE(UndeliveredCount(*kit.Live().Events), std::size_t{0});
    QCOMPARE(game->findChild<QLabel *>(QStringLiteral("lblUndelivered"))->text(),
             QStringLiteral("Все события доставлены на сервер"));
    std::size_t actions = 0, answers = 0;
    for (const TBlockInfo &b : kit.Live().MainGameStream->ReadBlocks().Blocks) {
        QVERIFY(b.BlockType != btAction);
        actions += b.BlockType == btDelivered;
        answers += b.BlockType == btAnswer;
    }
    QCOMPARE(kit.ServerEvents(), actions);
    QVERIFY(answers >= actions);
    std::size_t answerRows = 0;
    for (const TEventRow &row : kit.Live().Events->Rows())
        answerRows += row.Group == rgAnswer;
    QCOMPARE(answerRows, answers);
    QVERIFY(kit.Api.Read("protocols", kit.ProtocolID)["completed"] == true);
}

QTEST_MAIN(TestGameWindowPlay)
#include "test_game_window_play.moc"
