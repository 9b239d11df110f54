/*
 * Edits a tournament record: general fields and timekeeping rules, and on a details tab the list
 * of the tournament's protocols, beside a statistics tab and a line leading to its application.
 * The constructor builds the controls and fills the form. The first showEvent then applies the
 * period and overtime rules, looks up the application, clears the changed mark and loads the
 * protocols. Protocol editing and game starting go through function objects kept in function-local
 * statics, which SetProtocolEditorOpener and SetGameStarter replace for every editor. Protocol
 * actions keep the list in step by reading single rows by ID or deleting them. Button1Click checks
 * the period count before the base class saves.
 */
#include "tournaments/uTournament.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "framework/QtListTargets.h"
#include "framework/RegSettings.h"
#include "framework/uSelectReference.h"
#include "framework/uSettings.h"
#include "game/uGame.h"
#include "references/StatisticsPage.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/TournamentFields.h"
#include "tournaments/TournamentRecord.h"
#include "tournaments/uApplyForTournament.h"

using namespace tournament;

namespace {

// A function-local static, built on first use. It stays empty until SetProtocolEditorOpener fills
// it, and AddProtocol and EditProtocol check it before calling.
TProtocolEditorOpener &ProtocolEditorOpener()
{
    static TProtocolEditorOpener opener;
    return opener;
}

// Empty until SetGameStarter fills it; StartGame then falls back to opening a TfGame window
// itself.
TGameStarter &GameStarter()
{
    static TGameStarter starter;
    return starter;
}

QString Q(const std::string &Text)
{
    return QString::fromStdString(Text);
}

QString U(const char *Text)
{
    return QString::fromUtf8(Text);
}

// The link of the "no application" line carries this target; it stands for "create one".
const QString CreateTarget = QStringLiteral("#");

QTimeEdit *DurationEdit(const char *Member)
{
    // A duration is edited as a time from 00:00:00 to 23:59:59, shown as hours, minutes and
    // seconds and starting at zero.
    auto *edit = new TDurationEdit;
    edit->setObjectName(U(Member));
    edit->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    edit->setTimeRange(QTime(0, 0, 0), QTime(23, 59, 59));
    edit->setTime(QTime(0, 0, 0));
    return edit;
}

QSpinBox *CountEdit(const char *Member)
{
    auto *edit = new QSpinBox;
    edit->setObjectName(U(Member));
    // Counts and points all share the CountMinimum to CountMaximum range.
    edit->setRange(CountMinimum, CountMaximum);
    return edit;
}

QCheckBox *Switch(const char *Member, const QString &Caption)
{
    auto *box = new QCheckBox(Caption);
    box->setObjectName(U(Member));
    return box;
}

QLabel *Buddy(const QString &Text, QWidget *Field)
{
    auto *label = new QLabel(Text);
    // The label's & mnemonic moves the focus to Field.
    label->setBuddy(Field);
    return label;
}

} // namespace

void SetProtocolEditorOpener(TProtocolEditorOpener Opener)
{
    // All tournament editors share the one static, so this replaces the opener for each of them.
    ProtocolEditorOpener() = std::move(Opener);
}

void SetGameStarter(TGameStarter Starter)
{
    GameStarter() = std::move(Starter);
}

std::shared_ptr<const TEntryFormClass> TournamentEditorClass()
{
    return EditorClass<TfTournament>();
}

TfTournament::TfTournament(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName), FProtocolEntryRec(MakeProtocolEntryRec())
{
    BuildControls();
    FillFormEntry();
    ApplyFontChoice(this);
}

TfTournament::~TfTournament()
{
    // A game started here is the editor's while it is open (so it can be used beside the modal
    // editor), but it must outlive it: the game goes on after the tournament is closed.
    for (const QPointer<QWidget> &game : FGames)
        if (game && HasMainForm()) {
            // setParent hides a widget, so the game's visibility is read first and restored after
            // it moves under the main window. Games already deleted are null in FGames and are
            // skipped, as is every game once there is no main form.
            const bool visible = game->isVisible();
            game->setParent(MainForm().Window(), game->windowFlags());
            game->setVisible(visible);
        }
}

// ---- controls ----

void TfTournament::BuildControls()
{
    // Two tabs: the details (timekeeping and protocols) and the statistics.
    resize(1160, 740);
    FPages = new QTabWidget;
    FPages->setObjectName(QStringLiteral("pages"));
    auto *details = new QWidget;
    auto *detailsLayout = new QVBoxLayout(details);
    detailsLayout->addWidget(BuildTimekeeping());
    detailsLayout->addWidget(BuildProtocols(), 1);
    FPages->addTab(details, QStringLiteral("Сведения"));
    FStatistics = new TStatisticsPage;
    FStatistics->setObjectName(QStringLiteral("statistics"));
    FPages->addTab(FStatistics, QStringLiteral("Статистика"));
    connect(FPages, &QTabWidget::currentChanged, this, [this](int Index) {
        // Statistics are asked for each time their tab becomes current, never while another tab is
        // shown.
        if (FPages->widget(Index) == FStatistics)
            ShowStatistics();
    });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(BuildGeneral());
    layout->addWidget(FPages, 1);
    layout->addWidget(CreateButtonBar());

    // Tab goes as the eye reads: the general fields, the rules column by column, the protocols.
    QWidget *order[] = {FName,         FBeginDate,      FEndDate,        FPlayLeague,          FOrganizator,
                        FCompetitionType, FSeason,      FApplicationLine, FPages,              FPeriodCount,
                        FPeriodDur[0], FPeriodDur[1],   FPeriodDur[2],   FOvertime,            FOvertimeDur[0],
                        FOvertimeDur[1], FTimeouts,     FTimeoutDur,     FCompensateTimeoutDur, FDefeatScore,
                        FDrawScore,    FWinScore,       FDeletesW,       FDeletesB,            FCountdownOnThirdDelete,
                        FExitDeletedOnGoal, FProtocols};
    // Links each widget to the next: 27 widgets give 26 links, from FName to FProtocols.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
    // The save button is found by its object name; without it the chain ends at the protocol list.
    if (QPushButton *save = findChild<QPushButton *>(U(ConfirmButtonName)))
        setTabOrder(FProtocols, save);
}

QWidget *TfTournament::BuildGeneral()
{
    FName = new QLineEdit;
    FName->setObjectName(QStringLiteral("name"));
    FBeginDate = new TDateField;
    FBeginDate->setObjectName(QStringLiteral("begin_date"));
    FEndDate = new TDateField;
    FEndDate->setObjectName(QStringLiteral("end_date"));
    for (QDateEdit *date : {FBeginDate, FEndDate}) {
        date->setCalendarPopup(true);
        date->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    // Hidden, but bound to a record member in InitEntryForm. UpdateApplyForTournament checks it
    // when the tournament has an application.
    FHasApplication = Switch("has_apply_for_tournament", QStringLiteral("Заявка на турнир есть"));
    FHasApplication->hide();
    FPlayLeague = new QComboBox;
    FPlayLeague->setObjectName(QStringLiteral("play_league"));
    for (const char *league : PlayLeagues)
        FPlayLeague->addItem(U(league));
    // No league is chosen until the record or the user sets one.
    FPlayLeague->setCurrentIndex(-1);
    FOrganizator = new QLineEdit;
    FOrganizator->setObjectName(QStringLiteral("organizator"));
    FCompetitionType = new QLineEdit;
    FCompetitionType->setObjectName(QStringLiteral("competition_type"));
    // The competition type and the season are links into their collections; SetSeason fills the
    // season link.
    AttachLinkReference(FCompetitionType, CompetitionTypesCollection, "");
    FSeason = new QLineEdit;
    FSeason->setObjectName(QStringLiteral("season"));
    AttachLinkReference(FSeason, SeasonsCollection, "");

    auto *general = new QWidget;
    auto *grid = new QGridLayout(general);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(Buddy(QStringLiteral("&Название турнира:"), FName), 0, 0);
    grid->addWidget(FName, 0, 1, 1, 5);
    grid->addWidget(Buddy(QStringLiteral("Начало &турнира:"), FBeginDate), 1, 0);
    grid->addWidget(FBeginDate, 1, 1);
    grid->addWidget(Buddy(QStringLiteral("&Окончание турнира:"), FEndDate), 1, 2);
    grid->addWidget(FEndDate, 1, 3);
    grid->addWidget(Buddy(QStringLiteral("&Лига:"), FPlayLeague), 1, 4);
    grid->addWidget(FPlayLeague, 1, 5);
    grid->addWidget(Buddy(QStringLiteral("Ор&ганизатор:"), FOrganizator), 2, 0);
    grid->addWidget(FOrganizator, 2, 1, 1, 5);
    grid->addWidget(Buddy(QStringLiteral("&Вид соревнования:"), FCompetitionType), 3, 0);
    grid->addWidget(FCompetitionType, 3, 1, 1, 3);
    FCompetitionType->setMinimumWidth(320);
    grid->addWidget(Buddy(QStringLiteral("&Сезон:"), FSeason), 3, 4);
    grid->addWidget(FSeason, 3, 5);
    grid->setColumnStretch(5, 1);
    FBeginDate->setMinimumWidth(130);
    FEndDate->setMinimumWidth(130);

    FApplicationLine = new TLinkLine;
    FApplicationLine->setObjectName(QStringLiteral("apply_for_tournament"));
    // The application line is rich text, and its link leads to ApplicationLinkClicked.
    connect(FApplicationLine, &QLabel::linkActivated, this, &TfTournament::ApplicationLinkClicked);
    grid->addWidget(FApplicationLine, 4, 0, 1, 6);
    grid->addWidget(FHasApplication, 5, 0);
    return general;
}

QWidget *TfTournament::BuildTimekeeping()
{
    FPeriodCount = new QComboBox;
    FPeriodCount->setObjectName(QStringLiteral("period_cnt"));
    for (const char *count : PeriodCounts)
        FPeriodCount->addItem(U(count));
    // No period count at first. currentIndexChanged also fires when a stored value is loaded, so
    // the durations follow it.
    FPeriodCount->setCurrentIndex(-1);
    connect(FPeriodCount, &QComboBox::currentIndexChanged, this, &TfTournament::ApplyPeriodRule);
    const char *periodMembers[3] = {"period_1_dur", "period_2_dur", "period_3_dur"};
    const QString periodCaptions[3] = {QStringLiteral("Продолжительность &1-го тайма:"),
                                       QStringLiteral("Продолжительность &2-го тайма:"),
                                       QStringLiteral("Продолжительность &3-го тайма:")};
    auto *periods = new QGroupBox(QStringLiteral("Информация о таймах"));
    auto *periodForm = new QFormLayout(periods);
    periodForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    periodForm->addRow(Buddy(QStringLiteral("&Количество таймов:"), FPeriodCount), FPeriodCount);
    for (int i = 0; i < 3; ++i) {
        FPeriodDur[i] = DurationEdit(periodMembers[i]);
        // Each duration keeps its caption, so ApplyPeriodRule can enable or disable both together.
        FPeriodCaption[i] = Buddy(periodCaptions[i], FPeriodDur[i]);
        periodForm->addRow(FPeriodCaption[i], FPeriodDur[i]);
    }
    FOvertime = Switch("overtime", QStringLiteral("Воз&можно назначение овертайма"));
    // clicked fires only on the user's click, not when the stored value is set, so showEvent calls
    // ApplyOvertimeRule once after loading.
    connect(FOvertime, &QCheckBox::clicked, this, &TfTournament::ApplyOvertimeRule);
    periodForm->addRow(FOvertime);
    const char *overtimeMembers[2] = {"overtime_1_dur", "overtime_2_dur"};
    const QString overtimeCaptions[2] = {QStringLiteral("Продолжительность 1-го о&вертайма:"),
                                         QStringLiteral("Продолжительность 2-го ове&ртайма:")};
    for (int i = 0; i < 2; ++i) {
        FOvertimeDur[i] = DurationEdit(overtimeMembers[i]);
        FOvertimeCaption[i] = Buddy(overtimeCaptions[i], FOvertimeDur[i]);
        periodForm->addRow(FOvertimeCaption[i], FOvertimeDur[i]);
    }

    FTimeouts = CountEdit("timeouts");
    FTimeoutDur = DurationEdit("timeout_dur");
    FCompensateTimeoutDur = DurationEdit("compensate_timeout_dur");
    auto *timeouts = new QGroupBox(QStringLiteral("Тайм-ауты"));
    auto *timeoutForm = new QFormLayout(timeouts);
    timeoutForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    timeoutForm->addRow(Buddy(QStringLiteral("Количество возможных &тайм-аутов:"), FTimeouts), FTimeouts);
    timeoutForm->addRow(Buddy(QStringLiteral("Продолжительность тайм-&аута:"), FTimeoutDur), FTimeoutDur);
    timeoutForm->addRow(Buddy(QStringLiteral("Компенсируемое время по тайм-ауту:"), FCompensateTimeoutDur),
                        FCompensateTimeoutDur);

    FDeletesW = DurationEdit("deletes_w_dur");
    FDeletesB = DurationEdit("deletes_b_dur");
    FCountdownOnThirdDelete =
        Switch("countdown_on_third_delete", QStringLiteral("Отсчет штрафного времени при третьем удалении"));
    FExitDeletedOnGoal =
        Switch("exit_deleted_on_goal", QStringLiteral("При забитом мяче выход удаленного по умолчанию"));
    auto *deletes = new QGroupBox(QStringLiteral("Продолжительность удалений"));
    auto *deleteForm = new QFormLayout(deletes);
    deleteForm->setFieldGrowthPolicy(QFormLayout::FieldsStayAtSizeHint);
    deleteForm->addRow(Buddy(QStringLiteral("&Белая карточка:"), FDeletesW), FDeletesW);
    deleteForm->addRow(Buddy(QStringLiteral("С&иняя карточка:"), FDeletesB), FDeletesB);
    deleteForm->addRow(FCountdownOnThirdDelete);
    deleteForm->addRow(FExitDeletedOnGoal);

    FDefeatScore = CountEdit("defeat_score");
    FDrawScore = CountEdit("draw_score");
    FWinScore = CountEdit("win_score");
    auto *points = new QGroupBox(QStringLiteral("Очки за игру"));
    auto *pointsRow = new QHBoxLayout(points);
    pointsRow->addWidget(Buddy(QStringLiteral("&Поражение:"), FDefeatScore));
    pointsRow->addWidget(FDefeatScore);
    pointsRow->addSpacing(8);
    pointsRow->addWidget(Buddy(QStringLiteral("&Ничья:"), FDrawScore));
    pointsRow->addWidget(FDrawScore);
    pointsRow->addSpacing(8);
    pointsRow->addWidget(Buddy(QStringLiteral("Побе&да:"), FWinScore));
    pointsRow->addWidget(FWinScore);
    pointsRow->addStretch();

    // Three columns side by side, so the protocol list keeps the height below them.
    auto *timekeeping = new QGroupBox(QStringLiteral("Хронометраж"));
    auto *columns = new QHBoxLayout(timekeeping);
    columns->addWidget(periods, 0, Qt::AlignTop);
    auto *middle = new QVBoxLayout;
    middle->addWidget(timeouts);
    middle->addWidget(points);
    middle->addStretch();
    columns->addLayout(middle);
    columns->addWidget(deletes, 0, Qt::AlignTop);
    columns->addStretch();
    return timekeeping;
}

QWidget *TfTournament::BuildProtocols()
{
    auto *box = new QGroupBox(QStringLiteral("Протоколы"));
    FProtocolBar = new QToolBar;
    FProtocolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FProtocols = new QTreeWidget;
    FProtocols->setObjectName(QStringLiteral("protocols"));
    FProtocols->setRootIsDecorated(false);
    FProtocols->setSelectionMode(QAbstractItemView::SingleSelection);
    FProtocols->setAlternatingRowColors(true);
    // Every action sits on both the toolbar and the tree. Its shortcut, scoped
    // WidgetWithChildrenShortcut, works only while the focus is in one of them, so Insert and
    // Delete here do not act elsewhere in the window.
    const auto action = [this](const char *Name, const QString &Text, const QKeySequence &Key, auto Slot) {
        auto *a = FProtocolBar->addAction(Text);
        a->setIconText(Text); // a tool button would drop the caption's " ..."
        a->setObjectName(U(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // The tooltip adds the key in the platform's own notation.
        a->setToolTip(Text + QStringLiteral(" (") + Key.toString(QKeySequence::NativeText) + QStringLiteral(")"));
        FProtocols->addAction(a);
        connect(a, &QAction::triggered, this, Slot);
        return a;
    };
    FAddProtocol = action("add_protocol", QStringLiteral("Добавить запись ..."), QKeySequence(Qt::Key_Insert),
                          &TfTournament::AddProtocol);
    FEditProtocol = action("edit_protocol", QStringLiteral("Изменить ..."), QKeySequence(Qt::Key_F2),
                           &TfTournament::EditProtocol);
    FDeleteProtocol = action("delete_protocol", QStringLiteral("Удалить ..."), QKeySequence(Qt::Key_Delete),
                             &TfTournament::DeleteProtocol);
    FProtocolBar->addSeparator();
    FPrintProtocol = action("print_protocol", QStringLiteral("Печатать протокол"),
                            QKeySequence(Qt::CTRL | Qt::Key_P), &TfTournament::PrintProtocol);
    FGame = action("game", QStringLiteral("Игра"), QKeySequence(Qt::Key_F9), &TfTournament::StartGame);
    connect(FProtocols, &QTreeWidget::itemDoubleClicked, this, &TfTournament::EditProtocol);
    connect(FProtocols, &QTreeWidget::itemSelectionChanged, this, &TfTournament::ProtocolSelectionChanged);
    // Enter on the list opens the selected protocol, as a double click does.
    FProtocols->installEventFilter(new TEnterOpens(FProtocols, [this] { EditProtocol(); }));
    // Starts with the actions that need a selected protocol disabled.
    ProtocolSelectionChanged();

    auto *layout = new QVBoxLayout(box);
    layout->addWidget(FProtocolBar);
    layout->addWidget(FProtocols);
    return box;
}

void TfTournament::InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions)
{
    CollectionName = Collection;
    const QDate today = QDate::currentDate();
    // Both dates start at today.
    FBeginDate->setDate(today);
    FEndDate->setDate(today);
    // The order must match Members one for one; the static_assert checks only that the counts
    // agree.
    QWidget *controls[] = {FName,          FBeginDate,     FEndDate,
                           FHasApplication, FPeriodCount,   FPeriodDur[0],
                           FPeriodDur[1],   FPeriodDur[2],  FOvertime,
                           FOvertimeDur[0], FOvertimeDur[1], FTimeoutDur,
                           FCompensateTimeoutDur, FTimeouts, FDefeatScore,
                           FDrawScore,      FWinScore,      FDeletesW,
                           FDeletesB,       FCountdownOnThirdDelete, FExitDeletedOnGoal,
                           FPlayLeague,     FOrganizator,   FCompetitionType,
                           FSeason};
    static_assert(std::size(controls) == Members.size());
    for (std::size_t i = 0; i < Members.size(); ++i)
        BindControl(FormDefinitions, Members[i], controls[i]);
    setWindowTitle(U(IsNew ? NewCaption : tournament::Caption));
}

void TfTournament::SetSeason(const std::string &ID, const std::string &Name)
{
    // Acts only when FSeason carries a link reference, as attached in BuildGeneral; key and text
    // are set together.
    if (TLinkReference *link = LinkOfEdit(FSeason)) {
        link->SetLinkReference(ID, Name);
        FSeason->setText(Q(Name));
    }
}

// ---- showing ----

void TfTournament::showEvent(QShowEvent *Event)
{
    TEntryForm::showEvent(Event);
    // The rules, the application lookup and the protocol list run once, on the first show, after
    // the stored values have reached the controls.
    if (FShown)
        return;
    FShown = true;
    ApplyOvertimeRule();
    ApplyPeriodRule();
    UpdateApplyForTournament();
    // UpdateApplyForTournament sets the bound FHasApplication switch, so the unchanged mark comes
    // after it and the lookup is not taken as an edit.
    SetModify(false);
    // Set after the unchanged mark, which would cut the title at its " *".
    if (!HasOwnRecords(JsonID()))
        setWindowTitle(U(NewCaption));
    LoadProtocols();
    FName->setFocus();
}

void TfTournament::ApplyPeriodRule()
{
    // PeriodRule turns the chosen count's text (empty when none is chosen) into which of the three
    // periods have a length. The others are disabled together with their captions.
    const TPeriodLengths lengths = PeriodRule(FPeriodCount->currentText().toStdString());
    const bool enabled[3] = {lengths.Period1, lengths.Period2, lengths.Period3};
    for (int i = 0; i < 3; ++i) {
        FPeriodDur[i]->setEnabled(enabled[i]);
        FPeriodCaption[i]->setEnabled(enabled[i]);
    }
}

void TfTournament::ApplyOvertimeRule()
{
    // Both overtime durations and their captions follow the one switch.
    const bool enabled = OvertimeRule(FOvertime->isChecked());
    for (int i = 0; i < 2; ++i) {
        FOvertimeDur[i]->setEnabled(enabled);
        FOvertimeCaption[i]->setEnabled(enabled);
    }
}

void TfTournament::UpdateApplyForTournament()
{
    // Cleared first, so an unsaved tournament, or one without an application, ends with no ID.
    FApplyForTournamentID.clear();
    if (HasOwnRecords(JsonID())) {
        TMemoryPointerList found;
        // Asks for the _ID of the applications for this tournament and keeps the first one found.
        RequestList(MainForm().MainHTTP(), found, ApplicationsCollection, 0, "_ID", ForTournament(JsonID()));
        if (!found.Keys.empty())
            FApplyForTournamentID = found.Keys.front()->ID();
    }
    if (!FApplyForTournamentID.empty()) {
        FApplicationLine->setText(Q(ApplicationLine(FApplyForTournamentID)));
        FHasApplication->setChecked(true);
    } else {
        FHasApplication->setChecked(false);
        // The placeholder tag becomes an anchor whose target is CreateTarget, which
        // ApplicationLinkClicked takes as a request for a new application.
        FApplicationLine->setText(U(NoApplicationLine).replace(QStringLiteral("<A>"),
                                                               QStringLiteral("<A HREF=\"") + CreateTarget +
                                                                   QStringLiteral("\">")));
    }
}

void TfTournament::ApplicationLinkClicked(const QString &Target)
{
    // CreateTarget maps to an empty ID, meaning a new application; any other target is opened as
    // the application's ID.
    const std::string target = Target == CreateTarget ? std::string() : Target.toStdString();
    // ApplicationLinkAction decides whether the tournament must be saved first; if so, nothing
    // opens.
    if (ApplicationLinkAction(JsonID(), target) == alaSaveFirst) {
        MainForm().Messages().Inform(this, U(SaveTournamentFirst));
        return;
    }
    try {
        TfApplyForTournament editor(this, target, ApplicationsCollection);
        // Only a new application gets this tournament preset, from its ID and the name as
        // currently typed.
        if (target.empty())
            editor.SetTournament(JsonID(), FName->text().toStdString());
        // After a save the line is looked up again, so a new application turns into its link.
        if (editor.exec() == QDialog::Accepted)
            UpdateApplyForTournament();
    } catch (const std::exception &Error) {
        MainForm().ShowException(Error);
    }
}

// ---- the protocol list ----

void TfTournament::DefaultMapData(int Index, const TJSON &Input, std::string &Result) const
{
    // Formats each cell value through the protocol record description; used by both the full list
    // and single-row reads.
    FProtocolEntryRec->FormatValue(Index, Input, Result);
}

void TfTournament::LoadProtocols()
{
    TQtListView target(FProtocols);
    FProtocolEntryRec->FillListColumns(target);
    // No caption is cut off.
    const QFontMetrics metrics = FProtocols->header()->fontMetrics();
    for (int c = 0; c < FProtocols->columnCount(); ++c) {
        // Widens a visible column to its header text plus 24 pixels when it is narrower. Example:
        // a header 90 pixels wide needs 114, so a column of 100 becomes 114 and one of 130 stays.
        const int needed = metrics.horizontalAdvance(FProtocols->headerItem()->text(c)) + 24;
        if (!FProtocols->isColumnHidden(c) && FProtocols->columnWidth(c) < needed)
            FProtocols->setColumnWidth(c, needed);
    }
    // An unsaved tournament has no protocols to ask for; the columns are still set up.
    if (!HasOwnRecords(JsonID()))
        return;
    // Rows come ordered by ProtocolOrder, each formatted through DefaultMapData.
    RequestList(MainForm().MainHTTP(), target, ProtocolsCollection, 0, FProtocolEntryRec->GetFieldList(),
                ForTournament(JsonID()), ProtocolOrder,
                [this](int Index, const TJSON &Input, std::string &Result) { DefaultMapData(Index, Input, Result); });
}

void TfTournament::ProtocolSelectionChanged()
{
    // Every action but Add needs a selected protocol whose row carries a key.
    const bool selected = !SelectedProtocolID().empty();
    FEditProtocol->setEnabled(selected);
    FDeleteProtocol->setEnabled(selected);
    FPrintProtocol->setEnabled(selected);
    FGame->setEnabled(selected);
}

std::string TfTournament::SelectedProtocolID() const
{
    const QList<QTreeWidgetItem *> selected = FProtocols->selectedItems();
    if (selected.isEmpty())
        return {};
    // Empty when nothing is selected or when the selected row has no key yet.
    const TEntryKey *key = EntryKeyOf(selected.front());
    return key ? key->ID() : std::string();
}

void TfTournament::RefreshProtocolRow(QTreeWidgetItem *Item, const std::string &ID)
{
    // Takes the row as a TKeyedTreeItem and reads the one record with this ID back into it.
    TQtListRow row(static_cast<TKeyedTreeItem *>(Item));
    RequestEntryInto(MainForm().MainHTTP(), row, ProtocolsCollection,
                     [this](int Index, const TJSON &Input, std::string &Result) { DefaultMapData(Index, Input, Result); },
                     FProtocolEntryRec->GetFieldList(), ID);
}

void TfTournament::AddProtocol()
{
    // A protocol needs an application, and the protocol editor must be available.
    if (FApplyForTournamentID.empty()) {
        MainForm().Messages().Inform(this, U(NoApplication));
        return;
    }
    if (!ProtocolEditorOpener()) {
        MainForm().Messages().Inform(this, U(ProtocolEditorMissing));
        return;
    }
    // An empty protocol ID asks the opener for a new protocol.
    const TProtocolEditorRequest request{{}, JsonID(), FName->text().toStdString(), FApplyForTournamentID};
    try {
        std::string saved;
        // Nothing is added when the opener reports no save or gives back no ID.
        if (!ProtocolEditorOpener()(this, request, saved) || saved.empty())
            return;
        // The new row becomes the only selection, then is filled from the saved record.
        auto *item = new TKeyedTreeItem(FProtocols);
        FProtocols->clearSelection();
        FProtocols->setCurrentItem(item);
        item->setSelected(true);
        RefreshProtocolRow(item, saved);
        // Selected before its record was read in, the row had no key yet: the actions on the
        // selected protocol learn of it only now.
        ProtocolSelectionChanged();
    } catch (const std::exception &Error) {
        MainForm().ShowException(Error);
    }
}

void TfTournament::EditProtocol()
{
    const std::string id = SelectedProtocolID();
    if (id.empty())
        return;
    if (!ProtocolEditorOpener()) {
        MainForm().Messages().Inform(this, U(ProtocolEditorMissing));
        return;
    }
    // The row is kept before the editor opens. The list is disabled meanwhile, so no click or key
    // moves the selection under it.
    QTreeWidgetItem *item = FProtocols->selectedItems().front();
    FProtocols->setEnabled(false);
    try {
        std::string saved;
        ProtocolEditorOpener()(this, {id, JsonID(), FName->text().toStdString(), FApplyForTournamentID}, saved);
        // The row is read again whatever the editor returned, so saved changes show and an
        // unchanged row stays the same.
        RefreshProtocolRow(item, id);
    } catch (const std::exception &Error) {
        // The list is enabled again on both paths; after an error, before the error is shown.
        FProtocols->setEnabled(true);
        MainForm().ShowException(Error);
        return;
    }
    FProtocols->setEnabled(true);
}

void TfTournament::DeleteProtocol()
{
    // One deletion at a time: the window answers keys while the server works, and a second Delete
    // would remove the same row twice.
    if (FDeleting)
        return;
    const std::string id = SelectedProtocolID();
    if (id.empty())
        return;
    if (!MainForm().Messages().Ask(this, U(AskDeleteProtocol), TMessageIcon::Information))
        return;
    // If the window is destroyed while the server works, self becomes null and no member is
    // touched after that.
    QPointer<TfTournament> self(this);
    FDeleting = true;
    FProtocols->setEnabled(false);
    FProtocolBar->setEnabled(false);
    try {
        THttpClient &http = MainForm().MainHTTP();
        // The game's statistics go first: a protocol whose events stay behind is not removed.
        if (EventsRemoved(RequestObject(http, RemoveProtocolEventsPath, id))) {
            // Reached only when the events are gone; otherwise the protocol and its row stay, with
            // no message here.
            RequestDelete(http, ProtocolsCollection, id);
            if (self)
                delete ProtocolRow(id);
        }
    } catch (const std::exception &Error) {
        MainForm().ShowException(Error);
    }
    if (!self)
        return;
    // The guard and both widgets are restored whether the delete succeeded, was refused or failed.
    FDeleting = false;
    FProtocols->setEnabled(true);
    FProtocolBar->setEnabled(true);
    ProtocolSelectionChanged();
}

QTreeWidgetItem *TfTournament::ProtocolRow(const std::string &ID) const
{
    // Searches the top-level rows for the key with this ID; returns null when none has it.
    for (int i = 0; i < FProtocols->topLevelItemCount(); ++i)
        if (const TEntryKey *key = EntryKeyOf(FProtocols->topLevelItem(i)); key && key->ID() == ID)
            return FProtocols->topLevelItem(i);
    return nullptr;
}

void TfTournament::PrintProtocol()
{
    const std::string id = SelectedProtocolID();
    // Nothing happens without a selected protocol.
    if (!id.empty())
        MainForm().PrintProtocol(id);
}

void TfTournament::StartGame()
{
    const std::string id = SelectedProtocolID();
    // GameStartAction weighs unsaved changes against whether a protocol is selected.
    switch (GameStartAction(Modify(), !id.empty())) {
    case gsaSaveChangesFirst:
        MainForm().Messages().Inform(this, U(SaveChangesFirst));
        break;
    case gsaStart:
        // A set game starter takes precedence. Otherwise a TfGame is made with this editor as
        // parent and kept in FGames, which the destructor moves to the main window; a null result
        // opens nothing.
        if (GameStarter()) {
            GameStarter()(this, JsonID(), id);
        } else if (TfGame *game = TfGame::CreateGame(this, JsonID(), id)) {
            FGames.push_back(game);
            game->show();
        }
        break;
    case gsaNothing:
        break;
    }
}

void TfTournament::ShowStatistics()
{
    // The address is built from the stats host setting (empty when unset) and the tournament's ID.
    FStatistics->OpenOnce(
        tournament::StatisticsAddress(MainForm().Settings().ReadStringSetting(StatsHostSetting, ""), JsonID()));
}

// ---- saving ----

void TfTournament::Button1Click()
{
    // SaveProblem judges the period count. On a problem nothing is saved, the details tab is shown
    // and the focus goes to the count.
    const std::string problem = SaveProblem(FPeriodCount->currentText().toStdString());
    if (!problem.empty()) {
        MainForm().Messages().Inform(this, Q(problem));
        FPages->setCurrentIndex(0);
        FPeriodCount->setFocus();
        return;
    }
    TEntryForm::Button1Click();
}
