#include "protocols/uProtocol.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QTimeEdit>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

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

QLineEdit *ReferenceField(QWidget *Parent, const char *Name, const std::string &Collection, const std::string &Filters)
{
    auto *edit = new QLineEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    AttachLinkReference(edit, Collection, Filters);
    // A long name shows its beginning (the surname), not its end.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] { edit->setCursorPosition(0); });
    return edit;
}

QLabel *BuddyLabel(QWidget *Parent, const QString &Text, QWidget *Buddy)
{
    auto *label = new QLabel(Text, Parent);
    label->setBuddy(Buddy);
    return label;
}

// A radio group laid out in one line: the choices are short.
TRadioGroup *Choice(QWidget *Parent, const char *Name, const char *Caption, const QStringList &Items)
{
    auto *group = new TRadioGroup(U(Caption), Parent);
    group->setObjectName(QString::fromLatin1(Name));
    delete group->layout();
    new QHBoxLayout(group);
    group->SetItems(Items);
    static_cast<QHBoxLayout *>(group->layout())->addStretch(1);
    return group;
}

QStringList Texts(const auto &Items)
{
    QStringList texts;
    for (const char *item : Items)
        texts << U(item);
    return texts;
}

inline constexpr const char *NoTeamToAddTo = "Не выбрана команда: сначала выберите её в поле «%1»";
inline constexpr const char *EmptyRosterHint =
    "В составе нет ни одного игрока.\nДобавить игроков из заявки: кнопка «Добавить игроков ...» или Ctrl+Insert.";

} // namespace

TfProtocol::TfProtocol(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    resize(1340, 700);
    FCaptionLine = new QLabel(this);
    FCaptionLine->setObjectName(QStringLiteral("linklabel1"));
    QFont captionFont = FCaptionLine->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() + 3);
    captionFont.setBold(true);
    FCaptionLine->setFont(captionFont);

    FResultStrip = new QLabel(this);
    FResultStrip->setObjectName(QStringLiteral("ResultStrip"));
    FResultStrip->setTextFormat(Qt::RichText);
    FResultStrip->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    FResultStrip->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4c2; border: 1px solid #e0c060; padding: 4px; }"));
    FResultStrip->hide();
    connect(FResultStrip, &QLabel::linkActivated, this, &TfProtocol::OpenResult);

    auto *toolBar = new QToolBar(this);
    toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FPrint = toolBar->addAction(QStringLiteral("Печатать протокол"), this, &TfProtocol::PrintProtocolClick);
    FPrint->setObjectName(QStringLiteral("PrintProtocol"));
    FPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    FPrint->setToolTip(QStringLiteral("Печатать протокол (Ctrl+P)"));
    FPlay = toolBar->addAction(QStringLiteral("Играть"), this, &TfProtocol::PlayClick);
    FPlay->setObjectName(QStringLiteral("Play"));
    FPlay->setShortcut(QKeySequence(Qt::Key_F9));
    FPlay->setToolTip(QStringLiteral("Начать игру по сохранённому протоколу (F9)"));

    auto *top = new QHBoxLayout;
    top->addWidget(FCaptionLine, 1);
    top->addWidget(toolBar);

    auto *protocolPage = new QWidget(this);
    auto *columns = new QHBoxLayout(protocolPage);
    columns->addWidget(BuildGeneral());
    columns->addWidget(BuildReferees());
    columns->addWidget(BuildLineUps(), 1);

    FStatistics = new QLabel(this);
    FStatistics->setObjectName(QStringLiteral("statistics"));
    FStatistics->setAlignment(Qt::AlignCenter);
    FStatistics->setOpenExternalLinks(true);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("Pages"));
    FPages->addTab(protocolPage, QStringLiteral("Протокол"));
    FPages->addTab(FStatistics, QStringLiteral("Статистика"));
    connect(FPages, &QTabWidget::currentChanged, this, [this](int Index) {
        if (FPages->widget(Index) == FStatistics)
            ShowStatistics();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FResultStrip);
    layout->addWidget(FPages, 1);
    layout->addWidget(CreateButtonBar());
    SetTabOrder();

    for (int team = 0; team < 2; ++team) {
        auto *shortcut = new QShortcut(QKeySequence(team == 0 ? Qt::ALT | Qt::Key_1 : Qt::ALT | Qt::Key_2), this);
        connect(shortcut, &QShortcut::activated, this, [this, team] {
            FPages->setCurrentIndex(0);
            ShowTeam(team);
            FGrid->isVisible() ? FGrid->setFocus() : FAddPlayers->setFocus();
        });
    }
    FillFormEntry();
}

TfProtocol::~TfProtocol()
{
    // The grid refers to the roster it shows; the rosters go first otherwise.
    ShowRows(*FGrid, nullptr);
    // A game started from here outlives the editor: it goes over to the main window.
    for (const QPointer<QWidget> &game : FGames)
        if (game && HasMainForm()) {
            game->setParent(MainForm().Window(), game->windowFlags());
            game->show();
        }
}

QWidget *TfProtocol::BuildGeneral()
{
    auto *box = new QGroupBox(QStringLiteral("Матч"), this);
    FNum = new QSpinBox(box);
    FNum->setObjectName(QStringLiteral("num"));
    FNum->setRange(0, NumMaximum);
    FCompleted = new QCheckBox(QStringLiteral("Игра &завершена"), box);
    FCompleted->setObjectName(QStringLiteral("completed"));
    FDate = new QDateEdit(box);
    FDate->setObjectName(QStringLiteral("play_date"));
    FDate->setCalendarPopup(true);
    FDate->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    FTime = new QTimeEdit(box);
    FTime->setObjectName(QStringLiteral("play_time"));
    FTime->setDisplayFormat(QStringLiteral("HH:mm"));
    FCity = new QLineEdit(box);
    FCity->setObjectName(QStringLiteral("play_city"));
    FStadium = ReferenceField(box, "play_area", StadiumsCollection, {});
    FWeather = ReferenceField(box, "play_weather", WeathersCollection, {});
    FSex = Choice(box, "sex", "Пол участников", Texts(Sexes));
    FSpectators = new QSpinBox(box);
    FSpectators->setObjectName(QStringLiteral("play_spectators_cnt"));
    FSpectators->setRange(0, SpectatorsMaximum);
    FTemp = new QSpinBox(box);
    FTemp->setObjectName(QStringLiteral("play_temp"));
    FTemp->setRange(TempMinimum, TempMaximum);
    FTemp->setSuffix(QStringLiteral(" °C"));

    auto *form = new QFormLayout(box);
    form->addRow(BuddyLabel(box, QStringLiteral("&Номер протокола:"), FNum), FNum);
    form->addRow(QString(), FCompleted);
    form->addRow(BuddyLabel(box, QStringLiteral("&Дата проведения матча:"), FDate), FDate);
    form->addRow(BuddyLabel(box, QStringLiteral("&Время проведения матча:"), FTime), FTime);
    form->addRow(BuddyLabel(box, QStringLiteral("&Город игры:"), FCity), FCity);
    form->addRow(BuddyLabel(box, QStringLiteral("&Стадион:"), FStadium), FStadium);
    form->addRow(BuddyLabel(box, QStringLiteral("&Погодные условия:"), FWeather), FWeather);
    form->addRow(BuddyLabel(box, QStringLiteral("&Температура:"), FTemp), FTemp);
    form->addRow(BuddyLabel(box, QStringLiteral("Количество &зрителей:"), FSpectators), FSpectators);
    form->addRow(FSex);
    box->setMinimumWidth(360);
    return box;
}

QWidget *TfProtocol::BuildReferees()
{
    auto *box = new QGroupBox(QStringLiteral("Судьи"), this);
    FJudgement = Choice(box, "judgement", "Судейство", Texts(Judgements));
    connect(FJudgement, &TRadioGroup::ItemIndexChanged, this, &TfProtocol::ShowJudgeLabels);
    auto *form = new QFormLayout(box);
    form->addRow(FJudgement);
    const auto labels = JudgeLabels({});
    for (std::size_t i = 0; i < JudgeMembers.size(); ++i) {
        FJudges[i] = ReferenceField(box, JudgeMembers[i], PersonsCollection, JudgeFilter);
        FJudgeLabels[i] = BuddyLabel(box, Q(labels[i]), FJudges[i]);
        FJudgeLabels[i]->setObjectName(QString::fromLatin1(JudgeMembers[i]) + QStringLiteral("_label"));
        FJudgeLabels[i]->setMinimumWidth(FJudgeLabels[i]->fontMetrics().horizontalAdvance(Q(labels[5])) + 8);
        form->addRow(FJudgeLabels[i], FJudges[i]);
    }
    box->setMinimumWidth(480);
    return box;
}

QWidget *TfProtocol::BuildLineUps()
{
    auto *panel = new QWidget(this);
    auto *teamsLine = new QHBoxLayout;
    for (int team = 0; team < 2; ++team) {
        auto *group = new QGroupBox(U(team == 0 ? TeamACaption : TeamBCaption), panel);
        QLineEdit *picker = ReferenceField(group, team == 0 ? "command_a" : "command_b", application::TeamsPath, {});
        (team == 0 ? FTeamA : FTeamB) = picker;
        auto *groupLayout = new QHBoxLayout(group);
        groupLayout->addWidget(picker);
        teamsLine->addWidget(group, 1);
        connect(picker, &QLineEdit::textChanged, this, [this, team] { TeamPicked(team); });
    }

    FTeamTabs = new QTabBar(panel);
    FTeamTabs->setObjectName(QStringLiteral("TeamTabs"));
    FTeamTabs->addTab(U(TeamACaption));
    FTeamTabs->addTab(U(TeamBCaption));
    FTeamTabs->setTabToolTip(0, QStringLiteral("Alt+1"));
    FTeamTabs->setTabToolTip(1, QStringLiteral("Alt+2"));
    FTeamTabs->setExpanding(false);
    connect(FTeamTabs, &QTabBar::currentChanged, this, [this](int Index) {
        if (FShown && Index != FCurrentTeam)
            ShowTeam(Index);
    });

    FCoach = ReferenceField(panel, "coach", PersonsCollection, CoachFilter);
    connect(ReferenceFieldOf(FCoach), &TLinkReferenceField::Changed, this, &TfProtocol::CoachPicked);
    FAddPlayers = new QPushButton(QStringLiteral("&Добавить игроков ..."), panel);
    FAddPlayers->setObjectName(QStringLiteral("AddPlayers"));
    FAddPlayers->setToolTip(QStringLiteral("Игроки команды из заявки на турнир (Ctrl+Insert)"));
    FAddPlayers->setAutoDefault(false);
    connect(FAddPlayers, &QPushButton::clicked, this, &TfProtocol::AddPlayers);
    FRemovePlayer = new QPushButton(QStringLiteral("&Удалить игрока"), panel);
    FRemovePlayer->setObjectName(QStringLiteral("RemovePlayer"));
    FRemovePlayer->setToolTip(QStringLiteral("Убрать игрока из состава (Ctrl+Delete)"));
    FRemovePlayer->setAutoDefault(false);
    connect(FRemovePlayer, &QPushButton::clicked, this, &TfProtocol::RemovePlayer);
    auto *addShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert), this);
    connect(addShortcut, &QShortcut::activated, this, &TfProtocol::AddPlayers);

    auto *coachLine = new QHBoxLayout;
    coachLine->addWidget(BuddyLabel(panel, QStringLiteral("Главный &тренер:"), FCoach));
    coachLine->addWidget(FCoach, 1);
    auto *rosterButtons = new QHBoxLayout;
    rosterButtons->addWidget(FAddPlayers);
    rosterButtons->addWidget(FRemovePlayer);
    rosterButtons->addStretch(1);

    FGrid = new TRosterGrid(static_cast<int>(Columns.size()), panel);
    FGrid->setObjectName(QStringLiteral("Grid"));
    DefineColumns(*FGrid);
    for (std::size_t c = 0; c < Columns.size(); ++c)
        FGrid->SetColumn(static_cast<int>(c), U(Columns[c].Header), Columns[c].Width);
    FGrid->SetStretchColumn(PlayerColumn);
    FGrid->SetFixedCols(1);
    FGrid->SetNumberColumn(NumberColumn);
    FGrid->SetTypingOrder({PlayerColumn, ShirtColumn});
    connect(FGrid, &TRosterGrid::AppendRequested, this, [this](bool FromEnter) {
        if (!FromEnter) {
            AddPlayers();
            return;
        }
        const int row = AddRosterRow(*FGrid, NumberColumn);
        RosterChanged();
        FGrid->StartEditingRow(row, true);
    });
    connect(FGrid, &TRosterGrid::RemoveRequested, this, [this](int Row) {
        RemoveRosterRow(*FGrid, Row, NumberColumn);
        RosterChanged();
    });
    connect(FGrid, &TRosterGrid::LookupCommitted, this, [this](int, int Row) {
        ResolveName(Row);
        SetModify(true);
    });
    connect(FGrid, &TRosterGrid::CellCommitted, this, [this](int, int) { SetModify(true); });
    connect(FGrid, &TRosterGrid::CellToggled, this, [this](int, int) { SetModify(true); });
    connect(FGrid, &TRosterGrid::RowMoved, this, [this](int, int) { SetModify(true); });
    connect(FGrid, &TRosterGrid::EllipsisClicked, this,
            [this](int, int Row, const QString &Text) { PickPlayerForCell(Row, Text); });

    FEmptyRoster = new QLabel(U(EmptyRosterHint), panel);
    FEmptyRoster->setObjectName(QStringLiteral("EmptyRoster"));
    FEmptyRoster->setAlignment(Qt::AlignCenter);
    FEmptyRoster->setWordWrap(true);
    FGridPlace = new QStackedWidget(panel);
    FGridPlace->addWidget(FEmptyRoster);
    FGridPlace->addWidget(FGrid);

    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(teamsLine);
    layout->addWidget(FTeamTabs);
    layout->addLayout(coachLine);
    layout->addLayout(rosterButtons);
    layout->addWidget(FGridPlace, 1);
    panel->setMinimumWidth(480);
    return panel;
}

void TfProtocol::SetTabOrder()
{
    const std::vector<QWidget *> order = {
        FNum,       FCompleted, FDate,      FTime,      FCity,      FStadium,    FWeather,      FTemp,      FSpectators,
        FSex,       FJudgement, FJudges[0], FJudges[1], FJudges[2], FJudges[3],  FJudges[4],    FJudges[5], FJudges[6],
        FJudges[7], FTeamA,     FTeamB,     FTeamTabs,  FCoach,     FAddPlayers, FRemovePlayer, FGrid};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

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
    FGrid->FinishEditing();
    FCurrentTeam = Team;
    {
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

    TGridNameList &names = *FGrid->ColumnDef(PlayerColumn)->Names;
    names.Clear();
    for (const TApplicationPlayer &player : FPlayersReferences)
        if (player.TeamID == roster.ID())
            names.Add(player.Name, TEntryKey(player.ID));
}

void TfProtocol::CoachPicked()
{
    TLinkReference &coach = FCurrentTeam == 0 ? FCoach_a : FCoach_b;
    coach.SetLinkReference(LinkOfEdit(FCoach)->ID(), S(FCoach->text()));
    SetModify(true);
}

void TfProtocol::ShowJudgeLabels()
{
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
    FGridPlace->setCurrentWidget(FTeams.Roster(FCurrentTeam).Players.empty() ? static_cast<QWidget *>(FEmptyRoster)
                                                                             : FGrid);
}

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
    const TRosterRows &rows = FTeams.Roster(FCurrentTeam).Players;
    int added = 0;
    for (const TApplicationPlayer &player : Chosen) {
        // A player already in the line-up is not listed twice.
        const bool listed = std::any_of(rows.begin(), rows.end(), [&player](const TRosterRow &row) {
            return row.size() > PlayerColumn && row[PlayerColumn].Record && row[PlayerColumn].Record->ID() == player.ID;
        });
        if (listed || player.ID.empty())
            continue;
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
    FGrid->setCurrentCell(FGrid->rowCount() - 1, CaptainColumn);
}

void TfProtocol::PickPlayerForCell(int Row, const QString &Text)
{
    if (FApplyForTournament.ID().empty()) {
        MainForm().Messages().Inform(this, U(NoApplication), TMessageIcon::Warning);
        return;
    }
    const auto chosen = SelectApplicationPlayers(this, FApplyForTournament.ID(), {}, false, S(Text));
    if (chosen.empty() || Row >= FGrid->RowCount())
        return;
    const TApplicationPlayer &player = chosen.front();
    SetLookupCell(*FGrid, PlayerColumn, Row, player.Name, TEntryKey(player.ID));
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
    if (row < 1 || FTeams.Roster(FCurrentTeam).Players.empty())
        return;
    RemoveRosterRow(*FGrid, row, NumberColumn);
    RosterChanged();
}

void TfProtocol::Button1Click()
{
    FGrid->FinishEditing();
    FName.Value = ProtocolName(TeamText(0), TeamText(1));
    GiveEmptyRecords(FTeams.Roster(0));
    GiveEmptyRecords(FTeams.Roster(1));
    TKestalArray teams;
    RosterToJSON(FTeams, *FGrid, teams, FPlayers);
    std::string problem =
        RosterCheckMessage(FPlayers.Items, {FTeams.Roster(0).ID(), TeamText(0)}, {FTeams.Roster(1).ID(), TeamText(1)});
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
        FGames.emplace_back(game);
        game->show();
    }
}

// ---- the ways in ----

bool OpenProtocolEditor(QWidget *Owner, const std::string &ProtocolID, const std::string &TournamentID,
                        const std::string &TournamentName, const std::string &ApplicationID, std::string &SavedID)
{
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    editor->Prepare(TournamentName, TournamentID, ApplicationID);
    const bool saved = editor->exec() == QDialog::Accepted;
    SavedID = editor->JsonID();
    return saved;
}

bool OpenProtocolFromRecentGames(QWidget *Owner, const std::string &ProtocolID, const std::string &GroupCaption)
{
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    const TLinkReference tournament = editor->TournamentLink();
    std::string applicationID;
    if (!tournament.ID().empty()) {
        TMemoryListView applications;
        RequestList(MainForm().MainHTTP(), applications, application::Collection, 0, "_ID",
                    "tournament=" + tournament.ID());
        if (!applications.Rows.empty()) {
            const TMemoryListRow &first = *applications.Rows.front();
            applicationID = first.Key ? first.Key->ID() : first.Caption;
        }
    }
    editor->Prepare(GroupCaption, tournament.ID(), applicationID);
    editor->TournamentLink().SetName(tournament.Name());
    return editor->exec() == QDialog::Accepted;
}

std::vector<TApplicationPlayer> SelectApplicationPlayers(QWidget *Owner, const std::string &, const std::string &, bool,
                                                         const std::string &)
{
    MainForm().Messages().Inform(Owner,
                                 QStringLiteral("Выбор игроков из заявки пока недоступен в этой версии программы"),
                                 TMessageIcon::Information);
    return {};
}
