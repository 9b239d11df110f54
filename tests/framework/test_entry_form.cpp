// The editor base against a real server: loading every kind of control, change tracking after the
// load, the title mark, the close question, saving (new, again, refused), a record that cannot be
// read, and the busy strip while a save waits.

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QtTest>

#include "ProbeEditor.h"
#include "framework/MemoryTargets.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

namespace {

// The ID and shown caption of one record, as taken from a list row.
struct TNamed
{
    std::string ID, Name;
};

// Requests a single row with _ID and name. It throws when the collection is empty, so a test that
// needs demo data fails at once and names the collection.
TNamed FirstOf(const std::string &Collection)
{
    TMemoryListView list;
    RequestList(MainForm().MainHTTP(), list, Collection, 1, "_ID,name");
    if (list.Rows.empty())
        throw std::runtime_error("no " + Collection);
    return {list.Rows[0]->Key->ID(), list.Rows[0]->Caption};
}

// A tournament with a value for every member the probe binds.
std::string MakeTournament(const TNamed &Season, const TNamed &Type)
{
    // The member order here is the binding order that a later test expects in the sent body. "2"
    // for period_cnt selects the radio group's second item, which has ItemIndex 1. References are
    // objects carrying only _ID.
    const TJSON record = {
        {"name", "Кубок проверки"},
        {"end_date", "2027-03-31"},
        {"note", "заметка"},
        {"begin_date", "2026-11-01"},
        {"period_1_dur", "00:45:00"},
        {"overtime", true},
        {"timeouts", 2},
        {"win_score", 2.5},
        {"play_league", "СУПЕРЛИГА"},
        {"organizator", "Федерация"},
        {"period_cnt", "2"},
        {"season", {{"_ID", Season.ID}}},
        {"competition_type", {{"_ID", Type.ID}}},
        {"judges", {"Петров", "Сидоров"}},
    };
    std::string id;
    // An empty ID makes this a create; the new record's _ID comes back through id.
    RequestPut(MainForm().MainHTTP(), "tournaments", record, "", "apiv1/", true, id);
    return id;
}

TJSON Stored(const std::string &ID)
{
    // Reads the record straight from the server, not through any editor, so assertions see what
    // was actually stored.
    return RequestObject(MainForm().MainHTTP(), "apiv1/tournaments", ID);
}

int TournamentCount()
{
    TMemoryListView list;
    // Counts the listed tournaments. It is used to prove that a second save of a new record adds
    // no further record.
    RequestList(MainForm().MainHTTP(), list, "tournaments", 0, "_ID,name");
    return static_cast<int>(list.Rows.size());
}

void TypeText(QWidget *Widget, const QString &Text)
{
    // Sends one key event per character, with the character as its text, so the line edit takes it
    // as typed input. Its text-edited handler runs once per character: " осень" is 6 characters, 6
    // calls.
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

QPushButton *SaveButtonOf(QWidget *Window)
{
    // The save button is found by its object name, ConfirmButtonName.
    return Window->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
}

} // namespace

class TestEntryForm : public QObject
{
    Q_OBJECT

  private:
    // One demo server serves the whole run, started once in initTestCase. The main form is rebuilt
    // for every test, so Errors and the scripted answers and questions start empty each time.
    std::unique_ptr<hockeys::test::ServerProcess> FServer;
    std::unique_ptr<TTestMainForm> FMain;
    TNamed FSeason, FType;

  private slots:
    void initTestCase()
    {
        FServer = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
    }

    void init()
    {
        FMain = std::make_unique<TTestMainForm>(FServer->baseUrl());
        FSeason = FirstOf("seasons");
        FType = FirstOf("competition_types");
    }

    void cleanup()
    {
        // Unanswered is copied before reset destroys the main form and its Scripted object. It
        // must then be empty; otherwise its entries are joined with | in the failure message.
        const QStringList unanswered = FMain->Scripted->Unanswered;
        FMain.reset();
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u'|')));
    }

    void loadsEveryKindWithoutMarkingTheWindow()
    {
        const std::string id = MakeTournament(FSeason, FType);
        // The collection is passed empty, yet CollectionName still yields "tournaments", as the
        // next check shows.
        TfProbe editor(nullptr, id, "");
        QVERIFY(!editor.InitCalledAsNew);
        QCOMPARE(editor.CollectionName(), std::string("tournaments"));
        QCOMPARE(editor.Name->text(), QStringLiteral("Кубок проверки"));
        QCOMPARE(editor.Note->text(), QStringLiteral("заметка"));
        QCOMPARE(editor.BeginDate->date(), QDate(2026, 11, 1));
        QCOMPARE(editor.Period->time(), QTime(0, 45, 0));
        QVERIFY(editor.Overtime->isChecked());
        QCOMPARE(editor.Timeouts->value(), 2);
        QCOMPARE(editor.WinScore->value(), 2.5);
        QCOMPARE(editor.League->currentText(), QStringLiteral("СУПЕРЛИГА"));
        QCOMPARE(editor.Organizer->currentText(), QStringLiteral("Федерация"));
        // The stored "2" selected the second radio item.
        QCOMPARE(editor.Periods->ItemIndex(), 1);
        QCOMPARE(editor.Season->text(), QString::fromStdString(FSeason.Name));
        QCOMPARE(LinkOfEdit(editor.Season)->ID(), FSeason.ID);
        QCOMPARE(editor.CompetitionType.ID(), FType.ID);
        QCOMPARE(editor.Judges.Items, TJSON({"Петров", "Сидоров"}));
        QVERIFY(FMain->Errors.isEmpty());

        // The load changed every control, yet the window is not modified; the window's own handler
        // of the name field ran for the load as well.
        QVERIFY(!editor.Modify());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Редактирование турнира"));
        // The window's own name handler ran exactly once, for the load, even though the load left
        // the window unmodified.
        QCOMPARE(editor.OwnHandlerCalls, 1);
        QVERIFY(SaveButtonOf(&editor)->isEnabled());

        // Closing untouched asks nothing.
        editor.show();
        // reject on an unmodified, shown window closes it without asking anything.
        editor.reject();
        QVERIFY(!editor.isVisible());
        QVERIFY(FMain->Scripted->Questions.isEmpty());
    }

    void everyKindMarksTheWindowAndSavesWhatItShows()
    {
        const std::string id = MakeTournament(FSeason, FType);
        // The last row of the full season list. It differs from FSeason, the first row, only when
        // the demo data holds at least two seasons.
        const TNamed otherSeason = [] {
            TMemoryListView list;
            RequestList(MainForm().MainHTTP(), list, "seasons", 0, "_ID,name");
            return TNamed{list.Rows.back()->Key->ID(), list.Rows.back()->Caption};
        }();
        TfProbe editor(nullptr, id, "tournaments");

        // One change of each watched kind, made by code after the load, marks the window.
        const std::vector<std::function<void()>> changes = {
            [&] { editor.Name->setText(QStringLiteral("Кубок изменённый")); },
            [&] { editor.EndDate->setText(QStringLiteral("2027-04-30")); },
            [&] { editor.BeginDate->setDate(QDate(2026, 12, 5)); },
            [&] { editor.Period->setTime(QTime(0, 30, 0)); },
            [&] { editor.Overtime->setChecked(false); },
            [&] { editor.Timeouts->setValue(3); },
            [&] { editor.WinScore->setValue(3.25); },
            [&] { editor.League->setCurrentIndex(0); },
            [&] { editor.Organizer->setEditText(QStringLiteral("ФХМР")); },
            [&] { editor.Periods->SetItemIndex(2); },
            [&] {
                LinkOfEdit(editor.Season)->SetID(otherSeason.ID);
                editor.Season->setText(QString::fromStdString(otherSeason.Name));
            },
        };
        // Modify is cleared before each change, so every change alone must set it and add " *" to
        // the title. The index i in the failure message names the kind that failed.
        for (std::size_t i = 0; i < changes.size(); ++i) {
            editor.SetModify(false);
            changes[i]();
            QVERIFY2(editor.Modify(), qPrintable(QString::number(i)));
            QCOMPARE(editor.windowTitle(), QStringLiteral("Редактирование турнира *"));
        }
        // A label is shown, not edited: a change of its text is no change of the record.
        editor.SetModify(false);
        editor.Note->setText(QStringLiteral("другая заметка"));
        QVERIFY(!editor.Modify());
        // The modified state is set again so that the save goes ahead with all the changes above.
        editor.SetModify(true);

        // A successful save clears Modify and drops the title mark. The record keeps its _ID.
        QVERIFY(editor.PutEntry());
        QVERIFY(!editor.Modify());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Редактирование турнира"));
        QCOMPARE(editor.JsonID(), id);

        // The body went out in the binding order.
        const TJSON sent = ParseJSON(FMain->MainHTTP().RequestText);
        std::vector<std::string> order;
        for (const auto &member : sent.items())
            order.push_back(member.key());
        QCOMPARE(order, (std::vector<std::string>{"name", "end_date", "note", "begin_date", "period_1_dur", "overtime",
                                                  "timeouts", "win_score", "play_league", "organizator", "period_cnt",
                                                  "season", "competition_type", "judges"}));

        const TJSON stored = Stored(id);
        QCOMPARE(stored["name"], TJSON("Кубок изменённый"));
        QCOMPARE(stored["end_date"], TJSON("2027-04-30"));
        // The label's new text is still sent and stored, even though changing it did not mark the
        // window.
        QCOMPARE(stored["note"], TJSON("другая заметка"));
        QCOMPARE(stored["begin_date"], TJSON("2026-12-05"));
        QCOMPARE(stored["period_1_dur"], TJSON("00:30:00"));
        QCOMPARE(stored["overtime"], TJSON(false));
        QCOMPARE(stored["timeouts"], TJSON(3));
        QCOMPARE(stored["win_score"], TJSON(3.25));
        // setCurrentIndex(0) saves that item's text, and SetItemIndex(2) saves "3".
        QCOMPARE(stored["play_league"], TJSON("ВЫСШАЯ ЛИГА"));
        QCOMPARE(stored["organizator"], TJSON("ФХМР"));
        QCOMPARE(stored["period_cnt"], TJSON("3"));
        QCOMPARE(stored["season"]["_ID"], TJSON(otherSeason.ID));
        QCOMPARE(stored["competition_type"]["_ID"], TJSON(FType.ID));
        QCOMPARE(stored["judges"], TJSON({"Петров", "Сидоров"}));
    }

    void anUnknownRadioTextLeavesTheMemberOutAndTheStoredValueAlone()
    {
        const std::string id = MakeTournament(FSeason, FType);
        std::string answer;
        // The stored period_cnt becomes "5", which no radio item matches. The group loads as
        // unselected (-1), the member is left out of the body, and the save leaves "5" on the
        // server.
        RequestPut(FMain->MainHTTP(), "tournaments", TJSON{{"period_cnt", "5"}}, id, "apiv1/", true, answer);
        TfProbe editor(nullptr, id, "tournaments");
        QCOMPARE(editor.Periods->ItemIndex(), -1);
        QVERIFY(!BuildControlsObject(editor.JsonDef()).contains("period_cnt"));
        QVERIFY(editor.PutEntry());
        QCOMPARE(Stored(id)["period_cnt"], TJSON("5"));
    }

    void aMemberThatCannotBeLoadedIsReportedAndTheOthersLoad()
    {
        const std::string id = MakeTournament(FSeason, FType);
        std::string answer;
        // "judges" is stored as sent: a text where the array holder wants an array.
        RequestPut(FMain->MainHTTP(), "tournaments", TJSON{{"judges", "нет"}}, id, "apiv1/", true, answer);
        TfProbe editor(nullptr, id, "tournaments");
        // Exactly one error is reported, ending with the member's name. The other members still
        // load, and LoadFailed stays false, so saving remains possible.
        QCOMPARE(FMain->Errors.size(), 1);
        QVERIFY(FMain->Errors[0].endsWith(QStringLiteral("| Failed to assign to TKestalArray for judges")));
        QCOMPARE(editor.Name->text(), QStringLiteral("Кубок проверки"));
        QVERIFY(!editor.LoadFailed());
        QVERIFY(!editor.Modify());
    }

    void aNewRecordIsCreatedOnceAndThenChanged()
    {
        const int before = TournamentCount();
        TfProbe editor(nullptr, "", "tournaments");
        QVERIFY(editor.InitCalledAsNew);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Новый турнир"));
        editor.Name->setText(QStringLiteral("Новый кубок"));
        editor.EndDate->setText(QStringLiteral("2027-01-01"));
        QVERIFY(editor.Modify());
        // The first save of a new record posts to the collection URL and receives an _ID. The
        // second save goes to that URL plus /_ID, so the count stays at before + 1.
        QVERIFY(editor.PutEntry());
        const std::string id = editor.JsonID();
        QVERIFY(!id.empty());
        QCOMPARE(FMain->MainHTTP().LastURL, FServer->baseUrl() + "apiv1/tournaments");
        QCOMPARE(TournamentCount(), before + 1);

        editor.Name->setText(QStringLiteral("Новый кубок, второе сохранение"));
        QVERIFY(editor.PutEntry());
        QCOMPARE(editor.JsonID(), id);
        QCOMPARE(FMain->MainHTTP().LastURL, FServer->baseUrl() + "apiv1/tournaments/" + id);
        QCOMPARE(TournamentCount(), before + 1);
        QCOMPARE(Stored(id)["name"], TJSON("Новый кубок, второе сохранение"));
    }

    void typingMarksOnceAndTheCloseQuestionDecides()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.Name->setFocus();
        editor.Name->end(false);
        TypeText(editor.Name, QStringLiteral(" осень"));
        QCOMPARE(editor.windowTitle(), QStringLiteral("Редактирование турнира *"));
        // 1 call from the load plus 6 typed characters.
        QCOMPARE(editor.OwnHandlerCalls, 1 + 6);

        // Escape: the question; No keeps the window open with what was typed.
        FMain->Scripted->Answers = {false};
        // Escape asks the unsaved-changes question. The scripted No keeps the window open with the
        // typed text intact.
        QTest::keyClick(editor.Name, Qt::Key_Escape);
        QCOMPARE(FMain->Scripted->Questions,
                 QStringList{QStringLiteral("Имеются несохраненные данные, выйти без сохранения?")});
        QVERIFY(editor.isVisible());
        QCOMPARE(editor.Name->text(), QStringLiteral("Кубок проверки осень"));

        // The window's close button asks as well; Yes closes without saving.
        FMain->Scripted->Answers = {true};
        // close() returns true after the Yes. The result is Rejected and the server still holds
        // the name as loaded.
        QVERIFY(editor.close());
        QCOMPARE(FMain->Scripted->Questions.size(), 2);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(Stored(id)["name"], TJSON("Кубок проверки"));
    }

    void enterSavesAndClosesWithOK()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        editor.Name->setFocus();
        editor.Name->selectAll();
        TypeText(editor.Name, QStringLiteral("Кубок Енисея"));
        // Return saves and closes with Accepted. No question is asked, since the save cleared the
        // modified state.
        QTest::keyClick(editor.Name, Qt::Key_Return);
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY(FMain->Scripted->Questions.isEmpty());
        QCOMPARE(Stored(id)["name"], TJSON("Кубок Енисея"));
    }

    void anEditorLargerThanTheScreenOpensWithinIt()
    {
        // Designed for a large screen; its button bar must stay within reach on a small one.
        TfProbe editor(nullptr, "", "tournaments");
        const QRect screen = editor.screen()->availableGeometry();
        // The window is made 300 px wider and 200 px taller than the available area. After show,
        // both its geometry and the save button's bottom-right corner must lie inside that area.
        editor.resize(screen.width() + 300, screen.height() + 200);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QVERIFY2(screen.contains(editor.geometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                    .arg(editor.x())
                                                                    .arg(editor.y())
                                                                    .arg(editor.width())
                                                                    .arg(editor.height())));
        QVERIFY(screen.contains(SaveButtonOf(&editor)->mapToGlobal(SaveButtonOf(&editor)->rect().bottomRight())));
        editor.SetModify(false);

        // One that fits opens centred over its owner, as every dialog does.
        QWidget owner;
        // The owner sits at offset 40,60 with half the screen's size. A 200x150 child must open
        // with its centre within a Manhattan distance of 40 px of the owner's centre.
        owner.setGeometry(screen.x() + 40, screen.y() + 60, screen.width() / 2, screen.height() / 2);
        owner.show();
        TfProbe small(&owner, "", "tournaments");
        small.resize(200, 150);
        small.show();
        QVERIFY(QTest::qWaitForWindowExposed(&small));
        QVERIFY2((small.geometry().center() - owner.geometry().center()).manhattanLength() < 40,
                 qPrintable(QStringLiteral("%1,%2").arg(small.x()).arg(small.y())));
    }

    void aRefusedSaveKeepsTheWindowOpenModifiedAndFilled()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        // "к весне" is not a date, so the server refuses the save. Exactly one error naming
        // end_date is expected. The window stays shown, enabled and modified, keeps the typed
        // text, and leaves no busy panel or override cursor behind.
        editor.EndDate->setText(QStringLiteral("к весне"));
        SaveButtonOf(&editor)->click();
        QCOMPARE(FMain->Errors.size(), 1);
        QVERIFY2(FMain->Errors[0].contains(QStringLiteral("end_date")), qPrintable(FMain->Errors[0]));
        QVERIFY(editor.isVisible());
        QVERIFY(editor.isEnabled());
        QVERIFY(editor.Modify());
        QCOMPARE(editor.windowTitle(), QStringLiteral("Редактирование турнира *"));
        QCOMPARE(editor.EndDate->text(), QStringLiteral("к весне"));
        QCOMPARE(Stored(id)["end_date"], TJSON("2027-03-31"));
        QVERIFY(editor.findChild<QWidget *>(QStringLiteral("FormLoadPanel")) == nullptr);
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Put right, the same window saves.
        editor.EndDate->setText(QStringLiteral("2027-04-01"));
        SaveButtonOf(&editor)->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
    }

    void aSaveWithoutConnectionReachesTheApplicationHandler()
    {
        // This test uses its own server and main form, so stopping the server leaves FServer
        // running for the other tests. The failure arrives through Shown, not Errors, and the new
        // record gets no _ID.
        auto server = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        TTestMainForm main(server->baseUrl());
        TfProbe editor(nullptr, "", "tournaments");
        editor.show();
        editor.Name->setText(QStringLiteral("Не дойдёт"));
        server->stop();
        SaveButtonOf(&editor)->click();
        QCOMPARE(main.Scripted->Shown.size(), 1);
        QVERIFY(editor.isVisible());
        QVERIFY(editor.isEnabled());
        QVERIFY(editor.Modify());
        QVERIFY(editor.JsonID().empty());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
    }

    void theBusyStripShowsWhileTheSaveWaits()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        editor.Name->setText(QStringLiteral("Кубок ожидания"));
        bool seen = false, disabled = false;
        QString text;
        // Runs inside the wait of the save's request.
        QTimer::singleShot(0, &editor, [&] {
            auto *panel = editor.findChild<QWidget *>(QStringLiteral("FormLoadPanel"));
            seen = panel && panel->isVisible();
            disabled = !editor.isEnabled();
            if (panel)
                for (auto *label : panel->findChildren<QLabel *>())
                    text += label->text();
        });
        // After the save returns, the busy panel is destroyed (findChild finds nothing) and the
        // window is enabled again.
        QVERIFY(editor.PutEntry());
        QVERIFY(seen);
        QVERIFY(disabled);
        QCOMPARE(text, QStringLiteral("Загрузка ..."));
        QVERIFY(editor.findChild<QWidget *>(QStringLiteral("FormLoadPanel")) == nullptr);
        QVERIFY(editor.isEnabled());
    }

    void aCloseAskedForDuringTheSaveWaitsForIt()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        editor.Name->setText(QStringLiteral("Кубок терпения"));
        // The reject arrives while PutEntry waits. It does not close the window during the save;
        // QTRY_VERIFY then waits for the deferred close.
        QTimer::singleShot(0, &editor, [&] { editor.reject(); });
        QVERIFY(editor.PutEntry());
        QVERIFY(editor.isVisible());
        // Saved meanwhile, so the deferred close asks nothing.
        QTRY_VERIFY(!editor.isVisible());
        QVERIFY(FMain->Scripted->Questions.isEmpty());
        QCOMPARE(Stored(id)["name"], TJSON("Кубок терпения"));
    }

    void aRecordThatCannotBeReadIsNeverOverwritten_data()
    {
        // Two cases: an ID the server answers as unknown, and an existing record whose server is
        // stopped before the load.
        QTest::addColumn<bool>("deadServer");
        QTest::newRow("unknown _ID") << false;
        QTest::newRow("no connection") << true;
    }

    void aRecordThatCannotBeReadIsNeverOverwritten()
    {
        QFETCH(bool, deadServer);
        auto server = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
        TTestMainForm main(server->baseUrl());
        const std::string id = deadServer ? MakeTournament(FirstOf("seasons"), FirstOf("competition_types"))
                                          : std::string("no-such-record");
        if (deadServer)
            server->stop();

        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        QVERIFY(editor.LoadFailed());
        // An unknown ID is reported as one error. A dead connection adds none to Errors, yet both
        // cases mark the load as failed and disable the save button.
        QCOMPARE(main.Errors.size(), deadServer ? 0 : 1);
        auto *reason = editor.findChild<QLabel *>(QStringLiteral("LoadFailed"));
        QVERIFY(reason && reason->isVisible());
        QCOMPARE(reason->text(),
                 QStringLiteral("Запись не загружена: сохранение отключено, чтобы не затереть данные на сервере"));
        QVERIFY(!SaveButtonOf(&editor)->isEnabled());

        // Whoever calls PutEntry anyway is told so and nothing is sent.
        if (deadServer) {
            // The restarted server's address is set on the client, so a request, had one been
            // sent, would reach it. An unchanged LastURL therefore proves PutEntry sent nothing.
            server->start();
            main.MainHTTP().BaseAddress = server->baseUrl();
        }
        editor.Name->setText(QStringLiteral("Пусто"));
        const std::string lastURL = main.MainHTTP().LastURL;
        QVERIFY(!editor.PutEntry());
        QCOMPARE(main.MainHTTP().LastURL, lastURL);
        QCOMPARE(main.Scripted->Shown.last(), reason->text());
        if (deadServer)
            QCOMPARE(RequestObject(main.MainHTTP(), "apiv1/tournaments", id)["name"], TJSON("Кубок проверки"));

        // Cancel still closes (after the question, since the name was typed).
        main.Scripted->Answers = {true};
        editor.reject();
        QVERIFY(!editor.isVisible());
    }

    void backspaceEmptiesAReferenceFieldWhichThenSavesNull()
    {
        const std::string id = MakeTournament(FSeason, FType);
        TfProbe editor(nullptr, id, "tournaments");
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // The season field is read-only: a typed letter changes neither its text nor Modify.
        QVERIFY(editor.Season->isReadOnly());
        editor.Season->setFocus();
        TypeText(editor.Season, QStringLiteral("х"));
        QCOMPARE(editor.Season->text(), QString::fromStdString(FSeason.Name));
        QVERIFY(!editor.Modify());

        // Backspace clears both the shown name and the link's ID and marks the window. The save
        // then sends null for season, and null is stored.
        QTest::keyClick(editor.Season, Qt::Key_Backspace);
        QCOMPARE(editor.Season->text(), QString());
        QCOMPARE(LinkOfEdit(editor.Season)->ID(), std::string());
        QVERIFY(editor.Modify());
        QVERIFY(editor.PutEntry());
        QCOMPARE(ParseJSON(FMain->MainHTTP().RequestText)["season"], TJSON(nullptr));
        QCOMPARE(Stored(id)["season"], TJSON(nullptr));

        // Delete on an empty field changes nothing more.
        QTest::keyClick(editor.Season, Qt::Key_Delete);
        QCOMPARE(LinkOfEdit(editor.Season)->ID(), std::string());
        // The save cleared Modify, and Delete on an already empty link does not set it again.
        QVERIFY(!editor.Modify());
    }

    void theFactoryMakesTheEditorOfItsClass()
    {
        TEntryRecordClass descriptor(true);
        descriptor.EntryClass = EditorClass<TfProbe>();
        // Each EditorClass<TfProbe>() call returns the same object, so pointer equality holds.
        QCOMPARE(EditorClass<TfProbe>().get(), descriptor.EntryClass.get());
        const TEntryFormFactory *factory = EditorFactoryOf(descriptor);
        QVERIFY(factory);
        std::unique_ptr<TEntryForm> editor(factory->Create(nullptr, "", "tournaments"));
        QVERIFY(dynamic_cast<TfProbe *>(editor.get()));
        QCOMPARE(editor->windowTitle(), QStringLiteral("Новый турнир"));
        // A descriptor without an EntryClass has no factory.
        QVERIFY(EditorFactoryOf(TEntryRecordClass(true)) == nullptr);
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before the test object creates any widget.
    QApplication app(argc, argv);
    TestEntryForm test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_entry_form.moc"
