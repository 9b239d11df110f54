// The application editor against a real server: teams picked without duplicates, rosters typed with
// the keyboard alone, a player created from a typed name, rows moved and renumbered, a save blocked
// by a player who is nobody, the stored record and the collection paths other windows read it by.

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedWidget>
#include <QTreeWidget>

#include "Screenshots.h"
#include "WindowKit.h"
#include "framework/uSelectReference.h"
#include "references/uPlayerReference.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/RosterGrid.h"
#include "tournaments/uApplyForTournament.h"

namespace {

// Chooses the picker's rows whose captions are given, in the picker's order, and accepts.
void Choose(TfSelectReference *Picker, const QStringList &Names)
{
    // Any preselection the picker made is cleared first, so only the named rows are chosen. Rows
    // are matched on the text of the first column.
    QTreeWidget *list = Picker->ListView();
    list->clearSelection();
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (Names.contains(list->topLevelItem(i)->text(0)))
            list->topLevelItem(i)->setSelected(true);
    Picker->accept();
}

QStringList Captions(QListWidget *List)
{
    QStringList captions;
    for (int i = 0; i < List->count(); ++i)
        captions << List->item(i)->text();
    return captions;
}

// Waits until some widget has the keyboard focus. It then returns that widget only if it is a line
// editor, so that QTRY_VERIFY keeps retrying until a cell is actually being edited.
QLineEdit *CellEditor()
{
    WaitForKeyTarget();
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

// One roster row typed: the first letters of the name (completed), Tab, the number, Enter.
void TypePlayer(TRosterGrid *Grid, const QString &NameStart, const QString &Number)
{
    // Each step waits for the grid to reach the expected state, because key events and cell
    // editors open asynchronously.
    QTRY_VERIFY(CellEditor());
    QTRY_COMPARE(Grid->currentColumn(), application::PlayerColumn);
    TypeKeys(NameStart);
    PressKey(Qt::Key_Tab);
    QTRY_COMPARE(Grid->currentColumn(), application::ShirtColumn);
    QTRY_VERIFY(CellEditor());
    TypeKeys(Number);
    PressKey(Qt::Key_Return);
}

// Formats a stored player as "num #player_num name", for example "1 #11 " followed by the name.
std::string Row(const TJSON &Player)
{
    return std::to_string(Player["num"].get<int>()) + " #" + std::to_string(Player["player_num"].get<int>()) + " " +
           Player["player"]["name"].get<std::string>();
}

} // namespace

class TestApplyForTournament : public QObject
{
    Q_OBJECT

  private:
    std::unique_ptr<hockeys::test::ServerProcess> FServer;
    std::unique_ptr<TWindowKit> FKit;

    // Copies the first stored tournament without its _ID, so Put stores it as a new record and
    // returns the new id. This gives every test a tournament that has no application yet.
    std::string NewTournament()
    {
        TJSON record = FKit->Stored("tournaments", FKit->List("tournaments", "_ID,name").at(0).at(0));
        record.erase("_ID");
        record["name"] = "Кубок города";
        record["has_apply_for_tournament"] = false;
        return FKit->Put("tournaments", record);
    }

  private slots:
    // Qt Test calls this before each test function, so each test starts with a fresh demo server
    // and a fresh main window.
    void init()
    {
        FServer = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        FKit = std::make_unique<TWindowKit>(*FServer);
    }

    void cleanup()
    {
        // The lists are copied out before the kit is destroyed, because they belong to the main
        // form. QVERIFY2 returns as soon as it fails, so it comes last and the server is always
        // shut down.
        const QStringList unanswered = FKit->Main->Scripted->Unanswered;
        const QStringList errors = FKit->Main->Errors;
        FKit.reset();
        FServer.reset();
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u'|')));
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'|')));
    }

    void buildsAnApplicationWithTwoTeams()
    {
        const std::string tournament = NewTournament();
        const auto teams = FKit->List("teams", "_ID,name");
        const QString teamA = QString::fromStdString(teams.at(0).at(1));
        const QString teamB = QString::fromStdString(teams.at(1).at(1));
        const QString teamC = QString::fromStdString(teams.at(2).at(1));
        // Only persons marked as players. p5 needs at least six of them in the demo data.
        const auto players = FKit->List("persons", "_ID,name", "is_player=1");
        const QString p0 = QString::fromStdString(players.at(0).at(1));
        const QString p1 = QString::fromStdString(players.at(1).at(1));
        const QString p5 = QString::fromStdString(players.at(5).at(1));

        // An empty id opens a new, unsaved application. Modify stays false until the user changes
        // something.
        TfApplyForTournament editor(FKit->Main->Window(), "", "applies-for-tournament");
        editor.SetTournament(tournament, "Кубок города");
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        QVERIFY(!editor.Modify());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Заявка на турнир"));
        auto *pages = editor.findChild<QStackedWidget *>();
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("no_team_hint"));
        QVERIFY(!editor.findChild<QPushButton *>(QStringLiteral("add_player"))->isEnabled());

        // Two teams; then one of them again with a third: only the third is added.
        WhenModal<TfSelectReference>([&](TfSelectReference *picker) { Choose(picker, {teamB, teamA}); });
        editor.AddTeam();
        QCOMPARE(Captions(editor.TeamList()), (QStringList{teamA, teamB}));
        WhenModal<TfSelectReference>([&](TfSelectReference *picker) { Choose(picker, {teamA, teamC}); });
        // teamA is already in the list, so only teamC is added. Duplicates are dropped silently.
        editor.AddTeam();
        QCOMPARE(Captions(editor.TeamList()), (QStringList{teamA, teamB, teamC}));
        QVERIFY(editor.Modify());
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.TeamList()->setCurrentRow(2);
        // teamC has no players, so it is removed without a question. No scripted answer is queued.
        editor.RemoveTeam();
        QCOMPARE(Captions(editor.TeamList()), (QStringList{teamA, teamB}));

        // Team A, by the keyboard: Insert, then name - Tab - number - Enter for each player.
        editor.TeamList()->setCurrentRow(0);
        QCOMPARE(editor.findChild<QGroupBox *>(QStringLiteral("roster_group"))->title(),
                 QStringLiteral("Игроки для команды ") + teamA);
        QCOMPARE(pages->currentWidget()->objectName(), QStringLiteral("empty_roster_hint"));
        editor.TeamList()->setFocus();
        // Insert on the team list starts the roster. The hint page is replaced by the grid, with
        // an editor in the player column.
        PressKey(Qt::Key_Insert);
        QCOMPARE(pages->currentWidget(), static_cast<QWidget *>(editor.Grid()));
        TypePlayer(editor.Grid(), p0.left(5), QStringLiteral("7"));

        // A name nobody has: created as a new person, "Игрок" ticked, the name split into its parts.
        FKit->Main->Scripted->Answers = {true};
        WhenModal<TPlayerReference>([&](TPlayerReference *person) {
            // "first_name" holds the family name, "last_name" the given name.
            QCOMPARE(person->findChild<QLineEdit *>(QStringLiteral("first_name"))->text(), QStringLiteral("Новичков"));
            QCOMPARE(person->findChild<QLineEdit *>(QStringLiteral("last_name"))->text(), QStringLiteral("Пётр"));
            QCOMPARE(person->findChild<QLineEdit *>(QStringLiteral("sur_name"))->text(), QStringLiteral("Ильич"));
            QVERIFY(person->IsPlayer()->isChecked());
            SaveButtonOf(person)->click();
        });
        TypePlayer(editor.Grid(), QStringLiteral("Новичков Пётр Ильич"), QStringLiteral("19"));
        QCOMPARE(FKit->Main->Scripted->Questions.last(),
                 QStringLiteral("Игрок:\n\nНовичков Пётр Ильич\n\nне найден в базе данных. Создать ?"));
        TypePlayer(editor.Grid(), p1.left(5), QStringLiteral("11"));
        QTRY_VERIFY(CellEditor());
        PressKey(Qt::Key_Escape); // the empty row after the last player goes again
        // Three players have been typed. RowCount counts one row more than the players, and the
        // same reckoning appears further down as RowCount() - 1.
        QCOMPARE(editor.Grid()->RowCount(), 4);

        // The third player moves to the top: the numbers follow the new order.
        editor.Grid()->setFocus();
        // Row 2 holds p1. Two Ctrl+Up presses move it to row 0, and the number column is rewritten
        // to match.
        editor.Grid()->setCurrentCell(2, application::PlayerColumn);
        PressKey(Qt::Key_Up, Qt::ControlModifier);
        PressKey(Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(editor.Grid()->item(0, application::PlayerColumn)->text(), p1);
        QCOMPARE(editor.Grid()->item(0, application::NumberColumn)->text(), QStringLiteral("1"));
        Screenshot(QStringLiteral("application-team-a"));

        // Team B: one known player, and one whose creation is declined.
        editor.TeamList()->setCurrentRow(1);
        // With team B's roster empty there is no row to remove, so the button stays disabled until
        // a row exists.
        QVERIFY(!editor.findChild<QPushButton *>(QStringLiteral("remove_player"))->isEnabled());
        auto *hint = editor.findChild<QLabel *>(QStringLiteral("empty_roster_hint"));
        QCOMPARE(hint->text(), QStringLiteral("Ни одного игрока не добавлено для команды. <a href=\"ADD\">Добавить?</a>"));
        // Emitting the signal does what clicking the link would do, and that opens an editable
        // row.
        emit hint->linkActivated(QStringLiteral("ADD"));
        QVERIFY(editor.findChild<QPushButton *>(QStringLiteral("remove_player"))->isEnabled());
        TypePlayer(editor.Grid(), p5.left(5), QStringLiteral("1"));
        // Creating the person is declined, so the row keeps the typed name with no reference
        // behind it.
        FKit->Main->Scripted->Answers = {false};
        TypePlayer(editor.Grid(), QStringLiteral("Некто Неизвестный"), QStringLiteral("99"));
        QTRY_VERIFY(CellEditor());
        PressKey(Qt::Key_Escape);

        // Saving is refused while a player is nobody; nothing reaches the server.
        SaveButtonOf(&editor)->click();
        QCOMPARE(FKit->Main->Scripted->Shown.last(), QStringLiteral("Empty ref for Некто Неизвестный"));
        QVERIFY(editor.isVisible());
        QVERIFY(editor.JsonID().empty());
        QVERIFY(FKit->List("applies-for-tournament", "_ID", "tournament=" + tournament).empty());

        editor.Grid()->setFocus();
        editor.Grid()->setCurrentCell(1, application::PlayerColumn);
        // Ctrl+Delete removes the row of the unknown player. This leaves one player plus the extra
        // row counted by RowCount.
        PressKey(Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(editor.Grid()->RowCount(), 2);
        SaveButtonOf(&editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const std::string id = editor.JsonID();
        QVERIFY(!id.empty());

        const TJSON stored = FKit->Stored("applies-for-tournament", id);
        std::vector<std::string> members;
        for (auto it = stored.begin(); it != stored.end(); ++it)
            if (it.key() != "_ID")
                members.push_back(it.key());
        // The members of the stored record, in order, apart from _ID.
        QCOMPARE(members, (std::vector<std::string>{"name", "tournament", "teams", "players"}));
        QCOMPARE(stored["tournament"]["_ID"], TJSON(tournament));
        QCOMPARE(stored["teams"].size(), 2u);
        QCOMPARE(stored["teams"][0]["team"]["_ID"], TJSON(teams.at(0).at(0)));
        QCOMPARE(stored["players"].size(), 4u);
        // Team A's players come first, numbered 1 to 3 in their new order. Team B's numbering
        // starts again at 1.
        QCOMPARE(Row(stored["players"][0]), "1 #11 " + p1.toStdString());
        QCOMPARE(Row(stored["players"][1]), "2 #7 " + p0.toStdString());
        QCOMPARE(Row(stored["players"][2]), std::string("3 #19 Новичков Пётр Ильич"));
        QCOMPARE(Row(stored["players"][3]), "1 #1 " + p5.toStdString());
        QCOMPARE(stored["players"][3]["team"]["_ID"], TJSON(teams.at(1).at(0)));
        const TJSON created = FKit->Stored("persons", stored["players"][2]["player"]["_ID"]);
        QCOMPARE(created["is_player"], TJSON(true));

        // Other windows read the teams and players straight from the record by its paths.
        TMemoryListView rows;
        // The same record, read as nested lists through its collection paths. The player rows
        // carry the shirt number as their only further text.
        ReadNestedList(FKit->Http(), rows, application::PlayersPath, {}, id);
        QCOMPARE(rows.Rows.size(), 4u);
        QCOMPARE(QString::fromStdString(rows.Rows[0]->Caption), p1);
        QCOMPARE(rows.Rows[0]->SubItems, std::vector<std::string>{"11"});
        TMemoryListView teamRows;
        ReadNestedList(FKit->Http(), teamRows, application::TeamsPath, {}, id);
        QCOMPARE(teamRows.Rows.size(), 2u);
        QCOMPARE(QString::fromStdString(teamRows.Rows[1]->Caption), teamB);
    }

    void anExistingApplicationOpensUnchangedAndPicksPlayers()
    {
        // Takes the first stored application from the demo data, and keeps its record so the
        // result can be compared after saving.
        const std::string id = FKit->List("applies-for-tournament", "_ID").at(0).at(0);
        const TJSON before = FKit->Stored("applies-for-tournament", id);
        TfApplyForTournament editor(FKit->Main->Window(), id, "applies-for-tournament");
        editor.show();
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        // Loading the record and selecting a team do not mark the editor as changed.
        QVERIFY(!editor.Modify());
        QCOMPARE(editor.TeamList()->count(), int(before["teams"].size()));
        QVERIFY(!editor.TeamList()->currentItem());
        QCOMPARE(editor.findChild<QStackedWidget *>()->currentWidget()->objectName(), QStringLiteral("no_team_hint"));

        editor.TeamList()->setCurrentRow(0);
        TRosterGrid *grid = editor.Grid();
        // The first team's roster in the demo data has more than 12 players, and numbering starts
        // at 1.
        QVERIFY(grid->RowCount() > 12);
        QCOMPARE(grid->item(0, application::NumberColumn)->text(), QStringLiteral("1"));
        QVERIFY(!editor.Modify());
        Screenshot(QStringLiteral("application-existing"));

        // F4 on a player's name: the picker marks him; choosing another replaces him.
        const auto players = FKit->List("persons", "_ID,name", "is_player=1");
        const QString other = QString::fromStdString(players.back().at(1));
        QString marked;
        // The picker preselects the player already in the cell, and that caption is recorded in
        // marked. The lambda then picks the last player in the list.
        WhenModal<TfSelectReference>([&](TfSelectReference *picker) {
            const auto selected = picker->ListView()->selectedItems();
            marked = selected.isEmpty() ? QString() : selected.front()->text(0);
            Choose(picker, {other});
        });
        const QString first = grid->item(0, application::PlayerColumn)->text();
        grid->setFocus();
        grid->setCurrentCell(0, application::PlayerColumn);
        PressKey(Qt::Key_F4);
        // QTRY_COMPARE is needed because the picker is answered from a timer, so the cell changes
        // only after the event loop runs.
        QTRY_COMPARE(grid->item(0, application::PlayerColumn)->text(), other);
        QCOMPARE(marked, first);
        QVERIFY(editor.Modify());

        // Removing the second team drops its players from the save.
        const int players2 = static_cast<int>(before["players"].size());
        editor.TeamList()->setCurrentRow(1);
        // The number of team B's players is one less than RowCount, as with the new application
        // above.
        const int teamBRows = editor.Grid()->RowCount() - 1;
        const QString teamB = editor.TeamList()->item(1)->text();
        // A team with its players goes only when that is confirmed; an empty one goes at once (above).
        const int teamCount = editor.TeamList()->count();
        // The first answer is no, so the question is shown but the team and its rows stay.
        FKit->Main->Scripted->Answers = {false};
        editor.RemoveTeam();
        QCOMPARE(FKit->Main->Scripted->Questions.last(),
                 QStringLiteral("Удалить из заявки команду «%1»?\n\nВместе с ней из заявки будут удалены её игроки (%2).")
                     .arg(teamB)
                     .arg(teamBRows));
        QCOMPARE(editor.TeamList()->count(), teamCount);
        QCOMPARE(editor.Grid()->RowCount() - 1, teamBRows);
        FKit->Main->Scripted->Answers = {true};
        editor.RemoveTeam();
        QCOMPARE(editor.TeamList()->count(), teamCount - 1);
        SaveButtonOf(&editor)->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const TJSON after = FKit->Stored("applies-for-tournament", id);
        // Only team B's players have gone from the saved record, the replaced first player is
        // stored, and the application's name is unchanged.
        QCOMPARE(int(after["players"].size()), players2 - teamBRows);
        QCOMPARE(QString::fromStdString(after["players"][0]["player"]["name"]), other);
        QCOMPARE(after["name"], before["name"]);
    }
};

// Creates the application object and runs every private slot as a test function, with init before
// each and cleanup after it.
QTEST_MAIN(TestApplyForTournament)
#include "test_apply_for_tournament.moc"
