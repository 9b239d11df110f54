// A season's first match, as the league's secretary does it, from an empty league server to the
// printed protocol: only through the program's own windows (keys and clicks; questions and file
// names answered through the message service), then the league's records and the PDF checked.

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPrintPreviewDialog>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>

#include <map>

#include "GameTable.h"
#include "SecretaryKit.h"
#include "ShellTestKit.h"
#include "backend/uApplicationError.h"
#include "framework/MemoryTargets.h"
#include "framework/QtListTargets.h"
#include "framework/uSelectReference.h"
#include "framework/uSettings.h"
#include "game/Clock.h"
#include "game/GameFile.h"
#include "game/uGame.h"
#include "kit/ScriptedMessages.h"
#include "protocols/ProtocolRecord.h"
#include "protocols/uFinalProtocol.h"
#include "protocols/uProtocol.h"
#include "references/uPlayerReference.h"
#include "references/uSingleEntryReference.h"
#include "references/uTeamReference.h"
#include "server/ServerProcess.h"
#include "shell/Application.h"
#include "shell/ListViewEx.h"
#include "shell/uMain.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/RosterGrid.h"
#include "tournaments/uApplyForTournament.h"
#include "tournaments/uTournament.h"

using namespace secretary;

namespace {

// Drives the whole program end to end against a server process started for the test, going from an
// empty league through settings, the one-field references, persons, teams, a tournament, its
// application and a protocol, then playing the match in the game window and printing the protocol
// to PDF. TDesk holds the main window together with the scripted message service it was built
// with, so every question, prompt and file name later comes from answers queued there before the
// action that asks. The steps run in a fixed order inside one slot, and each relies on records the
// earlier ones created. TLeagueRecords reads the same server directly to check what the windows
// stored. NodeReferences and NodeTournaments index top-level items of the navigation tree, and the
// Tile constants are rows of the references tile list.
constexpr int NodeReferences = 1, NodeTournaments = 2;
constexpr int TilePersons = 0, TileTeams = 1, TileWeathers = 2, TileStadiums = 3, TileCompetitionTypes = 4,
              TileSeasons = 5;

// Bundles the main window with a non-owning pointer to the message service the window was given,
// so steps can queue answers and read what was shown.
struct TDesk
{
    // Taken from the unique_ptr before it is moved into the window; after the move that unique_ptr
    // is empty and could no longer supply it.
    TScriptedMessages *Messages = nullptr;
    std::unique_ptr<TfMain> Window;

    TDesk()
    {
        auto messages = std::make_unique<TScriptedMessages>();
        Messages = messages.get();
        Window = std::make_unique<TfMain>(std::move(messages));
    }
    // Looks a widget up by object name anywhere under the main window; findChild gives nullptr
    // when there is no such child, and callers use the result directly.
    template <class T> T *Find(const char *Name) const { return Window->findChild<T *>(QString::fromLatin1(Name)); }
    QTreeWidget *Tree() const { return Find<QTreeWidget>("navigation"); }

    // "Справочники", then the collection's tile opened by Enter: the search box has the focus.
    void OpenCollection(int Tile)
    {
        Activate(Window.get());
        Tree()->setCurrentItem(Tree()->topLevelItem(NodeReferences));
        auto *tiles = Find<QListWidget>("references");
        // Focus goes to the tiles list first, so the Return key typed afterwards reaches the
        // chosen tile rather than the navigation tree.
        tiles->setFocus();
        tiles->setCurrentRow(Tile);
        Key(Qt::Key_Return);
    }
    TListViewEx *ReferenceList() const { return Find<TListViewEx>("referenceList"); }
    // Column 0 of every top-level row in list order, or an empty list when there are no rows;
    // steps compare this with the names they typed, in the order they typed them.
    QStringList ReferenceNames() const
    {
        QStringList names;
        for (int i = 0; i < ReferenceList()->topLevelItemCount(); ++i)
            names << ReferenceList()->topLevelItem(i)->text(0);
        return names;
    }
};

// The order matters to Persons, which presses Tab once per step from roPlayer to reach a role's
// checkbox, relying on the player, coach and referee boxes standing next to each other in this
// order.
enum TRole
{
    roPlayer,
    roCoach,
    roReferee
};

// The people of the match. The league's persons page knows the coaches, the referees and the
// first players of each team; the others the secretary types into the application, which offers
// to create them.
struct TLeaguePerson
{
    QString Family, Given, Patronymic;
    TRole Role;
    int Team = -1; // 0, 1; -1 for a referee
    // Zero for coaches and referees, who have no shirt.
    int Shirt = 0;
    // False for players who are not entered on the persons page; Application types their full
    // names and accepts the offer to create them.
    bool InPersonsPage = true;
    // Family, given name and patronymic joined by single spaces; this is compared with the
    // editors' full-name text and is the key used to find the person on the server.
    QString Name() const { return Family + u' ' + Given + u' ' + Patronymic; }
};

// Built once as a function-local static. Order is relied on elsewhere: entries 0 and 1 are the
// coaches of team 0 and team 1, referees are counted in this order by RefereeName, and each team
// has five players, three of them on the persons page. Ten people are therefore entered on the
// persons page, with the first coach, first referee and first player landing on rows 0, 2 and 4.
const std::vector<TLeaguePerson> &People()
{
    static const std::vector<TLeaguePerson> people = {
        {QStringLiteral("Громов"), QStringLiteral("Степан"), QStringLiteral("Ильич"), roCoach, 0},
        {QStringLiteral("Белов"), QStringLiteral("Аркадий"), QStringLiteral("Петрович"), roCoach, 1},
        {QStringLiteral("Судаков"), QStringLiteral("Олег"), QStringLiteral("Викторович"), roReferee},
        {QStringLiteral("Линев"), QStringLiteral("Пётр"), QStringLiteral("Андреевич"), roReferee},
        {QStringLiteral("Вратарёв"), QStringLiteral("Иван"), QStringLiteral("Сергеевич"), roPlayer, 0, 1},
        {QStringLiteral("Капитонов"), QStringLiteral("Денис"), QStringLiteral("Олегович"), roPlayer, 0, 7},
        {QStringLiteral("Бомбардиров"), QStringLiteral("Кирилл"), QStringLiteral("Юрьевич"), roPlayer, 0, 9},
        {QStringLiteral("Пасов"), QStringLiteral("Тимур"), QStringLiteral("Маратович"), roPlayer, 0, 11, false},
        {QStringLiteral("Защитин"), QStringLiteral("Глеб"), QStringLiteral("Романович"), roPlayer, 0, 4, false},
        {QStringLiteral("Ловцов"), QStringLiteral("Семён"), QStringLiteral("Артёмович"), roPlayer, 1, 30},
        {QStringLiteral("Штурмин"), QStringLiteral("Артур"), QStringLiteral("Львович"), roPlayer, 1, 10},
        {QStringLiteral("Крайнов"), QStringLiteral("Егор"), QStringLiteral("Павлович"), roPlayer, 1, 17},
        {QStringLiteral("Полузащитов"), QStringLiteral("Марк"), QStringLiteral("Ильич"), roPlayer, 1, 8, false},
        {QStringLiteral("Стоппер"), QStringLiteral("Яков"), QStringLiteral("Борисович"), roPlayer, 1, 5, false},
    };
    return people;
}

// The league's records read past the windows.
class TLeagueRecords : public TLeague
{
  public:
    // Both the TLeague base and this class's own client are pointed at the same server address.
    explicit TLeagueRecords(const std::string &BaseAddress) : TLeague(BaseAddress), FHttp(FTransport)
    {
        FHttp.BaseAddress = BaseAddress;
    }
    // One column of the rows that pass the filter.
    std::vector<std::string> Column(const std::string &Collection, const std::string &Name, const std::string &Filter)
    {
        TMemoryListView rows;
        RequestList(FHttp, rows, Collection, 0, "_ID," + Name, Filter);
        std::vector<std::string> values;
        for (const auto &row : rows.Rows)
            values.push_back(row->Caption);
        return values;
    }

  private:
    // Declared before FHttp because FHttp is constructed from it, and members are initialised in
    // declaration order.
    QtHttpTransport FTransport;
    THttpClient FHttp;
};

// Indexed by TLeaguePerson::Team. The city at the same index is typed both for the team and for
// its people.
const QString TeamNames[2] = {QStringLiteral("Енисей"), QStringLiteral("Водник")};
const QString TeamCities[2] = {QStringLiteral("Красноярск"), QStringLiteral("Архангельск")};

} // namespace

// Each test function runs in a fresh temporary directory, which is also made the current
// directory. The game file read later as game.bin is looked for under this directory.
class TestSeasonFirstMatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FWork;

  private slots:
    void init()
    {
        FWork = std::make_unique<QTemporaryDir>();
        // Failing to change directory fails the test at once, before any window is built.
        QVERIFY(QDir::setCurrent(FWork->path()));
    }
    void cleanup() { FWork.reset(); }

    void fromAnEmptyLeagueToThePrintedProtocol();

  private:
    // Steps called in this order by the single slot. Each one acts only through the windows, and
    // those that check stored records also take the league client.
    void Settings(TDesk &Desk, const std::string &Address);
    void OneFieldReferences(TDesk &Desk);
    void Persons(TDesk &Desk);
    void Teams(TDesk &Desk);
    void Tournament(TDesk &Desk, TLeague &League);
    void Application(TDesk &Desk, TLeague &League);
    void PlayTheMatch(TDesk &Desk, TfGame *Game);
    void PrintToPdf(TDesk &Desk, const QString &Pdf);
    void LeagueRecords(TLeagueRecords &League, const std::string &ProtocolID, const std::string &GameFile);
    void ProtocolAndKickOff(TDesk &Desk, TLeague &League, std::string &ProtocolID, QPointer<TfGame> &Game);
};

// With no server known yet, showing the main window makes its first list request fail. The test
// expects that error dialog and accepts it, and only then enters the server address through the
// settings dialog.
void TestSeasonFirstMatch::Settings(TDesk &Desk, const std::string &Address)
{
    // A fresh installation knows no server yet: the first list it asks for fails and says so.
    bool failureShown = false;
    Modal<TfApplicationError>(
        [&](TfApplicationError *w) {
            failureShown = true;
            w->accept();
        },
        [&] {
            Desk.Window->show();
            // Gives the failing request time to raise its dialog while Modal is still waiting for
            // it.
            QTest::qWait(200);
        });
    // No error dialog means the installation already knew a server, and every later step would
    // talk to the wrong one.
    QVERIFY(failureShown);

    Modal<TfSettings>(
        [&](TfSettings *dialog) {
            At("backend_path");
            Type(QString::fromStdString(Address));
            // The second field takes the statistics address. Return then has to accept the whole
            // dialog, which the next check confirms.
            Key(Qt::Key_Tab);
            Type(QStringLiteral("http://stats.example"));
            Key(Qt::Key_Return);
            QVERIFY(!dialog->isVisible());
        },
        [&] { Click(Desk.Find<QToolButton>("settingsButton")); });
}

// Each one-field collection has to start empty. Insert opens the editor, and the typed name plus
// Return adds a row. The list must then hold exactly the typed names in order, and Alt+Left leaves
// the collection before the next tile is opened.
void TestSeasonFirstMatch::OneFieldReferences(TDesk &Desk)
{
    const struct
    {
        int Tile;
        QStringList Names;
    } references[] = {
        {TileSeasons, {QStringLiteral("2026/2027")}},
        {TileStadiums, {QStringLiteral("Стадион «Енисей»")}},
        {TileWeathers, {QStringLiteral("Ясно, безветренно"), QStringLiteral("Снегопад")}},
        {TileCompetitionTypes, {QStringLiteral("Чемпионат России")}},
    };
    for (const auto &reference : references) {
        Desk.OpenCollection(reference.Tile);
        // The list stays disabled until its rows have loaded, so the row count is read only after
        // this wait.
        QTRY_VERIFY(Desk.ReferenceList()->isEnabled());
        QCOMPARE(Desk.ReferenceList()->topLevelItemCount(), 0);
        for (const QString &name : reference.Names)
            Modal<TSingleEntryReference>(
                [&](TSingleEntryReference *) {
                    Type(name);
                    Key(Qt::Key_Return);
                },
                [] { Key(Qt::Key_Insert); });
        QCOMPARE(Desk.ReferenceNames(), reference.Names);
        Key(Qt::Key_Left, Qt::AltModifier);
    }
}

// Only people marked for the persons page are entered here. Worked Tab path: a coach Tabs once
// from the player box to the coach box, presses Space, then Tabs once to the referee box and once
// to the city. A referee Tabs twice, presses Space, and takes one extra Tab to the category before
// the city. A player presses Space at once and then Tabs twice.
void TestSeasonFirstMatch::Persons(TDesk &Desk)
{
    Desk.OpenCollection(TilePersons);
    QTRY_VERIFY(Desk.ReferenceList()->isEnabled());
    QStringList names;
    for (const TLeaguePerson &person : People()) {
        if (!person.InPersonsPage)
            continue;
        Modal<TPlayerReference>(
            [&](TPlayerReference *editor) {
                // Family name, given name, patronymic; the date as it is; then the roles.
                At("first_name");
                Type(person.Family);
                Key(Qt::Key_Tab);
                Type(person.Given);
                Key(Qt::Key_Tab);
                Type(person.Patronymic);
                Key(Qt::Key_Tab);
                Key(Qt::Key_Tab); // past the date of birth to "Игрок", "Тренер", "Судья"
                for (int role = roPlayer; role < person.Role; ++role)
                    Key(Qt::Key_Tab);
                Key(Qt::Key_Space);
                for (int role = person.Role; role < roReferee; ++role)
                    Key(Qt::Key_Tab);
                if (person.Role == roReferee) {
                    Key(Qt::Key_Tab); // the category, shown for a referee only
                    At("judge_category");
                    // Down moves the category off its initial entry; LeagueRecords later expects
                    // the stored category to be "БК".
                    Key(Qt::Key_Down);
                }
                Key(Qt::Key_Tab);
                At("city");
                // Referees belong to no team, so they get a fixed city instead of a team's.
                Type(person.Team >= 0 ? TeamCities[person.Team] : QStringLiteral("Москва"));
                // The editor's assembled full name must equal Name() before saving, because that
                // string is later used to find the person.
                QCOMPARE(editor->FullNameText(), person.Name());
                Key(Qt::Key_Return);
                QVERIFY(!editor->isVisible());
            },
            [] { Key(Qt::Key_Insert); });
        names << person.Name();
    }
    QCOMPARE(Desk.ReferenceNames(), names);
    // The list tells the roles apart: "Игрок", "Тренер", "Судья".
    const auto roles = [&](int Row) {
        QTreeWidgetItem *row = Desk.ReferenceList()->topLevelItem(Row);
        return row->text(3) + u'|' + row->text(4) + u'|' + row->text(5);
    };
    QCOMPARE(roles(0), QStringLiteral("|✓|"));
    QCOMPARE(roles(2), QStringLiteral("||✓"));
    QCOMPARE(roles(4), QStringLiteral("✓||"));
    Key(Qt::Key_Left, Qt::AltModifier);
}

// Two teams are entered as a name, Tab, then the city. The list must then hold both names in the
// order typed, because the application picker later expects exactly these two rows.
void TestSeasonFirstMatch::Teams(TDesk &Desk)
{
    Desk.OpenCollection(TileTeams);
    QTRY_VERIFY(Desk.ReferenceList()->isEnabled());
    for (int team = 0; team < 2; ++team)
        Modal<TTeamReference>(
            [&](TTeamReference *) {
                Type(TeamNames[team]);
                Key(Qt::Key_Tab);
                Type(TeamCities[team]);
                Key(Qt::Key_Return);
            },
            [] { Key(Qt::Key_Insert); });
    QCOMPARE(Desk.ReferenceNames(), (QStringList{TeamNames[0], TeamNames[1]}));
    Key(Qt::Key_Left, Qt::AltModifier);
}

// Compared with the tournament list row, the protocol editor caption and the recent-games group
// heading.
const QString TournamentName = QStringLiteral("Чемпионат России 2026/2027");

// Creates the season's tournament through the keyboard and then reads the stored record back.
// Typed values are converted before storage: "45" in a period field is stored as "00:45:00", "01"
// in the time-out field as "00:01:00", and the digit strings typed into date fields are stored in
// ISO form, as the expected record shows.
void TestSeasonFirstMatch::Tournament(TDesk &Desk, TLeague &League)
{
    // The season's tournaments: none yet; Insert makes one in that season.
    Activate(Desk.Window.get());
    QTreeWidgetItem *tournaments = Desk.Tree()->topLevelItem(NodeTournaments);
    Desk.Tree()->setCurrentItem(tournaments);
    tournaments->setExpanded(true);
    // The tournaments node gets one child per season, and exactly one season was created.
    QTRY_COMPARE(tournaments->childCount(), 1);
    Desk.Tree()->setCurrentItem(tournaments->child(0));
    auto *list = Desk.Find<TListViewEx>("tournaments");
    QTRY_VERIFY(list->isEnabled());
    QCOMPARE(list->topLevelItemCount(), 0);
    list->setFocus();

    Modal<TfTournament>(
        [&](TfTournament *editor) {
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("season"))->text(), QStringLiteral("2026/2027"));
            At("name");
            Type(TournamentName);
            Key(Qt::Key_Tab);
            Type(QStringLiteral("01102026"));
            Key(Qt::Key_Tab);
            Type(QStringLiteral("31032027"));
            Key(Qt::Key_Tab);
            At("play_league");
            Type(QStringLiteral("С")); // "СУПЕРЛИГА"
            Key(Qt::Key_Tab);
            Type(QStringLiteral("Федерация хоккея с мячом России"));
            Key(Qt::Key_Tab);
            At("competition_type");
            // F4 opens the competition type picker; "чемп" narrows the list and Return takes the
            // match, after which the field must hold the full name.
            Modal<TfSelectReference>(
                [](TfSelectReference *) {
                    Type(QStringLiteral("чемп"));
                    Key(Qt::Key_Return);
                },
                [] { Key(Qt::Key_F4); });
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("competition_type"))->text(),
                     QStringLiteral("Чемпионат России"));

            // The rules: two halves of 45 minutes, two extra periods of 15, one time-out of a minute,
            // five minutes for a white card, ten for a blue one.
            editor->findChild<QComboBox *>(QStringLiteral("period_cnt"))->setFocus(Qt::MouseFocusReason);
            Type(QStringLiteral("2"));
            // The period count was set to 2 just before, so exactly two durations follow.
            for (const char *period : {"45", "45"}) {
                Key(Qt::Key_Tab);
                Type(QString::fromLatin1(period));
            }
            Key(Qt::Key_Tab);
            At("overtime");
            Key(Qt::Key_Space);
            for (const char *overtime : {"15", "15"}) {
                Key(Qt::Key_Tab);
                Type(QString::fromLatin1(overtime));
            }
            Key(Qt::Key_Tab);
            At("timeouts");
            Type(QStringLiteral("1"));
            Key(Qt::Key_Tab);
            Type(QStringLiteral("01"));
            Key(Qt::Key_Tab);
            Type(QStringLiteral("01"));
            // Points for a defeat, a draw and a win, in that order, matching defeat_score,
            // draw_score and win_score in the expected record.
            for (const char *points : {"0", "1", "2"}) {
                Key(Qt::Key_Tab);
                Type(QString::fromLatin1(points));
            }
            Key(Qt::Key_Tab);
            At("deletes_w_dur");
            Type(QStringLiteral("05"));
            Key(Qt::Key_Tab);
            Type(QStringLiteral("10"));
            Key(Qt::Key_Tab);
            Key(Qt::Key_Space); // the penalty time runs at the third removal
            Key(Qt::Key_Tab);
            Key(Qt::Key_Space); // a goal lets the penalised player back by default
            Click(SaveButton(editor));
            // On failure the messages shown so far are printed, so a validation message explains
            // why the editor stayed open.
            QVERIFY2(!editor->isVisible(), qPrintable(Desk.Messages->Shown.join(u'|')));
        },
        [] { Key(Qt::Key_Insert); });

    QCOMPARE(list->topLevelItemCount(), 1);
    QCOMPARE(list->topLevelItem(0)->text(0), TournamentName);
    // The stored record is looked up by the ID behind the list row, and only the keys listed below
    // are compared with it.
    const TJSON stored = League.Get("tournaments", EntryKeyOf(list->topLevelItem(0))->ID());
    const TJSON expected = {{"begin_date", "2026-10-01"},
                            {"end_date", "2027-03-31"},
                            {"period_cnt", "2"},
                            {"period_1_dur", "00:45:00"},
                            {"period_2_dur", "00:45:00"},
                            {"overtime", true},
                            {"overtime_1_dur", "00:15:00"},
                            {"overtime_2_dur", "00:15:00"},
                            {"timeouts", 1},
                            {"timeout_dur", "00:01:00"},
                            {"compensate_timeout_dur", "00:01:00"},
                            {"defeat_score", 0},
                            {"draw_score", 1},
                            {"win_score", 2},
                            {"deletes_w_dur", "00:05:00"},
                            {"deletes_b_dur", "00:10:00"},
                            {"countdown_on_third_delete", true},
                            {"exit_deleted_on_goal", true},
                            {"play_league", "СУПЕРЛИГА"},
                            {"organizator", "Федерация хоккея с мячом России"}};
    for (auto it = expected.begin(); it != expected.end(); ++it)
        QVERIFY2(stored[it.key()] == it.value(),
                 qPrintable(QString::fromStdString(it.key() + ": " + stored[it.key()].dump())));
    QCOMPARE(QString::fromStdString(stored["season"]["name"].get<std::string>()), QStringLiteral("2026/2027"));
    QCOMPARE(QString::fromStdString(stored["competition_type"]["name"].get<std::string>()),
             QStringLiteral("Чемпионат России"));
}

// Opens the application for the tournament, accepting the question that offers to create one. It
// adds both teams at once and types each roster by the keyboard, then reads the application back
// and compares its players with People() in team order.
void TestSeasonFirstMatch::Application(TDesk &Desk, TLeague &League)
{
    auto *list = Desk.Find<TListViewEx>("tournaments");
    ClickRow(list, list->topLevelItem(0));
    // Queued before the click so the creation question is answered yes.
    Desk.Messages->Answers = {true}; // "Заявки на турнир не существует. Создать ?"
    Modal<TfApplyForTournament>(
        [&](TfApplyForTournament *editor) {
            QCOMPARE(editor->findChild<QLineEdit *>(QStringLiteral("tournament"))->text(), TournamentName);
            // Both teams at once from the picker.
            Modal<TfSelectReference>(
                [](TfSelectReference *picker) {
                    QTreeWidget *teams = picker->ListView();
                    QCOMPARE(teams->topLevelItemCount(), 2);
                    ClickRow(teams, teams->topLevelItem(0));
                    // A Ctrl-click adds the second team to the selection, so a single save takes
                    // both teams.
                    ClickRow(teams, teams->topLevelItem(1), Qt::ControlModifier);
                    Click(SaveButton(picker));
                },
                [&] { Click(editor->findChild<QPushButton *>(QStringLiteral("add_teams"))); });
            QCOMPARE(editor->TeamList()->count(), 2);

            // Each roster by the keyboard: Insert, the name (completed, or a new person created), Tab,
            // the shirt number, Enter for the next row; Escape drops the empty row after the last.
            for (int team = 0; team < 2; ++team) {
                // A click at the centre of the team's row makes it the current team, whose roster
                // the grid then shows.
                QTest::mouseClick(editor->TeamList()->viewport(), Qt::LeftButton, {},
                                  editor->TeamList()->visualItemRect(editor->TeamList()->item(team)).center());
                QCOMPARE(editor->TeamList()->currentItem()->text(), TeamNames[team]);
                Key(Qt::Key_Insert);
                for (const TLeaguePerson &person : People()) {
                    if (person.Role != roPlayer || person.Team != team)
                        continue;
                    // Waits until the grid's cell editor has focus before typing into it.
                    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                    if (person.InPersonsPage) {
                        // For someone already on the persons page, the first five letters of the
                        // family name are typed and Tab completes the entry.
                        Type(person.Family.left(5));
                        Key(Qt::Key_Tab);
                    } else {
                        // A name the league does not know: Tab raises the "not found, create?"
                        // question, which is answered yes. The person editor then opens prefilled
                        // with the name and the player box ticked.
                        Type(person.Name());
                        Desk.Messages->Answers = {true}; // "... не найден в базе данных. Создать ?"
                        Modal<TPlayerReference>(
                            [&](TPlayerReference *created) {
                                QCOMPARE(created->FullNameText(), person.Name());
                                QVERIFY(created->IsPlayer()->isChecked());
                                Click(SaveButton(created));
                            },
                            [] { Key(Qt::Key_Tab); });
                    }
                    // Completion or creation has to move the cursor to the shirt column before the
                    // number is typed.
                    QTRY_COMPARE(editor->Grid()->currentColumn(), application::ShirtColumn);
                    QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                    Type(QString::number(person.Shirt));
                    Key(Qt::Key_Return);
                }
                QTRY_VERIFY(qobject_cast<QLineEdit *>(QApplication::focusWidget()));
                Key(Qt::Key_Escape);
            }
            Click(SaveButton(editor));
            QVERIFY2(!editor->isVisible(), qPrintable(Desk.Messages->Shown.join(u'|')));
        },
        [&] { Click(Desk.Find<QPushButton>("applyForTournament")); });

    // The only application on the server, so no name is needed to find it.
    const std::string id = League.Find("applies-for-tournament");
    const TJSON stored = League.Get("applies-for-tournament", id);
    QStringList rosters;
    // Each stored row is rendered as team name, " #", shirt number and player name, for example a
    // team-0 keeper as the first team's name followed by " #1 " and his name. Team 0 rows must
    // come before team 1 rows, in People() order.
    for (const TJSON &row : stored["players"])
        rosters << QString::fromStdString(row["team"]["name"].get<std::string>() + " #" +
                                          std::to_string(row["player_num"].get<int>()) + " " +
                                          row["player"]["name"].get<std::string>());
    QStringList expected;
    for (int team = 0; team < 2; ++team)
        for (const TLeaguePerson &person : People())
            if (person.Role == roPlayer && person.Team == team)
                expected << TeamNames[team] + QStringLiteral(" #%1 ").arg(person.Shirt) + person.Name();
    QCOMPARE(rosters, expected);
}

// Index counts referees only: found is incremented only when the role test passes, because &&
// short-circuits. For Index 1, the first referee leaves found at 1 without matching, and the
// second referee matches with found equal to 1. An index past the last referee gives an empty
// string.
QString RefereeName(int Index)
{
    int found = 0;
    for (const TLeaguePerson &person : People())
        if (person.Role == roReferee && found++ == Index)
            return person.Name();
    return {};
}

[[maybe_unused]] const TLeaguePerson &Player(int Team, int Shirt)
{
    for (const TLeaguePerson &person : People())
        if (person.Role == roPlayer && person.Team == Team && person.Shirt == Shirt)
            return person;
    qFatal("no such player");
}

// Indexed by team, and these match the People() entries: team 0 has the keeper on 1 and the
// captain on 7, team 1 has the keeper on 30 and the captain on 10.
constexpr int KeeperShirt[2] = {1, 30};
constexpr int CaptainShirt[2] = {7, 10};

// Reopens the tournament, which must now know its application, and creates protocol 1 with both
// line-ups. It then presses F9 to open the game, saves the tournament again and checks the stored
// protocol. The protocol ID and the game window are returned through the reference parameters.
void TestSeasonFirstMatch::ProtocolAndKickOff(TDesk &Desk, TLeague &League, std::string &ProtocolID,
                                              QPointer<TfGame> &Game)
{
    auto *list = Desk.Find<TListViewEx>("tournaments");
    list->setFocus();
    Modal<TfTournament>(
        [&](TfTournament *tournament) {
            QVERIFY(!tournament->ApplyForTournamentID().empty());
            QTreeWidget *protocols = tournament->ProtocolList();
            QCOMPARE(protocols->topLevelItemCount(), 0);
            protocols->setFocus(Qt::MouseFocusReason);

            Modal<TfProtocol>(
                [&](TfProtocol *editor) {
                    QCOMPARE(editor->CaptionLine()->text(), TournamentName);
                    Into(editor, "num");
                    Type(QStringLiteral("1"));
                    Into(editor, "play_date");
                    Type(QStringLiteral("04102026"));
                    // The date edit must have parsed the eight typed digits into the intended
                    // date.
                    QCOMPARE(editor->findChild<QDateEdit *>(QStringLiteral("play_date"))->date(), QDate(2026, 10, 4));
                    Key(Qt::Key_Tab);
                    Type(QStringLiteral("1900"));
                    Key(Qt::Key_Tab);
                    At("play_city");
                    Type(QStringLiteral("Красноярск"));
                    PickInto(editor, "play_area", QStringLiteral("енис"), QStringLiteral("Стадион «Енисей»"));
                    PickInto(editor, "play_weather", QStringLiteral("снег"), QStringLiteral("Снегопад"));
                    Into(editor, "play_temp");
                    Type(QStringLiteral("-12"));
                    Into(editor, "play_spectators_cnt");
                    Type(QStringLiteral("800"));
                    ClickChoice(editor, "sex", QStringLiteral("М"));
                    ClickChoice(editor, "judgement", QStringLiteral("Двойное"));
                    PickInto(editor, "primary_judge", QStringLiteral("судак"), RefereeName(0));
                    PickInto(editor, "judge_assistant_1", QStringLiteral("линев"), RefereeName(1));

                    // The teams come from the application; each line-up from its players.
                    PickInto(editor, "command_a", QStringLiteral("енис"), TeamNames[0]);
                    PickInto(editor, "command_b", QStringLiteral("водн"), TeamNames[1]);
                    for (int team = 0; team < 2; ++team) {
                        // Alt+1 and Alt+2 switch the line-up being edited; CurrentTeam confirms
                        // the switch before the coach and players are added.
                        Key(team == 0 ? Qt::Key_1 : Qt::Key_2, Qt::AltModifier);
                        QCOMPARE(editor->CurrentTeam(), team);
                        // People() entries 0 and 1 are the coaches of team 0 and team 1.
                        PickInto(editor, "coach", team == 0 ? QStringLiteral("гром") : QStringLiteral("бел"),
                                 People()[team].Name());
                        Modal<TfSelectReference>(
                            [&](TfSelectReference *picker) {
                                QTreeWidget *players = picker->ListView();
                                // The picker offers the team's five players from the application;
                                // Ctrl+A selects them all and Return adds them.
                                QCOMPARE(players->topLevelItemCount(), 5);
                                players->setFocus();
                                Key(Qt::Key_A, Qt::ControlModifier);
                                Key(Qt::Key_Return);
                            },
                            [&] { Click(editor->findChild<QPushButton *>(QStringLiteral("AddPlayers"))); });
                        QCOMPARE(editor->Roster(team).Players.size(), 5u);
                        // Captain and goalkeeper ticked with Space in their columns.
                        TRosterGrid *grid = editor->Grid();
                        // Every row is checked against both wanted shirts. For team 0, the row
                        // with shirt 7 gets a tick in the captain column and the row with shirt 1
                        // in the goalkeeper column.
                        for (int row = 0; row < grid->rowCount(); ++row) {
                            const int shirt = grid->item(row, protocol::ShirtColumn)->text().toInt();
                            for (const auto &[column, wanted] :
                                 {std::pair{protocol::CaptainColumn, CaptainShirt[team]},
                                  std::pair{protocol::GoalkeeperColumn, KeeperShirt[team]}})
                                if (shirt == wanted) {
                                    Activate(editor);
                                    grid->setFocus();
                                    grid->setCurrentCell(row, column);
                                    Key(Qt::Key_Space);
                                }
                        }
                    }
                    // Messages shown before this point are skipped, so a failure prints only what
                    // the save itself raised.
                    const int shown = Desk.Messages->Shown.size();
                    Click(SaveButton(editor));
                    QVERIFY2(!editor->isVisible(), qPrintable(Desk.Messages->Shown.mid(shown).join(u'|')));
                },
                [] { Key(Qt::Key_Insert); });

            QCOMPARE(protocols->topLevelItemCount(), 1);
            // F9 acts on the selected protocol, so the new row has to be selected.
            QVERIFY(protocols->topLevelItem(0)->isSelected());
            ProtocolID = EntryKeyOf(protocols->topLevelItem(0))->ID();
            // F9: the game of the protocol selected; the window outlives the tournament editor.
            QVERIFY(tournament->findChild<QAction *>(QStringLiteral("game"))->isEnabled());
            Key(Qt::Key_F9);
            // The game window is a top-level widget rather than a child of the editor, so it is
            // found among all top-level widgets. QPointer resets itself if the window is
            // destroyed.
            for (QWidget *window : QApplication::topLevelWidgets())
                if (auto *opened = qobject_cast<TfGame *>(window))
                    Game = opened;
            QVERIFY2(Game, qPrintable(Desk.Messages->Shown.join(u'|') + QApplication::focusWidget()->objectName()));
            // Saved again: with the application it now knows of.
            Activate(tournament);
            Click(SaveButton(tournament));
            QVERIFY(!tournament->isVisible());
        },
        [] { Key(Qt::Key_Return); });
    // Column 4 is the tournament's application column, ticked now that the application is linked.
    QCOMPARE(list->topLevelItem(0)->text(4), QStringLiteral("✓")); // "Заявка"

    const TJSON protocol = League.Get("protocols", ProtocolID);
    QCOMPARE(QString::fromStdString(protocol["name"].get<std::string>()),
             TeamNames[0] + QStringLiteral(" - ") + TeamNames[1]);
    // Five players for each of the two teams.
    QCOMPARE(protocol["players"].size(), 10u);
}

const QString FreeMessage = QStringLiteral("Перерыв: чистят лёд");

// Plays the whole match through TTable on the game window under the manual clock. The first half
// has events, goals and cards; then come time-outs, compensated time and a free message. The
// second half levels the score, both extra periods stay level, and the 12-metre series decides it.
// Finally the final protocol is filled with marks. 300 ticks show 05:00, so one tick is one
// second.
void TestSeasonFirstMatch::PlayTheMatch(TDesk &Desk, TfGame *Window)
{
    TTable table(Window, Desk.Messages);
    Activate(Window);
    QCOMPARE(Window->windowTitle(), QStringLiteral("Игра ") + TeamNames[0] + QStringLiteral(" - ") + TeamNames[1]);
    QCOMPARE(table.Board("fgamehelper"), QStringLiteral("Матч не начат"));

    // ---- The first half ----
    table.Match(meStart);
    table.Ticks(300);
    QCOMPARE(table.Board("fgamestate"), QStringLiteral("05:00"));
    table.GameEvent(0, rcCornerLeft);
    table.GameEvent(1, rcCornerRight);
    table.GameEvent(0, rcFreeLeft);
    table.GameEvent(1, rcFreeRight);
    table.GameEvent(1, rcOffside);
    table.Ticks(120);
    table.Goal(0, 9, 7, QStringLiteral("1")); // 1:0, with an assistant
    table.Ticks(1);
    QCOMPARE(table.Score(), QStringLiteral("1:0"));
    table.Card(1, 17, Qt::Key_F6, QStringLiteral("2"));       // white: five minutes
    table.Card(0, 4, Qt::Key_F7, QStringLiteral("9"));        // blue: ten minutes
    table.Card(0, 0, Qt::Key_F8, QStringLiteral("18"), true); // red, with a team penalty
    table.Ticks(60);
    // The white card was five minutes and 60 ticks have passed since, so 04:00 remains. The a
    // slots show the blue card's shirt 4 and, in the second slot, the red card's team penalty.
    QCOMPARE(table.Board("fleft_l_pn_b_num[0]"), QStringLiteral("17"));
    QCOMPARE(table.Board("fleft_l_pn_b_time[0]"), QStringLiteral("04:00"));
    QCOMPARE(table.Board("fleft_l_pn_a_num[0]"), QStringLiteral("4"));
    QCOMPARE(table.Board("fleft_l_pn_a_num[1]"), QStringLiteral("КШ"));
    table.Goal(1, 10, 0, QStringLiteral("2")); // 1:1, alone
    table.Goal(0, 11, 0, QStringLiteral("5")); // 1:2, into his own goal
    table.Ticks(1);
    QCOMPARE(table.Score(), QStringLiteral("1:2"));
    // 1 + 240 ticks after the 60 make 301 seconds since the white card, past its 300. The return
    // has to be delivered before the slot is empty.
    table.Ticks(240); // the white card has run out: the player's return is sent
    table.Delivered();
    QCOMPARE(table.Board("fleft_l_pn_b_num[0]"), QString());

    // A time-out of the home side, a minute of compensated time, a free message.
    table.Register(Qt::Key_4, Qt::AltModifier, [](TfRegEvents *) {
        Key(Qt::Key_Tab); // from the match events to "Хозяева"
        Key(Qt::Key_Space);
        Key(Qt::Key_Return);
    });
    // Compensated time is taken off TotalGameTime: two Down presses go from zero to 01:00, so the
    // total drops by 60.
    const std::uint32_t before = table.R().TotalGameTime;
    table.Register(Qt::Key_4, Qt::AltModifier, [](TfRegEvents *) {
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        At("rbCompensated");
        Key(Qt::Key_Space);
        Key(Qt::Key_Tab);
        Key(Qt::Key_Down); // 00:30
        Key(Qt::Key_Down); // 01:00
        Key(Qt::Key_Return);
    });
    QCOMPARE(table.R().TotalGameTime, before - 60);
    table.Register(Qt::Key_0, Qt::AltModifier, [](TfRegEvents *) {
        Type(FreeMessage);
        Key(Qt::Key_Return, Qt::ControlModifier);
    });
    // Setting the clock to 45 minutes makes the total 45 × 60 = 2700 seconds, whatever the ticks
    // had reached.
    table.CorrectClock(QStringLiteral("45"));
    QCOMPARE(table.R().TotalGameTime, 2700u);
    table.Match(meEndFirst);

    // ---- The second half: level again ----
    table.Match(meStartSecond);
    table.Ticks(600);
    table.Goal(0, 7, 9, QStringLiteral("1")); // 2:2
    table.Register(Qt::Key_4, Qt::AltModifier, [](TfRegEvents *) {
        Key(Qt::Key_Tab);
        Key(Qt::Key_Down); // "Гости"
        Key(Qt::Key_Space);
        Key(Qt::Key_Return);
    });
    table.CorrectClock(QStringLiteral("90"));
    table.Match(meEndSecond);
    table.Ticks(1);
    QCOMPARE(table.Score(), QStringLiteral("2:2"));

    // ---- Extra time: still level ----
    table.Match(meStartOvertime1);
    // 900 ticks are the 15-minute extra period set in the tournament rules.
    table.Ticks(900);
    table.Match(meEndOvertime1);
    table.Match(meStartOvertime2);
    table.Ticks(900);
    table.Match(meEndOvertime2);

    // ---- The 12-metre series ----
    table.Match(meSeries);
    // Team 0 scores its shot and team 1 misses, so the series adds one to team 0 and the score
    // goes from 2:2 to 3:2.
    table.Shot(0, 9, true);
    table.Shot(1, 10, false);
    table.Ticks(1);
    QCOMPARE(table.Score(), QStringLiteral("3:2"));

    // ---- The end: the final protocol with the marks ----
    Desk.Messages->Answers = {true}; // "Завершить игру и проставить оценки  ?"
    Desk.Messages->Prompts = {QStringLiteral("4")}; // one mark for all of team B
    Modal<TfFinalProtocol>(
        [&](TfFinalProtocol *final) {
            QCOMPARE(final->findChild<QSpinBox *>(QStringLiteral("score_a"))->value(), 3);
            QCOMPARE(final->findChild<QSpinBox *>(QStringLiteral("score_b"))->value(), 2);
            // Team A mark by mark, in the grid's order; team B all alike.
            final->Grid()->setFocus();
            // Each Return moves to the next row, which is waited for before typing. Marks
            // alternate from the first row: row 0 gets 5, row 1 gets 6, row 2 gets 5.
            // LeagueRecords expects exactly this pattern.
            for (int row = 0; row < final->Grid()->rowCount(); ++row) {
                QTRY_COMPARE(final->Grid()->currentRow(), row);
                Type(QString::number(5 + row % 2));
                Key(Qt::Key_Return);
            }
            Key(Qt::Key_2, Qt::AltModifier);
            Click(final->findChild<QPushButton *>(QStringLiteral("MarkAll")));
            const int shown = Desk.Messages->Shown.size();
            Click(SaveButton(final));
            QVERIFY2(!final->isVisible(), qPrintable(Desk.Messages->Shown.mid(shown).join(u'|')));
        },
        [&] { table.Match(meEnd); });
    table.Ticks(1);
    QCOMPARE(table.Board("fgamehelper"), QStringLiteral("Проставлены оценки"));
    // Every event of the game has to have been delivered to the server once the marks are saved.
    QCOMPARE(UndeliveredCount(*table.Live().Events), std::size_t{0});
}

// Finds the game just played on the main page, previews its protocol, exports it to the queued PDF
// file name, and checks the PDF's text, taken with pdftotext, for the match's details and every
// person's name.
void TestSeasonFirstMatch::PrintToPdf(TDesk &Desk, const QString &Pdf)
{
    // "Основное окно": the game just played heads the recent games.
    Activate(Desk.Window.get());
    Desk.Tree()->setCurrentItem(Desk.Tree()->topLevelItem(0));
    auto *games = Desk.Find<TListViewEx>("recentGames");
    QTRY_COMPARE(games->Rows().size(), std::size_t{1});
    QTreeWidgetItem *row = games->Rows().front();
    // Recent games are grouped by tournament, and the row's first column is the protocol number
    // typed earlier.
    QCOMPARE(row->parent()->text(0), TournamentName); // the tournament's group
    QCOMPARE(row->text(0), QStringLiteral("1"));
    games->expandAll();
    ClickRow(games, row);
    QVERIFY(row->isSelected());
    // The export asks for a file name through the message service; an empty queue afterwards shows
    // the name was asked for and consumed.
    Desk.Messages->Files = {Pdf};
    Modal<QPrintPreviewDialog>(
        [](QPrintPreviewDialog *preview) {
            auto *pdf = preview->findChild<QAction *>(QStringLiteral("exportPdf"));
            QVERIFY(pdf);
            pdf->trigger();
            Key(Qt::Key_Escape);
        },
        [&] { Click(Desk.Find<QPushButton>("printProtocol")); });
    QVERIFY(Desk.Messages->Files.empty());
    QVERIFY2(Desk.Find<QLabel>("statusLine")->text().isEmpty(), qPrintable(Desk.Find<QLabel>("statusLine")->text()));

    QProcess pdftotext;
    // pdftotext has to be found on the path. With "-" as the output it writes the layout text to
    // standard output, and a failure to start makes the wait return false.
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), Pdf, QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    QCOMPARE(pdftotext.exitCode(), 0);
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    QStringList expected = {QStringLiteral("ПРОТОКОЛ МАТЧА"),
                            QStringLiteral("СУПЕРЛИГА"),
                            QStringLiteral("Красноярск"),
                            QStringLiteral("Стадион «Енисей»"),
                            QStringLiteral("04.10.2026"),
                            QStringLiteral("3:2"),
                            QStringLiteral("Синяя карточка"),
                            QStringLiteral("Угловой слева"),
                            QStringLiteral("Положение вне игры"),
                            QStringLiteral("Окончание 1-го тайма"),
                            QStringLiteral("12-метров"),
                            TeamNames[0],
                            TeamNames[1]};
    // Every person appears, whether entered on the persons page, created from the application, or
    // named as a coach or referee.
    for (const TLeaguePerson &person : People())
        expected << person.Name();
    for (const QString &word : expected)
        QVERIFY2(text.contains(word), qPrintable(word + QStringLiteral(" is not in the printed protocol:\n") + text));
    QVERIFY2(!text.contains(QStringLiteral("{{")), qPrintable(text));
}

// Checks the server's records against what was typed and played: each person's name parts and
// roles, the completed protocol, the result with its marks, and the statistics events counted by
// type against the game file's delivered blocks.
void TestSeasonFirstMatch::LeagueRecords(TLeagueRecords &League, const std::string &ProtocolID,
                                         const std::string &GameFile)
{
    // Every person as typed, in the page or in the application: the parts of the name, the roles.
    for (const TLeaguePerson &person : People()) {
        const std::string id = League.Find("persons", person.Name().toStdString());
        QVERIFY2(!id.empty(), qPrintable(person.Name()));
        const TJSON stored = League.Get("persons", id);
        // The stored first_name holds the family name, last_name the given name and sur_name the
        // patronymic, as these comparisons require.
        QCOMPARE(QString::fromStdString(stored["first_name"].get<std::string>()), person.Family);
        QCOMPARE(QString::fromStdString(stored["last_name"].get<std::string>()), person.Given);
        QCOMPARE(QString::fromStdString(stored["sur_name"].get<std::string>()), person.Patronymic);
        QCOMPARE(stored["is_player"].get<bool>(), person.Role == roPlayer);
        QCOMPARE(stored["is_trainer"].get<bool>(), person.Role == roCoach);
        QCOMPARE(stored["is_judge"].get<bool>(), person.Role == roReferee);
        if (person.Role == roReferee)
            QCOMPARE(stored["judge_category"].get<std::string>(), std::string("БК"));
    }

    // The protocol: played.
    const TJSON protocol = League.Get("protocols", ProtocolID);
    QVERIFY(protocol["completed"] == true);

    // The result: the score with the series, the playing time, every player's mark.
    const std::string resultID = League.Find("stats_results");
    QVERIFY(!resultID.empty());
    const TJSON result = League.Get("stats_results", resultID);
    QCOMPARE(QString::fromStdString(result["protocol"]["_ID"].get<std::string>()), QString::fromStdString(ProtocolID));
    QCOMPARE(result["score_a"].get<int>(), 3);
    QCOMPARE(result["score_b"].get<int>(), 2);
    // At least both halves and both extra periods: 2 × 45 × 60 + 2 × 15 × 60 = 5400 + 1800 = 7200
    // seconds.
    QVERIFY(result["game_time"].get<int>() >= 2 * 45 * 60 + 2 * 15 * 60);
    QCOMPARE(QString::fromStdString(result["team_a"]["name"].get<std::string>()), TeamNames[0]);
    QStringList marks;
    for (const TJSON &player : result["players"])
        marks << QString::fromStdString(player["player"]["name"].get<std::string>()) + u' ' +
                     QString::number(player["score"].get<int>());
    QStringList expectedMarks;
    // The expected marks follow the protocol's player order. Team A gets 5 or 6 by position, and
    // team B gets 4. Because the index counts every player before the current one, this matches
    // the entered marks only while team A's five players lead the list in grid order.
    for (const TJSON &player : protocol["players"]) {
        const bool teamA = player["team"]["_ID"] == protocol["team_a"]["_ID"];
        const int index = static_cast<int>(expectedMarks.size());
        expectedMarks << QString::fromStdString(player["player"]["name"].get<std::string>()) + u' ' +
                             QString::number(teamA ? 5 + index % 2 : 4);
    }
    QCOMPARE(marks, expectedMarks);

    // The game's statistics: one row per event the game file holds as delivered, of its kind;
    // nothing is left undelivered.
    TGameRecord record{};
    const TJournal journal = ReadJournalFile(GameFile, record);
    QVERIFY(!journal.Damaged);
    std::map<std::string, int> sent;
    for (const TBlockInfo &block : journal.Blocks) {
        // A block still of action type would be an event never delivered, so none may remain.
        QVERIFY(block.BlockType != btAction);
        if (block.BlockType == btDelivered)
            ++sent[TJSON::parse(block.Text)["action"].get<std::string>()];
    }
    std::map<std::string, int> stored;
    for (const std::string &type : League.Column("stats_events", "eventType", "protocol=" + ProtocolID))
        ++stored[type];
    QCOMPARE(stored, sent);
    // Four goals: 1:0, 1:1, 1:2 and 2:2. The two series shots are counted under their own type.
    // The three penalties are the white, blue and red cards.
    QCOMPARE(stored["1. Голы"], 4);
    QCOMPARE(stored["2. Штрафы"], 3);
    QCOMPARE(stored["3. Игровые события"], 5 + 2); // and the returns of the two players whose penalty ended
    QCOMPARE(stored["6. 12-метровые"], 2);
    // The ten match events are start, end of the first half, start and end of the second, start
    // and end of each extra period, the series, and the end.
    QVERIFY(stored["4. Время"] >= 13); // ten match events, two time-outs, the compensated time
}

// Starts the server and fixes the game clock so that only the test's ticks move game time. It then
// runs the steps in order, closes the game window, prints, checks the league records, and requires
// every queued answer to have been used.
void TestSeasonFirstMatch::fromAnEmptyLeagueToThePrintedProtocol()
{
    hockeys::test::ServerProcess server;
    // The game's wall clock stands still unless the test moves it.
    TManualClock clock{IClock::TimePoint{std::chrono::seconds{1'791'000'000}}};
    TfGame::Clock = &clock;
    TDesk desk;
    Settings(desk, server.baseUrl());
    OneFieldReferences(desk);
    Persons(desk);
    Teams(desk);
    TLeagueRecords league(server.baseUrl());
    Tournament(desk, league);
    Application(desk, league);
    std::string protocolID;
    QPointer<TfGame> game;
    ProtocolAndKickOff(desk, league, protocolID, game);
    QVERIFY(game);
    PlayTheMatch(desk, game);
    // Played and marked: the window closes without a question.
    const int questions = desk.Messages->Questions.size();
    game->close();
    QTRY_VERIFY(game.isNull());
    QCOMPARE(desk.Messages->Questions.size(), questions);

    PrintToPdf(desk, FWork->filePath(QStringLiteral("Протокол 1.pdf")));
    LeagueRecords(league, protocolID, FWork->filePath(QStringLiteral("game.bin")).toStdString());
    QVERIFY2(desk.Messages->Unanswered.isEmpty(), qPrintable(desk.Messages->Unanswered.join(u'|')));
    // The static clock pointer goes back to the system clock so nothing after this test keeps the
    // stack-local manual clock.
    TfGame::Clock = &SystemClock();
}

int main(int argc, char *argv[])
{
    QTemporaryDir config;
    // Set before the application object exists, so its settings start from an empty config
    // directory. That is why Settings sees the failure of a fresh installation; the directory
    // lives until main returns.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    THockeysApplication app(argc, argv);
    TestSeasonFirstMatch test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_season_first_match.moc"
