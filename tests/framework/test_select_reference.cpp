// The record picker and the reference field against a real server: filters, search, single and
// multiple choice, the collection-path form over an application's players, adding and changing
// through the main window, and the field's button.

#include <QApplication>
#include <QPushButton>
#include <QToolBar>
#include <QTreeWidget>
#include <QtTest>

#include <set>

#include "ProbeEditor.h"
#include "framework/MemoryTargets.h"
#include "framework/QtListTargets.h"
#include "framework/uSelectReference.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

namespace {

// Sends each character as its own click with Key_unknown and the character as the event text, so
// the widget gets real key events; this also works for Cyrillic text such as "ъъъ".
void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// One row of a list answer: ID from the row's key, Name from its caption, and Further holding the
// remaining requested columns in request order.
struct TRecordRow
{
    std::string ID, Name;
    std::vector<std::string> Further;
};

// Asks the server through the main window's HTTP client for the collection, independently of the
// picker, to get the expected rows; Filters is passed in the same text form the picker takes, e.g.
// "is_judge=1".
std::vector<TRecordRow> ListOf(const std::string &Collection, const std::string &Columns,
                               const std::string &Filters = {})
{
    TMemoryListView list;
    RequestList(MainForm().MainHTTP(), list, Collection, 0, Columns, Filters);
    std::vector<TRecordRow> rows;
    for (const auto &row : list.Rows)
        rows.push_back({row->Key->ID(), row->Caption, row->SubItems});
    return rows;
}

// IDs of the rows the picker's list currently shows, in display order; rows hidden by a search are
// not included.
std::vector<std::string> VisibleIDs(const TfSelectReference &Picker)
{
    std::vector<std::string> ids;
    for (int i = 0; i < Picker.ListView()->topLevelItemCount(); ++i)
        ids.push_back(EntryKeyOf(Picker.ListView()->topLevelItem(i))->ID());
    return ids;
}

// Reads the picker's own choice through Selected(), which also keeps chosen rows that a search has
// hidden from the view.
std::vector<std::string> SelectedIDs(const TfSelectReference &Picker)
{
    std::vector<std::string> ids;
    for (const TSelectedRow &row : Picker.Selected())
        ids.push_back(row.ID);
    return ids;
}

// Returns the first shown row whose key has this ID, or nullptr when no shown row has it.
QTreeWidgetItem *RowWithID(const TfSelectReference &Picker, const std::string &ID)
{
    for (int i = 0; i < Picker.ListView()->topLevelItemCount(); ++i)
        if (EntryKeyOf(Picker.ListView()->topLevelItem(i))->ID() == ID)
            return Picker.ListView()->topLevelItem(i);
    return nullptr;
}

// Runs Act on the picker once it is shown modally (the field's button first loads the rows, during
// which other events run).
void WhenPickerShows(QObject *Context, std::function<void(TfSelectReference *)> Act)
{
    // The field's button loads the rows and then blocks in the picker's modal loop, so the act can
    // only run from a timer inside that loop; the timer polls every 5 ms until a visible picker is
    // the active modal widget.
    auto *poll = new QTimer(Context);
    QObject::connect(poll, &QTimer::timeout, Context, [poll, Act] {
        auto *picker = qobject_cast<TfSelectReference *>(QApplication::activeModalWidget());
        if (!picker || !picker->isVisible())
            return;
        // The timer is stopped before Act so the act runs once, and it is removed with deleteLater
        // because this code runs inside the timer's own timeout signal.
        poll->stop();
        poll->deleteLater();
        Act(picker);
    });
    poll->start(5);
}

// The main window's adding and changing as the picker sees them: the record is saved on the
// server, its row appended to both lists (the full list's row owning the key) and selected alone.
class TPagesMainForm : public TTestMainForm
{
  public:
    using TTestMainForm::TTestMainForm;
    // One entry per call of the two overrides, in call order, so a test can check what the picker
    // asked of the main window.
    QStringList Calls;
    // Filled by RequestPut with the ID the server gave the added season.
    std::string AddedID;

    // Records "add <collection> <owner class>" ("-" when Owner is null), creates the season on the
    // server, appends a row to Full that owns the new key, appends a row made from it by
    // CopyReferring to Target and makes that row the only selected and current one.
    bool AddToReference(QTreeWidget *Target, QWidget *Owner, QTreeWidget *Full,
                        const std::string &CollectionName) override
    {
        Calls << QStringLiteral("add %1 %2")
                     .arg(QString::fromStdString(CollectionName),
                          QLatin1String(Owner ? Owner->metaObject()->className() : "-"));
        RequestPut(MainHTTP(), "seasons", TJSON{{"name", "2031/2032"}}, "", "apiv1/", true, AddedID);
        auto *owned = new TKeyedTreeItem(Full, {QStringLiteral("2031/2032")});
        owned->SetOwnedKey(std::make_unique<TEntryKey>(AddedID));
        // The row shown in Target is made from the owning row in Full, so both lists carry the
        // same key.
        auto *shown = owned->CopyReferring();
        Target->addTopLevelItem(shown);
        // Clearing first leaves the new row as the only selected one, which is what the picker's
        // choice is checked against after adding.
        Target->clearSelection();
        Target->setCurrentItem(shown);
        return true;
    }

    // Records "edit <collection> <ID>", appends " (изм.)" to the row's caption and copies the new
    // caption to every row of Full whose key is Row's key, so both lists show the change.
    bool EditReference(QTreeWidgetItem *Row, QWidget *, QTreeWidget *Full, const std::string &CollectionName) override
    {
        Calls << QStringLiteral("edit %1 %2")
                     .arg(QString::fromStdString(CollectionName), QString::fromStdString(EntryKeyOf(Row)->ID()));
        Row->setText(0, Row->text(0) + QStringLiteral(" (изм.)"));
        for (int i = 0; i < Full->topLevelItemCount(); ++i)
            if (EntryKeyOf(Full->topLevelItem(i)) == EntryKeyOf(Row))
                Full->topLevelItem(i)->setText(0, Row->text(0));
        return true;
    }
};

} // namespace

class TestSelectReference : public QObject
{
    Q_OBJECT

  private:
    // Started once for all cases with demo data; the cases rely on that data, e.g. at least four
    // teams and an application with at least six players and two teams.
    std::unique_ptr<hockeys::test::ServerProcess> FServer;
    std::unique_ptr<TPagesMainForm> FMain;

  private slots:
    void initTestCase()
    {
        FServer = std::make_unique<hockeys::test::ServerProcess>(hockeys::test::ServerOptions{.demo = true});
    }

    // Each case gets a fresh main window, so Calls, AddedID and Errors start empty.
    void init() { FMain = std::make_unique<TPagesMainForm>(FServer->baseUrl()); }

    void cleanup()
    {
        // The list is copied before the form is destroyed; a non-empty list fails the case and
        // names every scripted answer that was never used, joined by '|'.
        const QStringList unanswered = FMain->Scripted->Unanswered;
        FMain.reset();
        QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(u'|')));
    }

    void aFilterOffersOnlyTheRecordsItMatches()
    {
        // Arguments as the cases use them: parent, collection, multiple choice, add/edit toolbar,
        // filters.
        TfSelectReference picker(nullptr, "persons", false, false, "is_judge=1");
        QCOMPARE(picker.windowTitle(), QStringLiteral("Выбор из справочника"));
        QCOMPARE(picker.SearchEdit()->placeholderText(), QStringLiteral("Введите строку для поиска ..."));
        QVERIFY(!picker.ToolBar()->isVisibleTo(&picker));
        auto *choose = picker.findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
        QCOMPARE(choose->text(), QStringLiteral("Выбрать"));
        QVERIFY(choose->isDefault());

        std::set<std::string> referees, others;
        for (const TRecordRow &person : ListOf("persons", "_ID,name,is_judge"))
            (person.Further[0] == "true" ? referees : others).insert(person.ID);
        // Both sets must be non-empty, otherwise the filter comparison below could not tell
        // filtered from unfiltered.
        QVERIFY(!referees.empty() && !others.empty());
        const std::vector<std::string> offered = VisibleIDs(picker);
        QCOMPARE(std::set<std::string>(offered.begin(), offered.end()), referees);
        // The set comparison ignores duplicates, so the size comparison is what catches a referee
        // offered twice.
        QCOMPARE(offered.size(), referees.size());
    }

    void anEmptyFilterOffersEveryRecordInTheBackendsOrder()
    {
        TfSelectReference picker(nullptr, "seasons", false, false, "");
        std::vector<std::string> expected;
        for (const TRecordRow &season : ListOf("seasons", "_ID,name"))
            expected.push_back(season.ID);
        QCOMPARE(VisibleIDs(picker), expected);
        QCOMPARE(picker.FullList()->isVisibleTo(&picker), false);
    }

    void aFailingListOpensWithWhatArrived()
    {
        // A collection the server does not have yields one error on the main window and an empty
        // list rather than an exception.
        TfSelectReference picker(nullptr, "no-such-collection", false, false, "");
        QCOMPARE(FMain->Errors.size(), 1);
        QCOMPARE(picker.ListView()->topLevelItemCount(), 0);
    }

    void searchNarrowsWithoutRegardToCaseAndClearingShowsAll()
    {
        const std::vector<TRecordRow> teams = ListOf("teams", "_ID,name");
        TfSelectReference picker(nullptr, "teams", false, false, "");
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // The search field has focus as soon as the picker shows, so typing goes straight into it.
        QCOMPARE(QApplication::focusWidget(), picker.SearchEdit());
        // A part of one team's name, typed in lower case.
        const QString name = QString::fromStdString(teams[1].Name);
        // Three characters from inside the second team's name, lower-cased; for a name like
        // "Енисей" this types "нис", which must still find the row.
        TypeText(picker.SearchEdit(), name.mid(1, 3).toLower());
        const std::vector<std::string> found = VisibleIDs(picker);
        QVERIFY(std::find(found.begin(), found.end(), teams[1].ID) != found.end());
        // At least one team lacks the fragment, so the search really narrows the list.
        QVERIFY(found.size() < teams.size());
        // The first row found is taken, so Enter chooses it.
        QCOMPARE(SelectedIDs(picker), std::vector<std::string>{found.front()});
        picker.SearchEdit()->clear();
        QCOMPARE(VisibleIDs(picker).size(), teams.size());
        // A text no name contains leaves the list empty.
        TypeText(picker.SearchEdit(), QStringLiteral("ъъъ"));
        QCOMPARE(picker.ListView()->topLevelItemCount(), 0);

        // Typing and Enter choose the first row found; Escape would have cancelled.
        picker.SearchEdit()->clear();
        TypeText(picker.SearchEdit(), name.toLower());
        QTest::keyClick(picker.SearchEdit(), Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(SelectedIDs(picker), std::vector<std::string>{teams[1].ID});
        // Shown again only to see that Escape ends the same dialog with Rejected.
        picker.show();
        QTest::keyClick(picker.SearchEdit(), Qt::Key_Escape);
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Rejected));
    }

    void singleChoiceMarksOneRowAndDoubleClickChooses()
    {
        const std::vector<TRecordRow> teams = ListOf("teams", "_ID,name");
        QVERIFY(teams.size() >= 3);
        TfSelectReference picker(nullptr, "teams", false, false, "");
        // The identifier of one season and the name of another: one row only, the first.
        picker.MarkSelected(teams[2].ID, teams[0].Name);
        QCOMPARE(SelectedIDs(picker), std::vector<std::string>{teams[0].ID});
        // An ID no row has, with an empty name, leaves the earlier choice unchanged.
        picker.MarkSelected("no-such-id", "");
        QCOMPARE(SelectedIDs(picker), std::vector<std::string>{teams[0].ID});

        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QTreeWidgetItem *row = RowWithID(picker, teams[1].ID);
        const QRect place = picker.ListView()->visualItemRect(row);
        // The single click makes the row current; the double click on the same spot then accepts
        // the dialog with that row.
        QTest::mouseClick(picker.ListView()->viewport(), Qt::LeftButton, {}, place.center());
        QTest::mouseDClick(picker.ListView()->viewport(), Qt::LeftButton, {}, place.center());
        QVERIFY(!picker.isVisible());
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        const std::vector<TSelectedRow> chosen = picker.Selected();
        QCOMPARE(chosen.size(), std::size_t(1));
        QCOMPARE(chosen[0].ID, teams[1].ID);
        // The chosen row carries the name the server gives, not just the ID.
        QCOMPARE(chosen[0].Name, teams[1].Name);
    }

    void multipleChoiceKeepsRowsTheSearchHides()
    {
        const std::vector<TRecordRow> teams = ListOf("teams", "_ID,name");
        // The third argument true makes this a multiple choice.
        TfSelectReference picker(nullptr, "teams", true, false, "");
        picker.MarkSelected(teams[0].ID, "");
        picker.MarkSelected(teams[2].ID, "");
        QCOMPARE(SelectedIDs(picker), (std::vector<std::string>{teams[0].ID, teams[2].ID}));

        // Searching for a third team hides the two; choosing it adds it to them.
        picker.SearchEdit()->setText(QString::fromStdString(teams[3].Name));
        QCOMPARE(VisibleIDs(picker), std::vector<std::string>{teams[3].ID});
        // Rows hidden by the search are gone from the view's selection, yet Selected() still holds
        // them.
        QVERIFY(picker.ListView()->selectedItems().isEmpty());
        picker.ListView()->topLevelItem(0)->setSelected(true);
        picker.SearchEdit()->clear();
        // Clearing the search restores the hidden rows together with their selected state, so the
        // view shows three selected rows.
        QCOMPARE(picker.ListView()->selectedItems().size(), 3);
        QCOMPARE(SelectedIDs(picker), (std::vector<std::string>{teams[0].ID, teams[2].ID, teams[3].ID}));

        // Unselecting a shown row drops it.
        RowWithID(picker, teams[2].ID)->setSelected(false);
        // The choice keeps list order after a row is dropped.
        QCOMPARE(SelectedIDs(picker), (std::vector<std::string>{teams[0].ID, teams[3].ID}));
    }

    void aSeveralRowChoiceIsMadeFromTheSearchFieldAlone()
    {
        const std::vector<TRecordRow> teams = ListOf("teams", "_ID,name");
        TfSelectReference picker(nullptr, "teams", true, false, "");
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        // A name, Down to take its row; another name, Enter: both are chosen.
        TypeText(picker.SearchEdit(), QString::fromStdString(teams[1].Name));
        // Down takes the first row found into the choice while focus stays in the search field.
        QTest::keyClick(picker.SearchEdit(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), picker.SearchEdit());
        // Selecting all makes the next typing replace the first name.
        picker.SearchEdit()->selectAll();
        TypeText(picker.SearchEdit(), QString::fromStdString(teams[3].Name));
        QTest::keyClick(picker.SearchEdit(), Qt::Key_Return);
        QCOMPARE(picker.result(), int(QDialog::Accepted));
        QCOMPARE(SelectedIDs(picker), (std::vector<std::string>{teams[1].ID, teams[3].ID}));

        // Enter with nothing typed, or with a text nothing matches, adds nothing.
        for (const QString &typed : {QString(), QStringLiteral("ъъъ")}) {
            TfSelectReference again(nullptr, "teams", true, false, "");
            again.MarkSelected(teams[0].ID, "");
            again.show();
            QVERIFY(QTest::qWaitForWindowExposed(&again));
            TypeText(again.SearchEdit(), typed);
            QTest::keyClick(again.SearchEdit(), Qt::Key_Return);
            QCOMPARE(again.result(), int(QDialog::Accepted));
            QCOMPARE(SelectedIDs(again), std::vector<std::string>{teams[0].ID});
        }
    }

    void thePathFormOffersAnApplicationsPlayersWithTheirNumbers()
    {
        // at(0) throws when the demo data has no application.
        const std::string application = ListOf("applies-for-tournament", "_ID,name").at(0).ID;
        const TJSON record = RequestObject(FMain->MainHTTP(), "apiv1/applies-for-tournament", application);
        const TJSON &players = record["players"];
        // The path names the collection, the array inside each record and the reference shown as
        // the row; after ";" comes a further column, and the fifth argument is the application's
        // ID.
        TfSelectReference picker(nullptr, "applies-for-tournament.players.player;player_num", false, false,
                                 application);
        QCOMPARE(picker.ListView()->topLevelItemCount(), int(players.size()));
        const QTreeWidgetItem *first = picker.ListView()->topLevelItem(0);
        QCOMPARE(EntryKeyOf(first)->ID(), players[0]["player"]["_ID"].get<std::string>());
        QCOMPARE(first->text(0), QString::fromStdString(players[0]["player"]["name"].get<std::string>()));
        // The second column holds the shirt number as text.
        QCOMPARE(first->text(1), QString::number(players[0]["player_num"].get<int>()));

        // The shirt number is not shown, yet the search finds it; here with a number only one has.
        const std::string shirt = std::to_string(players[5]["player_num"].get<int>());
        std::vector<std::string> wearers;
        for (const TJSON &p : players)
            if (std::to_string(p["player_num"].get<int>()).find(shirt) != std::string::npos)
                wearers.push_back(p["player"]["_ID"]);
        picker.SearchEdit()->setText(QString::fromStdString(shirt));
        QCOMPARE(VisibleIDs(picker), wearers);

        picker.SearchEdit()->clear();
        picker.MarkSelected(EntryKeyOf(picker.ListView()->topLevelItem(3))->ID(), "");
        const std::vector<TSelectedRow> chosen = picker.Selected();
        QCOMPARE(chosen.size(), std::size_t(1));
        // Further carries the player_num of the chosen player as text.
        QCOMPARE(chosen[0].Further, std::vector<std::string>{std::to_string(players[3]["player_num"].get<int>())});
    }

    void theRowTestKeepsOneTeamsPlayers()
    {
        const std::string application = ListOf("applies-for-tournament", "_ID,name").at(0).ID;
        const TJSON record = RequestObject(FMain->MainHTTP(), "apiv1/applies-for-tournament", application);
        // The team of the second entry in the application's teams; expected is every player of
        // that team, in record order.
        const std::string team = record["teams"][1]["team"]["_ID"];
        std::vector<std::string> expected;
        for (const TJSON &p : record["players"])
            if (p["team"]["_ID"] == team)
                expected.push_back(p["player"]["_ID"]);
        TfSelectReference picker(nullptr, "applies-for-tournament.players.player", true, false, application,
                                 [&](const TJSON &Input) { return Input["team"]["_ID"] == team; });
        QVERIFY(!expected.empty());
        QCOMPARE(VisibleIDs(picker), expected);
    }

    void aPathThatCannotBeReadReachesTheCaller()
    {
        const std::string application = ListOf("applies-for-tournament", "_ID,name").at(0).ID;
        // An unknown application fails on the server as an EProtocolError; an array or a reference
        // the records do not have fails as an EJSONError.
        QVERIFY_THROWS_EXCEPTION(EProtocolError, TfSelectReference(nullptr, "applies-for-tournament.players.player",
                                                                   false, false, "no-such-application"));
        QVERIFY_THROWS_EXCEPTION(
            EJSONError, TfSelectReference(nullptr, "applies-for-tournament.judges.player", false, false, application));
        QVERIFY_THROWS_EXCEPTION(
            EJSONError, TfSelectReference(nullptr, "applies-for-tournament.players.coach", false, false, application));
        // None of these failures is also reported to the main window; they only reach the caller.
        QCOMPARE(FMain->Errors.size(), 0);
    }

    void addingAndChangingGoThroughTheMainWindow()
    {
        // The fourth argument true shows the toolbar with adding and changing.
        TfSelectReference picker(nullptr, "seasons", false, true, "");
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));
        QVERIFY(picker.ToolBar()->isVisible());
        auto *add = picker.findChild<QAction *>(QStringLiteral("AddRecord"));
        auto *edit = picker.findChild<QAction *>(QStringLiteral("EditRecord"));
        QVERIFY(add->isEnabled());
        // Changing is disabled until a row is chosen.
        QVERIFY(!edit->isEnabled());
        QVERIFY(!picker.findChild<QAction *>(QStringLiteral("DeleteRecord"))->isVisible());

        add->trigger();
        // The picker passes itself as the owner, so the class name appears in the call.
        QCOMPARE(FMain->Calls, QStringList{QStringLiteral("add seasons TfSelectReference")});
        QCOMPARE(SelectedIDs(picker), std::vector<std::string>{FMain->AddedID});
        QVERIFY(edit->isEnabled());
        // The new row survives a search like any other.
        picker.SearchEdit()->setText(QStringLiteral("2031"));
        QCOMPARE(VisibleIDs(picker), std::vector<std::string>{FMain->AddedID});

        edit->trigger();
        QCOMPARE(FMain->Calls.last(), QStringLiteral("edit seasons %1").arg(QString::fromStdString(FMain->AddedID)));
        picker.SearchEdit()->clear();
        // After the search is cleared the row still shows the changed caption, which EditReference
        // wrote into both lists.
        QCOMPARE(RowWithID(picker, FMain->AddedID)->text(0), QStringLiteral("2031/2032 (изм.)"));
        QCOMPARE(picker.Selected().at(0).Name, std::string("2031/2032 (изм.)"));
    }

    void theReferenceFieldChoosesThroughThePicker()
    {
        const std::vector<TRecordRow> referees = ListOf("persons", "_ID,name", "is_judge=1");
        QVERIFY(referees.size() >= 2);
        // A tournament whose season field is made to choose referees, to see filters and saving.
        std::string id;
        // A real tournament record is created so the editor opens something the server has;
        // RequestPut fills id.
        RequestPut(FMain->MainHTTP(), "tournaments", TJSON{{"name", "Кубок судей"}, {"end_date", "2027-01-01"}}, "",
                   "apiv1/", true, id);
        TfProbe editor(nullptr, id, "tournaments");
        // The Season field's link is turned to persons with the referee filter and no add or edit,
        // and starts on the first referee.
        TLinkReference *link = LinkOfEdit(editor.Season);
        link->SetCollectionName("persons");
        link->SetFilters("is_judge=1");
        link->SetEditableRefList(false);
        link->SetLinkReference(referees[0].ID, referees[0].Name);
        editor.Season->setText(QString::fromStdString(referees[0].Name));
        // Cleared after setup so the later Modify() check reflects only the picker's choice.
        editor.SetModify(false);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));

        // Cancelled: nothing changes.
        WhenPickerShows(this, [](TfSelectReference *Picker) { Picker->reject(); });
        QTest::keyClick(editor.Season, Qt::Key_F4);
        QCOMPARE(link->ID(), referees[0].ID);
        // Rejecting keeps the link and leaves the editor unmodified.
        QVERIFY(!editor.Modify());

        std::vector<std::string> offered, marked;
        WhenPickerShows(this, [&](TfSelectReference *picker) {
            offered = VisibleIDs(*picker);
            marked = SelectedIDs(*picker);
            // In single choice the current row is the one confirmed.
            picker->ListView()->setCurrentItem(RowWithID(*picker, referees[1].ID));
            picker->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName))->click();
        });
        // The field's button opens the picker the same way F4 does.
        editor.findChild<TLinkReferenceField *>()->EllipsisAction()->trigger();
        QCOMPARE(offered.size(), referees.size());
        // The picker marks the referee already linked.
        QCOMPARE(marked, std::vector<std::string>{referees[0].ID});
        QCOMPARE(link->ID(), referees[1].ID);
        QCOMPARE(link->Name(), referees[1].Name);
        QCOMPARE(editor.Season->text(), QString::fromStdString(referees[1].Name));
        QVERIFY(editor.Modify());
        // The editor's saved object refers to the chosen referee by _ID alone.
        QCOMPARE(BuildControlsObject(editor.JsonDef())["season"], TJSON({{"_ID", referees[1].ID}}));
    }
};

int main(int argc, char *argv[])
{
    // A QApplication is needed because the cases create real widgets and dialogs.
    QApplication app(argc, argv);
    TestSelectReference test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_select_reference.moc"
