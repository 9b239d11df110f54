// The live game window's own parts: how it opens (or does not), the set-up of its pages, the
// rosters and their picker, the event list's commands, the clock, the notices and finishing.

#include "GameWindowKit.h"

#include "game/GameFile.h"
#include "game/GameRosters.h"
#include "game/NoticeBar.h"
#include "game/TimeFields.h"
#include "game/uTimeCorrect.h"
#include "protocols/uEventViewer.h"

#include <QAction>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include "framework/uSelectReference.h"

namespace {

// Answers the picker with one person of the application, and remembers what it was asked.
struct TPicker
{
    // The last request the picker was given.
    TPlayerPickRequest Asked;
    // Copied into the hook's result on every call. An empty ID stands for a cancelled pick.
    TPickedPlayer Answer;
    int Calls = 0;
    // The hook in place before this object, put back by the destructor so later tests see it
    // unchanged.
    decltype(TfGame::SelectPlayerHook) Previous = TfGame::SelectPlayerHook;
    ~TPicker() { TfGame::SelectPlayerHook = Previous; }
    TPicker()
    {
        // The hook captures this, so it points into this object until the destructor restores the
        // previous one.
        TfGame::SelectPlayerHook = [this](QWidget *, const TPlayerPickRequest &request, TPickedPlayer &chosen) {
            Asked = request;
            ++Calls;
            chosen = Answer;
            // False when Answer has no ID, which the window treats as a cancelled picker.
            return !Answer.ID.empty();
        };
    }
};

// The texts of all rows, in list order.
QStringList Items(QListWidget *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

// Alt+4 opens the registration dialog. Space and Return are pressed inside it to register the
// match start, then the helper waits for the uploads. QVERIFY here returns only from the helper,
// so a failure is recorded but the calling test goes on.
void StartMatch(TGameWindowKit &kit)
{
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_Space);
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_4, Qt::AltModifier);
    QVERIFY(kit.WaitUploads());
}

} // namespace

// Each private slot runs as its own test under QTEST_MAIN, each with a fresh TGameWindowKit.
class TestGameWindow : public QObject
{
    Q_OBJECT

  private slots:
    void noWindowOpensForACompletedGameOrAFileThatCannotBeRead();
    void theWindowIsSetUpFromTheGame();
    void aGameStartedFromAModalEditorTakesTheSecretarysKeys();
    void playersAreAddedAndReplacedThroughThePicker();
    void thePickerOffersTheApplicationsPlayersNotYetPlaying();
    void theEventListViewsAndRemovesEvents();
    void theClockOpensItsCorrectionWhileItShowsATime();
    void finishingFromTheButtonAndFromClosing();
};

// A protocol the server marks completed gives no window, one message and no game file on disk. A
// missing file gives a second message naming it. An unknown protocol puts the backend's refusal in
// the error window.
void TestGameWindow::noWindowOpensForACompletedGameOrAFileThatCannotBeRead()
{
    TGameWindowKit kit;
    QVERIFY(kit.Api.Put("/apiv1/protocols/" + kit.ProtocolID, TJSON{{"completed", true}}).status == 200);
    QVERIFY(TfGame::CreateGame(nullptr, kit.ProtocolID) == nullptr);
    QCOMPARE(kit.Main.Scripted->Shown, QStringList{QStringLiteral("Игра уже была завершена")});
    QVERIFY(!std::filesystem::exists(kit.Folder.Bin()));

    QVERIFY(TfGame::PickupGame(nullptr, "game.bin") == nullptr); // there is none
    QCOMPARE(kit.Main.Scripted->Shown.size(), 2);
    QVERIFY(kit.Main.Scripted->Shown.last().contains(QStringLiteral("game.bin")));

    QVERIFY(TfGame::CreateGame(nullptr, "no-such-protocol") == nullptr);
    QCOMPARE(kit.Main.Errors.size(), 1); // the backend's refusal, in the error window
}

// The title joins both team names. The rules box shows RulesSummaryText, and the rosters list
// every player.
void TestGameWindow::theWindowIsSetUpFromTheGame()
{
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    QVERIFY(game);
    const TGameRecord &r = kit.R();
    QCOMPARE(game->windowTitle(),
             QStringLiteral("Игра %1 - %2")
                 .arg(QString::fromStdString(r.Team_a.Name.Get()), QString::fromStdString(r.Team_b.Name.Get())));
    QCOMPARE(game->findChild<QPlainTextEdit *>(QStringLiteral("memRules"))->toPlainText(),
             QString::fromStdString(RulesSummaryText(r.Rules)));
    QVERIFY(!kit.Live().ApplyForTournamentID.empty());

    auto *a = game->findChild<QListWidget *>(QStringLiteral("lvTeamA"));
    auto *b = game->findChild<QListWidget *>(QStringLiteral("lvTeamB"));
    QCOMPARE(a->count(), int(r.Team_a.PlayersCount));
    // The first row of A carries " (в)", and exactly one row carries " (к)".
    QVERIFY(a->item(0)->text().endsWith(QStringLiteral(" (в)")));
    QVERIFY(Items(a).filter(QStringLiteral(" (к)")).size() == 1);
    // Rows 0 and 2 share a background and row 1 differs, so the shading alternates.
    QVERIFY(a->item(0)->background() != a->item(1)->background()); // every other row shaded
    QCOMPARE(a->item(0)->background(), a->item(2)->background());
    a->item(1)->setSelected(true);
    b->item(1)->setSelected(true);
    // Selecting in B clears the selection in A.
    QVERIFY(a->selectedItems().isEmpty()); // one roster at a time

    // The timers, and the first tick and wall clock right at the start.
    const auto timer = [&](const char *name) { return game->findChild<QTimer *>(QString::fromLatin1(name)); };
    // Game tick every second, clock every 250 ms, a single-shot upload after 100 ms, and a 35 ms
    // spinner.
    QCOMPARE(timer("GameTimer")->interval(), 1000);
    QCOMPARE(timer("ClockTimer")->interval(), 250);
    QCOMPARE(timer("uploadLast")->interval(), 100);
    QVERIFY(timer("uploadLast")->isSingleShot());
    QCOMPARE(timer("SpinnerTimer")->interval(), 35);
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Матч не начат"));
    QCOMPARE(kit.Text("ftop_l_cmd_a_name"), QString::fromStdString(r.Team_a.Name.Get()));
    QCOMPARE(game->findChild<QLabel *>(QStringLiteral("lblCurrentTime"))->text(), QStringLiteral("08:00:00"));

    // The notice bar: shown by a notice, hidden by its button.
    auto *notice = game->findChild<TNoticeBar *>();
    QVERIFY(!notice->isVisible());
    kit.Live().Game.MakeNtfy(NtfyLastMinute, {}, {}, {}, FrmInfo);
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->Message(), QStringLiteral("Пошла последняя минута тайма"));
    QTest::mouseClick(notice->findChild<QToolButton *>(QStringLiteral("btnNoticeClose")), Qt::LeftButton);
    QVERIFY(!notice->isVisible());
    kit.Live().Game.MakeNtfy(NtfyLastMinute, {}, {}, {}, FrmInfo);
    QVERIFY(notice->isVisible());
    // The window must be active, or the Escape key would not reach it.
    kit.Activate();
    QTest::keyClick(game, Qt::Key_Escape); // or by its key
    QVERIFY(!notice->isVisible());

    // "Печатать протокол" goes to the main window, from its button and from Ctrl+P; the toolbar keeps
    // the captions whole.
    for (QAction *action : game->findChildren<QAction *>())
        if (action->text() == QStringLiteral("Печатать протокол"))
            action->trigger();
    QTest::keyClick(game, Qt::Key_P, Qt::ControlModifier);
    // Both the action and Ctrl+P print, so the protocol ID is printed twice.
    QCOMPARE(kit.Main.Printed, QStringList(2, QString::fromStdString(kit.ProtocolID)));
    QStringList captions;
    for (QToolButton *button : game->findChild<QToolBar *>(QStringLiteral("ToolBar1"))->findChildren<QToolButton *>())
        captions << button->text();
    QVERIFY2(captions.contains(QStringLiteral("Установки протокола ...")), qPrintable(captions.join(QLatin1Char('|'))));
}

void TestGameWindow::aGameStartedFromAModalEditorTakesTheSecretarysKeys()
{
    // The protocol editor is modal and owns the game it starts with "Играть"; the game's own keys and
    // dialogs must work all the same.
    TGameWindowKit kit;
    // The editor's exec() runs its own event loop. The single-shot body therefore runs while the
    // editor is modal, and reject() is what lets exec() return.
    QDialog editor;
    bool started = false;
    QTimer::singleShot(0, &editor, [&] {
        // The game is parented to the editor. The keys are sent only once the game itself is the
        // active window.
        if (QTest::qWaitForWindowActive(&editor) && kit.Show(TfGame::CreateGame(&editor, kit.ProtocolID)) &&
            QTest::qWaitFor([&] { return QApplication::activeWindow() == kit.Game; })) {
            StartMatch(kit); // Alt+4, Space, Enter: the registration dialog opens over the editor's game
            started = kit.R().State == gsPlaying;
        }
        editor.reject();
    });
    editor.exec();
    QVERIFY(started);
}

void TestGameWindow::playersAreAddedAndReplacedThroughThePicker()
{
    TGameWindowKit kit;
    TPicker picker;
    TfGame *game = kit.Create();
    QVERIFY(game);
    auto *rosters = game->findChild<TGameRosters *>();
    // The roster list of side A, whose last row and captain row are checked below.
    auto *a = rosters->Roster(sideA);
    const TTeam &team = kit.R().Team_a;
    const std::uint32_t before = team.PlayersCount;

    // The picker offers the application's players of this team who do not play yet.
    picker.Answer = {"new-person", "Новенький Нил", "44"};
    // The request goes to the hook. The hook answers with a new person, who is appended to the
    // roster.
    emit rosters->AddPlayerRequested(sideA);
    QCOMPARE(picker.Asked.Title, AddPlayerMenuCaption(kit.R(), sideA));
    QCOMPARE(picker.Asked.CollectionName, std::string("applies-for-tournament.players.player;player_num"));
    QCOMPARE(picker.Asked.Filters, kit.Live().ApplyForTournamentID);
    // A row of this team for someone not in the roster passes the filter; a row for a player
    // already in it, Players[1], is filtered out.
    const TJSON mine = {{"team", {{"_ID", team.ID.Get()}}}, {"player", {{"_ID", "someone-else"}}}};
    const TJSON playing = {{"team", {{"_ID", team.ID.Get()}}}, {"player", {{"_ID", team.Players[1].ID.Get()}}}};
    QVERIFY(picker.Asked.FilterDataMethod(mine));
    QVERIFY(!picker.Asked.FilterDataMethod(playing));
    QCOMPARE(team.PlayersCount, before + 1);
    // A roster row reads "number. name".
    QCOMPARE(a->item(a->count() - 1)->text(), QStringLiteral("44. Новенький Нил"));

    // A double click replaces the player in his place; the captain stays captain.
    int captain = 0;
    // Finds the captain's position, so the replacement can be checked in the same place.
    while (!team.Players[captain].is_Captain)
        ++captain;
    const std::string replaced = team.Players[captain].Name.Get();
    picker.Answer = {"other-person", "Заменов Зиновий", "15"};
    emit rosters->ReplacePlayerRequested(sideA, captain);
    QCOMPARE(picker.Asked.Title, "Замена игрока " + replaced);
    // The replacement takes the captain's row and keeps " (к)", and the count stays the same.
    QCOMPARE(a->item(captain)->text(), QStringLiteral("15. Заменов Зиновий (к)"));
    QCOMPARE(team.PlayersCount, before + 1);

    // A cancelled picker changes nothing; a full team is refused before the picker opens.
    picker.Answer = {};
    // The hook returns false on an empty answer, so no player is added.
    emit rosters->AddPlayerRequested(sideA);
    QCOMPARE(team.PlayersCount, before + 1);
    // Fills A to 25 players through the live game. With the team full, the next request is refused
    // before the picker is called.
    while (kit.R().Team_a.PlayersCount < 25)
        kit.Live().AddPlayer(sideA, {"x" + std::to_string(kit.R().Team_a.PlayersCount), "Запасной", "0"});
    const int calls = picker.Calls;
    emit rosters->AddPlayerRequested(sideA);
    QCOMPARE(picker.Calls, calls);
    QCOMPARE(kit.Main.Scripted->Shown.last(), QStringLiteral("Максимальное количество игроков в команде"));
}

void TestGameWindow::thePickerOffersTheApplicationsPlayersNotYetPlaying()
{
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    QVERIFY(game);
    auto *rosters = game->findChild<TGameRosters *>();
    const std::uint32_t before = kit.R().Team_b.PlayersCount;
    QStringList offered;
    // Modal runs the first callable and hands the dialog it opens to the second. This test uses
    // the real picker dialog rather than the hook.
    TGameWindowKit::Modal([&] { emit rosters->AddPlayerRequested(sideB); },
                          [&](QWidget *d) {
                              auto *picker = qobject_cast<TfSelectReference *>(d);
                              QVERIFY(picker);
                              QCOMPARE(picker->windowTitle(),
                                       QString::fromStdString(AddPlayerMenuCaption(kit.R(), sideB)));
                              QTreeWidget *list = picker->ListView();
                              for (int i = 0; i < list->topLevelItemCount(); ++i)
                                  offered << list->topLevelItem(i)->text(0);
                              QVERIFY(list->topLevelItemCount() > 0);
                              // The first offered row is made current and selected before Return
                              // confirms it.
                              list->setCurrentItem(list->topLevelItem(0));
                              list->topLevelItem(0)->setSelected(true);
                              TGameWindowKit::Key(Qt::Key_Return);
                          });
    // 18 in the application, 14 of them in the protocol: the other four are offered.
    QCOMPARE(offered.size(), 4);
    const TTeam &b = kit.R().Team_b;
    QCOMPARE(b.PlayersCount, before + 1);
    // The new player is appended right after the existing ones. His ID must differ from each of
    // theirs.
    const TPlayer &added = b.Players[before];
    QCOMPARE(QString::fromStdString(added.Name.Get()), offered.first());
    QVERIFY(added.Num > 0);
    for (std::uint32_t i = 0; i < before; ++i)
        QVERIFY(b.Players[i].ID.Get() != added.ID.Get());
}

void TestGameWindow::theEventListViewsAndRemovesEvents()
{
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    QVERIFY(game);
    StartMatch(kit);
    // Registers a goal for A through the scripted dialog keys. The score checked after the uploads
    // confirms it.
    kit.Register(
        [](TfRegEvents *) {
            TGameWindowKit::Key(Qt::Key_F2);
            TGameWindowKit::Type(QStringLiteral("10"));
            TGameWindowKit::Key(Qt::Key_Tab);
            TGameWindowKit::Key(Qt::Key_Tab);
            TGameWindowKit::Type(QStringLiteral("1"));
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_1, Qt::AltModifier);
    QVERIFY(kit.WaitUploads());
    QCOMPARE(kit.R().Team_a.Score.Score, 1u);

    // A double click opens the viewer on the row's event, delivered here.
    TEventListView *list = game->EventList();
    // The row just registered, used by both the viewer checks and the removal checks.
    const int last = list->model()->rowCount() - 1;
    QString title;
    TGameWindowKit::Modal(
        [&] {
            const QModelIndex index = list->model()->index(last, 0);
            list->scrollTo(index);
            const QPoint at = list->visualRect(index).center();
            // A single click first puts the row under the cursor, then the double click opens the
            // viewer.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        },
        [&](QWidget *viewer) {
            title = viewer->windowTitle();
            QVERIFY(qobject_cast<TfEventViewer *>(viewer));
            QVERIFY(viewer->findChild<QWidget *>(QStringLiteral("goal_author")));
        });
    // The viewer's title carries the event and its sent status.
    QVERIFY(title.startsWith(QStringLiteral("Событие: {")));
    QVERIFY(title.endsWith(QStringLiteral(" - Отправлено")));
    // The same by the keyboard: Ctrl+Enter on the current row.
    QString byKey;
    // Reactivates the game window after the viewer has closed, so the key goes to the list.
    kit.Activate();
    TGameWindowKit::Modal(
        [&] {
            list->setFocus();
            list->setCurrentIndex(list->model()->index(last, 0));
            QTest::keyClick(list, Qt::Key_Return, Qt::ControlModifier);
        },
        [&](QWidget *viewer) { byKey = viewer->windowTitle(); });
    QCOMPARE(byKey, title);

    // "Удалить события ..." asks first; No keeps everything.
    QAction *remove = nullptr;
    // Finds the removal command by its caption among the list's actions.
    for (QAction *action : list->actions())
        if (action->text() == QStringLiteral("Удалить события ..."))
            remove = action;
    QVERIFY(remove);
    list->clearSelection();
    // The command is disabled while nothing is selected.
    QVERIFY(!remove->isEnabled());
    const std::size_t onServer = kit.ServerEvents();
    list->selectionModel()->select(list->model()->index(last, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QVERIFY(remove->isEnabled());
    const int rows = list->model()->rowCount();
    // With no answer scripted, the question is refused and the row count stays.
    remove->trigger();
    QCOMPARE(kit.Main.Scripted->Questions.last(), QString::fromUtf8(RemoveEventsQuestion));
    QCOMPARE(list->model()->rowCount(), rows);

    kit.Main.Scripted->Answers = {true};
    kit.Activate();
    list->setFocus();
    // Delete runs the same command. After a Yes, it removes the row from the list and the event
    // from the server, and writes one btRemoved block to the game stream, while the score stays at
    // 1.
    QTest::keyClick(list, Qt::Key_Delete); // the menu's command on its key
    QCOMPARE(list->model()->rowCount(), rows - 1);
    QCOMPARE(kit.ServerEvents(), onServer - 1);
    QCOMPARE(kit.R().Team_a.Score.Score, 1u); // the game record keeps the goal
    std::size_t removed = 0;
    for (const TBlockInfo &b : kit.Live().MainGameStream->ReadBlocks().Blocks)
        removed += b.BlockType == btRemoved;
    QCOMPARE(removed, std::size_t{1});
    // The removed row took the selection with it, so the command is disabled again.
    QVERIFY(!remove->isEnabled());
}

void TestGameWindow::theClockOpensItsCorrectionWhileItShowsATime()
{
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    QVERIFY(game);
    QLabel *clock = game->GameUIInstance->fgamestate;
    bool opened = false;
    // Rejects any modal dialog on the next event pass. After the click, opened is still false,
    // which shows that no correction dialog appeared before the match.
    QTimer::singleShot(0, [&] {
        if (auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            opened = true;
            d->reject();
        }
    });
    QTest::mouseClick(clock, Qt::LeftButton); // before the match the clock shows nothing
    QCoreApplication::processEvents();
    QVERIFY(!opened);

    StartMatch(kit);
    // 65 ticks of play show as 01:05.
    kit.Ticks(65);
    QCOMPARE(clock->text(), QStringLiteral("01:05"));
    TGameWindowKit::Modal([&] { QTest::mouseClick(clock, Qt::LeftButton); },
                          [&](QWidget *d) {
                              auto *minutes = d->findChild<TTwoDigitSpin *>(QStringLiteral("JvSpinEditMin"));
                              auto *seconds = d->findChild<TTwoDigitSpin *>(QStringLiteral("JvSpinEditSec"));
                              QVERIFY(qobject_cast<TfTimeCorrect *>(d));
                              QCOMPARE(minutes->text(), QStringLiteral("01"));
                              QCOMPARE(seconds->text(), QStringLiteral("05"));
                              // At 59, SpinUp leaves seconds at 59 and minutes at 1: the seconds
                              // field stops at its top without carrying into the minutes.
                              seconds->setValue(59);
                              seconds->setFocus();
                              QTest::mouseClick(d->findChild<QToolButton *>(QStringLiteral("SpinUp")), Qt::LeftButton);
                              QCOMPARE(seconds->value(), 59);
                              QCOMPARE(minutes->value(), 1);
                              minutes->setFocus();
                              // 45 minutes and 00 seconds set the game clock to 45*60=2700.
                              TGameWindowKit::Type(QStringLiteral("45"));
                              TGameWindowKit::Key(Qt::Key_Tab);
                              TGameWindowKit::Type(QStringLiteral("00"));
                              TGameWindowKit::Key(Qt::Key_Return);
                          });
    QCOMPARE(kit.R().TotalGameTime, 2700u);
    QCOMPARE(kit.R().PeriodTime, 65u); // only the game clock is corrected
}

void TestGameWindow::finishingFromTheButtonAndFromClosing()
{
    TGameWindowKit kit;
    // The kit's answer for the final protocol. With false, the marks are not saved.
    kit.FinalAnswer = false;
    TfGame *game = kit.Create();
    QVERIFY(game);
    StartMatch(kit);
    // Answers No to the finish question, so the final protocol is not opened.
    kit.Main.Scripted->Answers = {false}; // not now
    kit.Register(
        [](TfRegEvents *d) {
            // Registers the match event at index 11 of the choice group. After it the window asks
            // whether to finish now.
            d->findChild<TChoiceGroup *>(QStringLiteral("rgMatchEvents"))->SetChecked(11);
            TGameWindowKit::Key(Qt::Key_Return);
        },
        Qt::Key_4, Qt::AltModifier);
    QCOMPARE(kit.Main.Scripted->Questions.last(), QString::fromUtf8(LiveGameText::FinishAfterEndQuestion));
    QCOMPARE(kit.FinalCalls, 0);

    // The button of a finished game: No still opens the dialog, Yes opens the final protocol.
    kit.Main.Scripted->Answers = {false};
    // Once the game has ended, the button asks FinishQuestion. No still opens the registration
    // dialog, which is rejected here.
    kit.Register([](TfRegEvents *d) { d->reject(); });
    QCOMPARE(kit.Main.Scripted->Questions.last(), QString::fromUtf8(LiveGameText::FinishQuestion));
    kit.Main.Scripted->Answers = {true};
    kit.Activate();
    // Return, with Yes scripted, opens the final protocol a first time.
    QTest::keyClick(game, Qt::Key_Return);
    QCOMPARE(kit.FinalCalls, 1);

    // Closing: the final protocol again; once the marks are saved the window stays, and the next
    // close asks nothing.
    kit.FinalAnswer = true;
    kit.Main.Scripted->Answers = {true};
    // Closing asks again, and the final protocol opens a second time. With the marks saved, the
    // window stays open and its helper text changes after one tick.
    game->close();
    QCOMPARE(kit.FinalCalls, 2);
    QVERIFY(kit.Game);
    kit.Ticks(1);
    QCOMPARE(kit.Text("fgamehelper"), QStringLiteral("Проставлены оценки"));
    QVERIFY(kit.WaitUploads());
    const int questions = kit.Main.Scripted->Questions.size();
    // Once the uploads are done, the second close asks nothing. The window is destroyed, which
    // QTRY waits for, and the server marks the protocol completed.
    game->close();
    QTRY_VERIFY(kit.Game.isNull());
    QCOMPARE(kit.Main.Scripted->Questions.size(), questions);
    QVERIFY(kit.Api.Read("protocols", kit.ProtocolID)["completed"] == true);
}

QTEST_MAIN(TestGameWindow)
#include "test_game_window.moc"
