/*
 * Builds the protocol editor's window: a caption line, a hidden result strip, a toolbar with print
 * and play, and two tabs, the protocol itself and a statistics page that is filled only when it is
 * shown. The protocol tab has three columns: the match's general data, the referees, and the two
 * teams' line-ups. Each control gets an object name and, where it has one, a buddy label, and
 * every signal leads into a TfProtocol method. The constructor builds every part before it sets
 * the tab order and calls FillFormEntry, because both of these work on the finished controls.
 */
#include "protocols/uProtocol.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QVBoxLayout>

#include "framework/DateFields.h"
#include "framework/uSelectReference.h"
#include "shell/MainForm.h"
#include "tournaments/ApplicationRecord.h"
#include "tournaments/RosterGrid.h"

// The protocol editor's controls: how they are laid out, named and wired. What they do is in
// uProtocol.cpp, the ways in are in uProtocolOpen.cpp.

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

// The time of the match, typed as "18:30" (the ":" after a full hour only confirms the move on)
// and left by one Tab, like the date beside it.
class TTimeOfDayField : public QTimeEdit
{
  public:
    using QTimeEdit::QTimeEdit;

  protected:
    // FTyped sees each key first; when it takes the key, the key is accepted and the spin box
    // never gets it. Otherwise the key is handled as usual and FTyped is told of it afterwards.
    void keyPressEvent(QKeyEvent *Event) override
    {
        if (FTyped.Before(this, Event)) {
            Event->accept();
            return;
        }
        QTimeEdit::keyPressEvent(Event);
        FTyped.After(this, Event);
    }
    // QDateTimeEdit uses Tab to step between its own sections. Calling QWidget's handler skips
    // that step, so a single Tab moves focus to the next control.
    bool focusNextPrevChild(bool Next) override { return QWidget::focusNextPrevChild(Next); }

  private:
    TTypedSections FTyped;
};

// A line edit tied by AttachLinkReference to a record of Collection, narrowed by Filters, and
// named so the form can bind it.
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
    // A widget can hold only one layout, so the group's own layout is deleted before the
    // horizontal one is installed. The stretch is added after SetItems so that it closes the row.
    auto *group = new TRadioGroup(U(Caption), Parent);
    group->setObjectName(QString::fromLatin1(Name));
    delete group->layout();
    new QHBoxLayout(group);
    group->SetItems(Items);
    static_cast<QHBoxLayout *>(group->layout())->addStretch(1);
    return group;
}

// Turns any range of UTF-8 C strings, such as the Sexes or Judgements tables, into a QStringList
// in the same order.
QStringList Texts(const auto &Items)
{
    QStringList texts;
    for (const char *item : Items)
        texts << U(item);
    return texts;
}

inline constexpr const char *EmptyRosterHint =
    "В составе нет ни одного игрока.\nДобавить игроков из заявки: кнопка «Добавить игроков ...» или Ctrl+Insert.";

} // namespace

TfProtocol::TfProtocol(QWidget *Owner, const std::string &ID, const std::string &CollectionName)
    : TEntryForm(Owner, ID, CollectionName)
{
    // The first part of the window is one bold caption line, three points larger than the default
    // font.
    resize(1340, 700);
    FCaptionLine = new QLabel(this);
    FCaptionLine->setObjectName(QStringLiteral("linklabel1"));
    QFont captionFont = FCaptionLine->font();
    captionFont.setPointSizeF(captionFont.pointSizeF() + 3);
    captionFont.setBold(true);
    FCaptionLine->setFont(captionFont);

    // Stays hidden until something shows it. Its rich-text links can be followed by mouse or
    // keyboard, and each one goes to OpenResult.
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
    // F9 and Ctrl+P belong to the form, so they work from any control in it.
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
    // The statistics are built each time their tab becomes current, not when the form opens.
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

    // Alt+1 shows team 0 and Alt+2 shows team 1, even from the statistics tab, because each one
    // first switches back to the protocol page. Focus goes to the grid when the team has players;
    // otherwise the empty-roster hint is showing, so focus goes to the add-players button.
    for (int team = 0; team < 2; ++team) {
        auto *shortcut = new QShortcut(QKeySequence(team == 0 ? Qt::ALT | Qt::Key_1 : Qt::ALT | Qt::Key_2), this);
        connect(shortcut, &QShortcut::activated, this, [this, team] {
            FPages->setCurrentIndex(0);
            ShowTeam(team);
            FGrid->isVisible() ? FGrid->setFocus() : FAddPlayers->setFocus();
        });
    }
    // Called last, once every control and its connection exists, because it fills those controls.
    FillFormEntry();
}

QWidget *TfProtocol::BuildGeneral()
{
    auto *box = new QGroupBox(QStringLiteral("Матч"), this);
    FNum = new QSpinBox(box);
    FNum->setObjectName(QStringLiteral("num"));
    // NumMaximum caps the protocol number; zero is allowed.
    FNum->setRange(0, NumMaximum);
    FCompleted = new QCheckBox(QStringLiteral("&Игра завершена"), box);
    FCompleted->setObjectName(QStringLiteral("completed"));
    // The date is typed without separators breaking it up; the calendar popup is there for picking
    // a day with the mouse.
    FDate = new TDateField(box); // typed as "12.05.2027"
    FDate->setObjectName(QStringLiteral("play_date"));
    FDate->setCalendarPopup(true);
    FTime = new TTimeOfDayField(box);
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
    // An empty label keeps the checkbox lined up with the field column.
    form->addRow(QString(), FCompleted);
    form->addRow(BuddyLabel(box, QStringLiteral("&Дата проведения матча:"), FDate), FDate);
    form->addRow(BuddyLabel(box, QStringLiteral("&Время проведения матча:"), FTime), FTime);
    form->addRow(BuddyLabel(box, QStringLiteral("&Город игры:"), FCity), FCity);
    form->addRow(BuddyLabel(box, QStringLiteral("&Стадион:"), FStadium), FStadium);
    form->addRow(BuddyLabel(box, QStringLiteral("&Погодные условия:"), FWeather), FWeather);
    form->addRow(BuddyLabel(box, QStringLiteral("&Температура:"), FTemp), FTemp);
    form->addRow(BuddyLabel(box, QStringLiteral("Количество &зрителей:"), FSpectators), FSpectators);
    // A row with no label: the radio group carries its own caption.
    form->addRow(FSex);
    box->setMinimumWidth(360);
    return box;
}

QWidget *TfProtocol::BuildReferees()
{
    auto *box = new QGroupBox(QStringLiteral("Судьи"), this);
    FJudgement = Choice(box, "judgement", "Судейство", Texts(Judgements));
    // A change of refereeing mode relabels the judge fields through ShowJudgeLabels.
    connect(FJudgement, &TRadioGroup::ItemIndexChanged, this, &TfProtocol::ShowJudgeLabels);
    auto *form = new QFormLayout(box);
    form->addRow(FJudgement);
    // The labels for an unset mode start the form off; ShowJudgeLabels replaces them later.
    const auto labels = JudgeLabels({});
    // Each entry of JudgeMembers gets a person picker, filtered by JudgeFilter, and a label named
    // after the member plus "_label".
    for (std::size_t i = 0; i < JudgeMembers.size(); ++i) {
        FJudges[i] = ReferenceField(box, JudgeMembers[i], PersonsCollection, JudgeFilter);
        FJudgeLabels[i] = BuddyLabel(box, Q(labels[i]), FJudges[i]);
        FJudgeLabels[i]->setObjectName(QString::fromLatin1(JudgeMembers[i]) + QStringLiteral("_label"));
        // Every label is given at least the width of the sixth label's text plus 8 pixels, so the
        // fields stay in line when the mode changes.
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
    // Team 0 and team 1 are built the same way. Only the caption, the object name and the member
    // they are stored in (FTeamA or FTeamB) differ.
    for (int team = 0; team < 2; ++team) {
        auto *group = new QGroupBox(U(team == 0 ? TeamACaption : TeamBCaption), panel);
        QLineEdit *picker = ReferenceField(group, team == 0 ? "command_a" : "command_b", application::TeamsPath, {});
        (team == 0 ? FTeamA : FTeamB) = picker;
        auto *groupLayout = new QHBoxLayout(group);
        groupLayout->addWidget(picker);
        teamsLine->addWidget(group, 1);
        // Any edit of a team picker calls TeamPicked with that team's index.
        connect(picker, &QLineEdit::textChanged, this, [this, team] { TeamPicked(team); });
    }

    FTeamTabs = new QTabBar(panel);
    FTeamTabs->setObjectName(QStringLiteral("TeamTabs"));
    FTeamTabs->addTab(U(TeamACaption));
    FTeamTabs->addTab(U(TeamBCaption));
    FTeamTabs->setTabToolTip(0, QStringLiteral("Alt+1"));
    FTeamTabs->setTabToolTip(1, QStringLiteral("Alt+2"));
    FTeamTabs->setExpanding(false);
    // Ignored before FShown is set and when Index is already FCurrentTeam, so only a real switch
    // by the user calls ShowTeam.
    connect(FTeamTabs, &QTabBar::currentChanged, this, [this](int Index) {
        if (FShown && Index != FCurrentTeam)
            ShowTeam(Index);
    });

    FCoach = ReferenceField(panel, "coach", PersonsCollection, CoachFilter);
    // The coach is handled when the link reference changes, not on every keystroke in the text.
    connect(ReferenceFieldOf(FCoach), &TLinkReferenceField::Changed, this, &TfProtocol::CoachPicked);
    FAddPlayers = new QPushButton(QStringLiteral("До&бавить игроков ..."), panel);
    FAddPlayers->setObjectName(QStringLiteral("AddPlayers"));
    FAddPlayers->setToolTip(QStringLiteral("Игроки команды из заявки на турнир (Ctrl+Insert)"));
    // Without autoDefault these buttons do not take Enter away from the dialog's default button.
    FAddPlayers->setAutoDefault(false);
    connect(FAddPlayers, &QPushButton::clicked, this, &TfProtocol::AddPlayers);
    FRemovePlayer = new QPushButton(QStringLiteral("&Удалить игрока"), panel);
    FRemovePlayer->setObjectName(QStringLiteral("RemovePlayer"));
    FRemovePlayer->setToolTip(QStringLiteral("Убрать игрока из состава (Ctrl+Delete)"));
    FRemovePlayer->setAutoDefault(false);
    connect(FRemovePlayer, &QPushButton::clicked, this, &TfProtocol::RemovePlayer);
    // Ctrl+Insert works anywhere in the form, not only when the button has focus.
    auto *addShortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Insert), this);
    connect(addShortcut, &QShortcut::activated, this, &TfProtocol::AddPlayers);

    auto *coachLine = new QHBoxLayout;
    coachLine->addWidget(BuddyLabel(panel, QStringLiteral("Главный т&ренер:"), FCoach));
    coachLine->addWidget(FCoach, 1);
    auto *rosterButtons = new QHBoxLayout;
    rosterButtons->addWidget(FAddPlayers);
    rosterButtons->addWidget(FRemovePlayer);
    rosterButtons->addStretch(1);

    // The grid's column count, headers and widths come from the Columns table. The player column
    // stretches, one column stays fixed, the number column is renumbered by the grid, and typing
    // moves from the player to the shirt.
    FGrid = new TRosterGrid(static_cast<int>(Columns.size()), panel);
    FGrid->setObjectName(QStringLiteral("Grid"));
    DefineColumns(*FGrid);
    for (std::size_t c = 0; c < Columns.size(); ++c)
        FGrid->SetColumn(static_cast<int>(c), U(Columns[c].Header), Columns[c].Width);
    FGrid->SetStretchColumn(PlayerColumn);
    FGrid->SetFixedCols(1);
    FGrid->SetNumberColumn(NumberColumn);
    FGrid->SetTypingOrder({PlayerColumn, ShirtColumn});
    // Enter on the last row appends an empty row, renumbers it and starts editing it at once. Any
    // other request to append opens the player picker.
    connect(FGrid, &TRosterGrid::AppendRequested, this, [this](bool FromEnter) {
        if (!FromEnter) {
            AddPlayers();
            return;
        }
        const int row = AddRosterRow(*FGrid, NumberColumn);
        RosterChanged();
        FGrid->StartEditingRow(row, true);
    });
    // The row is removed and the number column is renumbered before RosterChanged runs.
    connect(FGrid, &TRosterGrid::RemoveRequested, this, [this](int Row) {
        RemoveRosterRow(*FGrid, Row, NumberColumn);
        RosterChanged();
    });
    // A name chosen in the player cell is resolved to its record by ResolveName.
    connect(FGrid, &TRosterGrid::LookupCommitted, this, [this](int, int Row) {
        ResolveName(Row);
        SetModify(true);
    });
    connect(FGrid, &TRosterGrid::CellCommitted, this, [this](int, int) { SetModify(true); });
    connect(FGrid, &TRosterGrid::CellToggled, this, [this](int, int) { SetModify(true); });
    connect(FGrid, &TRosterGrid::RowMoved, this, [this](int, int) { SetModify(true); });
    // The ellipsis in a cell opens the picker for that row, starting from the cell's text.
    connect(FGrid, &TRosterGrid::EllipsisClicked, this,
            [this](int, int Row, const QString &Text) { PickPlayerForCell(Row, Text); });

    FEmptyRoster = new QLabel(U(EmptyRosterHint), panel);
    FEmptyRoster->setObjectName(QStringLiteral("EmptyRoster"));
    FEmptyRoster->setAlignment(Qt::AlignCenter);
    FEmptyRoster->setWordWrap(true);
    // Page 0 is the empty-roster hint and page 1 is the grid; whatever switches between them picks
    // the index.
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
    // The order runs down the general box, then the refereeing mode and judges, then the teams,
    // the coach, the buttons and the grid. The indices 0 to 7 of FJudges must match the fields
    // created in BuildReferees.
    const std::vector<QWidget *> order = {
        FNum,       FCompleted, FDate,      FTime,      FCity,      FStadium,    FWeather,      FTemp,      FSpectators,
        FSex,       FJudgement, FJudges[0], FJudges[1], FJudges[2], FJudges[3],  FJudges[4],    FJudges[5], FJudges[6],
        FJudges[7], FTeamA,     FTeamB,     FTeamTabs,  FCoach,     FAddPlayers, FRemovePlayer, FGrid};
    // Each widget is chained to the one before it, so the first Tab stop is FNum and the last is
    // FGrid.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}
