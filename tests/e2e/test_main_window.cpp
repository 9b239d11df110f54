// The main window against the real league server: start-up, the navigation tree and its pages,
// the loading window, the API error window, and the handler of errors that no code caught.

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <cstring>

#include "ShellTestKit.h"
#include "backend/uApplicationError.h"
#include "framework/EntryForm.h"
#include "framework/QtListTargets.h"
#include "framework/uSettings.h"
#include "game/GameFile.h"
#include "game/uGame.h"
#include "protocols/uProtocol.h"
#include "kit/ScriptedMessages.h"
#include "server/ServerProcess.h"
#include "shell/Application.h"
#include "shell/ErrorDisplay.h"
#include "shell/ListViewEx.h"
#include "shell/RecentGames.h"
#include "shell/uLoading.h"
#include "shell/uMain.h"
#include "tournaments/uApplyForTournament.h"
#include "tournaments/uTournament.h"

namespace {

// Converts a std::string, read as UTF-8, to QString for comparison with expected texts.
QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

// The main window with a scripted message service, as a test drives it.
struct TMainUnderTest
{
    // A non-owning pointer to the scripted messages, taken before ownership moves into the window;
    // it is valid while Window lives.
    TScriptedMessages *Messages = nullptr;
    std::unique_ptr<TfMain> Window;

    // The window is built but not shown, so a test can check its state before the first show
    // triggers any loading.
    TMainUnderTest()
    {
        auto messages = std::make_unique<TScriptedMessages>();
        Messages = messages.get();
        Window = std::make_unique<TfMain>(std::move(messages));
    }
    // Shown and active, as the user sees it: the window's shortcuts work. (A window that opens
    // a modal error box as it shows never becomes active itself.)
    void Show(bool WaitActive = true)
    {
        Window->show();
        QApplication::setActiveWindow(Window.get());
        if (WaitActive)
            QVERIFY(QTest::qWaitForWindowActive(Window.get()));
    }
    // Finds any descendant of the main window by object name; returns nullptr if there is none.
    template <class T>
    T *Find(const char *Name) const
    {
        return Window->findChild<T *>(QString::fromLatin1(Name));
    }
    QTreeWidget *Tree() const { return Find<QTreeWidget>("navigation"); }
    // The page title label's text, which follows the current tree node, for example "Справочники:
    // Стадионы".
    QString Title() const { return Find<QLabel>("pageTitle")->text(); }
    // The page the stacked widget currently shows, identified by its object name.
    QWidget *Page() const { return Find<QStackedWidget>("pages")->currentWidget(); }
    bool BackShown() const { return !Find<QToolButton>("backButton")->isHidden(); }
};

// Completed games in two tournaments, so the recent games page has something to show: more than
// it may show, dated one a day, and one game not completed that must never appear. They are newer than
// the demo league's played game (5 December 2026), which is then too old to show, and older than its
// games to play (from 10 January 2027).
struct TPlayedGames
{
    // Ids and names of the two tournaments the played games belong to.
    std::string Cup, CupName = "Кубок области";
    std::string League, LeagueName;
    std::vector<std::string> Newest; // the ids, newest first
    // Id of the game that is not completed and dated 2030, the newest date of all, so a list that
    // ignored the completed flag would show it first.
    std::string Unfinished;
};

// Adds 22 completed games, numbered 1 to 22 and dated 7 to 28 December 2026 (day + 6). Every third
// day, 3, 6 through 21, is a cup game (7 in all); the other 15 are league games. With at most 20
// shown, days 1 and 2 fall off.
TPlayedGames PlayGames(TLeague &League)
{
    TPlayedGames games;
    games.LeagueName = "Первенство";
    games.League = League.Add("tournaments", {{"name", games.LeagueName}, {"play_league", "ВЫСШАЯ"}});
    games.Cup = League.Add("tournaments", {{"name", games.CupName}, {"play_league", "ОБЛАСТЬ"}});
    std::vector<std::string> oldestFirst;
    for (int day = 1; day <= 22; ++day) {
        char date[24];
        // Yields for example "2026-12-07" for day 1 and "2026-12-28" for day 22; the buffer easily
        // holds the 10 characters.
        std::snprintf(date, sizeof date, "2026-12-%02d", day + 6);
        const bool cup = day % 3 == 0;
        oldestFirst.push_back(League.Add("protocols", {{"completed", true},
                                                       {"num", day},
                                                       {"name", "Игра " + std::to_string(day)},
                                                       {"tournament", {{"_ID", cup ? games.Cup : games.League}}},
                                                       {"play_city", "Киров"},
                                                       {"play_date", date},
                                                       {"play_time", "12:00:00"}}));
    }
    // Reverses to newest first, so Newest[0] is game 22, a league game, and Newest[1] is game 21,
    // a cup game.
    games.Newest.assign(oldestFirst.rbegin(), oldestFirst.rend());
    games.Unfinished = League.Add("protocols", {{"completed", false},
                                                {"name", "Игра будущего"},
                                                {"tournament", {{"_ID", games.League}}},
                                                {"play_date", "2030-01-01"}});
    return games;
}

// Writes the saved game file into the current working folder for the given protocol, with both
// team names set.
void WriteSavedGame(const std::string &ProtocolID)
{
    auto record = std::make_unique<TGameRecord>();
    // The record is zero-filled first, so every field not set below is zero in the file.
    std::memset(static_cast<void *>(record.get()), 0, sizeof(TGameRecord));
    record->Protocol.Set(ProtocolID);
    record->Team_a.Name.Set("Енисей");
    record->Team_b.Name.Set("Динамо");
    TGameFile::Create(SavedGameFileName, *record);
}

// One column's texts from the top-level rows, in display order.
QStringList Column(const QTreeWidget *List, int Column)
{
    QStringList texts;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        texts << List->topLevelItem(i)->text(Column);
    return texts;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FWork;

  private slots:
    void init()
    {
        // game.bin is read from the working folder: each test has its own.
        FWork = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(FWork->path()));
    }
    // Removes this test's working folder and any game.bin written there.
    void cleanup() { FWork.reset(); }

    void firstShowLoadsTheNewestCompletedGamesByTournament()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        const TPlayedGames games = PlayGames(league);
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        auto *list = main.Find<TListViewEx>("recentGames");
        QCOMPARE(list->topLevelItemCount(), 0); // nothing before the window shows
        main.Show();
        // Rows() counts the game rows under the tournament groups: 20 of the 22 completed games.
        QTRY_COMPARE(list->Rows().size(), 20);

        QCOMPARE(main.Title(), QStringLiteral("Основное окно"));
        QCOMPARE(main.Page()->objectName(), QStringLiteral("pageMain"));
        QVERIFY(!main.BackShown());
        // Newest first, at most 20, never the unfinished game; one group per tournament.
        QStringList newest;
        for (int i = 0; i < 20; ++i)
            newest << Q(games.Newest[i]);
        QStringList shown;
        // The league group comes first because game 22, the newest of all, is a league game.
        QCOMPARE(list->topLevelItemCount(), 2);
        QCOMPARE(list->topLevelItem(0)->text(0), Q(games.LeagueName)); // the newest game is the league's
        QCOMPARE(list->topLevelItem(1)->text(0), Q(games.CupName));
        for (int g = 0; g < 2; ++g)
            for (int r = 0; r < list->topLevelItem(g)->childCount(); ++r)
                shown << Q(EntryKeyOf(list->topLevelItem(g)->child(r))->ID());
        // Expected order within the groups: the 13 league games among the newest 20 in date order,
        // then the 7 cup games in the same order.
        QStringList expected;
        for (const QString &id : newest) // the league's rows, then the cup's, each newest first
            if (Q(league.Get("protocols", id.toStdString())["tournament"]["_ID"]) == Q(games.League))
                expected << id;
        for (const QString &id : newest)
            if (!expected.contains(id))
                expected << id;
        QCOMPARE(shown, expected);
        QVERIFY(!shown.contains(Q(games.Unfinished)));
        QTreeWidgetItem *first = list->topLevelItem(0)->child(0);
        // Game 22's date is shown as 28.12.2026, and column 5 carries the completed mark.
        QCOMPARE(first->text(2), QStringLiteral("Игра 22"));
        QCOMPARE(first->text(3), QStringLiteral("28.12.2026"));
        QCOMPARE(first->text(5), QStringLiteral("✓"));
        QVERIFY(list->isColumnHidden(1)); // the tournament shows as the group header instead

        // No game.bin: nothing said, nothing to resume.
        QVERIFY(!main.Find<QPushButton>("resumeGame")->isEnabled());
        QVERIFY(main.Find<QLabel>("savedGameNotice")->isHidden());

        auto *print = main.Find<QPushButton>("printProtocol");
        QVERIFY(!print->isEnabled());
        first->setSelected(true);
        QVERIFY(print->isEnabled());
        // A second row is selected while the first stays selected; with two protocols selected,
        // printing is disabled again.
        list->topLevelItem(0)->child(1)->setSelected(true);
        QVERIFY(!print->isEnabled());
    }

    void theSavedGameIsMarkedRedAndNamedOnTheResumeButton()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        const TPlayedGames games = PlayGames(league);
        // Newest[1] is game 21, so its row is marked and its name ends up on the resume button.
        WriteSavedGame(games.Newest[1]);
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        auto *list = main.Find<TListViewEx>("recentGames");
        auto *resume = main.Find<QPushButton>("resumeGame");
        main.Show();
        QTRY_COMPARE(list->Rows().size(), 20);
        // Reloading the page (another node, then back) must not lengthen the caption.
        for (int load = 0; load < 2; ++load) {
            QTreeWidgetItem *saved = nullptr;
            for (QTreeWidgetItem *row : list->Rows())
                if (Q(EntryKeyOf(row)->ID()) == Q(games.Newest[1]))
                    saved = row;
            QVERIFY(saved);
            QCOMPARE(saved->text(5), QStringLiteral("✓❗"));
            QVERIFY(TListViewEx::RowMarked(saved));
            // Column 2 of the saved game's row is painted this red.
            QCOMPARE(saved->foreground(2).color(), QColor(0xc0, 0x10, 0x10));
            QCOMPARE(resume->text(), QStringLiteral("Запустить прошлую игру - Игра 21"));
            QVERIFY(resume->isEnabled());
            // Switching to another node and back reloads the recent games page.
            main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
            main.Tree()->setCurrentItem(main.Tree()->topLevelItem(0));
            QTRY_COMPARE(list->Rows().size(), 20);
        }

        // A game file that cannot be read says why and offers nothing to resume.
        QVERIFY(QFile::remove(QString::fromLatin1(SavedGameFileName)));
        QFile junk(QString::fromLatin1(SavedGameFileName));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("GAME and nothing else");
        junk.close();
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(0));
        auto *notice = main.Find<QLabel>("savedGameNotice");
        QTRY_VERIFY(!notice->isHidden());
        QVERIFY(notice->text().startsWith(QStringLiteral("Сохранённую игру (game.bin) прочитать нельзя: ")));
        QVERIFY(!resume->isEnabled());
        QCOMPARE(resume->text(), QStringLiteral("Запустить прошлую игру"));
        // A game file that cannot be read only shows the notice on the page, with no message box.
        QVERIFY(main.Messages->Shown.isEmpty());
    }

    void printingAndResumingFromTheRecentGames()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        const TPlayedGames games = PlayGames(league);
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        auto *list = main.Find<TListViewEx>("recentGames");
        QTRY_COMPARE(list->Rows().size(), 20);
        auto *status = main.Find<QLabel>("statusLine");

        // "Печатать протокол" opens the preview of the selected protocol.
        list->Rows().front()->setSelected(true);
        bool previewed = false;
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
            previewed = true;
            preview->reject();
        });
        QTest::mouseClick(main.Find<QPushButton>("printProtocol"), Qt::LeftButton);
        QTRY_VERIFY(previewed);
        // A successful print leaves the status line empty.
        QCOMPARE(status->text(), QString());
        // A print that fails shows no box; the status line says why.
        main.Window->PrintProtocol("no-such-protocol");
        QVERIFY(!status->text().isEmpty());
        QVERIFY(main.Messages->Shown.isEmpty());

        // A game begun and left: the page offers it, and "Запустить прошлую игру" brings it back.
        const std::string protocol = league.Find("protocols");
        // Starts a game window for a demo protocol; closing it with the scripted yes leaves the
        // game behind as a saved game.
        QPointer<TfGame> begun = TfGame::CreateGame(nullptr, protocol);
        QVERIFY(begun);
        main.Messages->Answers = {true}; // leave the game
        begun->close();
        // The QPointer becomes null once the game window is deleted, which confirms the close
        // finished.
        QTRY_VERIFY(begun.isNull());
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(0));
        auto *resume = main.Find<QPushButton>("resumeGame");
        QTRY_VERIFY(resume->isEnabled());
        QTest::mouseClick(resume, Qt::LeftButton);
        // The resumed game window is a child of the main window, visible and not modal.
        QPointer<TfGame> resumed = main.Window->findChild<TfGame *>();
        QVERIFY(resumed);
        QVERIFY(resumed->isVisible());
        QVERIFY(!resumed->isModal());
        // While the game holds game.bin, the page says why it cannot offer it again.
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(0));
        QTRY_VERIFY(!main.Find<QLabel>("savedGameNotice")->isHidden());
        QVERIFY(!resume->isEnabled());
        // Yes is scripted for every question closing the game may ask, so the close does not hang.
        main.Messages->Answers = {true, true, true};
        resumed->close();
        QTRY_VERIFY(resumed.isNull());
    }

    void openingARecentGameOpensItsProtocolPrepared()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        const TPlayedGames games = PlayGames(league);
        // A demo game played at last: the newest row, in the demo tournament with its application.
        const std::string played = league.Find("protocols");
        league.Change("protocols", played, {{"completed", true}});
        const TJSON protocol = league.Get("protocols", played);
        const std::string application = league.Find("applies-for-tournament");
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        auto *list = main.Find<TListViewEx>("recentGames");
        QTRY_COMPARE(list->Rows().size(), 20);
        // The first row of the first group is that newest game; it is made current as well as
        // selected, so Return acts on it.
        QTreeWidgetItem *row = list->topLevelItem(0)->child(0);
        row->setSelected(true);
        list->setCurrentItem(row);
        QString caption, opened;
        std::string tournament, applied;
        bool disabled = false;
        // The handler records what the protocol editor was prepared with: its caption, its record
        // id, its tournament link, its application link, and whether the list was disabled
        // meanwhile.
        WhenModal<TfProtocol>([&](TfProtocol *editor) {
            caption = editor->findChild<QLabel *>(QStringLiteral("linklabel1"))->text();
            opened = Q(editor->JsonID());
            tournament = editor->TournamentLink().ID();
            applied = editor->ApplyForTournament().ID();
            disabled = !list->isEnabled();
            editor->reject();
        });
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Return);
        QTRY_VERIFY(!opened.isEmpty());
        QCOMPARE(opened, Q(played));
        // The caption names the protocol's tournament.
        QVERIFY2(caption.contains(Q(JSONValueText(protocol["tournament"]["name"]))), qPrintable(caption));
        QCOMPARE(Q(tournament), Q(JSONValueText(protocol["tournament"]["_ID"])));
        // The application found on the server is the one the editor was given.
        QCOMPARE(Q(applied), Q(application));
        // The list was disabled while the editor was open and is enabled again after it closed.
        QVERIFY(disabled);
        QVERIFY(list->isEnabled());
    }

    void theTreeSwitchesPagesWithTheirTitles()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        QTreeWidget *tree = main.Tree();

        // Top-level node 1 is the references page with its six collection tiles.
        tree->setCurrentItem(tree->topLevelItem(1));
        QCOMPARE(main.Title(), QStringLiteral("Справочники"));
        QCOMPARE(main.Page()->objectName(), QStringLiteral("pageReferences"));
        auto *tiles = main.Find<QListWidget>("references");
        QStringList titles;
        for (int i = 0; i < tiles->count(); ++i)
            titles << tiles->item(i)->text();
        QCOMPARE(titles, (QStringList{QStringLiteral("Люди"), QStringLiteral("Списки команд"),
                                      QStringLiteral("Погодные условия"), QStringLiteral("Стадионы"),
                                      QStringLiteral("Виды соревнований"), QStringLiteral("Сезоны")}));

        // A tile opened by the keyboard: the one child node, the list page under its title.
        tiles->setFocus();
        tiles->setCurrentItem(tiles->item(3));
        QTest::keyClick(tiles, Qt::Key_Return);
        // Opening a tile adds a single child node for that collection and selects it.
        QCOMPARE(tree->topLevelItem(1)->childCount(), 1);
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("Стадионы"));
        QVERIFY(main.Find<QLineEdit>("searchBox")->hasFocus()); // typing searches at once
        QCOMPARE(main.Title(), QStringLiteral("Справочники: Стадионы"));
        QCOMPARE(main.Page()->objectName(), QStringLiteral("pageReferenceList"));
        // The page's accessible name follows its title.
        QCOMPARE(main.Page()->accessibleName(), QStringLiteral("Справочники: Стадионы"));
        QVERIFY(main.BackShown());
        auto *visible = main.Find<TListViewEx>("referenceList");
        QTRY_VERIFY(visible->topLevelItemCount() > 0);
        QCOMPARE(visible->headerItem()->text(0), QStringLiteral("Значение"));

        // Another tile replaces the child.
        tree->setCurrentItem(tree->topLevelItem(1));
        tiles->setCurrentItem(tiles->item(0));
        // A real double click is a click and then a double click.
        QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualItemRect(tiles->item(0)).center());
        QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualItemRect(tiles->item(0)).center());
        // The new collection replaces the previous child node instead of adding a second one.
        QCOMPARE(tree->topLevelItem(1)->childCount(), 1);
        QCOMPARE(main.Title(), QStringLiteral("Справочники: Люди"));
        QCOMPARE(visible->headerItem()->text(1), QStringLiteral("День рождения"));
        QTRY_VERIFY(visible->topLevelItemCount() > 50);

        // Back returns to the references.
        QTest::mouseClick(main.Find<QToolButton>("backButton"), Qt::LeftButton);
        // Back returns to the parent node, and the back button is hidden again.
        QCOMPARE(tree->currentItem(), tree->topLevelItem(1));
        QCOMPARE(main.Title(), QStringLiteral("Справочники"));
        QVERIFY(!main.BackShown());

        tree->setCurrentItem(tree->topLevelItem(2));
        QCOMPARE(main.Title(), QStringLiteral("Турниры"));
        QCOMPARE(main.Page()->objectName(), QStringLiteral("pageTournaments"));
        auto *tournaments = main.Find<TListViewEx>("tournaments");
        QTRY_COMPARE(tournaments->topLevelItemCount(), 1);
        QCOMPARE(tournaments->headerItem()->text(4), QStringLiteral("Заявка"));
        // Column 4 of the demo tournament shows that it has an application.
        QCOMPARE(tournaments->topLevelItem(0)->text(4), QStringLiteral("✓"));
    }

    void theSettingsButtonOpensTheSettingsDialog()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        QString shown;
        WhenModal<TfSettings>([&](TfSettings *settings) {
            // The backend field shows the address given to SetBackend.
            shown = settings->findChild<QLineEdit *>(QStringLiteral("backend_path"))->text();
            settings->reject();
        });
        QTest::mouseClick(main.Find<QToolButton>("settingsButton"), Qt::LeftButton);
        QCOMPARE(shown, Q(server.baseUrl()));
    }

    void seasonsAreFetchedOnEveryExpansionAndFilterTheTournaments()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        // A season whose name sorts before the demo seasons' names, holding one tournament of its
        // own.
        const std::string late = league.Add("seasons", {{"name", "1999/2000"}});
        league.Add("tournaments", {{"name", "Кубок ветеранов"}, {"season", {{"_ID", late}}}});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        QTreeWidget *tree = main.Tree();
        QTreeWidgetItem *tournamentsNode = tree->topLevelItem(2);
        auto *tournaments = main.Find<TListViewEx>("tournaments");

        tree->setCurrentItem(tournamentsNode);
        // With the top node selected the list is not filtered: the demo tournament plus the
        // veterans' cup.
        QTRY_COMPARE(tournaments->topLevelItemCount(), 2);
        tournamentsNode->setExpanded(true);
        QTRY_VERIFY(tournamentsNode->childCount() > 1);
        QStringList seasons;
        for (int i = 0; i < tournamentsNode->childCount(); ++i)
            seasons << tournamentsNode->child(i)->text(0);
        // The season nodes must be sorted ascending by name, which puts 1999/2000 first.
        QStringList sorted = seasons;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(seasons, sorted);
        QCOMPARE(seasons.first(), QStringLiteral("1999/2000"));

        tree->setCurrentItem(tournamentsNode->child(0));
        QCOMPARE(main.Title(), QStringLiteral("Турниры: 1999/2000"));
        QCOMPARE(main.Page()->objectName(), QStringLiteral("pageTournaments"));
        QVERIFY(main.BackShown());
        // Selecting a season filters the list to that season's tournaments.
        QTRY_COMPARE(Column(tournaments, 0), QStringList{QStringLiteral("Кубок ветеранов")});

        // Expanding again fetches again: a season added meanwhile shows up, the selected one stays.
        league.Add("seasons", {{"name", "1998/1999"}});
        tournamentsNode->setExpanded(false);
        tournamentsNode->setExpanded(true);
        QTRY_COMPARE(tournamentsNode->child(0)->text(0), QStringLiteral("1998/1999"));
        QCOMPARE(tree->currentItem()->text(0), QStringLiteral("1999/2000"));
        QCOMPARE(main.Title(), QStringLiteral("Турниры: 1999/2000"));

        tree->setCurrentItem(tournamentsNode);
        QCOMPARE(main.Title(), QStringLiteral("Турниры"));
        // Going back to the top node removes the season filter.
        QTRY_COMPARE(tournaments->topLevelItemCount(), 2);
    }

    void theTournamentsAreWorkedByTheKeyboardAlone()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        QTreeWidget *tree = main.Tree();
        tree->setFocus();
        // Two Down presses go from the main node through references to tournaments, since no node
        // is expanded.
        QTest::keyClick(tree, Qt::Key_Down);
        QTest::keyClick(tree, Qt::Key_Down);
        QCOMPARE(main.Title(), QStringLiteral("Турниры"));
        auto *tournaments = main.Find<TListViewEx>("tournaments");
        QTRY_COMPARE(tournaments->topLevelItemCount(), 1);

        // Insert in the tree adds a tournament: the page's actions do not wait for the focus.
        int opened = 0;
        WhenModal<TfTournament>([&](TfTournament *editor) {
            ++opened;
            editor->reject();
        });
        // Insert is handled while the focus is still in the tree, not in the tournament list.
        QTest::keyClick(tree, Qt::Key_Insert);
        QTRY_COMPARE(opened, 1);

        // Tab into the list: its row is chosen at once, so the buttons can act on it.
        QApplication::setActiveWindow(main.Window.get());
        tree->setFocus();
        QTest::keyClick(tree, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(tournaments));
        // Entering the list by Tab selects a row at once, which enables the application button.
        QCOMPARE(tournaments->selectedItems().size(), 1);
        auto *application = main.Find<QPushButton>("applyForTournament");
        QVERIFY(application->isEnabled());

        // Enter on a focused button presses it.
        WhenModal<TfApplyForTournament>([&](TfApplyForTournament *editor) {
            ++opened;
            editor->reject();
        });
        application->setFocus(Qt::TabFocusReason);
        QTest::keyClick(application, Qt::Key_Return);
        QTRY_COMPARE(opened, 2);
    }

    void searchNarrowsAndClearingShowsEveryRowInItsOrder()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        // One person matches "иван" in the name, and the other only in the upper-case city
        // "ИВАНОВО".
        for (const auto &[name, city] : {std::pair{"Иванова Ирина", "Сыктывкар"}, std::pair{"Пётр Сидоров", "ИВАНОВО"}})
            league.Add("persons", {{"name", name},
                                   {"birthday", "1990-05-06"},
                                   {"city", city},
                                   {"is_player", true},
                                   {"is_trainer", false},
                                   {"is_judge", false}});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
        auto *tiles = main.Find<QListWidget>("references");
        tiles->setCurrentItem(tiles->item(0));
        QTest::keyClick(tiles, Qt::Key_Return);
        auto *visible = main.Find<TListViewEx>("referenceList");
        auto *full = main.Find<QTreeWidget>("referenceFullList");
        QTRY_VERIFY(visible->topLevelItemCount() > 50);
        const QStringList all = Column(full, 0);
        // Before any search, the visible list shows every row of the full list in the same order.
        QCOMPARE(Column(visible, 0), all);

        auto *search = main.Find<QLineEdit>("searchBox");
        QCOMPARE(search->placeholderText(), QStringLiteral("Введите строку для поиска ..."));
        search->setFocus();
        TypeText(search, QStringLiteral("иван"));
        // In the caption or in a further text, whatever the letter case.
        QStringList expected;
        for (int i = 0; i < full->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *row = full->topLevelItem(i);
            for (int c = 0; c < full->columnCount(); ++c)
                if (row->text(c).contains(QStringLiteral("иван"), Qt::CaseInsensitive)) {
                    expected << row->text(0);
                    break;
                }
        }
        QVERIFY(expected.contains(QStringLiteral("Иванова Ирина")));
        QVERIFY(expected.contains(QStringLiteral("Пётр Сидоров")));
        QCOMPARE(Column(visible, 0), expected);
        // "овА и" matches only "иванова ирина", across the space, since the text is compared whole
        // and in any case.
        TypeText(search, QStringLiteral("овА и"));
        QCOMPARE(Column(visible, 0), QStringList{QStringLiteral("Иванова Ирина")});
        // Both rows of a pair carry the same record.
        QCOMPARE(EntryKeyOf(visible->topLevelItem(0))->ID(),
                 EntryKeyOf(full->topLevelItem(static_cast<int>(all.indexOf(QStringLiteral("Иванова Ирина")))))->ID());

        // Escape clears the box; every row returns in the full list's order.
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QCOMPARE(Column(visible, 0), all);

        // A header click sorts; a new search keeps that order.
        visible->ColumnClick(0);
        QStringList byName = all;
        std::sort(byName.begin(), byName.end(), [](const QString &a, const QString &b) {
            return CompareListTexts(a.toStdString(), b.toStdString()) < 0;
        });
        QCOMPARE(Column(visible, 0), byName);
        visible->ColumnClick(0);
        std::reverse(byName.begin(), byName.end());
        QCOMPARE(Column(visible, 0), byName);
        // The new search keeps the descending order: the visible rows are the sorted list with the
        // non-matching names removed.
        TypeText(search, QStringLiteral("а"));
        QStringList narrowed;
        for (const QString &name : byName)
            if (Column(visible, 0).contains(name))
                narrowed << name;
        QCOMPARE(Column(visible, 0), narrowed);

        // Ctrl+F comes back to the box from the list; Down goes into the list.
        visible->setFocus();
        // Ctrl+F returns to the search box, and Down moves into the list and selects one row,
        // which enables editing.
        QTest::keyClick(visible, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(search->hasFocus());
        QTest::keyClick(search, Qt::Key_Down);
        QVERIFY(visible->hasFocus());
        QCOMPARE(visible->selectedItems().size(), 1);
        QVERIFY(main.Find<QPushButton>("editRecord")->isEnabled());
        QVERIFY(main.Find<QPushButton>("deleteRecord")->isHidden());

        // F3, a few letters, Enter: the row the search put first opens in its editor.
        QTest::keyClick(visible, Qt::Key_F3);
        QVERIFY(search->hasFocus());
        // The search is narrowed to a single row, and Return in the box opens that row's editor.
        TypeText(search, QStringLiteral("тимофеев ар"));
        QCOMPARE(visible->topLevelItemCount(), 1);
        std::string opened;
        WhenModal<TEntryForm>([&](TEntryForm *editor) {
            opened = editor->JsonID();
            editor->reject();
        });
        QTest::keyClick(search, Qt::Key_Return);
        QTRY_COMPARE(Q(opened), Q(EntryKeyOf(visible->topLevelItem(0))->ID()));
    }

    void theLoadingWindowOpensOnceAndNeverForQuietRequests()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        THttpClient &http = main.Window->MainHTTP();
        // Counts the loading windows under the main window; the count may lag LoadingForm()
        // becoming null, so it is polled.
        auto windows = [&] { return main.Window->findChildren<TfLoading *>().size(); };
        {
            // A work scope opens the loading window for as long as it lives.
            THttpClient::TWorkScope work(http);
            QVERIFY(main.Window->LoadingForm());
            QCOMPARE(windows(), 1);
            // A request inside running work opens no second window.
            TQtListView seasons(main.Find<QTreeWidget>("tournaments"));
            RequestList(http, seasons, "seasons", 1, "_ID,name");
            QCOMPARE(windows(), 1);
            QVERIFY(main.Window->LoadingForm());
            // The window's request line starts with the 14 characters of "/apiv1/seasons", the
            // request made inside the work.
            QCOMPARE(main.Window->LoadingForm()->RequestLine().left(14), QStringLiteral("/apiv1/seasons"));
        }
        QVERIFY(!main.Window->LoadingForm());
        QTRY_COMPARE(windows(), 0);

        // With Quiet set, a work scope opens no window.
        http.Quiet = 1;
        {
            THttpClient::TWorkScope work(http);
            QVERIFY(!main.Window->LoadingForm());
        }
        http.Quiet = 0;

        // Work that turned quiet before it ended leaves the window open; the next work must not
        // open a second one, and closes it when it ends.
        {
            THttpClient::TWorkScope work(http);
            http.Quiet = 1;
        }
        http.Quiet = 0;
        QVERIFY(main.Window->LoadingForm());
        {
            // The next work reuses the window left open, so the count stays 1, and closes it when
            // it ends.
            THttpClient::TWorkScope work(http);
            QCOMPARE(windows(), 1);
        }
        QVERIFY(!main.Window->LoadingForm());
        QTRY_COMPARE(windows(), 0);
        // A quiet write never opens it either.
        std::string id;
        // A write made this way opens no window yet still fills id with the new record's id.
        RequestPut(http, "seasons", TJSON{{"name", "2031"}}, "", "apiv1/", false, id);
        QCOMPARE(windows(), 0);
        QVERIFY(!id.empty());
    }

    void anHttpErrorOpensTheApiErrorWindow()
    {
        hockeys::test::ServerProcess server({.demo = true});
        // Every API path under this base returns 404, so the first load on show fails.
        const std::string base = server.baseUrl() + "nowhere/";
        SetBackend(base);
        TMainUnderTest main;
        bool seen = false;
        WhenModal<TfApplicationError>([&](TfApplicationError *window) {
            seen = true;
            QCOMPARE(window->windowTitle(), QStringLiteral("Ошибка приложения"));
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("message"))->text(), QStringLiteral("Ошибка в API"));
            auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("tabs"));
            QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Ответ"));
            QCOMPARE(window->findChild<QPlainTextEdit *>(QStringLiteral("errorText"))->toPlainText(),
                     QStringLiteral("Не найдено: GET /nowhere/apiv1/protocols\n"));
            QCOMPARE(window->findChild<QLabel *>(QStringLiteral("answerLine"))->text(),
                     QStringLiteral("404 Not Found"));
            const QString request = window->findChild<QLabel *>(QStringLiteral("requestLine"))->text();
            // The failing request is the recent games query: completed games, ordered newest first
            // by date and time.
            QVERIFY2(request.startsWith(Q("GET " + base + "apiv1/protocols?&filters[completed]=1&")), qPrintable(request));
            QVERIFY(request.contains(QStringLiteral("&orderBy[play_date]=desc&orderBy[play_time]=desc")));
            // "Копировать" puts exactly the message on the clipboard.
            window->findChild<QAction *>(QStringLiteral("copyMessage"))->trigger();
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Ошибка в API"));
            QVERIFY(!main.Window->LoadingForm()); // never on top of the error
            QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("continueButton")), Qt::LeftButton);
        });
        // Show(false) is used because the error box opens as the window shows, so the window
        // itself never becomes active.
        main.Show(false);
        QTRY_VERIFY(seen);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // After the error no recent games are shown.
        QCOMPARE(main.Find<TListViewEx>("recentGames")->topLevelItemCount(), 0);
    }

    void aDeadServerOpensTheApiErrorWindowWithTheConnectionError()
    {
        std::string base;
        {
            // The server stops when the block ends, so its address refuses connections.
            hockeys::test::ServerProcess gone;
            base = gone.baseUrl();
        } // stopped: nothing listens there any more
        SetBackend(base);
        TMainUnderTest main;
        QString error, answer;
        WhenModal<TfApplicationError>([&](TfApplicationError *window) {
            error = window->findChild<QPlainTextEdit *>(QStringLiteral("errorText"))->toPlainText();
            answer = window->findChild<QLabel *>(QStringLiteral("answerLine"))->text();
            window->accept();
        });
        main.Show(false);
        QTRY_VERIFY(!error.isEmpty());
        // The connection error text ends with a newline, and the answer line says there was no
        // answer from the server.
        QVERIFY2(error.endsWith(QLatin1Char('\n')), qPrintable(error));
        QCOMPARE(answer, QStringLiteral("Нет ответа от сервера"));
        // The program goes on: the references page still opens.
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(1));
        QCOMPARE(main.Title(), QStringLiteral("Справочники"));
    }

    void errorsNoCodeCaughtAreShownExceptDateErrorsAndTheProgramGoesOn()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Show();
        QTRY_VERIFY(main.Window->isVisible());
        // Throws from a zero-delay timer inside the event loop, outside any test code, so only the
        // application's handler for uncaught errors can catch it.
        auto raise = [](auto Error) { QTimer::singleShot(0, [Error] { throw Error; }); };
        // A date conversion error is shown nowhere; a short wait gives it time to be handled,
        // since there is nothing to poll for.
        raise(EDateTimeConversionError("31.02.2024"));
        QTest::qWait(20);
        QCOMPARE(main.Messages->Shown, QStringList());
        raise(std::runtime_error("Что-то сломалось"));
        QTRY_COMPARE(main.Messages->Shown, QStringList{QStringLiteral("Что-то сломалось")});
        // A socket error is shown with its text, as the second message.
        raise(ESocketError("Connection reset by peer"));
        QTRY_COMPARE(main.Messages->Shown.size(), 2);
        QCOMPARE(main.Messages->Shown.last(), QStringLiteral("Connection reset by peer"));
        // The shared client works again after its connection was dropped.
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(2));
        QTRY_COMPARE(main.Find<TListViewEx>("tournaments")->topLevelItemCount(), 1);
    }
};

int main(int argc, char *argv[])
{
    // Settings go to a folder of this run only, never to the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The application is built after XDG_CONFIG_HOME is set, so its settings use the temporary
    // folder.
    THockeysApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
