// The main window's record actions against the real league server and the program's own editors:
// adding, editing (under an active search, with the twin in the full list) and copying records,
// the season preset of a new tournament, and the application of a tournament.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

#include "ShellTestKit.h"
#include "framework/EntryForm.h"
#include "framework/QtListTargets.h"
#include "framework/uSelectReference.h"
#include "kit/ScriptedMessages.h"
#include "server/ServerProcess.h"
#include "shell/Application.h"
#include "shell/ListViewEx.h"
#include "shell/uMain.h"
#include "references/uSingleEntryReference.h"
#include "tournaments/uApplyForTournament.h"
#include "tournaments/uTournament.h"

namespace {

QString Q(const std::string &s)
{
    return QString::fromStdString(s);
}

QString Q(const TJSON &Value)
{
    return Q(JSONValueText(Value));
}

// Looks up a line edit by object name anywhere under the editor, since findChild searches all
// descendants; a wrong name yields nullptr, and the test then crashes at its first use instead of
// failing cleanly.
QLineEdit *Field(QWidget *Editor, const char *Name)
{
    return Editor->findChild<QLineEdit *>(QString::fromLatin1(Name));
}

// Presses the editor's confirm button, found by ConfirmButtonName, with a real mouse click, so the
// save goes through the same path as a user's confirm instead of calling the editor's methods
// directly.
void Save(QWidget *Editor)
{
    QTest::mouseClick(Editor->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName)), Qt::LeftButton);
}

// Collects one column's text from the top-level rows in display order, ignoring children, so a
// whole list can be compared with a QStringList in one step.
QStringList Column(const QTreeWidget *List, int Column)
{
    QStringList texts;
    for (int i = 0; i < List->topLevelItemCount(); ++i)
        texts << List->topLevelItem(i)->text(Column);
    return texts;
}

// Owns the main window built with a scripted message service; Messages is a non-owning pointer to
// that service and stays valid only while Window lives.
struct TMainUnderTest
{
    TScriptedMessages *Messages = nullptr;
    std::unique_ptr<TfMain> Window;

    TMainUnderTest()
    {
        // The pointer is taken before the unique_ptr moves into the window, because after the move
        // messages is empty and the service is reachable only through the window.
        auto messages = std::make_unique<TScriptedMessages>();
        Messages = messages.get();
        Window = std::make_unique<TfMain>(std::move(messages));
        Window->show();
        // Activates the window so key clicks sent to its widgets are delivered and its shortcuts
        // work.
        QApplication::setActiveWindow(Window.get());
        QTest::qWait(50); // the first show's load of the recent games
    }
    template <class T>
    T *Find(const char *Name) const
    {
        return Window->findChild<T *>(QString::fromLatin1(Name));
    }
    QTreeWidget *Tree() const { return Find<QTreeWidget>("navigation"); }
    // Opens a collection the way a user does: the second top-level node shows the references page,
    // the tile at index Tile is made current, and Return on the tiles opens that collection's list
    // page.
    void OpenCollection(int Tile)
    {
        Tree()->setCurrentItem(Tree()->topLevelItem(1));
        auto *tiles = Find<QListWidget>("references");
        tiles->setCurrentItem(tiles->item(Tile));
        QTest::keyClick(tiles, Qt::Key_Return);
    }
};

// Index of the "Стадионы" tile in the references page; the tile titles, in order, are Люди, Списки
// команд, Погодные условия, Стадионы, Виды соревнований and Сезоны, so index 3 is stadiums.
constexpr int TileStadiums = 3;

} // namespace

class TestMainRecords : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FWork;

  private slots:
    // Each test gets a fresh working folder, so anything the program writes relative to the
    // current directory stays within that test and is removed with it.
    void init()
    {
        FWork = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(FWork->path()));
    }
    // Destroying the QTemporaryDir removes the folder and everything in it.
    void cleanup() { FWork.reset(); }

    void editingUnderASearchUpdatesTheRowAndItsTwinOnly()
    {
        // A fresh demo server per test, so records added here never leak into the counts another
        // test expects.
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        // Two stadiums alike in every text: only the one edited may change.
        const std::string first = league.Add("stadiums", {{"name", "Дворец спорта"}});
        const std::string second = league.Add("stadiums", {{"name", "Дворец спорта"}});
        // The backend is set before TMainUnderTest is built, because its constructor shows the
        // window and that first show already loads from the server.
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.OpenCollection(TileStadiums);
        auto *visible = main.Find<TListViewEx>("referenceList");
        auto *full = main.Find<QTreeWidget>("referenceFullList");
        // The demo league's 4 stadiums plus the 2 added give 6; QTRY because the list fills after
        // the page opens.
        QTRY_COMPARE(visible->topLevelItemCount(), 6);
        auto *search = main.Find<QLineEdit>("searchBox");
        // The lower-case "дворец" still matches both "Дворец спорта" rows, so the search is
        // case-insensitive and leaves exactly the two twins.
        TypeText(search, QStringLiteral("дворец"));
        QCOMPARE(visible->topLevelItemCount(), 2);
        QTreeWidgetItem *row = visible->topLevelItem(1);
        // Row 1 is checked to be the second record, so the edit below targets `second` and leaves
        // `first` as the untouched twin.
        QCOMPARE(Q(EntryKeyOf(row)->ID()), Q(second));
        row->setSelected(true);
        auto *edit = main.Find<QPushButton>("editRecord");
        QVERIFY(edit->isEnabled());

        // The handler is registered before the click that opens the editor, so it is ready to
        // drive the editor as soon as the editor appears.
        WhenModal<TSingleEntryReference>([&](TSingleEntryReference *editor) {
            QVERIFY(!visible->isEnabled()); // the list holds still while its row is edited
            QCOMPARE(Field(editor, "name")->text(), QStringLiteral("Дворец спорта"));
            Field(editor, "name")->setText(QStringLiteral("Дворец спорта «Арена»"));
            Save(editor);
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        // The list is enabled again only once the editor has closed and the save has finished, so
        // QTRY waits for that before the rows are checked.
        QTRY_VERIFY(visible->isEnabled());
        QCOMPARE(visible->topLevelItem(1)->text(0), QStringLiteral("Дворец спорта «Арена»"));
        // Read back from the server by id: the changed name must land on `second`, while `first`,
        // with the same old text, keeps its name.
        QCOMPARE(Q(league.Get("stadiums", second)["name"]), QStringLiteral("Дворец спорта «Арена»"));
        QCOMPARE(Q(league.Get("stadiums", first)["name"]), QStringLiteral("Дворец спорта"));

        // Clearing the search shows the edited values, and only on the edited record's row.
        QTest::keyClick(search, Qt::Key_Escape);
        // Escape clears the search, so all 6 rows return.
        QCOMPARE(visible->topLevelItemCount(), 6);
        // Both the visible list and the hidden full list are walked, and each row is matched by
        // its record id rather than its position. Exactly one row per list may show the new name,
        // proving the twin in the full list was updated as well.
        for (const QTreeWidget *list : {static_cast<const QTreeWidget *>(visible), static_cast<const QTreeWidget *>(full)})
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const QString id = Q(EntryKeyOf(list->topLevelItem(i))->ID());
                if (id == Q(second))
                    QCOMPARE(list->topLevelItem(i)->text(0), QStringLiteral("Дворец спорта «Арена»"));
                if (id == Q(first))
                    QCOMPARE(list->topLevelItem(i)->text(0), QStringLiteral("Дворец спорта"));
            }
        // The search finds the new name.
        TypeText(search, QStringLiteral("арена"));
        // Only the edited record contains "арена", so the search index must already know the new
        // text.
        QCOMPARE(Column(visible, 0), QStringList{QStringLiteral("Дворец спорта «Арена»")});

        // Cancelling the editor changes nothing.
        visible->topLevelItem(0)->setSelected(true);
        // The plain entry form type is enough here, since the handler only types into a field and
        // rejects.
        WhenModal<TEntryForm>([&](TEntryForm *editor) {
            Field(editor, "name")->setText(QStringLiteral("Не то"));
            // Rejecting an editor with changes asks a question; the scripted yes lets it close
            // without saving.
            main.Messages->Answers = {true}; // "leave without saving?" yes
            editor->reject();
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(visible->isEnabled());
        // Neither the visible row nor the server record may show "Не то" after the cancel.
        QCOMPARE(visible->topLevelItem(0)->text(0), QStringLiteral("Дворец спорта «Арена»"));
        QCOMPARE(Q(league.Get("stadiums", second)["name"]), QStringLiteral("Дворец спорта «Арена»"));
    }

    // Verifies that one running action blocks a second one, here a second click on edit while its
    // editor is already open.
    void aSecondActionWhileOneRunsIsIgnored()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.OpenCollection(TileStadiums);
        auto *visible = main.Find<TListViewEx>("referenceList");
        QTRY_VERIFY(visible->topLevelItemCount() > 0);
        visible->topLevelItem(0)->setSelected(true);
        auto *edit = main.Find<QPushButton>("editRecord");

        // The button pressed again while its record's editor is on its way: no second editor.
        int opened = 0;
        // While the editor is open, a timer checks every 20 ms for any other modal widget, counts
        // it and hides it, so a second editor would be recorded and the test would not hang on it.
        WhenModal<TSingleEntryReference>([&](TSingleEntryReference *editor) {
            opened = 1;
            QTimer stranger;
            stranger.setInterval(20);
            QObject::connect(&stranger, &QTimer::timeout, [&] {
                if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != editor) {
                    ++opened;
                    modal->hide();
                }
            });
            stranger.start();
            // click() emits the button's signal directly, bypassing the modal block that a mouse
            // click would meet, so the window's handler is really asked to act a second time.
            edit->click();
            stranger.stop();
            editor->reject();
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_VERIFY(visible->isEnabled());
        // Only the first editor was opened; the guard swallowed the second press.
        QCOMPARE(opened, 1);

        // Once it is closed the actions work again.
        WhenModal<TSingleEntryReference>([&](TSingleEntryReference *editor) {
            ++opened;
            editor->reject();
        });
        QTest::mouseClick(edit, Qt::LeftButton);
        QTRY_COMPARE(opened, 2);
    }

    void aNewRecordJoinsBothListsAsTheOnlySelectedRow()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.OpenCollection(TileStadiums);
        auto *visible = main.Find<TListViewEx>("referenceList");
        auto *full = main.Find<QTreeWidget>("referenceFullList");
        // The demo league alone has 4 stadiums.
        QTRY_COMPARE(visible->topLevelItemCount(), 4);
        // Selecting an old row first shows that after the add the selection moves entirely to the
        // new row.
        visible->topLevelItem(0)->setSelected(true);

        WhenModal<TEntryForm>([&](TEntryForm *editor) {
            // A new record's editor starts with an empty name.
            QCOMPARE(Field(editor, "name")->text(), QString());
            Field(editor, "name")->setText(QStringLiteral("Стадион «Водник»"));
            Save(editor);
        });
        QTest::mouseClick(main.Find<QPushButton>("addRecord"), Qt::LeftButton);
        // The new record is appended at the end, index 4, in both the visible and the full list,
        // rather than sorted in.
        QTRY_COMPARE(visible->topLevelItemCount(), 5);
        QCOMPARE(full->topLevelItemCount(), 5);
        QCOMPARE(visible->topLevelItem(4)->text(0), QStringLiteral("Стадион «Водник»"));
        QCOMPARE(full->topLevelItem(4)->text(0), QStringLiteral("Стадион «Водник»"));
        QCOMPARE(visible->selectedItems(), QList<QTreeWidgetItem *>{visible->topLevelItem(4)});
        // The row pair and the server all agree on the one id the save produced.
        const std::string id = EntryKeyOf(visible->topLevelItem(4))->ID();
        QCOMPARE(EntryKeyOf(full->topLevelItem(4))->ID(), id);
        QCOMPARE(Q(TLeague(server.baseUrl()).Get("stadiums", id)["name"]), QStringLiteral("Стадион «Водник»"));
        // The search knows the new row.
        TypeText(main.Find<QLineEdit>("searchBox"), QStringLiteral("водник"));
        QCOMPARE(Column(visible, 0), QStringList{QStringLiteral("Стадион «Водник»")});
    }

    void copyingATournamentSavesANewRecordAndLeavesTheOriginal()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        // Top-level node 2 is the tournaments page.
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(2));
        auto *list = main.Find<TListViewEx>("tournaments");
        // The demo league has one tournament.
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        const std::string original = EntryKeyOf(list->topLevelItem(0))->ID();
        const TJSON before = league.Get("tournaments", original);
        auto *copy = main.Find<QPushButton>("copyTournament");
        // Copy needs a selected tournament; it is enabled only once a row is selected.
        QVERIFY(!copy->isEnabled());
        list->topLevelItem(0)->setSelected(true);
        QVERIFY(copy->isEnabled());

        WhenModal<TfTournament>([&](TfTournament *editor) {
            // The editor opens filled from the copied record, including its season's name through
            // the linked object.
            QCOMPARE(Field(editor, "name")->text(), Q(before["name"])); // the copied record's data
            QCOMPARE(Field(editor, "season")->text(), Q(before["season"]["name"]));
            Field(editor, "name")->setText(QStringLiteral("Кубок России 2027"));
            Save(editor);
        });
        QTest::mouseClick(copy, Qt::LeftButton);
        // The copy is a second row, selected alone, with the season shown in column 5.
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        QTreeWidgetItem *row = list->topLevelItem(1);
        QCOMPARE(row->text(0), QStringLiteral("Кубок России 2027"));
        QCOMPARE(row->text(5), Q(before["season"]["name"]));
        QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem *>{row});
        const std::string made = EntryKeyOf(row)->ID();
        // A distinct id proves a new record was created rather than the original being
        // overwritten.
        QVERIFY(made != original);
        const TJSON copied = league.Get("tournaments", made);
        // Fields the editor showed and fields it did not both carry over from the original.
        QCOMPARE(Q(copied["play_league"]), Q(before["play_league"]));
        QCOMPARE(Q(copied["period_1_dur"]), Q(before["period_1_dur"])); // the rules came along
        // The original record is unchanged in every field, compared as a whole JSON value.
        QVERIFY(league.Get("tournaments", original) == before);
    }

    void aNewTournamentGoesIntoTheSelectedSeason()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        // Expanding the tournaments node fetches the seasons as its children; the demo league has
        // 2.
        QTreeWidgetItem *node = main.Tree()->topLevelItem(2);
        main.Tree()->setCurrentItem(node);
        node->setExpanded(true);
        QTRY_COMPARE(node->childCount(), 2);
        main.Tree()->setCurrentItem(node->child(0)); // 2025/2026, no tournaments yet
        auto *list = main.Find<TListViewEx>("tournaments");
        auto *add = main.Find<QPushButton>("addTournament");

        WhenModal<TfTournament>([&](TfTournament *editor) {
            QCOMPARE(Field(editor, "season")->text(), QStringLiteral("2025/2026"));
            // The season field holds a link to the node's season record, not just its text, so the
            // saved tournament points at that id.
            QCOMPARE(Q(LinkOfEdit(Field(editor, "season"))->ID()), Q(EntryKeyOf(node->child(0))->ID()));
            Field(editor, "name")->setText(QStringLiteral("Кубок области"));
            editor->findChild<QComboBox *>(QStringLiteral("period_cnt"))->setCurrentIndex(1);
            Save(editor);
        });
        QTest::mouseClick(add, Qt::LeftButton);
        QTRY_COMPARE(list->topLevelItemCount(), 1);
        QCOMPARE(list->topLevelItem(0)->text(0), QStringLiteral("Кубок области"));
        QCOMPARE(list->topLevelItem(0)->text(5), QStringLiteral("2025/2026"));
        const TJSON made = league.Get("tournaments", EntryKeyOf(list->topLevelItem(0))->ID());
        // The server stored the season by the child node's id.
        QCOMPARE(Q(made["season"]["_ID"]), Q(EntryKeyOf(node->child(0))->ID()));

        // With "Турниры" itself selected no season is preset.
        main.Tree()->setCurrentItem(node);
        // The initial text differs from the expected empty string, so the comparison also proves
        // the editor did open.
        QString season = QStringLiteral("not asked");
        WhenModal<TfTournament>([&](TfTournament *editor) {
            season = Field(editor, "season")->text();
            editor->reject();
        });
        QTest::mouseClick(add, Qt::LeftButton);
        QCOMPARE(season, QString());
    }

    void theApplicationIsOpenedOrAskedForBeforeOneIsCreated()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TLeague league(server.baseUrl());
        // A tournament with no application; the demo tournament already has one.
        league.Add("tournaments", {{"name", "Без заявки"}});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        main.Tree()->setCurrentItem(main.Tree()->topLevelItem(2));
        auto *list = main.Find<TListViewEx>("tournaments");
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        auto *application = main.Find<QPushButton>("applyForTournament");
        // The row order is not assumed: the new tournament is found by its text and the other row
        // is the demo one.
        QTreeWidgetItem *without = list->findItems(QStringLiteral("Без заявки"), Qt::MatchExactly).value(0);
        QTreeWidgetItem *with = list->topLevelItem(0) == without ? list->topLevelItem(1) : list->topLevelItem(0);
        QVERIFY(without);
        // Deleting a tournament is not offered on this page.
        QVERIFY(main.Find<QPushButton>("deleteTournament")->isHidden());

        // No application: asked first; No opens nothing.
        without->setSelected(true);
        // No is scripted for the question, so the check that no modal is open proves that No opens
        // nothing.
        main.Messages->Answers = {false};
        QTest::mouseClick(application, Qt::LeftButton);
        QCOMPARE(main.Messages->Questions, QStringList{QStringLiteral("Заявки на турнир не существует. Создать ?")});
        QVERIFY(!QApplication::activeModalWidget());
        // Yes opens a new application for that tournament.
        QString tournament;
        WhenModal<TfApplyForTournament>([&](TfApplyForTournament *editor) {
            tournament = Field(editor, "tournament")->text();
            editor->reject();
        });
        main.Messages->Answers = {true};
        QTest::mouseClick(application, Qt::LeftButton);
        QCOMPARE(tournament, QStringLiteral("Без заявки"));

        // The demo tournament has its application: it opens at once, no question.
        list->clearSelection();
        with->setSelected(true);
        std::string opened;
        WhenModal<TfApplyForTournament>([&](TfApplyForTournament *editor) {
            // JsonID gives the opened application's record id, which is then read back from the
            // server.
            opened = editor->JsonID();
            editor->reject();
        });
        QTest::mouseClick(application, Qt::LeftButton);
        QVERIFY(!opened.empty());
        // The opened application belongs to the selected tournament.
        QCOMPARE(Q(league.Get("applies-for-tournament", opened)["tournament"]["_ID"]), Q(EntryKeyOf(with)->ID()));
        // Still the two earlier questions: an existing application opens without asking.
        QCOMPARE(main.Messages->Questions.size(), 2);
    }

    void aCollectionWithoutAnEditorSaysSo()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TMainUnderTest main;
        // Removing the stadiums' editor class makes adding a stadium hit the no-editor path.
        main.Window->SetEditorClass("stadiums", nullptr);
        main.OpenCollection(TileStadiums);
        auto *visible = main.Find<TListViewEx>("referenceList");
        QTRY_COMPARE(visible->topLevelItemCount(), 4);
        QTest::mouseClick(main.Find<QPushButton>("addRecord"), Qt::LeftButton);
        QCOMPARE(main.Messages->Shown.size(), 1);
        // The message names the collection by its tile title in «» quotes.
        QVERIFY(main.Messages->Shown.first().contains(QStringLiteral("«Стадионы»")));
        QCOMPARE(visible->topLevelItemCount(), 4);
        // The failed action changes no rows and leaves the list enabled again.
        QVERIFY(visible->isEnabled());
    }
};

int main(int argc, char *argv[])
{
    // The temporary config folder lives until qExec returns, and the variable is set before the
    // application is built, so every setting the program saves in this run goes there.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    THockeysApplication app(argc, argv);
    TestMainRecords test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_records.moc"
