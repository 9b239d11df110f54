// The protocol editor against the real server: a new protocol whose line-ups fail every check in
// turn (and save nothing) until they are right; a stored protocol that opens with its line-ups and
// its result and saves back unchanged; the guards of printing and playing; the two ways in.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeEdit>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "ProtocolTestKit.h"
#include "framework/uSelectReference.h"
#include "game/uGame.h"
#include "kit/TestMainForm.h"
#include "protocols/uFinalProtocol.h"
#include "protocols/uProtocol.h"
#include "server/ServerProcess.h"
#include "tournaments/RosterGrid.h"
#include "tournaments/Screenshots.h"

using namespace protocol;

namespace {

// Sends a key where a real keystroke would land. An open popup (a completion list or a picker)
// comes first, then the focused widget, then the active window, since offscreen there may be no
// focus at all.
QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// Sends one key event per character with Key_unknown and the character as text, so Cyrillic
// letters and separators reach editors that read only the event text.
void Type(const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void Key(Qt::Key KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::keyClick(KeyTarget(), KeyCode, Modifiers);
}

// Returns whether the window became active, and callers verify it, because keys sent to an
// inactive window go nowhere.
bool ShowActive(QWidget &Window)
{
    Window.show();
    Window.activateWindow();
    return QTest::qWaitForWindowActive(&Window);
}

// What the reference field's picker does with a choice.
void Choose(QLineEdit *Field, const std::string &ID, const std::string &Name)
{
    // The link is set before the text, and Changed is emitted last, so whatever reacts to Changed
    // finds both the reference and the shown name already in place.
    LinkOfEdit(Field)->SetLinkReference(ID, Name);
    Field->setText(Q(Name));
    emit ReferenceFieldOf(Field)->Changed();
}

// The demo league's tournament with its application.
struct TLeague
{
    std::string TournamentID;
    std::string TournamentName;
    std::string ApplicationID;
    TJSON Application;
    // team _ID -> the application's players of that team
    TApplicationPlayers Players(const std::string &TeamID) const { return ReadApplicationPlayers(Application, TeamID); }
    // Index 0 and 1 are used as teams A and B; the application must list at least two teams.
    std::string TeamID(int Index) const { return Application["teams"][Index]["team"]["_ID"]; }
    std::string TeamName(int Index) const { return Application["teams"][Index]["team"]["name"]; }

    // Reads the first tournament on the running server and its first application. at(0) throws if
    // the server has none, which stops the test early.
    TLeague()
    {
        TournamentID = ListIDs("tournaments").at(0);
        TournamentName = ReadRecord("tournaments", TournamentID)["name"];
        ApplicationID = ListIDs("applies-for-tournament", "tournament=" + TournamentID).at(0);
        Application = ReadRecord("applies-for-tournament", ApplicationID);
    }
};

// Ticks a check cell by keyboard, as the secretary does.
void Tick(TfProtocol &Editor, int Row, int Col)
{
    ShowActive(Editor); // offscreen, a closed picker leaves no window active
    Editor.Grid()->setFocus();
    // Rows here count from 1 like EditCell, while setCurrentCell counts from 0. Space toggles the
    // check cell, so ticking the same cell twice clears it again.
    Editor.Grid()->setCurrentCell(Row - 1, Col);
    Key(Qt::Key_Space);
}

// Runs Act on the modal window of type T once it is up (it may first wait for its requests).
template <class T> void WhenModal(std::function<void(T *)> Act)
{
    // The modal window runs its own event loop inside a call that does not return to the test, so
    // a timer firing every 20 ms inside that loop finds it. The timer stops and deletes itself on
    // the first visible match, so Act runs once.
    auto *poll = new QTimer;
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, [poll, Act] {
        if (auto *window = qobject_cast<T *>(QApplication::activeModalWidget()); window && window->isVisible()) {
            poll->stop();
            poll->deleteLater();
            Act(window);
        }
    });
    poll->start();
}

// Saves and returns the message the save showed ("" when none).
QString SaveMessage(TfProtocol &Editor, TTestMainForm &Main)
{
    // Counting the messages before the click keeps an earlier message from being taken for this
    // save's answer. An empty result means the save showed nothing, which the tests read as
    // success.
    const int before = Main.Scripted->Shown.size();
    QTest::mouseClick(Editor.SaveButton(), Qt::LeftButton);
    return Main.Scripted->Shown.size() > before ? Main.Scripted->Shown.last() : QString();
}

} // namespace

class TestProtocolEditor : public QObject
{
    Q_OBJECT

  private slots:
    void aNewProtocolFailsEveryLineUpCheckThenSaves()
    {
        // Each test starts its own demo server, so protocols created here do not leak into other
        // tests.
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const TLeague league;
        const std::size_t protocolsBefore = ListIDs("protocols").size();

        // An empty ID opens the editor on a new protocol; Prepare then ties it to the tournament
        // and its application.
        TfProtocol editor(main.Window(), "");
        editor.Prepare(league.TournamentName, league.TournamentID, league.ApplicationID);
        QVERIFY(ShowActive(editor));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Протокол"));
        QCOMPARE(editor.CaptionLine()->text(), Q(league.TournamentName));
        QCOMPARE(editor.findChild<QDateEdit *>("play_date")->date(), QDate::currentDate());
        QCOMPARE(editor.TeamTabs()->tabText(0), QStringLiteral("Команда А"));
        QCOMPARE(editor.PlayersReferences().size(), league.Application["players"].size());
        // The team picker is filtered by the application's ID, so it offers only that
        // application's teams, and its list cannot be edited from the picker.
        QCOMPARE(LinkOfEdit(editor.TeamPicker(1))->Filters(), league.ApplicationID);
        QVERIFY(!LinkOfEdit(editor.TeamPicker(1))->EditableRefList());
        QVERIFY(!editor.findChild<QLabel *>("ResultStrip")->isVisible());
        QCOMPARE(editor.findChild<QLabel *>("primary_judge_label")->text(), QStringLiteral("Главный судья:"));
        QVERIFY(!editor.Grid()->isVisible()); // no line-up yet

        // The message of a save that must save nothing (marked when it did save).
        auto refusal = [&]() -> QString {
            const QString message = SaveMessage(editor, main);
            const bool saved =
                !editor.isVisible() || !editor.JsonID().empty() || ListIDs("protocols").size() != protocolsBefore;
            return saved ? QStringLiteral("saved: ") + message : message;
        };

        // Without teams, with teams but nobody in them.
        QCOMPARE(refusal(), QStringLiteral("Не выбрана команда А"));
        const QString teamA = Q(league.TeamName(0));
        const QString teamB = Q(league.TeamName(1));
        Choose(editor.TeamPicker(0), league.TeamID(0), league.TeamName(0));
        Choose(editor.TeamPicker(1), league.TeamID(1), league.TeamName(1));
        QCOMPARE(editor.TeamTabs()->tabText(0), QStringLiteral("Команда А - ") + teamA);
        QCOMPARE(editor.TeamTabs()->tabText(1), QStringLiteral("Команда Б - ") + teamB);
        QCOMPARE(refusal(), QStringLiteral("Нет игрока в команде ") + teamA);

        // Team A: three players chosen in the picker over the application's players of team A.
        const TApplicationPlayers playersA = league.Players(league.TeamID(0));
        int offered = 0;
        // Set up before the key that opens the picker, since that key blocks until the picker
        // closes. The count checks that the picker offered exactly the application's players of
        // team A.
        WhenModal<TfSelectReference>([&offered](TfSelectReference *picker) {
            offered = picker->ListView()->topLevelItemCount();
            for (int i = 0; i < 3; ++i)
                picker->ListView()->topLevelItem(i)->setSelected(true);
            Screenshot(QStringLiteral("protocol_add_players"));
            picker->accept();
        });
        // Ctrl+Insert opens the player picker; the rows arrive after the modal closes, hence the
        // waiting compare.
        Key(Qt::Key_Insert, Qt::ControlModifier);
        QTRY_COMPARE(editor.Roster(0).Players.size(), 3u);
        QCOMPARE(offered, static_cast<int>(playersA.size()));
        // A player already in the roster is not added again, so the count stays 3.
        editor.AddPlayerRows({playersA[1]}); // chosen again: not listed twice
        QVERIFY(editor.Grid()->isVisible());
        QCOMPARE(editor.Roster(0).Players.size(), 3u);
        // A chosen row carries the application's player record and shirt number, and NumberColumn
        // numbers the rows from 1 (row 3 shows "3").
        QCOMPARE(editor.Roster(0).Players[1][PlayerColumn].Record->ID(), playersA[1].ID);
        QCOMPARE(editor.Roster(0).Players[1][ShirtColumn].Text, playersA[1].PlayerNum);
        QCOMPARE(editor.Roster(0).Players[2][NumberColumn].Text, std::string("3"));
        QCOMPARE(refusal(), QStringLiteral("Нет капитана в команде ") + teamA);
        Tick(editor, 1, CaptainColumn);
        QCOMPARE(refusal(), QStringLiteral("Нет вратаря в команде ") + teamA);
        Tick(editor, 3, GoalkeeperColumn);
        // Ticking row 2's captain while row 1 is captain gives two captains. The second tick
        // clears it, and team A then passes every check.
        Tick(editor, 2, CaptainColumn);
        QCOMPARE(refusal(), QStringLiteral("Капитан должен быть один в команде ") + teamA);
        Tick(editor, 2, CaptainColumn);
        QCOMPARE(refusal(), QStringLiteral("Нет игрока в команде ") + teamB);

        // Team B: one player from the application who is captain and goalkeeper at once, a name
        // typed that nobody in the application has, then the right one typed in small letters.
        Key(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(editor.CurrentTeam(), 1);
        QVERIFY(!editor.Grid()->isVisible());
        const TApplicationPlayers playersB = league.Players(league.TeamID(1));
        editor.AddPlayerRows({playersB[0]});
        Tick(editor, 1, CaptainColumn);
        // One player may be captain and goalkeeper at once, and that satisfies both checks for
        // team B.
        Tick(editor, 1, GoalkeeperColumn);
        editor.Grid()->setCurrentCell(0, ShirtColumn);
        QVERIFY(editor.Grid()->EditCell(ShirtColumn, 1));
        // Return in the shirt cell of the last row appends a row and starts editing its player
        // column.
        Key(Qt::Key_Return); // the last typing cell of the last row: a new row to type into
        QTRY_COMPARE(editor.Roster(1).Players.size(), 2u);
        QTRY_VERIFY(editor.Grid()->IsEditing());
        QCOMPARE(editor.Grid()->currentColumn(), PlayerColumn);
        Type(QStringLiteral("Никтоневедомов"));
        Key(Qt::Key_Tab);
        QTRY_COMPARE(editor.Roster(1).Players[1][PlayerColumn].Text, std::string("Никтоневедомов"));
        // A typed name that matches nobody in team B's application is refused with the name and
        // the team in the message.
        QCOMPARE(refusal(), Q(UnknownPlayerText("Никтоневедомов", league.TeamName(1))));
        Screenshot(QStringLiteral("protocol_unknown_player"));

        // The name's button (F4) offers every player of the application; the right one is found by
        // typing into the search field.
        WhenModal<TfSelectReference>([&playersB](TfSelectReference *picker) {
            picker->SearchEdit()->setText(Q(playersB[4].Name));
            picker->ListView()->topLevelItem(0)->setSelected(true);
            picker->accept();
        });
        // Closes the edit still open on the typed name before F4 is pressed on that cell.
        editor.Grid()->FinishEditing();
        QVERIFY(ShowActive(editor));
        editor.Grid()->setFocus();
        editor.Grid()->setCurrentCell(1, PlayerColumn);
        Key(Qt::Key_F4);
        // Waits for a record with a non-empty ID, since the cell can hold a record before a real
        // player is linked.
        QTRY_VERIFY(editor.Roster(1).Players[1][PlayerColumn].Record.has_value() &&
                    !editor.Roster(1).Players[1][PlayerColumn].Record->ID().empty());
        QCOMPARE(editor.Roster(1).Players[1][PlayerColumn].Record->ID(), playersB[4].ID);
        QCOMPARE(editor.Roster(1).Players[1][ShirtColumn].Text, playersB[4].PlayerNum); // from the application
        editor.Grid()->FinishEditing();

        // A third player typed in small letters: the application's spelling and shirt number.
        QVERIFY(ShowActive(editor));
        editor.Grid()->setFocus();
        // The shirt cell of row 2, now the last row, so Return appends a third row as before.
        QVERIFY(editor.Grid()->EditCell(ShirtColumn, 2));
        Key(Qt::Key_Return);
        QTRY_COMPARE(editor.Roster(1).Players.size(), 3u);
        QTRY_VERIFY(editor.Grid()->IsEditing());
        // The lower-cased name is matched to the application's player, and the cell then shows the
        // application's own spelling (Text equals the Name exactly) and shirt number.
        Type(Q(playersB[5].Name).toLower());
        Key(Qt::Key_Tab);
        QTRY_VERIFY(editor.Roster(1).Players[2][PlayerColumn].Record.has_value());
        QCOMPARE(editor.Roster(1).Players[2][PlayerColumn].Record->ID(), playersB[5].ID);
        QCOMPARE(editor.Roster(1).Players[2][PlayerColumn].Text, playersB[5].Name);
        QCOMPARE(editor.Roster(1).Players[2][ShirtColumn].Text, playersB[5].PlayerNum);
        editor.Grid()->FinishEditing();
        // The offscreen platform leaves the window inactive behind a closed completion list (a real
        // display gives the focus back to the grid); without it, the next key would go nowhere.
        QVERIFY(ShowActive(editor));
        editor.Grid()->setFocus();

        // The rest of the protocol: coach of team B, refereeing by two, place and weather of the day.
        const std::string coachID = ListIDs("persons", "is_trainer=1").at(0);
        // The coach field shows the coach of the team whose tab is current. Chosen on B, it reads
        // empty on A after Alt+1 and shows B's coach again after Alt+2.
        Choose(editor.CoachField(), coachID, "Тренер Б");
        Key(Qt::Key_1, Qt::AltModifier);
        QCOMPARE(editor.CoachField()->text(), QString()); // team A has none
        Key(Qt::Key_2, Qt::AltModifier);
        QCOMPARE(editor.CoachField()->text(), QStringLiteral("Тренер Б"));
        editor.findChild<TRadioGroup *>("sex")->SetItemIndex(0);
        auto *judgement = editor.findChild<TRadioGroup *>("judgement");
        // Index 1 of judgement is saved as "Двойное" (checked below) and relabels all four judge
        // captions as field and goal judges.
        judgement->SetItemIndex(1);
        QCOMPARE(editor.findChild<QLabel *>("primary_judge_label")->text(), QStringLiteral("Судья в поле"));
        QCOMPARE(editor.findChild<QLabel *>("judge_assistant_1_label")->text(), QStringLiteral("Судья в поле"));
        QCOMPARE(editor.findChild<QLabel *>("judge_assistant_2_label")->text(), QStringLiteral("Судья у ворот"));
        QCOMPARE(editor.findChild<QLabel *>("secondary_judge_label")->text(), QStringLiteral("Судья у ворот"));
        const std::string refereeID = ListIDs("persons", "is_judge=1").at(0);
        Choose(editor.findChild<QLineEdit *>("primary_judge"), refereeID, "Судья");
        editor.findChild<QLineEdit *>("play_city")->setText(QStringLiteral("Красноярск"));
        editor.findChild<QSpinBox *>("play_temp")->setValue(-21);
        Screenshot(QStringLiteral("protocol_new"));

        // A successful save shows no message and closes the editor as Accepted.
        QCOMPARE(SaveMessage(editor, main), QString());
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY2(main.Errors.isEmpty(), qPrintable(main.Errors.join('\n')));
        QCOMPARE(ListIDs("protocols").size(), protocolsBefore + 1);

        // The last request's body is the save itself; its members must come in the order of
        // Members.
        const TJSON sent = ParseJSON(main.MainHTTP().RequestText);
        QCOMPARE(MemberNames(sent), (std::vector<std::string>(Members.begin(), Members.end())));
        const TJSON saved = ReadRecord("protocols", editor.JsonID());
        QCOMPARE(Q(saved["name"]), teamA + QStringLiteral(" - ") + teamB);
        QCOMPARE(saved["tournament"]["_ID"].get<std::string>(), league.TournamentID);
        QCOMPARE(saved["judgement"].get<std::string>(), std::string("Двойное"));
        QCOMPARE(saved["primary_judge"]["_ID"].get<std::string>(), refereeID);
        QVERIFY(saved["coach_a"].is_null());
        QCOMPARE(saved["coach_b"]["_ID"].get<std::string>(), coachID);
        QCOMPARE(saved["play_temp"].get<int>(), -21);
        QCOMPARE(saved["play_date"].get<std::string>(), QDate::currentDate().toString(Qt::ISODate).toStdString());
        const TJSON &players = saved["players"];
        // Six players saved in order: team A's three as added, then team B's three. The player
        // added second to B (playersB[4]) has num 2, and its player_num is an int that matches the
        // application's text shirt number.
        QCOMPARE(players.size(), 6u);
        const std::vector<std::pair<std::string, std::string>> expected = {
            {league.TeamID(0), playersA[0].ID}, {league.TeamID(0), playersA[1].ID}, {league.TeamID(0), playersA[2].ID},
            {league.TeamID(1), playersB[0].ID}, {league.TeamID(1), playersB[4].ID}, {league.TeamID(1), playersB[5].ID}};
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QCOMPARE(players[i]["team"]["_ID"].get<std::string>(), expected[i].first);
            QCOMPARE(players[i]["player"]["_ID"].get<std::string>(), expected[i].second);
        }
        QCOMPARE(players[0]["is_captain"].get<bool>(), true);
        QCOMPARE(players[2]["is_vr"].get<bool>(), true);
        QCOMPARE(players[3]["is_captain"].get<bool>(), true);
        QCOMPARE(players[3]["is_vr"].get<bool>(), true);
        QCOMPARE(players[4]["num"].get<int>(), 2);
        QCOMPARE(std::to_string(players[4]["player_num"].get<int>()), playersB[4].PlayerNum);
    }

    void aStoredProtocolOpensWithItsResultAndSavesBackUnchanged()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const TLeague league;
        // The stored protocol with the lowest num is used. The result put for it just below makes
        // the editor show a result strip and tick "completed".
        const std::string id = ListIDs("protocols", {}, "num=asc").at(0);
        const TJSON before = ReadRecord("protocols", id);
        std::string resultID;
        RequestPut(MainForm().MainHTTP(), "stats_results",
                   {{"tournament", {{"_ID", league.TournamentID}}},
                    {"protocol", {{"_ID", id}}},
                    {"game_time", 3600},
                    {"score_a", 1},
                    {"score_b", 0},
                    {"team_a", {{"_ID", before["team_a"]["_ID"]}}},
                    {"team_b", {{"_ID", before["team_b"]["_ID"]}}},
                    {"players", TJSON::array()}},
                   "", "apiv1/", false, resultID);

        TfProtocol editor(main.Window(), id);
        editor.Prepare(league.TournamentName, league.TournamentID, league.ApplicationID);
        QVERIFY(ShowActive(editor));
        // In the demo data this protocol lists 14 players per team, and the grid shows team A's 14
        // rows on opening.
        QCOMPARE(editor.Roster(0).Players.size(), 14u);
        QCOMPARE(editor.Roster(1).Players.size(), 14u);
        QCOMPARE(editor.Grid()->rowCount(), 14);
        QCOMPARE(editor.TeamTabs()->tabText(1), QStringLiteral("Команда Б - ") + Q(before["team_b"]["name"]));
        // Team A's tab is current on opening, so the coach field shows coach_a.
        QCOMPARE(editor.CoachField()->text(), Q(before["coach_a"]["name"]));
        auto *strip = editor.findChild<QLabel *>("ResultStrip");
        QVERIFY(strip->isVisible());
        QCOMPARE(strip->text(), Q(ResultStripText(resultID)));
        QVERIFY(editor.findChild<QCheckBox *>("completed")->isChecked());
        QCOMPARE(editor.findChild<QLabel *>("primary_judge_label")->text(), QStringLiteral("Главный судья"));
        // Loading a stored protocol must not mark it as modified.
        QVERIFY(!editor.Modify());
        Screenshot(QStringLiteral("protocol_stored"));

        // The link opens the final protocol on the result.
        QString opened;
        // Clicking the result strip's link opens the final protocol modally on that result,
        // identified by the link text; it is closed with reject.
        WhenModal<TfFinalProtocol>([&opened](TfFinalProtocol *result) {
            opened = result->windowTitle() + QStringLiteral(" ") + Q(result->JsonID());
            result->reject();
        });
        emit strip->linkActivated(Q(resultID));
        QCOMPARE(opened, QStringLiteral("Финал ") + Q(resultID));

        // Printing a saved protocol goes to the main window's printing.
        QVERIFY(ShowActive(editor)); // offscreen, the editor is not made active again by itself
        // Ctrl+P on a saved protocol hands its ID to the main window's printing.
        QTest::keyClick(&editor, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(main.Printed, QStringList{Q(id)});

        // Saved untouched: every member read back as it was, but "completed", which the result sets.
        QCOMPARE(SaveMessage(editor, main), QString());
        QTRY_VERIFY(!editor.isVisible());
        QVERIFY2(main.Errors.isEmpty(), qPrintable(main.Errors.join('\n')));
        // Only "completed" may differ, because the result ticked it on opening. Indented JSON text
        // makes any other difference readable in the failure output.
        TJSON expected = before;
        expected["completed"] = true;
        QCOMPARE(Q(JSONIndented(ReadRecord("protocols", id))), Q(JSONIndented(expected)));
    }

    void printingAndPlayingWantASavedProtocol()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        TfProtocol editor(main.Window(), "");
        QVERIFY(ShowActive(editor));
        // On a protocol never saved, Ctrl+P and F9 are refused with their messages, and nothing
        // reaches the printing.
        QTest::keyClick(&editor, Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(main.Scripted->Shown.last(), QStringLiteral("Для печати протокола нужно его сохранить"));
        QTest::keyClick(&editor, Qt::Key_F9);
        QCOMPARE(main.Scripted->Shown.last(), QStringLiteral("Нужно сохранить текущий протокол"));
        QVERIFY(main.Printed.isEmpty());
        // Without an application there is nobody to add.
        editor.AddPlayers();
        QCOMPARE(main.Scripted->Shown.last(), Q(NoApplication));
        // A protocol never saved has no statistics page to show, whatever the site.
        main.Settings().WriteStringSetting("stats_host", "http://stats.example");
        editor.findChild<QTabWidget *>("Pages")->setCurrentIndex(1);
        QCOMPARE(editor.findChild<QLabel *>("statistics")->text(), QString());
    }

    void everyCaptionHasAnAcceleratorOfItsOwn()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        TfProtocol editor(main.Window(), "");
        QVERIFY(ShowActive(editor));
        // Two captions with one letter make Alt+letter stop at the first and want a second press.
        QMap<QKeySequence, QStringList> owners;
        // Labels count only with a buddy, since Alt+letter on a label without one moves nowhere;
        // visible buttons count too.
        for (QLabel *label : editor.findChildren<QLabel *>())
            if (label->isVisible() && label->buddy())
                owners[QKeySequence::mnemonic(label->text())] << label->text();
        for (QAbstractButton *button : editor.findChildren<QAbstractButton *>())
            if (button->isVisible())
                owners[QKeySequence::mnemonic(button->text())] << button->text();
        // The empty sequence gathers every caption with no accelerator and is dropped before the
        // one-owner check.
        owners.remove(QKeySequence());
        for (auto it = owners.cbegin(); it != owners.cend(); ++it)
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QStringLiteral(", "))));

        // One press reaches the field, from anywhere in the window.
        const struct
        {
            QChar Letter;
            const char *Field;
        } cases[] = {{u'з', "play_spectators_cnt"}, {u'т', "play_temp"}, {u'д', "play_date"}, {u'р', "coach"}};
        for (const auto &c : cases) {
            // Focus goes to "num" before each press, so every accelerator must move the focus from
            // elsewhere in the window.
            editor.findChild<QWidget *>("num")->setFocus();
            // Sent as a keyboard layout would: the key code from the upper-case letter and the
            // text as the lower-case letter.
            QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key(c.Letter.toUpper().unicode()), QString(c.Letter),
                                Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.Field));
        }
        // Alt+И ticks the game's end, nothing else.
        auto *completed = editor.findChild<QCheckBox *>("completed");
        const bool was = completed->isChecked();
        QTest::sendKeyEvent(QTest::Click, KeyTarget(), Qt::Key(QChar(u'И').unicode()), QStringLiteral("и"),
                            Qt::AltModifier);
        // The checkbox's accelerator toggles it rather than only focusing it, and the waiting
        // compare allows for that to happen after the event.
        QTRY_COMPARE(completed->isChecked(), !was);
    }

    void theMatchDateAndTimeAreTypedWithTheirSeparatorsAndLeftByOneTab()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        TfProtocol editor(main.Window(), "");
        QVERIFY(ShowActive(editor));
        auto *date = editor.findChild<QDateEdit *>("play_date");
        auto *time = editor.findChild<QTimeEdit *>("play_time");
        // The focus order is completed, date, time, play_city. Each field takes one Tab, and
        // passing through the date must not change it.
        editor.findChild<QWidget *>("completed")->setFocus();
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(date));
        Type(QStringLiteral("12.05.2027"));
        QCOMPARE(date->date(), QDate(2027, 5, 12));
        // Passed through untouched, one Tab each way; not the hour, then the minutes.
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(time));
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("play_city"));
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(time));
        Key(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(date));
        QCOMPARE(date->date(), QDate(2027, 5, 12));
        // The time is typed with its colon, just as the date was typed with its dots.
        Key(Qt::Key_Tab);
        Type(QStringLiteral("18:30"));
        QCOMPARE(time->time(), QTime(18, 30));
        editor.SetModify(false);
    }

    void aGameStartedHereOutlivesTheEditor()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const TLeague league;
        const std::string id = ListIDs("protocols", {}, "num=asc").at(1);
        // The game keeps its file in the working folder.
        QTemporaryDir folder;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(folder.path());

        // QPointer turns null if the game window is destroyed, so checking it after the editor's
        // scope proves the game outlived the editor.
        QPointer<TfGame> game;
        {
            TfProtocol editor(main.Window(), id);
            editor.Prepare(league.TournamentName, league.TournamentID, league.ApplicationID);
            QVERIFY(ShowActive(editor));
            QTest::keyClick(&editor, Qt::Key_F9);
            // F9 on a saved protocol opens the game window as a child of the editor, found among
            // its children.
            game = editor.findChild<TfGame *>();
            QVERIFY(game);
            QVERIFY(game->isVisible()); // usable beside the modal editor: it is the editor's own window
            editor.reject();
        }
        QDir::setCurrent(previous);
        QVERIFY(game);
        // Once the editor is gone, the game belongs to the main window and stays visible.
        QCOMPARE(game->parentWidget(), main.Window());
        QVERIFY(game->isVisible());
        QVERIFY(QFile::exists(folder.filePath(QStringLiteral("game.bin"))));
        // The test deletes the game itself, since the main window would otherwise keep it.
        delete game.data();
    }

    void fromTheRecentGamesPage()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        const TLeague league;
        const std::string id = ListIDs("protocols", {}, "num=asc").at(2);
        QString seen;
        // Records what the editor opened from the recent games page holds: caption, tournament,
        // application, team picker filter, player references, and whether the team list is
        // editable.
        WhenModal<TfProtocol>([&seen](TfProtocol *editor) {
            seen = editor->CaptionLine()->text() + QStringLiteral("|") + Q(editor->TournamentLink().ID()) +
                   QStringLiteral("|") + Q(editor->ApplyForTournament().ID()) + QStringLiteral("|") +
                   Q(LinkOfEdit(editor->TeamPicker(0))->Filters()) + QStringLiteral("|") +
                   QString::number(editor->PlayersReferences().size()) + QStringLiteral("|") +
                   QString::number(LinkOfEdit(editor->TeamPicker(0))->EditableRefList());
            editor->reject();
        });
        // It returns false here, where the editor was closed by reject.
        QVERIFY(!OpenProtocolFromRecentGames(main.Window(), id, "Группа: турнир"));
        QCOMPARE(seen, QStringLiteral("Группа: турнир|") + Q(league.TournamentID) + QStringLiteral("|") +
                           Q(league.ApplicationID) + QStringLiteral("|") + Q(league.ApplicationID) +
                           QStringLiteral("|") + QString::number(league.Application["players"].size()) +
                           QStringLiteral("|0"));
        QVERIFY(main.Errors.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    // QApplication rather than a core application, since every test opens widgets; qExec runs each
    // private slot as a test.
    QApplication app(argc, argv);
    TestProtocolEditor test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_protocol_editor.moc"
