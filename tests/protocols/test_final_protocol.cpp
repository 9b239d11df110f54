// The final protocol against the real server: a result made from a finished game's figures, marked
// by keyboard and by the one-mark prompt, saved and read back; reopened on the stored result and
// changed without a second record; the game's events listed as the backend keeps them.

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "ProtocolTestKit.h"
#include "kit/TestMainForm.h"
#include "protocols/uFinalProtocol.h"
#include "server/ServerProcess.h"
#include "tournaments/RosterGrid.h"
#include "tournaments/Screenshots.h"

using namespace finalprotocol;

namespace {

// An open popup takes keys before the focus widget, so a key pressed while a popup list is showing
// reaches the list, as it would for a user.
QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

// Each character goes as its own click carrying only text with Key_unknown, so Cyrillic or other
// characters need no matching key code.
void Type(const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// The target is looked up on every call, so a popup opened by one key receives the next.
void Key(Qt::Key KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(), KeyCode, Modifiers);
}

// Waits for activation and not just exposure, because keys go to QApplication::focusWidget(),
// which is set only once the window is active.
bool ShowActive(QWidget &Window)
{
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
}

// The marks of one team as the grid holds them.
QStringList Marks(TfFinalProtocol &Window, int Team)
{
    QStringList marks;
    // Reads the ScoreColumn text of each player row from the team's roster; team 0 is team A and
    // team 1 is team B, as the tab titles below confirm.
    for (const TRosterRow &row : Window.Roster(Team).Players)
        marks << Q(row[ScoreColumn].Text);
    return marks;
}

// Writes a goal event for the protocol straight to stats_events, so the window's event page has
// rows to list; the answer is not checked.
void AddEvent(const std::string &ProtocolID, int Timestamp, int EventTime, const std::string &Text)
{
    std::string answer;
    RequestPut(MainForm().MainHTTP(), "stats_events",
               {{"protocol", {{"_ID", ProtocolID}}},
                {"timestamp", Timestamp},
                {"eventTime", EventTime},
                {"eventType", "goal"},
                {"eventText", Text}},
               "", "apiv1/", false, answer);
}

} // namespace

class TestFinalProtocol : public QObject
{
    Q_OBJECT

  private slots:
    void aFinishedGameIsMarkedSavedAndReadBack()
    {
        // Each test starts its own demo server and a main window reference pointing at it.
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        // The protocol with the lowest num; .at(0) throws if the demo has none.
        const std::string protocolID = ListIDs("protocols", {}, "num=asc").at(0);
        const TJSON protocol = ReadRecord("protocols", protocolID);
        // Added newest first (timestamp 20 before 10), so the oldest-first order checked below
        // cannot come from the order of insertion.
        AddEvent(protocolID, 20, 1510, "Гол! Счёт 1:1");
        AddEvent(protocolID, 10, 125, "Гол! Счёт 1:0");

        // The figures are the game time in seconds and the two scores: 3725 s is 62 min 5 s, shown
        // as "62:05".
        TfFinalProtocol window(main.Window(), protocolID, TGameFigures{3725, 3, 2});
        QVERIFY(ShowActive(window));
        QCOMPARE(window.windowTitle(), QStringLiteral("Финал"));
        const QString teamA = Q(protocol["team_a"]["name"].get<std::string>());
        const QString teamB = Q(protocol["team_b"]["name"].get<std::string>());
        QCOMPARE(window.TeamTabs()->tabText(0), QStringLiteral("Команда А - ") + teamA);
        QCOMPARE(window.TeamTabs()->tabText(1), QStringLiteral("Команда Б - ") + teamB);
        QCOMPARE(window.findChild<QLabel *>("team_a_name")->text(), teamA);
        QCOMPARE(window.findChild<QLabel *>("TeamStrip")->text(), teamA);
        QCOMPARE(window.findChild<QLabel *>("game_time")->text(), QStringLiteral("62:05"));
        QCOMPARE(window.findChild<QSpinBox *>("score_a")->value(), 3);
        QCOMPARE(window.findChild<QSpinBox *>("score_b")->value(), 2);
        QCOMPARE(window.Pages()->currentIndex(), 0);
        // The grid shows one team's line-up of 14; the saved result below holds both teams, 28
        // players.
        QCOMPARE(window.Grid()->rowCount(), 14);
        QCOMPARE(Marks(window, 0), QStringList(14, QStringLiteral("0")));
        // Figures filled in when the window opens do not count as a change; Modify turns true only
        // once a mark is typed.
        QVERIFY(!window.Modify());
        // Names read from the left like every list of people; the numbers stand centred.
        QCOMPARE(window.Grid()->item(0, PlayerColumn)->textAlignment() & Qt::AlignHorizontal_Mask, 0);
        QCOMPARE(window.Grid()->item(0, ScoreColumn)->textAlignment() & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));

        // The events, oldest first, their time as minutes and seconds.
        QCOMPARE(window.Events()->topLevelItemCount(), 2);
        QCOMPARE(window.Events()->headerItem()->text(0), QStringLiteral("Время"));
        // The event with timestamp 10 and eventTime 125 comes first: 125 s is 2 min 5 s, so
        // "02:05".
        QCOMPARE(window.Events()->topLevelItem(0)->text(0), QStringLiteral("02:05"));
        QCOMPARE(window.Events()->topLevelItem(0)->text(2), QStringLiteral("Гол! Счёт 1:0"));
        // Column 1 counts as hidden whether it is hidden outright or only collapsed to zero width.
        QVERIFY(window.Events()->isColumnHidden(1) || window.Events()->header()->sectionSize(1) == 0);
        Screenshot(QStringLiteral("final_protocol"));
        window.Pages()->setCurrentIndex(1);
        Screenshot(QStringLiteral("final_protocol_events"));
        window.Pages()->setCurrentIndex(0);
        window.Grid()->setFocus();

        // Marks typed: the mark, Enter, the next player's mark.
        QCOMPARE(window.Grid()->currentColumn(), ScoreColumn);
        // Enter commits the mark and moves down one row; QTRY_COMPARE waits, in case the move
        // happens after later event processing.
        Type(QStringLiteral("4"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(window.Grid()->currentRow(), 1);
        Type(QStringLiteral("5"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(window.Grid()->currentRow(), 2);
        QCOMPARE(Marks(window, 0).mid(0, 3), (QStringList{"4", "5", "0"}));
        QVERIFY(window.Modify());

        // Team B: one mark for everybody through the prompt; team A keeps its marks.
        Key(Qt::Key_2, Qt::AltModifier);
        // Alt+2 switches to the second team's tab, and the team strip follows it.
        QTRY_COMPARE(window.TeamTabs()->currentIndex(), 1);
        QCOMPARE(window.findChild<QLabel *>("TeamStrip")->text(), teamB);
        // "пять" is not a number; the test compares what is shown with ReadMarkAnswer's own
        // message for it, and team B's marks stay at 0.
        main.Scripted->Prompts = {QStringLiteral("пять")};
        window.AskMarkForAll();
        QCOMPARE(main.Scripted->Shown.last(), Q(ReadMarkAnswer("пять").Message));
        QCOMPARE(Marks(window, 1), QStringList(14, QStringLiteral("0")));
        main.Scripted->Prompts = {QStringLiteral("3")};
        // A click on the score column's header opens the same one-mark prompt, answered here with
        // "3".
        QTest::mouseClick(window.Grid()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(window.Grid()->horizontalHeader()->sectionViewportPosition(ScoreColumn) + 5, 5));
        QCOMPARE(main.Scripted->Shown.last(), QStringLiteral("Введите оценку для всех игроков:"));
        QCOMPARE(Marks(window, 1), QStringList(14, QStringLiteral("3")));
        QCOMPARE(Marks(window, 0).mid(0, 3), (QStringList{"4", "5", "0"}));
        main.Scripted->Prompts = {QString()}; // an empty answer changes nothing
        window.AskMarkForAll();
        QCOMPARE(Marks(window, 1), QStringList(14, QStringLiteral("3")));
        Screenshot(QStringLiteral("final_protocol_team_b"));

        // Save closes the dialog as Accepted; any API error is printed, joined line by line, if
        // Errors is not empty.
        QTest::mouseClick(window.SaveButton(), Qt::LeftButton);
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY2(main.Errors.isEmpty(), qPrintable(main.Errors.join('\n')));
        // JsonID now holds the "_ID" of the new stats_results record.
        QVERIFY(!window.JsonID().empty());

        const TJSON result = ReadRecord("stats_results", window.JsonID());
        QCOMPARE(result["protocol"]["_ID"].get<std::string>(), protocolID);
        QVERIFY(result["tournament"]["_ID"] == protocol["tournament"]["_ID"]);
        QVERIFY(result["team_a"]["_ID"] == protocol["team_a"]["_ID"]);
        QCOMPARE(result["game_time"].get<int>(), 3725);
        QCOMPARE(result["score_a"].get<int>(), 3);
        QCOMPARE(result["score_b"].get<int>(), 2);
        const TJSON &players = result["players"];
        // Players follow the protocol's line-up order: 0 to 13 are team A (marks 4, 5, 0, …) and
        // 14 to 27 are team B (all 3).
        QCOMPARE(players.size(), 28u);
        for (std::size_t i = 0; i < players.size(); ++i) {
            // The members and their order must match exactly; an extra or reordered member fails.
            QCOMPARE(MemberNames(players[i]), (std::vector<std::string>{"team", "player_num", "player", "score"}));
            const TJSON &lineUp = protocol["players"][i];
            QVERIFY(players[i]["player"]["_ID"] == lineUp["player"]["_ID"]);
            QVERIFY(players[i]["player_num"] == lineUp["player_num"]);
            QVERIFY(players[i]["team"]["_ID"] == lineUp["team"]["_ID"]);
        }
        QCOMPARE(players[0]["score"].get<int>(), 4);
        QCOMPARE(players[1]["score"].get<int>(), 5);
        QCOMPARE(players[2]["score"].get<int>(), 0);
        QCOMPARE(players[14]["score"].get<int>(), 3);
        QCOMPARE(players[27]["score"].get<int>(), 3);

        // Opened again on the stored result: the marks are there; a change is saved into the same
        // record.
        TfFinalProtocol again(main.Window(), window.JsonID());
        // Opened by the result's ID alone, the window takes the game time, the teams and the marks
        // from the stored record.
        QVERIFY(ShowActive(again));
        QCOMPARE(again.findChild<QLabel *>("game_time")->text(), QStringLiteral("62:05"));
        QCOMPARE(again.TeamTabs()->tabText(1), QStringLiteral("Команда Б - ") + teamB);
        QCOMPARE(Marks(again, 0).mid(0, 3), (QStringList{"4", "5", "0"}));
        QVERIFY(!again.Modify());
        // Two Downs move from row 0 to row 2, the third player, whose mark was 0.
        Key(Qt::Key_Down);
        Key(Qt::Key_Down);
        Type(QStringLiteral("2"));
        Key(Qt::Key_Return);
        QTRY_COMPARE(Marks(again, 0).at(2), QStringLiteral("2"));
        QTest::mouseClick(again.SaveButton(), Qt::LeftButton);
        QTRY_VERIFY(!again.isVisible());
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QCOMPARE(again.JsonID(), window.JsonID());
        // Still a single result for this protocol: the second save updated the record instead of
        // adding one.
        QCOMPARE(ListIDs("stats_results", "protocol=" + protocolID).size(), 1u);
        QCOMPARE(ReadRecord("stats_results", window.JsonID())["players"][2]["score"].get<int>(), 2);
    }

    // Save is clicked while the cell editor still holds "6", so the window must commit the open
    // edit before it saves; the first player is row 0, where the grid starts.
    void aMarkStillBeingTypedIsSaved()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const std::string protocolID = ListIDs("protocols", {}, "num=asc").at(1);
        TfFinalProtocol window(main.Window(), protocolID, TGameFigures{5400, 0, 0});
        QVERIFY(ShowActive(window));
        Type(QStringLiteral("6"));
        QVERIFY(window.Grid()->IsEditing());
        window.SaveButton()->click(); // as a shortcut would: the focus stays in the cell

        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(ReadRecord("stats_results", window.JsonID())["players"][0]["score"].get<int>(), 6);
    }

    void aProtocolThatCannotBeReadMakesNoWindow()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const size_t results = ListIDs("stats_results").size(); // the demo's played game has one
        // An unreadable protocol makes FinalGame return false, report exactly one error through
        // ParseErrors, and add no result record.
        QVERIFY(!FinalGame(main.Window(), "no-such-protocol", 60, 1, 0));
        QCOMPARE(main.Errors.size(), 1);
        QCOMPARE(ListIDs("stats_results").size(), results);
    }
};

int main(int argc, char *argv[])
{
    // QApplication must exist before TTestMainForm builds its QWidget, so it is created before the
    // test object; qExec runs each private slot in turn.
    QApplication app(argc, argv);
    TestFinalProtocol test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_final_protocol.moc"
