/*
 * Edits a tournament application: a team list on the left whose rows each own a roster, and a grid
 * on the right showing the current team's players. The constructor builds the controls, loads the
 * player names for lookup, fills the form, and then builds the list rows from the stored Teams and
 * Players arrays. Button1Click writes the rows back into those arrays before the base class saves.
 * TeamSelected and UpdateRosterArea keep the grid, the group title, the hint pages and the buttons
 * in step with the current row, and each edit calls Changed. The grid holds a pointer into the
 * current row's roster, so it is detached before RemoveTeam deletes a row and in the destructor.
 */
#include "tournaments/uApplyForTournament.h"

#include <QAction>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "backend/kestalAPI.h"
#include "framework/uSelectReference.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/PersonCreation.h"
#include "tournaments/RosterGrid.h"
#include "tournaments/TournamentFields.h"

using namespace application;

// ---- the list of teams: each row owns its roster ----

namespace {

// A list row that owns its team's roster through a unique_ptr. Whatever deletes the row also
// destroys the roster: RemoveTeam's takeItem and delete, or QListWidget::clear.
class TTeamItem : public QListWidgetItem
{
  public:
    using QListWidgetItem::QListWidgetItem;
    // Set by AddTeam right after the item is made. Roster and Selected read it through the item
    // without a further check.
    std::unique_ptr<TTeamWithPlayersClass> Roster;
};

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

} // namespace

// Lets the shared roster code work on the widget by index: index i is row i of the list. Each row
// is a TTeamItem because AddTeam is the only place rows are made here.
class TQtTeamList : public TTeamList
{
  public:
    explicit TQtTeamList(QListWidget *List) : FList(List) {}

    int TeamCount() const override { return FList->count(); }
    // Index must name an existing row; the item is cast to TTeamItem and its roster is
    // dereferenced as is.
    TTeamWithPlayersClass &Roster(int Index) override { return *static_cast<TTeamItem *>(FList->item(Index))->Roster; }
    std::string Caption(int Index) const override { return FList->item(Index)->text().toStdString(); }
    void ClearTeams() override { FList->clear(); }
    // The int argument is not used here. The caption becomes the row text and the row takes over
    // the roster.
    void AddTeam(const std::string &Caption, int, std::unique_ptr<TTeamWithPlayersClass> Roster) override
    {
        auto *item = new TTeamItem(Q(Caption));
        item->Roster = std::move(Roster);
        FList->addItem(item);
    }
    // takeItem hands the row back to the caller, so deleting it frees both the row and its roster.
    // The grid must already have let go of that roster.
    void RemoveTeam(int Index) override { delete FList->takeItem(Index); }
    // Goes by the list's current item, which is not always the highlighted one; TeamSelected marks
    // it selected so the two agree. Null when no team is current.
    TTeamWithPlayersClass *Selected() const
    {
        auto *item = static_cast<TTeamItem *>(FList->currentItem());
        return item ? item->Roster.get() : nullptr;
    }

  private:
    QListWidget *FList;
};

// ---- the editor ----

TfApplyForTournament::TfApplyForTournament(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    // BuildControls comes first because every later step uses FGrid or FTeams. FillRosters reads
    // Teams and Players, which InitEntryForm hands to the form definitions, so it follows
    // FillFormEntry.
    BuildControls();
    LoadNames();
    FillFormEntry();
    FillRosters();
    ApplyFontChoice(this);
}

TfApplyForTournament::~TfApplyForTournament()
{
    // The grid shows a roster owned by the list: let go of it before either goes.
    ShowRows(*FGrid, nullptr);
}

void TfApplyForTournament::BuildControls()
{
    setWindowTitle(QString::fromUtf8(Caption));
    resize(980, 700);

    FName = new QLineEdit(this);
    FName->setObjectName(QStringLiteral("name"));
    // Hidden, but bound to the first member in InitEntryForm, so the record's name is kept and
    // written back.
    FName->hide();
    FTournament = new QLineEdit(this);
    FTournament->setObjectName(QStringLiteral("tournament"));
    // A link reference kept disabled: it is set from the stored record or by SetTournament, never
    // typed.
    FTournamentLink = AttachLinkReference(FTournament, TournamentsCollection, "");
    FTournament->setEnabled(false);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Турнир:"), FTournament);

    // Teams on the left.
    auto *teamsBox = new QGroupBox(QStringLiteral("Команды"));
    FTeamList = new QListWidget;
    FTeamList->setObjectName(QStringLiteral("teams"));
    FTeams = std::make_unique<TQtTeamList>(FTeamList);
    FAddTeams = new QPushButton(QStringLiteral("&Добавить команды ..."));
    FAddTeams->setObjectName(QStringLiteral("add_teams"));
    FRemoveTeam = new QPushButton(QStringLiteral("&Удалить"));
    FRemoveTeam->setObjectName(QStringLiteral("remove_team"));
    FRemoveTeam->setEnabled(false);
    auto *teamButtons = new QHBoxLayout;
    teamButtons->addWidget(FAddTeams);
    teamButtons->addWidget(FRemoveTeam);
    teamButtons->addStretch();
    auto *teamsLayout = new QVBoxLayout(teamsBox);
    teamsLayout->addLayout(teamButtons);
    teamsLayout->addWidget(FTeamList);

    // The roster on the right.
    FRosterGroup = new QGroupBox(Q(RosterGroupCaption("")));
    FRosterGroup->setObjectName(QStringLiteral("roster_group"));
    FAddPlayer = new QPushButton(QStringLiteral("Добавить &игрока (INS)"));
    FAddPlayer->setObjectName(QStringLiteral("add_player"));
    // Insert anywhere in the window, at once: a button's own shortcut clicks it a moment later,
    // and the first letters typed after it would go astray.
    auto *insert = new QAction(this);
    insert->setShortcut(Qt::Key_Insert);
    addAction(insert);
    connect(insert, &QAction::triggered, this, [this] { AddPlayer(); });
    FRemovePlayer = new QPushButton(QStringLiteral("Удалить игр&ока"));
    FRemovePlayer->setObjectName(QStringLiteral("remove_player"));
    auto *playerButtons = new QHBoxLayout;
    playerButtons->addWidget(FAddPlayer);
    playerButtons->addWidget(FRemovePlayer);
    playerButtons->addStretch();

    FNoTeamHint = new QLabel(QString::fromUtf8(NoTeamHint));
    FNoTeamHint->setObjectName(QStringLiteral("no_team_hint"));
    FNoTeamHint->setAlignment(Qt::AlignCenter);
    FEmptyRosterHint = new TLinkLine;
    // The link's href is EmptyRosterTarget, and the linkActivated handler below compares against
    // the same text.
    FEmptyRosterHint->setText(QString::fromUtf8(EmptyRosterText) + QStringLiteral("<a href=\"") +
                                  QString::fromUtf8(EmptyRosterTarget) + QStringLiteral("\">") +
                                  QString::fromUtf8(EmptyRosterLink) + QStringLiteral("</a>"));
    FEmptyRosterHint->setObjectName(QStringLiteral("empty_roster_hint"));
    FEmptyRosterHint->setAlignment(Qt::AlignCenter);

    // One grid column per Columns entry. DefineColumns runs before the headers and widths are set.
    FGrid = new TRosterGrid(static_cast<int>(Columns.size()));
    FGrid->setObjectName(QStringLiteral("roster"));
    DefineColumns(*FGrid);
    for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        FGrid->SetColumn(c, QString::fromUtf8(Columns[static_cast<std::size_t>(c)].Header),
                         Columns[static_cast<std::size_t>(c)].Width);
    FGrid->SetStretchColumn(PlayerColumn);
    FGrid->SetFixedCols(1);
    // The line under the first eleven marks a game's line-up; an application has no line-up.
    FGrid->SetThickLineRow(0);
    FGrid->SetNumberColumn(NumberColumn);
    FGrid->SetTypingOrder({PlayerColumn, ShirtColumn});

    // Three pages, one shown at a time by UpdateRosterArea: no team chosen, a team without
    // players, and the grid.
    FRosterPages = new QStackedWidget;
    FRosterPages->addWidget(FNoTeamHint);
    FRosterPages->addWidget(FEmptyRosterHint);
    FRosterPages->addWidget(FGrid);
    auto *rosterLayout = new QVBoxLayout(FRosterGroup);
    rosterLayout->addLayout(playerButtons);
    rosterLayout->addWidget(FRosterPages);

    // Teams take a third of the width and the roster two thirds (stretch 1 to 2, starting at 300
    // and 600 pixels). Neither half can be collapsed to nothing.
    auto *halves = new QSplitter(Qt::Horizontal);
    halves->addWidget(teamsBox);
    halves->addWidget(FRosterGroup);
    halves->setStretchFactor(0, 1);
    halves->setStretchFactor(1, 2);
    halves->setSizes({300, 600});
    halves->setChildrenCollapsible(false);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(halves, 1);
    layout->addWidget(FName);
    layout->addWidget(CreateButtonBar());

    setTabOrder(FAddTeams, FRemoveTeam);
    setTabOrder(FRemoveTeam, FTeamList);
    setTabOrder(FTeamList, FAddPlayer);
    setTabOrder(FAddPlayer, FRemovePlayer);
    setTabOrder(FRemovePlayer, FGrid);
    // Teams come first; the list would choose its first team on taking the focus, and nothing is
    // chosen when the window opens.
    FAddTeams->setFocus();

    connect(FAddTeams, &QPushButton::clicked, this, &TfApplyForTournament::AddTeam);
    connect(FRemoveTeam, &QPushButton::clicked, this, &TfApplyForTournament::RemoveTeam);
    connect(FAddPlayer, &QPushButton::clicked, this, [this] { AddPlayer(); });
    connect(FRemovePlayer, &QPushButton::clicked, this, [this] { RemovePlayer(); });
    // Only the EmptyRosterTarget link adds a player; any other target is ignored.
    connect(FEmptyRosterHint, &QLabel::linkActivated, this, [this](const QString &Target) {
        if (Target == QString::fromUtf8(EmptyRosterTarget))
            AddPlayer();
    });
    connect(FTeamList, &QListWidget::currentItemChanged, this, &TfApplyForTournament::TeamSelected);
    // The grid asks for a new row, for example on Enter after the last row; FromEnter becomes
    // AddPlayer's FromStart.
    connect(FGrid, &TRosterGrid::AppendRequested, this, [this](bool FromEnter) { AddPlayer(FromEnter); });
    connect(FGrid, &TRosterGrid::RemoveRequested, this, [this](int Row) { RemovePlayer(Row); });
    connect(FGrid, &TRosterGrid::CellCommitted, this, &TfApplyForTournament::Changed);
    connect(FGrid, &TRosterGrid::CellToggled, this, &TfApplyForTournament::Changed);
    connect(FGrid, &TRosterGrid::RowMoved, this, &TfApplyForTournament::Changed);
    // A committed player name is looked up, and an unknown name may become a new person.
    connect(FGrid, &TRosterGrid::LookupCommitted, this, &TfApplyForTournament::PlayerCommitted);
    connect(FGrid, &TRosterGrid::EllipsisClicked, this, &TfApplyForTournament::PickPlayer);
    // Opens with no team chosen: the no-team hint shows and adding a player is disabled.
    UpdateRosterArea();
}

void TfApplyForTournament::InitEntryForm(bool, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    // Binds four members in order: the hidden name, the tournament link, and the Teams and Players
    // arrays. FillRosters reads those arrays and Button1Click fills them.
    CollectionName = Collection;
    BindControl(FormDefinitions, Members[0], FName);
    BindControl(FormDefinitions, Members[1], FTournament);
    FormDefinitions.push_back({Members[2], &Teams});
    FormDefinitions.push_back({Members[3], &Players});
}

void TfApplyForTournament::LoadNames()
{
    // Fills the player column's name list with the _ID and name of each person matching
    // PlayersFilter. Completion, ResolveLookupCell and PickPlayer all use this one list.
    RequestList(MainForm().MainHTTP(), *FGrid->ColumnDef(PlayerColumn)->Names, PersonsCollection, 0, "_ID,name",
                PlayersFilter);
}

void TfApplyForTournament::FillRosters()
{
    // A failure while reading the stored rosters is shown, and the editor still opens with
    // whatever rows were built.
    try {
        RosterFromJSON(*FTeams, *FGrid, &Teams, Players);
    } catch (const std::exception &Error) {
        MainForm().ShowException(Error);
    }
    // No team is current at opening. setCurrentItem(nullptr) emits currentItemChanged only when
    // something was current, so TeamSelected is called directly either way.
    FTeamList->setCurrentItem(nullptr);
    TeamSelected();
}

void TfApplyForTournament::SetTournament(const std::string &ID, const std::string &Name)
{
    // Sets both the link's key and the visible text, as the disabled field cannot be typed into.
    FTournamentLink->SetLinkReference(ID, Name);
    FTournament->setText(Q(Name));
    // Presetting is the opener's doing, not a change the user would lose.
    SetModify(false);
}

void TfApplyForTournament::TeamSelected()
{
    TTeamWithPlayersClass *roster = FTeams->Selected();
    // The team shown is the one marked in the list, also when the list chose it on taking the focus.
    if (QListWidgetItem *current = FTeamList->currentItem(); current && !current->isSelected())
        current->setSelected(true);
    ShowRows(*FGrid, roster ? &roster->Players : nullptr);
    // A roster implies a current item, so its text is read without a null check.
    FRosterGroup->setTitle(Q(RosterGroupCaption(roster ? FTeamList->currentItem()->text().toStdString() : "")));
    FRemoveTeam->setEnabled(roster != nullptr);
    UpdateRosterArea();
}

void TfApplyForTournament::UpdateRosterArea()
{
    // No current team shows the no-team hint with both player buttons off. A team with no players
    // shows the empty-roster link with only Add on. A team with players shows the grid with both
    // buttons on.
    const TTeamWithPlayersClass *roster = FTeams->Selected();
    const bool rows = roster && !roster->Players.empty();
    FRosterPages->setCurrentWidget(!roster ? static_cast<QWidget *>(FNoTeamHint)
                                   : rows  ? static_cast<QWidget *>(FGrid)
                                           : static_cast<QWidget *>(FEmptyRosterHint));
    FAddPlayer->setEnabled(roster != nullptr);
    FRemovePlayer->setEnabled(rows);
}

void TfApplyForTournament::AddTeam()
{
    // The picker lives in its own block, so the dialog is gone before the list changes. A cancel
    // leaves everything as it was.
    std::vector<TTeamChoice> chosen;
    {
        TfSelectReference picker(this, TeamsCollection, true, true, "");
        if (picker.exec() != QDialog::Accepted)
            return;
        for (const TSelectedRow &row : picker.Selected())
            chosen.push_back({row.ID, row.Name});
    }
    const int before = FTeamList->count();
    // Example: with 3 teams listed and two new ones chosen, the count goes to 5 and row 3, the
    // first one added, becomes current. If every chosen team was listed already, the count stays
    // and the current team is kept.
    AddTeamsToList(*FTeams, chosen);
    Changed();
    if (FTeamList->count() > before)
        FTeamList->setCurrentRow(before); // the first team added, ready for its players
    FTeamList->setFocus();
}

void TfApplyForTournament::RemoveTeam()
{
    const int row = FTeamList->currentRow();
    if (row < 0)
        return;
    // A roster typed in takes long: one key must not throw it away.
    const std::string question =
        RemoveTeamQuestion(FTeams->Caption(row), FTeams->Roster(row).Players.size());
    // An empty question means this team is removed without asking.
    if (!question.empty() && !MainForm().Messages().Ask(this, Q(question), TMessageIcon::Question))
        return;
    // The grid lets go of the roster before the row and its roster are deleted.
    ShowRows(*FGrid, nullptr);
    FTeams->RemoveTeam(row);
    Changed();
    TeamSelected();
}

void TfApplyForTournament::AddPlayer(bool FromStart)
{
    // The Insert shortcut works anywhere in the window, so this guard keeps it from acting without
    // a team.
    if (!FTeams->Selected())
        return;
    const int row = AddRosterRow(*FGrid, NumberColumn);
    // The first player switches the page from the empty-roster hint to the grid before the grid
    // takes the focus.
    UpdateRosterArea();
    Changed();
    FGrid->setFocus();
    FGrid->StartEditingRow(row, FromStart);
}

void TfApplyForTournament::RemovePlayer(int Row)
{
    // Row 0, the default, means the grid's current row; rows below 1 or past the last are ignored.
    if (Row < 1)
        Row = FGrid->CurrentRow();
    if (Row < 1 || Row >= FGrid->RowCount())
        return;
    RemoveRosterRow(*FGrid, Row, NumberColumn);
    UpdateRosterArea();
    Changed();
    // Focus stays on the grid only while players remain. Example: removing row 3 when RowCount was
    // 4 leaves 3, and setCurrentCell gets row min(3, 2) - 1 = 1. The column stays, unless it lies
    // before the player column.
    if (FGrid->RowCount() > 1) {
        FGrid->setFocus();
        FGrid->setCurrentCell(std::min(Row, FGrid->RowCount() - 1) - 1, std::max(FGrid->currentColumn(), PlayerColumn));
    }
}

void TfApplyForTournament::PlayerCommitted(int Col, int Row)
{
    TGridNameList &names = *FGrid->ColumnDef(Col)->Names;
    // A name already in the list is resolved by ResolveLookupCell and needs nothing more; an
    // emptied cell is left alone.
    if (ResolveLookupCell(*FGrid, Col, Row, names))
        return;
    const std::string typed = FGrid->Cell(Col, Row).Text;
    if (typed.empty())
        return;
    if (!MainForm().Messages().Ask(this, Q(UnknownPlayerQuestion(typed)), TMessageIcon::Question))
        return;
    std::string name, id;
    if (!CreatePerson(typed, name, id))
        return;
    // The new person joins the name list, so later rows complete the name too, and the cell gets
    // the person's key.
    names.Add(name, TEntryKey(id));
    SetLookupCell(*FGrid, Col, Row, name, TEntryKey(id));
    Changed();
}

bool TfApplyForTournament::CreatePerson(const std::string &TypedName, std::string &Name, std::string &ID)
{
    return CreatePlayerFromName(this, TypedName, Name, ID);
}

void TfApplyForTournament::PickPlayer(int Col, int Row, const QString &Text)
{
    const TRosterCell cell = FGrid->Cell(Col, Row);
    std::vector<TSelectedRow> chosen;
    try {
        TfSelectReference picker(this, PersonsCollection, false, true, PlayersFilter);
        // The picker opens on the cell's current person, or on the text typed so far when the cell
        // has no record.
        picker.MarkSelected(cell.Record ? cell.Record->ID() : std::string(), Text.toStdString());
        if (picker.exec() == QDialog::Accepted)
            chosen = picker.Selected();
    } catch (const std::exception &Error) {
        MainForm().ShowException(Error);
        return;
    }
    // The grid gets the focus back even after a cancel.
    FGrid->setFocus();
    if (chosen.empty())
        return;
    TGridNameList &names = *FGrid->ColumnDef(Col)->Names;
    // Only the first chosen person is used. A name missing from the list is added so the lookup
    // can resolve it.
    if (!names.Find(chosen.front().Name))
        names.Add(chosen.front().Name, TEntryKey(chosen.front().ID));
    SetLookupCell(*FGrid, Col, Row, chosen.front().Name, TEntryKey(chosen.front().ID));
    FGrid->viewport()->update();
    Changed();
    FGrid->ContinueAfter(Col, Row);
}

void TfApplyForTournament::Button1Click()
{
    // A cell still being edited is committed first, so its text reaches the roster before
    // RosterToJSON writes Teams and Players.
    FGrid->FinishEditing();
    try {
        RosterToJSON(*FTeams, *FGrid, Teams, Players);
    } catch (const std::exception &Error) {
        // Nothing is saved; the editor stays open with everything typed.
        MainForm().ShowException(Error);
        return;
    }
    // The base class saves the record only after the rosters are written.
    TEntryForm::Button1Click();
}
