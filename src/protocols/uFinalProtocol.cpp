/*
 * The final-protocol dialog shows and edits a game's "stats_results" record: the score, the
 * playing time, each team's marks grid, and a list of the game's events. It opens either an
 * existing record by ID, or a new one: FinalGame fetches the protocol and loads NewResultRecord's
 * output into the bound members. Members without a control are held in fields registered in
 * InitEntryForm. FillShown runs on the first show and builds the team captions, the rosters from
 * FPlayers, the time and the events. Saving first converts the grid's rosters back through
 * RosterToJSON, then leaves the rest to the base class.
 */
#include "protocols/uFinalProtocol.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "backend/kestalAPI.h"
#include "framework/QtListTargets.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/RosterGrid.h"

using namespace finalprotocol;

namespace {

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

QString U(const char *Text)
{
    return QString::fromUtf8(Text);
}

QLabel *TeamNameLabel(QWidget *Parent, const char *Name, Qt::Alignment Alignment)
{
    auto *label = new QLabel(Parent);
    label->setObjectName(QString::fromLatin1(Name));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() + 4);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Alignment | Qt::AlignVCenter);
    label->setMinimumWidth(200);
    return label;
}

QSpinBox *ScoreField(QWidget *Parent, const char *Name)
{
    auto *spin = new QSpinBox(Parent);
    spin->setObjectName(QString::fromLatin1(Name));
    // A score is bounded to 0 through 999 here.
    spin->setRange(0, 999);
    spin->setAlignment(Qt::AlignCenter);
    QFont font = spin->font();
    font.setPointSizeF(font.pointSizeF() + 4);
    font.setBold(true);
    spin->setFont(font);
    spin->setMinimumWidth(80);
    return spin;
}

// Sets every bound member the record carries; the others keep their values.
void LoadRecord(const TFormDefinitions &Definitions, const TJSON &Record)
{
    // Only members present in the record are applied; definitions it lacks keep their current
    // values.
    for (const TFormDefinition &definition : Definitions)
        if (const TJSON *value = JSONFindMember(Record, definition.Name))
            definition.Object->SetFromJSON(*value);
}

} // namespace

TfFinalProtocol::TfFinalProtocol(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    // BuildForm comes first because InitEntryForm binds FScoreA and FScoreB, and DefineForm
    // configures FGrid; both must already exist.
    BuildForm();
    DefineForm();
    FillFormEntry();
}

TfFinalProtocol::TfFinalProtocol(QWidget *Owner, const std::string &ProtocolID, const TGameFigures &Figures)
    : TfFinalProtocol(Owner, std::string(), Collection)
{
    // A failed request throws out of the constructor, and FinalGame catches it. The freshly built
    // record is then marked unmodified.
    const TJSON protocol = RequestObject(MainForm().MainHTTP(), ProtocolsPath, ProtocolID);
    LoadRecord(_JsonDef, NewResultRecord(protocol, ProtocolID, Figures));
    SetModify(false);
}

TfFinalProtocol::~TfFinalProtocol()
{
    // The grid refers to the rosters it shows; they go first otherwise.
    ShowRows(*FGrid, nullptr);
}

void TfFinalProtocol::BuildForm()
{
    resize(820, 660);

    // The score line: team A, its score, team B's score, team B.
    FTeamAName = TeamNameLabel(this, "team_a_name", Qt::AlignRight);
    FTeamBName = TeamNameLabel(this, "team_b_name", Qt::AlignLeft);
    FScoreA = ScoreField(this, "score_a");
    FScoreB = ScoreField(this, "score_b");
    auto *colon = new QLabel(QStringLiteral(":"), this);
    colon->setFont(FScoreA->font());
    auto *scoreLine = new QHBoxLayout;
    scoreLine->addWidget(FTeamAName, 1);
    scoreLine->addWidget(FScoreA);
    scoreLine->addWidget(colon);
    scoreLine->addWidget(FScoreB);
    scoreLine->addWidget(FTeamBName, 1);

    FPlayingTime = new QLabel(this);
    FPlayingTime->setObjectName(QStringLiteral("game_time"));
    FPlayingTime->setAlignment(Qt::AlignCenter);

    // The page of the players: the team tabs, the strip with the team's name and the marks grid.
    auto *players = new QWidget(this);
    FTeamTabs = new QTabBar(players);
    FTeamTabs->setObjectName(QStringLiteral("TeamTabs"));
    // The tabs carry "%s" placeholder captions until FillShown puts the team names in.
    FTeamTabs->addTab(Q(TeamTabCaption(true, "%s")));
    FTeamTabs->addTab(Q(TeamTabCaption(false, "%s")));
    FTeamTabs->setTabToolTip(0, QStringLiteral("Alt+1"));
    FTeamTabs->setTabToolTip(1, QStringLiteral("Alt+2"));
    FTeamTabs->setExpanding(false);
    FTeamStrip = new QLabel(players);
    FTeamStrip->setObjectName(QStringLiteral("TeamStrip"));
    QFont stripFont = FTeamStrip->font();
    stripFont.setBold(true);
    FTeamStrip->setFont(stripFont);
    auto *markAll = new QPushButton(QStringLiteral("Оценка &всем ..."), players);
    markAll->setObjectName(QStringLiteral("MarkAll"));
    markAll->setAutoDefault(false);
    markAll->setToolTip(U(MarksPromptText));
    auto *strip = new QHBoxLayout;
    strip->addWidget(FTeamStrip, 1);
    strip->addWidget(markAll);

    // The grid has one column per Columns entry, three in all.
    FGrid = new TRosterGrid(static_cast<int>(Columns.size()), players);
    FGrid->setObjectName(QStringLiteral("Grid"));
    auto *playersLayout = new QVBoxLayout(players);
    playersLayout->addWidget(FTeamTabs);
    playersLayout->addLayout(strip);
    playersLayout->addWidget(FGrid, 1);

    FEvents = new QTreeWidget(this);
    FEvents->setObjectName(QStringLiteral("Events"));
    FEvents->setRootIsDecorated(false);
    FEvents->setAlternatingRowColors(true);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->addTab(players, U(PlayersPage));
    FPages->addTab(FEvents, U(EventsPage));

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(scoreLine);
    auto *time = new QHBoxLayout;
    time->addStretch(1);
    time->addWidget(new QLabel(U(PlayingTimeCaption), this));
    time->addWidget(FPlayingTime);
    time->addStretch(1);
    layout->addLayout(time);
    layout->addWidget(FPages, 1);
    layout->addWidget(CreateButtonBar());

    // Tab changes are ignored until FillShown has filled the rosters.
    connect(FTeamTabs, &QTabBar::currentChanged, this, [this](int Index) {
        if (FShown)
            ShowTeam(Index);
    });
    connect(FGrid, &TRosterGrid::HeaderClicked, this, [this](int Col) {
        if (Col == ScoreColumn)
            AskMarkForAll();
    });
    // Any committed cell edit marks the record modified.
    connect(FGrid, &TRosterGrid::CellCommitted, this, [this](int, int) { SetModify(true); });
    connect(markAll, &QPushButton::clicked, this, &TfFinalProtocol::AskMarkForAll);
    for (int team = 0; team < 2; ++team) {
        // Alt+1 and Alt+2 switch to the players page and the team's tab. The tab change then shows
        // that team through currentChanged.
        auto *shortcut = new QShortcut(QKeySequence(team == 0 ? Qt::ALT | Qt::Key_1 : Qt::ALT | Qt::Key_2), this);
        connect(shortcut, &QShortcut::activated, this, [this, team] {
            FPages->setCurrentIndex(0);
            FTeamTabs->setCurrentIndex(team);
            FGrid->setFocus();
        });
    }
    setTabOrder(FGrid, FScoreA);
    setTabOrder(FScoreA, FScoreB);
}

void TfFinalProtocol::DefineForm()
{
    // The guard makes DefineForm run its column setup only once.
    if (FDefinedForm)
        return;
    FDefinedForm = true;
    DefineColumns(*FGrid);
    for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        FGrid->SetColumn(c, U(Columns[static_cast<std::size_t>(c)].Header), Columns[static_cast<std::size_t>(c)].Width);
    FGrid->SetStretchColumn(PlayerColumn);
    // The shirt and name columns are fixed, and typing only visits the score column.
    FGrid->SetFixedCols(FixedColumns);
    FGrid->SetTypingOrder({ScoreColumn});
    FGrid->SetNumberColumn(-1);
    FGrid->SetThickLineRow(0);
}

void TfFinalProtocol::InitEntryForm(bool, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    CollectionName = Collection;
    // The definitions follow the header's member order: tournament, protocol, game_time, score_a,
    // score_b, team_a, team_b, players.
    FormDefinitions.push_back({"tournament", &FTournament});
    FormDefinitions.push_back({"protocol", &FProtocol});
    FormDefinitions.push_back({"game_time", &FGameTime});
    BindControl(FormDefinitions, "score_a", FScoreA);
    BindControl(FormDefinitions, "score_b", FScoreB);
    FormDefinitions.push_back({"team_a", &FTeam_a});
    FormDefinitions.push_back({"team_b", &FTeam_b});
    FormDefinitions.push_back({"players", &FPlayers});
    // Clearing first keeps exactly two rosters: index 0 for team A and index 1 for team B.
    FTeams.ClearTeams();
    FTeams.AddTeam({}, TeamImageIndex, std::make_unique<TTeamWithPlayersClass>());
    FTeams.AddTeam({}, TeamImageIndex, std::make_unique<TTeamWithPlayersClass>());
    setWindowTitle(U(finalprotocol::Caption));
}

void TfFinalProtocol::showEvent(QShowEvent *Event)
{
    TEntryForm::showEvent(Event);
    // FillShown runs on the first show only; later shows keep what the user has changed.
    if (!FShown)
        FillShown();
}

void TfFinalProtocol::FillShown()
{
    FShown = true;
    FPages->setCurrentIndex(0);
    FTeamTabs->setTabText(0, Q(TeamTabCaption(true, FTeam_a.Name())));
    FTeamTabs->setTabText(1, Q(TeamTabCaption(false, FTeam_b.Name())));
    FTeamAName->setText(Q(FTeam_a.Name()));
    FTeamBName->setText(Q(FTeam_b.Name()));

    // Each roster gets its team's ID and is emptied before RosterFromJSON fills both from
    // FPlayers.
    FTeams.Roster(0).SetID(FTeam_a.ID());
    FTeams.Roster(1).SetID(FTeam_b.ID());
    FTeams.Roster(0).Players.clear();
    FTeams.Roster(1).Players.clear();
    try {
        RosterFromJSON(FTeams, *FGrid, nullptr, FPlayers);
    } catch (const std::exception &e) {
        // The marks read so far stay; the rest of the window still works.
        MainForm().ShowException(e);
    }

    const TJSON &seconds = FGameTime.Value;
    // A non-number, zero or negative time gives 0, and fractions are cut off. For example, 3725.9
    // becomes 3725, shown as "62:05".
    const std::uint32_t gameTime =
        seconds.is_number() && seconds.get<double>() > 0 ? static_cast<std::uint32_t>(seconds.get<double>()) : 0;
    FPlayingTime->setText(Q(PlayingTime(gameTime)));

    // If the tab is already 0, setting it emits no currentChanged, so ShowTeam is called directly.
    FTeamTabs->setCurrentIndex(0);
    ShowTeam(0);
    LoadEvents();
    FGrid->setFocus();
    if (FGrid->rowCount() > 0)
        FGrid->setCurrentCell(0, ScoreColumn);
}

void TfFinalProtocol::ShowTeam(int Team)
{
    ShowRows(*FGrid, &FTeams.Roster(Team).Players);
    FTeamStrip->setText(Q(Team == 0 ? FTeam_a.Name() : FTeam_b.Name()));
    if (FGrid->rowCount() > 0)
        FGrid->setCurrentCell(0, ScoreColumn);
}

void TfFinalProtocol::LoadEvents()
{
    // The descriptor is rebuilt on each load. The mapping lambda holds a raw pointer to it, which
    // stays valid while FEventsEntryRec owns it.
    FEventsEntryRec = MakeEventsEntryRec();
    TQtListView target(FEvents);
    FEventsEntryRec->FillListColumns(target);
    const TEntryRecordClass *descriptor = FEventsEntryRec.get();
    QPointer<TfFinalProtocol> self(this);
    RequestList(MainForm().MainHTTP(), target, EventsCollection, 0, descriptor->GetFieldList(),
                EventsFilter(FProtocol.ID()), EventsOrder,
                [descriptor](int Index, const TJSON &Input, std::string &Result) {
                    descriptor->MapValue(Index, Input, Result);
                });
    // If the window was destroyed while RequestList ran, nothing more is touched.
    if (!self)
        return;
    // The text column takes the list's free width.
    FEvents->header()->setStretchLastSection(true);
}

void TfFinalProtocol::AskMarkForAll()
{
    QString answer;
    // A cancelled prompt changes nothing.
    if (!MainForm().Messages().Prompt(this, U(MarksPromptCaption), U(MarksPromptText), answer))
        return;
    const TMarkAnswer mark = ReadMarkAnswer(answer.toStdString());
    if (mark.Kind == TMarkAnswer::maInvalid) {
        MainForm().Messages().Inform(this, Q(mark.Message), TMessageIcon::Warning);
        return;
    }
    // An empty answer or an empty grid changes nothing. An answer of " 12 " writes 12 into every
    // row from row 1 on.
    if (mark.Kind == TMarkAnswer::maNothing || FGrid->rowCount() == 0)
        return;
    SetMarkForAll(*FGrid, mark.Mark);
    SetModify(true);
}

void TfFinalProtocol::Button1Click()
{
    // A mark still being typed counts.
    FGrid->FinishEditing();
    TKestalArray teams;
    try {
        // A roster that fails to convert stops the save with a warning, and the base save is not
        // reached.
        RosterToJSON(FTeams, *FGrid, teams, FPlayers);
    } catch (const ERosterError &e) {
        MainForm().Messages().Inform(this, Q(e.what()), TMessageIcon::Warning);
        return;
    }
    TEntryForm::Button1Click();
}

bool FinalGame(QWidget *Owner, const std::string &ProtocolID, std::uint32_t game_time, std::uint32_t Score_a,
               std::uint32_t Score_b)
{
    std::unique_ptr<TfFinalProtocol> window;
    try {
        // Constructing the window fetches the protocol. A server error's body goes to ParseErrors,
        // and any other exception is shown; either way false is returned without showing a window.
        window = std::make_unique<TfFinalProtocol>(Owner, ProtocolID, TGameFigures{game_time, Score_a, Score_b});
    } catch (const EProtocolError &e) {
        MainForm().ParseErrors(e.Body, {});
        return false;
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
        return false;
    }
    // True only when the dialog closes as accepted.
    return window->exec() == QDialog::Accepted;
}
