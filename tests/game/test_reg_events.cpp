// The registration dialog on its own: how its controls depend on each other, what its checks say,
// the event time, and what sending does (once, and again after a failure). No server is needed:
// the dialog never talks to the league itself.

#include "EngineTestKit.h"

#include "framework/EntryForm.h"
#include "game/EventList.h"
#include "game/GameFile.h"
#include "game/RegEventWidgets.h"
#include "game/TimeFields.h"
#include "game/uRegEvent.h"
#include "kit/TestMainForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>

namespace {

// A visible registration dialog over the kit's record, a real game file in its own random temp
// directory, and an event list that uses the test main form's HTTP client.
struct TDialogKit : TEngineKit
{
    std::filesystem::path Dir;
    TTestMainForm Main{"http://127.0.0.1:9/"};
    TManualClock Clock{IClock::TimePoint{std::chrono::seconds{1'800'000'000}}};
    std::unique_ptr<TGameFile> File;
    std::unique_ptr<TEventList> List;
    TfRegEvents *Dialog = nullptr;
    int Uploads = 0;

    // The default gsPlaying calls Play(1, 605, 605), which puts the default event time at 10:05.
    // Any other state is only set on the record.
    explicit TDialogKit(TGameState state = gsPlaying)
    {
        std::random_device rd;
        Dir = std::filesystem::temp_directory_path() / ("hockeys-dialog-" + std::to_string(rd()));
        std::filesystem::create_directories(Dir);
        Game.R.Tournament.Set("t-1");
        Game.R.Protocol.Set("p-1");
        // Slot 0 is the goalkeeper and slot 1 the captain, which gives the "(в)" and "(к)" in the
        // list texts.
        Game.R.Team_a.Players[1].is_Captain = 1;
        Game.R.Team_a.Players[0].is_goalkeeper = 1;
        if (state == gsPlaying)
            Play(1, 605, 605);
        else
            Game.R.State = state;
        // The file is made first because the list and the dialog refer to it. The destructor frees
        // them in reverse order and only then removes the directory.
        File = TGameFile::Create((Dir / "game.bin").string(), Game.R);
        List = std::make_unique<TEventList>(*File, Main.MainHTTP());
        Dialog = new TfRegEvents(nullptr, Game, *File, *List, Game.R.TotalGameTime, Clock);
        // Counts the dialog's requests for an upload, so tests can see that only a successful
        // record asks for one.
        Dialog->StartUploadLast = [this] { ++Uploads; };
        Dialog->show();
        Dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Dialog));
    }
    ~TDialogKit()
    {
        delete Dialog;
        List.reset();
        File.reset();
        std::error_code ec;
        std::filesystem::remove_all(Dir, ec);
    }
    // Looks up a dialog child by object name and type. The result is null if there is none.
    template <class T> T *W(const char *name) { return Dialog->findChild<T *>(QString::fromLatin1(name)); }
    TChoiceGroup *Choice(const char *name) { return W<TChoiceGroup>(name); }
    TPlayerList *Players(const char *name) { return W<TPlayerList>(name); }
    // Relies on the tab index matching the TEventKind value.
    void Page(TEventKind kind) { W<QTabWidget>("PageControl1")->setCurrentIndex(kind); }
    QStringList Items(QListWidget *list)
    {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->item(i)->text();
        return items;
    }
    void Send() { QTest::mouseClick(W<QPushButton>(ConfirmButtonName), Qt::LeftButton); }
    // The last message the scripted main form showed, or an empty string if it showed none.
    QString LastShown() const { return Main.Scripted->Shown.isEmpty() ? QString() : Main.Scripted->Shown.last(); }
    // The number of blocks in the file now, used to prove that a failed send wrote nothing.
    std::size_t Blocks() { return File->ReadBlocks().Blocks.size(); }
};

} // namespace

class TestRegEvents : public QObject
{
    Q_OBJECT

  private slots:
    void theTeamIsOneChoiceOnFivePagesAndRefillsEveryPlayerList();
    void choicesThatExcludeEachOther();
    void wording13TicksTheBoxUntilTheSecretaryClicksIt();
    void theTimePageOffersWhatTheGameAllows();
    void theEventTimeItsSpinButtonAndTheDefaultLink();
    void playersAreChosenByTheirShirtNumber();
    void aFailedCheckShowsItsMessageAndRecordsNothing();
    void sendingRecordsOnceLocksAndAFailedWriteIsFinishedByTheNextPress();
};

void TestRegEvents::theTeamIsOneChoiceOnFivePagesAndRefillsEveryPlayerList()
{
    TDialogKit kit;
    auto *goals = kit.Choice("rgTeam1");
    QCOMPARE(goals->Button(0)->text(), QStringLiteral("Енисей"));
    QCOMPARE(goals->Button(1)->text(), QStringLiteral("Динамо"));
    // No team is chosen at first, so the goal author list is empty.
    QCOMPARE(goals->Checked(), -1);
    QCOMPARE(kit.Players("lbGoalAuthor")->count(), 0);

    kit.Page(ekPenalties);
    QRadioButton *teamB = kit.Choice("rgTeam2")->Button(1);
    // Clicks at x = 8, on the circle, so the click hits the radio button itself.
    QTest::mouseClick(teamB, Qt::LeftButton, {}, QPoint(8, teamB->height() / 2)); // on its circle
    for (const char *name : {"rgTeam1", "rgTeam2", "rgTeam3", "rgTeam4", "rgTeam5"})
        QCOMPARE(kit.Choice(name)->Checked(), 1);
    const QStringList b = {QStringLiteral("2. Смирнов Олег"), QStringLiteral("5. Кузнецов Илья")};
    QCOMPARE(kit.Items(kit.Players("lbGoalAuthor")), b);
    QCOMPARE(kit.Items(kit.Players("lbShooter")), b);
    // The optional lists start with "Не назначено". The author and shooter lists have no such
    // entry.
    for (const char *name : {"lbGoalAssistant", "lbDeleted", "lbGoalkeeper"})
        QCOMPARE(kit.Items(kit.Players(name)), QStringList{QStringLiteral("Не назначено")} + b);

    // F2 chooses team A, and every player list is refilled with A's players.
    QTest::keyClick(kit.Dialog, Qt::Key_F2);
    QCOMPARE(kit.Choice("rgTeam5")->Checked(), 0);
    QCOMPARE(kit.Players("lbShooter")->item(0)->text(), QStringLiteral("1. Иванов Иван (в)"));
    QCOMPARE(kit.Players("lbShooter")->item(1)->text(), QStringLiteral("7. Петров Пётр (к)"));
    QCOMPARE(kit.Dialog->Selection().Team, std::optional<TSide>(sideA));
}

void TestRegEvents::choicesThatExcludeEachOther()
{
    TDialogKit kit;
    // Goal wording or unrealised wording, never both.
    kit.Choice("rgGoalWording")->SetChecked(2);
    // Checking an unrealised wording clears the goal wording, and checking a goal wording clears
    // it again.
    kit.Choice("rgUnrealised")->SetChecked(0);
    QCOMPARE(kit.Choice("rgGoalWording")->Checked(), -1);
    kit.Choice("rgGoalWording")->SetChecked(4);
    QCOMPARE(kit.Choice("rgUnrealised")->Checked(), -1);
    QCOMPARE(kit.Dialog->Selection().GoalWording, std::optional<int>(4));

    // One game-event case: a position, then a button of the goal, then another position.
    kit.Page(ekGameEvents);
    auto *corner = kit.W<QRadioButton>("rbCase0");
    auto *post = kit.W<QPushButton>("btnCase7");
    auto *crossbar = kit.W<QPushButton>("btnCase6");
    // Radio positions and goal buttons form one choice. Checking one clears the others, and the
    // highlight follows the checked button.
    QTest::mouseClick(corner, Qt::LeftButton);
    QCOMPARE(kit.Dialog->Selection().Case, std::string("Угловой слева"));
    QTest::mouseClick(post, Qt::LeftButton);
    QVERIFY(!corner->isChecked());
    QVERIFY(post->isChecked());
    QVERIFY(post->styleSheet().contains(QStringLiteral("highlight")));
    QCOMPARE(kit.Dialog->Selection().Case, std::string("Штанга"));
    QTest::mouseClick(crossbar, Qt::LeftButton);
    QVERIFY(!post->isChecked());
    QVERIFY(!post->styleSheet().contains(QStringLiteral("highlight")));
    QTest::mouseClick(kit.W<QRadioButton>("rbCase5"), Qt::LeftButton);
    QVERIFY(!crossbar->isChecked());
    QCOMPARE(kit.Dialog->Selection().Case, std::string("Положение вне игры"));

    // The time page: a match event, a time-out or the compensated time.
    kit.Page(ekTime);
    auto *compensated = kit.W<QRadioButton>("rbCompensated");
    auto *list = kit.W<QComboBox>("cbCompensated");
    QVERIFY(!list->isEnabled());
    kit.Choice("rgMatchEvents")->SetChecked(1);
    // The compensated time enables its list and clears the match event. A time-out clears both,
    // and a match event clears the time-out.
    QTest::mouseClick(compensated, Qt::LeftButton);
    QVERIFY(list->isEnabled());
    QCOMPARE(kit.Choice("rgMatchEvents")->Checked(), -1);
    kit.Choice("rgTimeout")->SetChecked(1);
    QVERIFY(!compensated->isChecked());
    QVERIFY(!list->isEnabled());
    kit.Choice("rgMatchEvents")->SetChecked(1);
    QCOMPARE(kit.Choice("rgTimeout")->Checked(), -1);

    // The 12-metre page: the reason only with "Не забит".
    kit.Page(ekPenaltyShots);
    auto *reason = kit.Choice("rgShotUnrealised");
    QVERIFY(!reason->isVisible());
    // Result 1, "Не забит", shows the reason group of four.
    kit.Choice("rgResult")->SetChecked(1);
    QVERIFY(reason->isVisible());
    QCOMPARE(reason->Count(), 4);
    kit.Choice("rgResult")->SetChecked(0);
    QVERIFY(!reason->isVisible());

    // "Не назначено" leaves a list without a player.
    QTest::keyClick(kit.Dialog, Qt::Key_F2);
    auto *assistant = kit.Players("lbGoalAssistant");
    // Item 2 is a player. Item 0 is "Не назначено" and gives no assistant.
    assistant->item(2)->setSelected(true);
    QVERIFY(kit.Dialog->Selection().GoalAssistant.has_value());
    assistant->item(0)->setSelected(true);
    QVERIFY(!kit.Dialog->Selection().GoalAssistant.has_value());
}

void TestRegEvents::wording13TicksTheBoxUntilTheSecretaryClicksIt()
{
    TDialogKit kit;
    kit.Page(ekPenalties);
    auto *card = kit.W<QToolButton>("btnCard");
    QCOMPARE(card->text(), QStringLiteral("Желтая карточка"));
    auto *wordings = kit.W<QListWidget>("lbWording");
    QCOMPARE(kit.Items(wordings), QStringList{QStringLiteral("Командное предупреждение")});
    // F7 switches the card to blue. The list then holds 10 wordings, the first starting with "8.
    // ".
    QTest::keyClick(kit.Dialog, Qt::Key_F7);
    QCOMPARE(card->text(), QStringLiteral("Синяя карточка"));
    QCOMPARE(wordings->count(), 10);
    QVERIFY(wordings->item(0)->text().startsWith(QStringLiteral("8. ")));
    auto *box = kit.W<QCheckBox>("cbNoEarlyReturn");
    const auto choose = [&](const char *start) {
        for (int i = 0; i < wordings->count(); ++i)
            if (wordings->item(i)->text().startsWith(QString::fromUtf8(start)))
                wordings->setCurrentRow(i);
    };
    // Choosing wording 13 ticks the box, and another wording unticks it.
    choose("13. ");
    QVERIFY(box->isChecked());
    choose("12. ");
    QVERIFY(!box->isChecked());
    choose("13. ");
    // Once the secretary clicks the box himself, choosing 13 again no longer ticks it.
    QTest::mouseClick(box, Qt::LeftButton); // the secretary's own click: the rule lets go
    QVERIFY(!box->isChecked());
    choose("12. ");
    choose("13. ");
    QVERIFY(!box->isChecked());
    QCOMPARE(kit.Dialog->Selection().Card, std::string("Синяя карточка"));
    QCOMPARE(kit.Dialog->Selection().Wording.substr(0, 4), std::string("13. "));
}

void TestRegEvents::theTimePageOffersWhatTheGameAllows()
{
    TDialogKit kit(gsPrestart);
    auto *events = kit.Choice("rgMatchEvents");
    kit.Page(ekTime);
    // Before the start only event 0 is enabled.
    for (int i = 0; i < MatchEventCount; ++i)
        QCOMPARE(events->Button(i)->isEnabled(), i == 0);
    // The page is set up again each time it is entered: here after the game has been paused.
    kit.Page(ekGoals);
    kit.Game.R.State = gsPaused;
    kit.Game.R.period_index = 2;
    kit.Page(ekTime);
    QVERIFY(events->Button(6)->isEnabled()); // overtime after the second half
    QVERIFY(events->Button(13)->isEnabled());
    QVERIFY(!events->Button(0)->isEnabled());
    QVERIFY(!events->Button(4)->isEnabled());
    // A letter chooses the next enabled event that starts with it: of the period starts only the one
    // the game allows, of the three "Матч ..." those enabled, in turn.
    kit.Game.R.period_index = 1;
    kit.Page(ekGoals);
    kit.Page(ekTime);
    QTRY_VERIFY(events->isAncestorOf(QApplication::focusWidget()));
    const auto type = [](const QString &letter) {
        QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, letter, Qt::NoModifier);
    };
    // "Н" lands on the start of the second half, the only period start allowed here.
    type(QStringLiteral("Н"));
    QCOMPARE(events->CheckedText(), QStringLiteral("Начало 2-го тайма"));
    type(QStringLiteral("м"));
    const QString first = events->CheckedText();
    QVERIFY(first.startsWith(QStringLiteral("Матч ")));
    // A second "м" moves on to another enabled "Матч ..." event.
    type(QStringLiteral("м"));
    QVERIFY(events->CheckedText().startsWith(QStringLiteral("Матч ")) && events->CheckedText() != first);
    QVERIFY(events->Button(events->Checked())->isEnabled());

    // A page can be opened by its caption, here the goals page.
    kit.Dialog->OpenPage(QStringLiteral("&1. Голы"));
    QCOMPARE(kit.W<QTabWidget>("PageControl1")->currentIndex(), int(ekGoals));
}

void TestRegEvents::theEventTimeItsSpinButtonAndTheDefaultLink()
{
    TDialogKit kit; // REGTIME 605: 10:05
    auto *minutes = kit.W<TTwoDigitSpin>("edMinutes");
    auto *seconds = kit.W<TTwoDigitSpin>("edSeconds");
    auto *link = kit.W<QLabel>("linklabel1");
    auto *up = kit.Dialog->findChild<QToolButton *>(QStringLiteral("SpinUp"));
    QCOMPARE(minutes->text(), QStringLiteral("10"));
    QCOMPARE(seconds->text(), QStringLiteral("05"));
    QVERIFY(!link->isVisible());

    minutes->setFocus();
    // The spin button acts on the focused field. Once the value differs from the default, the link
    // appears, and its href carries the default in seconds.
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(minutes->value(), 11);
    QVERIFY(link->isVisible());
    QCOMPARE(link->text(), QStringLiteral("Значение по умолчанию: <A HREF=\"605\">10:05</A>"));
    seconds->setFocus();
    seconds->setValue(58);
    // Seconds stop at 59 without carrying, so the event time is 11 × 60 + 59 = 719.
    QTest::mouseClick(up, Qt::LeftButton);
    QTest::mouseClick(up, Qt::LeftButton);
    QCOMPARE(seconds->value(), 59); // no further, and no carry into the minutes
    QCOMPARE(minutes->value(), 11);
    QCOMPARE(kit.Dialog->Selection().EventTime(), 11u * 60 + 59);

    // Activating the link restores 605 s and hides the link again.
    emit link->linkActivated(QStringLiteral("605"));
    QCOMPARE(kit.Dialog->Selection().EventTime(), 605u);
    QVERIFY(!link->isVisible());

    // Typed over: the whole text is selected when the field takes the focus.
    seconds->clearFocus();
    // A tab focus selects the whole text, so "42" replaces "59" instead of being appended.
    seconds->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(seconds, QStringLiteral("42"));
    QCOMPARE(seconds->value(), 42);
}

void TestRegEvents::playersAreChosenByTheirShirtNumber()
{
    TDialogKit kit;
    TTeam &a = kit.Game.R.Team_a;
    // Twenty extra players get numbers 10..29.
    for (int i = 0; i < 20; ++i)
        AddPlayer(a, "extra" + std::to_string(i), "Запасной", 10 + i);
    std::swap(a.Players[0], a.Players[5]); // number 12 comes before number 1
    QTest::keyClick(kit.Dialog, Qt::Key_F2);
    auto *author = kit.Players("lbGoalAuthor");
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(author));
    // Digits build a number: "1" chooses number 1 exactly, "7" appended gives 17, Backspace goes
    // back to 1, and "9" gives 19.
    QTest::keyClicks(author, QStringLiteral("1"));
    QCOMPARE(kit.Dialog->Selection().GoalAuthor->Num, 1); // the number itself, not the first that starts so
    QTest::keyClicks(author, QStringLiteral("7"));
    QCOMPARE(kit.Dialog->Selection().GoalAuthor->Num, 17);
    QTest::keyClick(author, Qt::Key_Backspace);
    QCOMPARE(kit.Dialog->Selection().GoalAuthor->Num, 1);
    QTest::keyClicks(author, QStringLiteral("9"));
    QCOMPARE(kit.Dialog->Selection().GoalAuthor->Num, 19);
}

void TestRegEvents::aFailedCheckShowsItsMessageAndRecordsNothing()
{
    struct TCase
    {
        const char *Name;
        TGameState State;
        std::function<void(TDialogKit &)> Choose;
        const char *Message;
        // Null means the focus is not checked for that case.
        const char *Focus; // the control the keys go to afterwards: where the missing choice is made
    };
    const std::vector<TCase> cases = {
        {"goals, nothing chosen: the author is asked for first", gsPlaying, [](TDialogKit &) {},
         CheckMessage::NoGoalAuthor, "rgTeam1"},
        {"goals outside the game", gsPaused, [](TDialogKit &) {}, CheckMessage::NotPlaying, nullptr},
        {"a goal without its wording", gsPlaying,
         [](TDialogKit &k) {
             QTest::keyClick(k.Dialog, Qt::Key_F2);
             k.Players("lbGoalAuthor")->ChooseNumber(7);
         },
         CheckMessage::NoWording, "rgGoalWording"},
        {"a white card without a player", gsPlaying,
         [](TDialogKit &k) {
             k.Page(ekPenalties);
             QTest::keyClick(k.Dialog, Qt::Key_F3);
             QTest::keyClick(k.Dialog, Qt::Key_F6);
             k.W<QListWidget>("lbWording")->setCurrentRow(2);
         },
         CheckMessage::NoPenalisedPlayer, "lbDeleted"},
        {"a card for a player already off", gsPlaying,
         [](TDialogKit &k) {
             // Team B's number 5 is already off, for 300 s from 605.
             k.Game.AddDeletion("team-b", "pb5", false, 300, 605);
             k.Page(ekPenalties);
             QTest::keyClick(k.Dialog, Qt::Key_F3);
             k.Players("lbDeleted")->ChooseNumber(5);
             QTest::keyClick(k.Dialog, Qt::Key_F7);
             k.W<QListWidget>("lbWording")->setCurrentRow(1);
         },
         CheckMessage::AlreadyDeleted, "lbDeleted"},
        {"a game event that needs a team", gsPlaying,
         [](TDialogKit &k) {
             k.Page(ekGameEvents);
             QTest::mouseClick(k.W<QPushButton>("btnCase6"), Qt::LeftButton);
         },
         CheckMessage::NoCaseTeam, "rgTeam3"},
        {"compensated time without its length", gsPlaying,
         [](TDialogKit &k) {
             k.Page(ekTime);
             QTest::mouseClick(k.W<QRadioButton>("rbCompensated"), Qt::LeftButton);
         },
         CheckMessage::NoCompensatedTime, "cbCompensated"},
        {"a missed 12-metre shot without its reason", gsPlaying,
         [](TDialogKit &k) {
             k.Page(ekPenaltyShots);
             QTest::keyClick(k.Dialog, Qt::Key_F3);
             k.Players("lbShooter")->ChooseNumber(2);
             k.Choice("rgResult")->SetChecked(1);
         },
         CheckMessage::NoUnrealisedWording, "rgShotUnrealised"},
    };
    // Each case starts from a fresh dialog. Before sending, the block count and the whole record
    // are saved for comparison.
    for (const TCase &c : cases) {
        TDialogKit kit(c.State);
        c.Choose(kit);
        const std::size_t blocks = kit.Blocks();
        const TGameRecord before = kit.Game.R;
        kit.Send();
        QVERIFY2(kit.LastShown() == QString::fromUtf8(c.Message), c.Name);
        QVERIFY2(kit.Dialog->isVisible() && !kit.Dialog->Locked(), c.Name);
        // A failed check adds no file block and no list row, and leaves the record unchanged byte
        // for byte.
        QVERIFY2(kit.Blocks() == blocks && kit.List->Count() == 0, c.Name);
        QVERIFY2(std::memcmp(&before, &kit.Game.R, sizeof before) == 0, c.Name);
        QCOMPARE(kit.Uploads, 0);
        if (c.Focus) {
            QWidget *target = kit.W<QWidget>(c.Focus);
            QWidget *focus = kit.Dialog->focusWidget();
            // The focus must go to the control where the missing choice is made, or into one of
            // its children.
            QVERIFY2(focus && (focus == target || target->isAncestorOf(focus)), c.Name);
        }
    }

    // By the keys: the author by his number, Enter too early, and the digit typed after the message
    // chooses the wording; the author stays.
    {
        TDialogKit kit;
        QTest::keyClick(kit.Dialog, Qt::Key_F2);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(kit.Players("lbGoalAuthor")));
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7"));
        // Return sends before any wording is chosen, so the NoWording message follows.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(kit.LastShown(), QString::fromUtf8(CheckMessage::NoWording));
        // The digit typed after the message goes to the wording group and picks item 2. The chosen
        // author stays.
        QTest::keyClicks(kit.Dialog->focusWidget(), QStringLiteral("3"));
        QCOMPARE(kit.Dialog->Selection().GoalAuthor->Num, 7);
        QCOMPARE(kit.Dialog->Selection().GoalWording, std::optional<int>(2));
        QTest::keyClick(kit.Dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(kit.Dialog->result(), int(QDialog::Accepted));
    }
    // A neutral case needs no team.
    TDialogKit kit;
    kit.Page(ekGameEvents);
    // Case 15 needs no team, so the send succeeds with no message.
    QTest::mouseClick(kit.W<QPushButton>("btnCase15"), Qt::LeftButton);
    kit.Send();
    QVERIFY(kit.Main.Scripted->Shown.isEmpty());
    QCOMPARE(kit.Dialog->result(), int(QDialog::Accepted));
}

void TestRegEvents::sendingRecordsOnceLocksAndAFailedWriteIsFinishedByTheNextPress()
{
    TDialogKit kit;
    kit.Page(ekGameEvents);
    QTest::keyClick(kit.Dialog, Qt::Key_F2);
    QTest::mouseClick(kit.W<QRadioButton>("rbCase0"), Qt::LeftButton);

    // The file may not grow: the write fails, the secretary is told, and his choices stay.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    // The limit is set to the file's current size, so any growth fails. It is restored right after
    // the one send.
    tight.rlim_cur = std::filesystem::file_size(kit.Dir / "game.bin");
    setrlimit(RLIMIT_FSIZE, &tight);
    kit.Send();
    setrlimit(RLIMIT_FSIZE, &old);
    // One message is shown. The dialog stays open, nothing is uploaded, and the chosen case is
    // kept.
    QCOMPARE(kit.Main.Scripted->Shown.size(), 1);
    QVERIFY(kit.Dialog->isVisible());
    QCOMPARE(kit.Uploads, 0);
    QCOMPARE(kit.Dialog->Selection().Case, std::string("Угловой слева"));

    // The next press records the event, once, and hands it to the upload.
    kit.Send();
    QCOMPARE(kit.Dialog->result(), int(QDialog::Accepted));
    QVERIFY(kit.Dialog->Locked());
    QVERIFY(!kit.W<QTabWidget>("PageControl1")->currentWidget()->isEnabled());
    QVERIFY(!kit.W<QWidget>("pnlTime")->isEnabled());
    QCOMPARE(kit.Uploads, 1);
    QCOMPARE(kit.List->Count(), std::size_t{1});
    QCOMPARE(kit.Game.R.Team_a.Score._grad, 1u);
    std::size_t actions = 0;
    // Exactly one action block is written in all, across the failed write and the retry.
    for (const TBlockInfo &b : kit.File->ReadBlocks().Blocks)
        actions += b.BlockType == btAction;
    QCOMPARE(actions, std::size_t{1});
    // The list row is numbered by the GUID of the registration.
    QCOMPARE(kit.List->Row(0).Number, kit.Dialog->Registration().GUIDSTR);
}

QTEST_MAIN(TestRegEvents)
#include "test_reg_events.moc"
