/*
 * Implements the protocol editor: binding the "protocols" record's fields, filling both teams'
 * line-ups into the grid the first time it is shown, and keeping the grid, team tabs, coach field
 * and name completion in step with the team shown. InitEntryForm binds the fields and makes the
 * two empty rosters (0 is team A, 1 is team B). Prepare sets the tournament and application links.
 * The first showEvent runs FillShown, which loads the rosters from the record's players, the
 * application's players and any saved result. Button1Click writes both rosters back into the
 * players array and checks them before the base save. Games started from here are kept in FGames
 * and handed to the main window when the editor is destroyed.
 */
#include "protocols/uProtocol.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QUrl>

#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "framework/RegSettings.h"
#include "framework/uSelectReference.h"
#include "framework/uSettings.h"
#include "game/uGame.h"
#include "protocols/uFinalProtocol.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/RosterGrid.h"

using namespace protocol;

namespace {

// Short converters between std::string and QString, both taken as UTF-8; U is for the char
// literals such as the captions and messages.
QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

QString U(const char *Text)
{
    return QString::fromUtf8(Text);
}

std::string S(const QString &Text)
{
    return Text.toStdString();
}

// AddPlayers fills %1 with the caption of the current team's picker field.
inline constexpr const char *NoTeamToAddTo = "Не выбрана команда: сначала выберите её в поле «%1»";

} // namespace

TfProtocol::~TfProtocol()
{
    // The grid refers to the roster it shows; the rosters go first otherwise.
    ShowRows(*FGrid, nullptr);
    // A game started from here outlives the editor: it goes over to the main window.
    for (const QPointer<QWidget> &game : FGames)
        if (game && HasMainForm()) {
            // Passing the game's own window flags keeps it a top-level window under its new
            // parent; show is needed because setParent hides the widget.
            game->setParent(MainForm().Window(), game->windowFlags());
            game->show();
        }
}

// CollectionName is always overwritten with the protocol collection, whatever the caller passed.
// The judge loop binds JudgeMembers[i] to FJudges[i], so JudgeMembers may hold at most the 8
// fields FJudges has. The rosters are rebuilt empty on every call, in the order A then B that
// every Roster(0) and Roster(1) call relies on.
void TfProtocol::InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    CollectionName = Collection;
    BindControl(FormDefinitions, "completed", FCompleted);
    BindControl(FormDefinitions, "num", FNum);
    FormDefinitions.push_back({"players", &FPlayers});
    FormDefinitions.push_back({"coach_a", &FCoach_a});
    FormDefinitions.push_back({"coach_b", &FCoach_b});
    FormDefinitions.push_back({"tournament", &FTournamentLink});
    BindControl(FormDefinitions, "play_city", FCity);
    FormDefinitions.push_back({"name", &FName});
    BindControl(FormDefinitions, "play_area", FStadium);
    BindControl(FormDefinitions, "play_weather", FWeather);
    BindControl(FormDefinitions, "sex", FSex);
    BindControl(FormDefinitions, "play_date", FDate);
    BindControl(FormDefinitions, "play_time", FTime);
    BindControl(FormDefinitions, "team_a", FTeamA);
    BindControl(FormDefinitions, "team_b", FTeamB);
    for (std::size_t i = 0; i < JudgeMembers.size(); ++i)
        BindControl(FormDefinitions, JudgeMembers[i], FJudges[i]);
    BindControl(FormDefinitions, "play_spectators_cnt", FSpectators);
    BindControl(FormDefinitions, "play_temp", FTemp);
    BindControl(FormDefinitions, "judgement", FJudgement);

    FTournamentLink.SetCollectionName("tournaments");
    FTeams.ClearTeams();
    FTeams.AddTeam(TeamACaption, TeamImageIndex, std::make_unique<TTeamWithPlayersClass>());
    FTeams.AddTeam(TeamBCaption, TeamImageIndex, std::make_unique<TTeamWithPlayersClass>());
    if (IsNew)
        FDate->setDate(QDate::currentDate());
    setWindowTitle(U(protocol::Caption));
}

void TfProtocol::Prepare(const std::string &TournamentName, const std::string &TournamentID,
                         const std::string &ApplicationID)
{
    FCaptionLine->setText(Q(TournamentName));
    FTournamentLink.SetLinkReference(TournamentID, TournamentName);
    FApplyForTournament.SetCollectionName(application::Collection);
    FApplyForTournament.SetLinkReferenceFromID(ApplicationID);
    // SetFilters with the application's ID limits each team picker to that application's teams.
    for (QLineEdit *picker : {FTeamA, FTeamB}) {
        TLinkReference *link = LinkOfEdit(picker);
        link->SetFilters(ApplicationID);
        link->SetEditableRefList(false);
    }
}

void TfProtocol::showEvent(QShowEvent *Event)
{
    TEntryForm::showEvent(Event);
    if (!FShown)
        FillShown();
}

// FShown is set first, so later show events never refill the grid. The rosters take their team IDs
// from the pickers and are emptied before RosterFromJSON reads FPlayers into them. The QPointer
// checks stop the method when the form was destroyed while the loading calls were running.
// SetModify(false) at the end makes the filling count as loading, not as an edit.
void TfProtocol::FillShown()
{
    FShown = true;
    QPointer<TfProtocol> self(this);
    FTeams.Roster(0).SetID(LinkOfEdit(FTeamA)->ID());
    FTeams.Roster(1).SetID(LinkOfEdit(FTeamB)->ID());
    FTeams.Roster(0).Players.clear();
    FTeams.Roster(1).Players.clear();
    try {
        RosterFromJSON(FTeams, *FGrid, nullptr, FPlayers);
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
    LoadPlayersReferences();
    if (!self)
        return;
    LookUpResult();
    if (!self)
        return;
    ShowTeam(0);
    ShowJudgeLabels();
    SetModify(false);
    FNum->setFocus();
}

// With no application the references stay empty, so ResolveName finds nobody and every typed name
// is left without an identifier and shown in red. A backend refusal goes to ParseErrors with its
// body; any other failure is shown as an exception.
void TfProtocol::LoadPlayersReferences()
{
    FPlayersReferences.clear();
    if (FApplyForTournament.ID().empty())
        return;
    try {
        const TJSON record = RequestObject(MainForm().MainHTTP(), std::string("apiv1/") + application::Collection,
                                           FApplyForTournament.ID());
        FPlayersReferences = ReadApplicationPlayers(record);
    } catch (const EProtocolError &e) {
        MainForm().ParseErrors(e.Body, {});
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
}

// A new protocol (empty _ID) has no result. Otherwise the first result row whose filter matches
// this protocol supplies the result ID: its key's ID, or its caption when it has no key. A result
// found also ticks "completed".
void TfProtocol::LookUpResult()
{
    FResultStrip->hide();
    if (JsonID().empty())
        return;
    TMemoryListView results;
    RequestList(MainForm().MainHTTP(), results, ResultsCollection, 0, "_ID", ResultsFilter(JsonID()));
    if (results.Rows.empty())
        return;
    const TMemoryListRow &first = *results.Rows.front();
    const std::string resultID = first.Key ? first.Key->ID() : first.Caption;
    FResultStrip->setText(Q(ResultStripText(resultID)));
    FResultStrip->show();
    FCompleted->setChecked(true);
}

void TfProtocol::OpenResult(const QString &ResultID)
{
    TfFinalProtocol result(this, S(ResultID));
    result.exec();
}

std::string TfProtocol::TeamText(int Team) const
{
    return S((Team == 0 ? FTeamA : FTeamB)->text());
}

// The roster's ID follows the picker, and the tab falls back to the plain team caption when the
// picker is empty. The grid is shown again only after the first show, and only for the team on
// screen, because its name list depends on this ID.
void TfProtocol::TeamPicked(int Team)
{
    FTeams.Roster(Team).SetID(LinkOfEdit(Team == 0 ? FTeamA : FTeamB)->ID());
    const std::string text = TeamText(Team);
    FTeamTabs->setTabText(Team, text.empty() ? U(Team == 0 ? TeamACaption : TeamBCaption)
                                             : Q(TeamTabCaption(Team == 0, text)));
    if (FShown && Team == FCurrentTeam)
        ShowTeam(Team);
}

void TfProtocol::ShowTeam(int Team)
{
    // Commits a cell still being edited to the roster shown now, before the grid switches to
    // another roster.
    FGrid->FinishEditing();
    FCurrentTeam = Team;
    {
        // Without the blocker the tab's change signal could re-enter ShowTeam.
        const QSignalBlocker blocker(FTeamTabs);
        FTeamTabs->setCurrentIndex(Team);
    }
    TTeamWithPlayersClass &roster = FTeams.Roster(Team);
    ShowRows(*FGrid, &roster.Players);
    UpdateGridVisibility();
    MarkUnknownNames();

    const TLinkReference &coach = Team == 0 ? FCoach_a : FCoach_b;
    LinkOfEdit(FCoach)->SetLinkReference(coach.ID(), coach.Name());
    {
        const QSignalBlocker blocker(FCoach);
        FCoach->setText(Q(coach.Name()));
    }

    // Completion offers only application players whose TeamID equals the roster's ID; a team with
    // no picked ID therefore gets only players with an empty TeamID.
    TGridNameList &names = *FGrid->ColumnDef(PlayerColumn)->Names;
    names.Clear();
    for (const TApplicationPlayer &player : FPlayersReferences)
        if (player.TeamID == roster.ID())
            names.Add(player.Name, TEntryKey(player.ID));
}

void TfProtocol::CoachPicked()
{
    // The coach goes to the team now shown, with the name exactly as typed in the field.
    TLinkReference &coach = FCurrentTeam == 0 ? FCoach_a : FCoach_b;
    coach.SetLinkReference(LinkOfEdit(FCoach)->ID(), S(FCoach->text()));
    SetModify(true);
}

void TfProtocol::ShowJudgeLabels()
{
    // With no judgement chosen the mode is "", and JudgeLabels must return at most the 8 labels
    // FJudgeLabels holds.
    const int index = FJudgement->ItemIndex();
    const std::string mode = index >= 0 ? S(FJudgement->Items().at(index)) : std::string();
    const auto labels = JudgeLabels(mode);
    for (std::size_t i = 0; i < labels.size(); ++i)
        FJudgeLabels[i]->setText(Q(labels[i]));
}

void TfProtocol::ShowStatistics()
{
    if (FStatisticsShown)
        return;
    // Set before the address is checked, so the statistics page opens at most once per editor,
    // even when no address could be built.
    FStatisticsShown = true;
    const std::string address =
        StatisticsAddress(MainForm().Settings().ReadStringSetting(StatsHostSetting, ""), JsonID());
    if (address.empty())
        return;
    FStatistics->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(Q(address).toHtmlEscaped()));
    QDesktopServices::openUrl(QUrl(Q(address)));
}

void TfProtocol::RosterChanged()
{
    SetModify(true);
    UpdateGridVisibility();
    MarkUnknownNames();
}

void TfProtocol::MarkUnknownNames()
{
    // Cell and SetCell count rows from 1 while item() counts from 0; table row 0 is Cell row 1.
    // Only a non-empty name without an identifier is marked, so empty cells stay plain.
    for (int row = 0; row < FGrid->rowCount(); ++row) {
        QTableWidgetItem *cell = FGrid->item(row, PlayerColumn);
        if (!cell)
            continue;
        const bool unknown =
            !cell->text().isEmpty() && FGrid->Cell(PlayerColumn, row + 1).Record.value_or(TEntryKey()).ID().empty();
        cell->setForeground(unknown ? QBrush(QColor(0xc0, 0x10, 0x10)) : QBrush());
        cell->setToolTip(unknown ? QStringLiteral("Нет в заявке на турнир: выберите игрока из списка (F4)")
                                 : QString());
    }
}

void TfProtocol::UpdateGridVisibility()
{
    // An empty roster shows the FEmptyRoster label in place of the grid.
    FGridPlace->setCurrentWidget(FTeams.Roster(FCurrentTeam).Players.empty() ? static_cast<QWidget *>(FEmptyRoster)
                                                                             : FGrid);
}

// Matches the typed text against the current team's application players. On a match it sets the
// name and the person's identifier, and fills the shirt number only when none was typed, so a
// typed number is kept.
void TfProtocol::ResolveName(int Row)
{
    const TRosterCell cell = FGrid->Cell(PlayerColumn, Row);
    const TApplicationPlayer *player = FindPlayer(FPlayersReferences, cell.Text, FTeams.Roster(FCurrentTeam).ID());
    if (!player) {
        // The name stays as typed, with an empty identifier: saving names it.
        TRosterCell unresolved = cell;
        unresolved.Record = TEntryKey();
        FGrid->SetCell(PlayerColumn, Row, unresolved);
        StoreCell(*FGrid, PlayerColumn, Row);
        MarkUnknownNames();
        return;
    }
    SetLookupCell(*FGrid, PlayerColumn, Row, player->Name, TEntryKey(player->ID));
    if (FGrid->Cell(ShirtColumn, Row).Text.empty()) {
        FGrid->SetCell(ShirtColumn, Row, {player->PlayerNum});
        StoreCell(*FGrid, ShirtColumn, Row);
    }
    MarkUnknownNames();
}

void TfProtocol::AddPlayers()
{
    // Adding needs both the application and the current team's ID, because the picker is limited
    // to that team and allows several choices.
    if (FApplyForTournament.ID().empty()) {
        MainForm().Messages().Inform(this, U(NoApplication), TMessageIcon::Warning);
        return;
    }
    const std::string teamID = FTeams.Roster(FCurrentTeam).ID();
    if (teamID.empty()) {
        MainForm().Messages().Inform(this, U(NoTeamToAddTo).arg(U(FCurrentTeam == 0 ? TeamACaption : TeamBCaption)),
                                     TMessageIcon::Warning);
        (FCurrentTeam == 0 ? FTeamA : FTeamB)->setFocus();
        return;
    }
    AddPlayerRows(SelectApplicationPlayers(this, FApplyForTournament.ID(), teamID, true, {}));
}

void TfProtocol::AddPlayerRows(const std::vector<TApplicationPlayer> &Chosen)
{
    FGrid->FinishEditing();
    // PlayersToAdd decides which of the chosen players go in, given the roster the team already
    // has. Each one is given a new row carrying its shirt number and its identifier.
    const TApplicationPlayers toAdd = PlayersToAdd(FTeams.Roster(FCurrentTeam).Players, Chosen);
    int added = 0;
    for (const TApplicationPlayer &player : toAdd) {
        const int row = AddRosterRow(*FGrid, NumberColumn);
        if (row < 0)
            return;
        FGrid->SetCell(ShirtColumn, row, {player.PlayerNum});
        StoreCell(*FGrid, ShirtColumn, row);
        // The chosen person himself: a namesake elsewhere in the application must not take his place.
        SetLookupCell(*FGrid, PlayerColumn, row, player.Name, TEntryKey(player.ID));
        ++added;
    }
    if (added == 0)
        return;
    RosterChanged();
    FGrid->setFocus();
    // Focus lands on the captain cell of the last row.
    FGrid->setCurrentCell(FGrid->rowCount() - 1, CaptainColumn);
}

void TfProtocol::PickPlayerForCell(int Row, const QString &Text)
{
    if (FApplyForTournament.ID().empty()) {
        MainForm().Messages().Inform(this, U(NoApplication), TMessageIcon::Warning);
        return;
    }
    // Here the picker spans every team (empty team ID, one choice) with the typed text marked. Row
    // is checked again because the grid can change while the picker is open.
    const auto chosen = SelectApplicationPlayers(this, FApplyForTournament.ID(), {}, false, S(Text));
    if (chosen.empty() || Row >= FGrid->RowCount())
        return;
    const TApplicationPlayer &player = chosen.front();
    SetLookupCell(*FGrid, PlayerColumn, Row, player.Name, TEntryKey(player.ID));
    // The shirt number comes from the application's entry for the same person, and only into an
    // empty cell.
    if (FGrid->Cell(ShirtColumn, Row).Text.empty())
        for (const TApplicationPlayer &known : FPlayersReferences)
            if (known.ID == player.ID) {
                FGrid->SetCell(ShirtColumn, Row, {known.PlayerNum});
                StoreCell(*FGrid, ShirtColumn, Row);
                break;
            }
    SetModify(true);
    MarkUnknownNames();
    FGrid->ContinueAfter(PlayerColumn, Row);
}

void TfProtocol::RemovePlayer()
{
    FGrid->FinishEditing();
    const int row = FGrid->CurrentRow();
    // Row 0 is no data row, since grid rows count from 1.
    if (row < 1 || FTeams.Roster(FCurrentTeam).Players.empty())
        return;
    RemoveRosterRow(*FGrid, row, NumberColumn);
    RosterChanged();
}

void TfProtocol::Button1Click()
{
    FGrid->FinishEditing();
    // The record's name is built from both team captions before anything is checked.
    FName.Value = ProtocolName(TeamText(0), TeamText(1));
    GiveEmptyRecords(FTeams.Roster(0));
    GiveEmptyRecords(FTeams.Roster(1));
    TKestalArray teams;
    RosterToJSON(FTeams, *FGrid, teams, FPlayers);
    std::string problem =
        RosterCheckMessage(FPlayers.Items, {FTeams.Roster(0).ID(), TeamText(0)}, {FTeams.Roster(1).ID(), TeamText(1)});
    // The roster check runs first; then each team is checked for unknown players, and the first
    // team with one is shown. Any problem message keeps the base save from running.
    for (int team = 0; team < 2 && problem.empty(); ++team) {
        problem = UnknownPlayerMessage(FTeams.Roster(team), TeamText(team));
        if (!problem.empty())
            ShowTeam(team);
    }
    if (!problem.empty()) {
        MainForm().Messages().Inform(this, Q(problem), TMessageIcon::Warning);
        return;
    }
    TEntryForm::Button1Click();
}

void TfProtocol::PrintProtocolClick()
{
    // Printing and playing both need the protocol's _ID, so a new protocol must be saved first.
    if (JsonID().empty()) {
        MainForm().Messages().Inform(this, U(SaveBeforePrint));
        return;
    }
    MainForm().PrintProtocol(JsonID());
}

void TfProtocol::PlayClick()
{
    if (JsonID().empty()) {
        MainForm().Messages().Inform(this, U(SaveBeforePlay));
        return;
    }
    // Owned by this editor while it is open (a modal editor leaves input only to its own windows);
    // handed to the main window when the editor goes.
    if (TfGame *game = TfGame::CreateGame(this, FTournamentLink.ID(), JsonID())) {
        // Held as a QPointer, so a game window already closed and deleted is skipped by the
        // destructor.
        FGames.emplace_back(game);
        game->show();
    }
}
