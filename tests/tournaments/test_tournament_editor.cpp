// The tournament editor against a real server: a tournament created with its rules and read back as
// the live game reads it, the period and overtime rules, the application line and its link, the
// protocol list (order, adding, deleting with the events removed first), "Игра" and copying.

#include <QCheckBox>
#include <QDir>
#include <QTemporaryDir>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "Screenshots.h"
#include "WindowKit.h"
#include "framework/QtListTargets.h"
#include "framework/uSelectReference.h"
#include "game/GameLogic.h"
#include "game/uGame.h"
#include "references/StatisticsPage.h"
#include "tournaments/TournamentRecord.h"
#include "tournaments/uApplyForTournament.h"
#include "tournaments/uTournament.h"

namespace {

// Looks up a descendant of type T by object name, searching the whole widget tree. A missing name
// stops the run with qFatal, so a renamed widget fails at once and is never dereferenced as null
// later.
template <class T> T *Child(QWidget *Window, const char *Name)
{
    T *child = Window->findChild<T *>(QString::fromLatin1(Name));
    if (!child)
        qFatal("no child %s", Name);
    return child;
}

// Actions are QObjects, so the same recursive name lookup finds them. A missing action is just as
// fatal as a missing widget.
QAction *Action(QWidget *Window, const char *Name)
{
    return Child<QAction>(Window, Name);
}

// Takes the first row the server lists for the demo data and reads its first column, which is _ID
// because the field list starts with it. Every test that needs an existing tournament with an
// application and four protocols uses this row.
std::string DemoTournament(TWindowKit &Kit)
{
    return Kit.List("tournaments", "_ID,name").at(0).at(0);
}

// Collects column 0 of each top-level row in display order. After the second of rows 1..4 is
// deleted, the result is {"1","3","4"}, so order and removal are checked in one comparison.
QStringList ProtocolNumbers(QTreeWidget *List)
{
    QStringList numbers;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        numbers << List->topLevelItem(i)->text(0);
    return numbers;
}

// Gives the list focus, then sets the current item and marks it selected. Code that reads the
// current item and code that reads the selection both see the same row.
void SelectRow(QTreeWidget *List, int Row)
{
    List->setFocus();
    List->setCurrentItem(List->topLevelItem(Row));
    List->topLevelItem(Row)->setSelected(true);
}

} // namespace

// Each test slot gets a fresh demo server and a window kit from init. Scripted dialogs stand in
// for the user, and cleanup fails the test if any scripted answer went unused or the main window
// recorded errors.
class TestTournamentEditor : public QObject
{
    Q_OBJECT

  private:
    // The kit is built on this server, so cleanup resets the kit before the server.
    std::unique_ptr<hockeys::test::ServerProcess> FServer;
    std::unique_ptr<TWindowKit> FKit;

  private slots:
    // Qt Test calls this before every test function. A new demo server means a deletion or
    // insertion in one test is never seen by the next.
    void init()
    {
        FServer = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        FKit = std::make_unique<TWindowKit>(*FServer);
    }

    // Checks run only after teardown. QVERIFY returns from the function on failure, so checking
    // first would leave the kit and server alive after a failed check.
    void cleanup()
    {
        // The test hooks are cleared because their lambdas capture locals of a test that has
        // already returned.
        SetProtocolEditorOpener({});
        SetGameStarter({});
        // The lists are copied out because they live in objects destroyed with the kit two lines
        // below.
        const QStringList unanswered = FKit->Main->Scripted->Unanswered;
        const QStringList errors = FKit->Main->Errors;
        FKit.reset();
        FServer.reset();
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u'|')));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'|')));
    }

    void createsATournamentWithItsRules()
    {
        // The first season row gives the pair (_ID, name) that SetSeason takes.
        const auto season = FKit->List("seasons", "_ID,name").at(0);
        // An empty id opens the editor in creation mode, so nothing exists on the server yet.
        TfTournament editor(FKit->Main->Window(), "", "tournaments");
        editor.SetSeason(season[0], season[1]);
        editor.show();
        editor.activateWindow();
        // Key clicks and Tab moves need an active window; without the wait, focusWidget could be
        // null.
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Создание турнира *"));
        QCOMPARE(Child<QDateEdit>(&editor, "begin_date")->date(), QDate::currentDate());
        QCOMPARE(Child<QDateEdit>(&editor, "end_date")->date(), QDate::currentDate());
        auto *count = Child<QComboBox>(&editor, "period_cnt");
        // Index -1 means no period count is chosen yet, which is the state the save refuses below.
        QCOMPARE(count->currentIndex(), -1);
        // All five durations start at zero and stay disabled until a count or the overtime box
        // enables them.
        for (const char *duration : {"period_1_dur", "period_2_dur", "period_3_dur", "overtime_1_dur", "overtime_2_dur"}) {
            QCOMPARE(Child<QTimeEdit>(&editor, duration)->time(), QTime(0, 0, 0));
            QVERIFY2(!Child<QTimeEdit>(&editor, duration)->isEnabled(), duration);
        }
        QVERIFY(!Child<QCheckBox>(&editor, "overtime")->isChecked());
        QCOMPARE(Child<QLabel>(&editor, "apply_for_tournament")->text(),
                 QStringLiteral("Не найдено заявки на турнир, <A HREF=\"#\">создать?</A>"));
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 0);

        // Tab goes through the fields as they are read, one stop per field.
        Child<QLineEdit>(&editor, "name")->setFocus();
        QStringList visited;
        // Nine Tab presses, one for each name in the expected list, record where focus lands after
        // each press.
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        // The application line's link is one stop; the pages' tabs come before the rules.
        QCOMPARE(visited, (QStringList{"begin_date", "end_date", "play_league", "organizator", "competition_type",
                                       "season", "apply_for_tournament", "qt_tabwidget_tabbar", "period_cnt"}));

        // Typed as a secretary types: the name, the first day with its dots, then the rules.
        Child<QLineEdit>(&editor, "name")->setFocus();
        TypeText(Child<QLineEdit>(&editor, "name"), QStringLiteral("Кубок области"));
        // Typing marks the form modified, so the title and the save check treat it as changed.
        QVERIFY(editor.Modify());
        auto *begin = Child<QDateEdit>(&editor, "begin_date");
        begin->setFocus(Qt::TabFocusReason);
        // The digits go in with the dots typed as well, and the result must still be 1 December
        // 2025.
        QTest::keyClicks(begin, "01.12.2025");
        QCOMPARE(begin->date(), QDate(2025, 12, 1));

        // Nothing is saved without a period count: the live game could not read such a tournament.
        SaveButtonOf(&editor)->click();
        // Shown holds the messages the scripted main window displayed; the last one is the
        // period-count refusal.
        QCOMPARE(FKit->Main->Scripted->Shown.last(), QStringLiteral("Не выбрано количество таймов"));
        // An empty JsonID shows no record was written, and the editor stays open for correction.
        QVERIFY(editor.JsonID().empty());
        QVERIFY(editor.isVisible());

        count->setCurrentIndex(1); // "2"
        // Choosing 2 periods enables exactly the first two period durations and leaves the third
        // disabled.
        QVERIFY(Child<QTimeEdit>(&editor, "period_1_dur")->isEnabled());
        QVERIFY(Child<QTimeEdit>(&editor, "period_2_dur")->isEnabled());
        QVERIFY(!Child<QTimeEdit>(&editor, "period_3_dur")->isEnabled());
        auto *period1 = Child<QTimeEdit>(&editor, "period_1_dur");
        period1->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(period1, "45"); // tabbed into, typing starts at the minutes
        QCOMPARE(period1->time(), QTime(0, 45, 0));
        auto *period2 = Child<QTimeEdit>(&editor, "period_2_dur");
        period2->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(period2, "40:30"); // the colon after the full minutes does not skip the seconds
        QCOMPARE(period2->time(), QTime(0, 40, 30));
        // A real mouse click goes through the same toggle path as the user and enables the
        // overtime durations.
        QTest::mouseClick(Child<QCheckBox>(&editor, "overtime"), Qt::LeftButton);
        QVERIFY(Child<QTimeEdit>(&editor, "overtime_1_dur")->isEnabled());
        Child<QTimeEdit>(&editor, "overtime_1_dur")->setTime(QTime(0, 15, 0));
        Child<QTimeEdit>(&editor, "overtime_2_dur")->setTime(QTime(0, 10, 0));
        Child<QTimeEdit>(&editor, "timeout_dur")->setTime(QTime(0, 1, 0));
        Child<QTimeEdit>(&editor, "compensate_timeout_dur")->setTime(QTime(0, 0, 30));
        Child<QSpinBox>(&editor, "timeouts")->setValue(2);
        Child<QSpinBox>(&editor, "draw_score")->setValue(1);
        Child<QSpinBox>(&editor, "win_score")->setValue(3);
        // The win score is capped at 100 points.
        QCOMPARE(Child<QSpinBox>(&editor, "win_score")->maximum(), 100);
        Child<QTimeEdit>(&editor, "deletes_w_dur")->setTime(QTime(0, 5, 0));
        Child<QTimeEdit>(&editor, "deletes_b_dur")->setTime(QTime(0, 10, 0));
        Child<QCheckBox>(&editor, "exit_deleted_on_goal")->setChecked(true);
        // Index 1 of the league box is stored as its text, checked further below.
        Child<QComboBox>(&editor, "play_league")->setCurrentIndex(1);
        Child<QLineEdit>(&editor, "organizator")->setText(QStringLiteral("Федерация области"));
        Screenshot(QStringLiteral("tournament-new"));

        // This second save now has a period count and must close the dialog as accepted.
        SaveButtonOf(&editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const std::string id = editor.JsonID();
        QVERIFY(!id.empty());

        // The record is read back from the server, not from the editor, so this checks what was
        // really stored.
        const TJSON stored = FKit->Stored("tournaments", id);
        // Every member except _ID is collected in the order the stored record iterates it. The
        // comparison below then requires the same set and order as tournament::Members, so no
        // member may be missing or added.
        std::vector<std::string> members;
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (it.key() != "_ID")
                members.push_back(it.key());
        QCOMPARE(members, std::vector<std::string>(tournament::Members.begin(), tournament::Members.end()));
        QCOMPARE(stored["name"], TJSON("Кубок области"));
        QCOMPARE(stored["begin_date"], TJSON("2025-12-01"));
        // The end date was never touched, so it is stored as today's ISO date.
        QCOMPARE(stored["end_date"], TJSON(QDate::currentDate().toString(Qt::ISODate).toStdString()));
        QCOMPARE(stored["has_apply_for_tournament"], TJSON(false));
        // The period count is stored as the combo's text "2", not as a number.
        QCOMPARE(stored["period_cnt"], TJSON("2"));
        QCOMPARE(stored["period_1_dur"], TJSON("00:45:00"));
        // The disabled third period is still stored, as zero time.
        QCOMPARE(stored["period_3_dur"], TJSON("00:00:00"));
        QCOMPARE(stored["overtime"], TJSON(true));
        QCOMPARE(stored["compensate_timeout_dur"], TJSON("00:00:30"));
        QCOMPARE(stored["timeouts"], TJSON(2));
        // The defeat score was never set and is stored as 0, while the untouched competition type
        // below is stored as null.
        QCOMPARE(stored["defeat_score"], TJSON(0));
        QCOMPARE(stored["play_league"], TJSON("ВЫСШАЯ"));
        QCOMPARE(stored["organizator"], TJSON("Федерация области"));
        QCOMPARE(stored["competition_type"], TJSON(nullptr));
        QCOMPARE(stored["season"]["_ID"], TJSON(season[0]));

        // The live game reads the same rules.
        TGameRules rules{};
        // ReadGameRules converts the stored times to seconds: 00:45:00 gives 45*60 = 2700 and
        // 00:40:30 gives 40*60+30 = 2430.
        TGameLogic::ReadGameRules(stored, rules);
        QCOMPARE(int(rules.period_cnt), 2);
        QCOMPARE(rules.period_1_dur, 45u * 60);
        QCOMPARE(rules.period_2_dur, 40u * 60 + 30);
        QCOMPARE(rules.overtime_2_dur, 10u * 60);
        QCOMPARE(rules.deletes_b_dur, 10u * 60);
        QVERIFY(rules.exit_deleted_on_goal);
    }

    void anExistingTournamentLoadsAndKeepsItsRules()
    {
        const std::string id = DemoTournament(*FKit);
        // A snapshot taken before the editor opens, for the byte-for-byte comparison after saving.
        const TJSON before = FKit->Stored("tournaments", id);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        // Loading fills the widgets without marking the form modified.
        QVERIFY(!editor.Modify());
        QCOMPARE(Child<QComboBox>(&editor, "period_cnt")->currentText(), QStringLiteral("2"));
        QVERIFY(Child<QTimeEdit>(&editor, "period_2_dur")->isEnabled());
        QVERIFY(!Child<QTimeEdit>(&editor, "period_3_dur")->isEnabled());
        QCOMPARE(Child<QTimeEdit>(&editor, "period_1_dur")->time(), QTime(0, 45, 0));
        QVERIFY(Child<QTimeEdit>(&editor, "overtime_1_dur")->isEnabled());
        QCOMPARE(Child<QLineEdit>(&editor, "season")->text(), QString::fromStdString(before["season"]["name"]));
        // An existing application shows a link carrying its address in place of the create-link
        // text.
        QVERIFY(Child<QLabel>(&editor, "apply_for_tournament")->text().startsWith(QStringLiteral("Существует <A HREF=\"")));
        QVERIFY(!editor.ApplyForTournamentID().empty());
        QVERIFY(Child<QCheckBox>(&editor, "has_apply_for_tournament")->isChecked());
        // The demo protocols are listed by number in ascending order.
        QCOMPARE(ProtocolNumbers(editor.ProtocolList()), (QStringList{"1", "2", "3", "4"}));
        Screenshot(QStringLiteral("tournament-existing"));

        // Turning overtime off disables its durations, and the second click turns it back on
        // before the save.
        QTest::mouseClick(Child<QCheckBox>(&editor, "overtime"), Qt::LeftButton);
        QVERIFY(!Child<QTimeEdit>(&editor, "overtime_1_dur")->isEnabled());
        QTest::mouseClick(Child<QCheckBox>(&editor, "overtime"), Qt::LeftButton);
        SaveButtonOf(&editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        TJSON after = FKit->Stored("tournaments", id);
        // After toggling overtime off and on and saving, every stored member is unchanged,
        // durations included.
        QCOMPARE(after, before);
    }

    void aNeverSavedTournamentOwnsNothing()
    {
        TfTournament editor(FKit->Main->Window(), "", "tournaments");
        editor.show();
        // An unsaved tournament has no application and no protocols.
        QVERIFY(editor.ApplyForTournamentID().empty());
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 0);

        // Reached by Tab and followed by Enter.
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // In the tab order, the stop after season is the application link, so Tab then Return
        // activates it from the keyboard.
        Child<QLineEdit>(&editor, "season")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The link refuses with the save-first message and no application dialog is created.
        QCOMPARE(FKit->Main->Scripted->Shown,
                 QStringList{QStringLiteral("Для создания заявки из турнира необходимо сначала сохранить турнир")});
        QVERIFY(!editor.findChild<TfApplyForTournament *>());

        // Adding a protocol without an application is refused with its own message.
        Action(&editor, "add_protocol")->trigger();
        QCOMPARE(FKit->Main->Scripted->Shown.last(), QStringLiteral("Нет заявки на турнир!"));

        // The protocol list's buttons show their captions whole (a tool button drops a " ...").
        auto *bar = editor.findChild<QToolBar *>();
        QVERIFY(bar);
        QStringList captions;
        // Only actions shown as tool buttons contribute a caption, in toolbar order.
        for (QAction *action : bar->actions())
            if (auto *button = qobject_cast<QToolButton *>(bar->widgetForAction(action)))
                captions << button->text();
        QCOMPARE(captions, (QStringList{"Добавить запись ...", "Изменить ...", "Удалить ...", "Печатать протокол",
                                        "Игра"}));
    }

    void aCopyStartsAsANewTournament()
    {
        const std::string id = DemoTournament(*FKit);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        // Clearing the id after loading turns the editor into a copy of the demo tournament before
        // it is shown.
        editor.SetJsonID("");
        editor.show();
        QCOMPARE(editor.windowTitle(), QStringLiteral("Создание турнира *"));
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 0);
        QVERIFY(!Child<QCheckBox>(&editor, "has_apply_for_tournament")->isChecked());
        // The copy starts with no protocols and no application. Unchecking the hidden box is done
        // by the line itself, so Modify stays false.
        QVERIFY(!editor.Modify()); // the line's own change of the hidden box is no change of the user's
        // Saving the copy creates a new record with a different id and has_apply_for_tournament
        // false.
        SaveButtonOf(&editor)->click();
        QVERIFY(!editor.JsonID().empty());
        QVERIFY(editor.JsonID() != id);
        QCOMPARE(FKit->Stored("tournaments", editor.JsonID())["has_apply_for_tournament"], TJSON(false));
    }

    void theApplicationLinkCreatesTheApplication()
    {
        // A duplicate of the demo tournament is stored without _ID and with no application, so Put
        // returns a new id.
        TJSON record = FKit->Stored("tournaments", DemoTournament(*FKit));
        record.erase("_ID");
        record["name"] = "Турнир без заявки";
        record["has_apply_for_tournament"] = false;
        const std::string id = FKit->Put("tournaments", record);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        QVERIFY(editor.ApplyForTournamentID().empty());
        QVERIFY(!editor.Modify());
        // WhenModal runs this callback once the application dialog is shown modally. It checks the
        // prefilled tournament name and link, then saves the dialog.
        WhenModal<TfApplyForTournament>([&](TfApplyForTournament *application) {
            auto *tournament = application->findChild<QLineEdit *>(QStringLiteral("tournament"));
            QCOMPARE(tournament->text(), QStringLiteral("Турнир без заявки"));
            QCOMPARE(LinkOfEdit(tournament)->ID(), id);
            SaveButtonOf(application)->click();
        });
        // Passing "#" to the link handler is what the create link does; the modal above answers
        // it.
        editor.ApplicationLinkClicked(QStringLiteral("#"));
        QVERIFY(!editor.ApplyForTournamentID().empty());
        QVERIFY(Child<QCheckBox>(&editor, "has_apply_for_tournament")->isChecked());
        QVERIFY(editor.Modify()); // saved with the next save of the tournament
        const TJSON application = FKit->Stored("applies-for-tournament", editor.ApplyForTournamentID());
        QCOMPARE(application["tournament"]["_ID"], TJSON(id));
        // The new application refers to this tournament and starts with an empty team list.
        QCOMPARE(application["teams"], TJSON::array());
    }

    void gameOnlyFromASavedTournament()
    {
        const std::string id = DemoTournament(*FKit);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        QStringList started;
        // The starter is replaced so that a start records "tournament/protocol" instead of opening
        // a game.
        SetGameStarter([&](QWidget *, const std::string &Tournament, const std::string &Protocol) {
            started << QString::fromStdString(Tournament + "/" + Protocol);
        });
        // The game action is disabled until a protocol row is selected.
        QVERIFY(!Action(&editor, "game")->isEnabled());
        SelectRow(editor.ProtocolList(), 0);
        QVERIFY(Action(&editor, "game")->isEnabled());
        const std::string protocol = EntryKeyOf(editor.ProtocolList()->topLevelItem(0))->ID();

        // Typing marks the tournament modified, so the game is refused and the starter is never
        // called.
        TypeText(Child<QLineEdit>(&editor, "organizator"), QStringLiteral("!"));
        Action(&editor, "game")->trigger();
        QCOMPARE(FKit->Main->Scripted->Shown.last(), QStringLiteral("Данные турнира были изменены, сохраните сначала данные"));
        QVERIFY(started.isEmpty());

        // Clearing the modified flag stands for a saved state without a server round trip, and the
        // game then starts with id/protocol.
        Child<QLineEdit>(&editor, "organizator")->setText(QStringLiteral("x"));
        editor.SetModify(false);
        Action(&editor, "game")->trigger();
        QCOMPARE(started, QStringList{QString::fromStdString(id + "/" + protocol)});

        // Printing records the selected protocol's id in Printed.
        Action(&editor, "print_protocol")->trigger();
        QCOMPARE(FKit->Main->Printed, QStringList{QString::fromStdString(protocol)});
    }

    void aGameStartedHereOutlivesTheEditor()
    {
        // The game file is written in the current folder.
        QTemporaryDir folder;
        // The current folder moves into a temporary directory so the game file lands there; it is
        // restored after the editor is gone.
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
        const std::string id = DemoTournament(*FKit);
        // QPointer becomes null if the game window is destroyed, which the check after the scope
        // relies on.
        QPointer<TfGame> game;
        {
            TfTournament editor(FKit->Main->Window(), id, "tournaments");
            editor.show();
            SelectRow(editor.ProtocolList(), 0);
            Action(&editor, "game")->trigger();
            game = editor.findChild<TfGame *>();
            QVERIFY(game);
            QVERIFY(game->isVisible());
        }
        QDir::setCurrent(previous);
        QVERIFY2(game, "the game went with the tournament editor");
        // The surviving game now belongs to the main window, so closing the editor does not take
        // it along.
        QCOMPARE(game->parentWidget(), FKit->Main->Window());
        QVERIFY(game->isVisible());
        // The game is deleted here so it does not stay open into cleanup.
        delete game.data();
    }

    void statisticsPageOpensOnce()
    {
        const std::string id = DemoTournament(*FKit);
        QStringList opened;
        // The opener records addresses instead of opening them, and stats_host gives the address
        // its prefix.
        SetUrlOpener([&](const QString &Address) { opened << Address; });
        FKit->Main->Settings().WriteStringSetting("stats_host", "http://stats.example/");
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        auto *pages = Child<QTabWidget>(&editor, "pages");
        // The editor opens on page 0, and nothing is opened at load.
        QCOMPARE(pages->currentIndex(), 0);
        QVERIFY(opened.isEmpty());
        // Visiting page 1, leaving it and returning must open the statistics page only on the
        // first visit.
        pages->setCurrentIndex(1);
        pages->setCurrentIndex(0);
        pages->setCurrentIndex(1);
        // The hook is cleared before the comparison, which can return early and would otherwise
        // leave it capturing a dead local.
        SetUrlOpener({});
        // The address is the stats_host setting followed by the fixed path and the tournament id.
        QCOMPARE(opened, QStringList{QStringLiteral("http://stats.example/hockey/stats.php?r=tournament/") +
                                     QString::fromStdString(id)});
    }

    void addsAProtocolThroughTheProtocolEditor()
    {
        const std::string id = DemoTournament(*FKit);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        // The demo tournament starts with four protocols.
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 4);

        // Until the protocol editor is part of the program, the list says so.
        Action(&editor, "add_protocol")->trigger();
        QCOMPARE(FKit->Main->Scripted->Shown.last(), QStringLiteral("Редактор протокола пока не подключен к программе"));

        TProtocolEditorRequest asked;
        // The opener records the request and stores protocol 5 the way the protocol editor would.
        // It uses the first two teams of the tournament's application and reports success by
        // returning true.
        SetProtocolEditorOpener([&](QWidget *, const TProtocolEditorRequest &Request, std::string &Saved) {
            asked = Request;
            // What the protocol editor saves, as it would save it.
            const auto app = FKit->Stored("applies-for-tournament", Request.ApplicationID);
            Saved = FKit->Put("protocols", {{"num", 5},
                                            {"name", "Товарищеский матч"},
                                            {"play_date", "2026-12-05"},
                                            {"play_city", "Киров"},
                                            {"completed", false},
                                            {"tournament", {{"_ID", Request.TournamentID}}},
                                            {"team_a", app["teams"][0]["team"]},
                                            {"team_b", app["teams"][1]["team"]}});
            return true;
        });
        Action(&editor, "add_protocol")->trigger();
        // An empty ProtocolID marks the request as a new protocol, not an edit.
        QCOMPARE(asked.ProtocolID, std::string());
        QCOMPARE(asked.TournamentID, id);
        QCOMPARE(asked.ApplicationID, editor.ApplyForTournamentID());
        QCOMPARE(QString::fromStdString(asked.TournamentName), Child<QLineEdit>(&editor, "name")->text());
        // The saved protocol is appended as the fifth row and becomes the only selected row.
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 5);
        QTreeWidgetItem *added = editor.ProtocolList()->topLevelItem(4);
        QVERIFY(added->isSelected());
        QCOMPARE(editor.ProtocolList()->selectedItems().size(), 1);
        QCOMPARE(added->text(0), QStringLiteral("5"));
        QCOMPARE(added->text(1), QStringLiteral("Товарищеский матч"));
        // The stored date 2026-12-05 is shown as 05.12.2026.
        QCOMPARE(added->text(2), QStringLiteral("05.12.2026"));
        QCOMPARE(added->text(4), QString());
        // The server also counts five protocols for this tournament.
        QCOMPARE(FKit->List("protocols", "_ID,num", tournament::ForTournament(id)).size(), 5u);
    }

    void deletesAProtocolAfterItsEvents()
    {
        const std::string id = DemoTournament(*FKit);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        SelectRow(editor.ProtocolList(), 1);
        // The id of the second row is kept to check on the server after deletion.
        const std::string protocol = EntryKeyOf(editor.ProtocolList()->topLevelItem(1))->ID();

        // No keeps it.
        FKit->Main->Scripted->Answers = {false};
        Action(&editor, "delete_protocol")->trigger();
        QCOMPARE(FKit->Main->Scripted->Questions.last(),
                 QStringLiteral("Действительно удалить данный протокол (также будет удалена статистика к этой игре)? "
                                "Изменения необратимы"));
        QCOMPARE(editor.ProtocolList()->topLevelItemCount(), 4);

        // Only log lines written after this point are searched, so earlier requests cannot match.
        const std::size_t logBefore = FServer->log().size();
        FKit->Main->Scripted->Answers = {true};
        Action(&editor, "delete_protocol")->trigger();
        QCOMPARE(ProtocolNumbers(editor.ProtocolList()), (QStringList{"1", "3", "4"}));
        // Reading the deleted protocol from the server throws EProtocolError.
        QVERIFY_THROWS_EXCEPTION(EProtocolError, FKit->Stored("protocols", protocol));
        const std::string log = FServer->log().substr(logBefore);
        // The request removing the protocol's events must appear in the log before the DELETE of
        // the protocol itself.
        const auto removed = log.find("remove-protocol-events/" + protocol);
        const auto deleted = log.find("DELETE");
        QVERIFY2(removed != std::string::npos && deleted != std::string::npos && removed < deleted, log.c_str());
    }

    void aSecondDeleteWhileTheServerWorksIsRefused()
    {
        const std::string id = DemoTournament(*FKit);
        TfTournament editor(FKit->Main->Window(), id, "tournaments");
        editor.show();
        SelectRow(editor.ProtocolList(), 0);
        // Delete pressed again while the first deletion waits for the server (the wait lets the
        // window handle its keys): the row would go twice.
        FKit->Main->Scripted->Answers = {true, true};
        // A zero-delay timer fires while the first delete waits for the server and triggers the
        // second delete during that wait.
        QTimer::singleShot(0, &editor, [&editor] { Action(&editor, "delete_protocol")->trigger(); });
        Action(&editor, "delete_protocol")->trigger();
        // Only one question was asked, so the second delete was refused before asking; its unused
        // answer is then cleared.
        QCOMPARE(FKit->Main->Scripted->Questions.size(), 1);
        FKit->Main->Scripted->Answers.clear();
        QCOMPARE(ProtocolNumbers(editor.ProtocolList()), (QStringList{"2", "3", "4"}));
        // The list is enabled again once the deletion finishes.
        QVERIFY(editor.ProtocolList()->isEnabled());
        QCOMPARE(FKit->List("protocols", "_ID", tournament::ForTournament(id)).size(), 3u);
    }
};

// QTEST_MAIN creates the application and runs every private slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestTournamentEditor)
#include "test_tournament_editor.moc"
