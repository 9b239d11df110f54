#include "game/uRegEvent.h"

#include "game/LiveGame.h"
#include "game/RegEventWidgets.h"
#include "game/TimeFields.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString U(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

QStringList Items(const char *const *first, std::size_t count)
{
    QStringList list;
    for (std::size_t i = 0; i < count; ++i)
        list << U(first[i]);
    return list;
}

QIcon CardIcon(int card)
{
    static const QColor colours[4] = {QColor(0xf2, 0xd0, 0x1c), QColor(0xff, 0xff, 0xff), QColor(0x1f, 0x5f, 0xd0),
                                      QColor(0xd0, 0x20, 0x20)};
    QPixmap pixmap(16, 22);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QColor(0x40, 0x40, 0x40));
    p.setBrush(colours[card]);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 19), 2, 2);
    return QIcon(pixmap);
}

// The toggle buttons of the game-event page: cream when plain, the highlight colours when chosen.
const char *const TogglePlain = "QPushButton { background: #fff8dc; color: black; font-weight: normal; }";
const char *const ToggleChosen =
    "QPushButton { background: palette(highlight); color: palette(highlighted-text); font-weight: bold; }";

// A picture behind the choices: the rink with its centre line, or the goal frame.
class TPictureFrame : public QFrame
{
  public:
    TPictureFrame(bool goal, QWidget *parent) : QFrame(parent), FGoal(goal) { setMinimumHeight(120); }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(3, 3, -3, -3);
        if (FGoal) {
            p.setPen(QPen(QColor(0xc0, 0x20, 0x20), 5));
            p.drawLine(r.bottomLeft(), r.topLeft());
            p.drawLine(r.topLeft(), r.topRight());
            p.drawLine(r.topRight(), r.bottomRight());
            return;
        }
        p.setBrush(QColor(0xe8, 0xf4, 0xff));
        p.setPen(QPen(QColor(0x5a, 0x7d, 0xa8), 2));
        p.drawRoundedRect(r, 12, 12);
        p.drawLine(QPointF(r.center().x(), r.top()), QPointF(r.center().x(), r.bottom()));
        p.drawEllipse(r.center(), r.height() / 6, r.height() / 6);
    }

  private:
    bool FGoal;
};

QLabel *Caption(const char *text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

TfRegEvents::TfRegEvents(QWidget *parent, TGameLogic &MainGame, TGameFile &EventStream, TEventList &MainLV,
                         std::uint32_t REGTIME, const IClock &clock, const TGuidFn &newGuid)
    : QDialog(parent), FGame(MainGame), FReg(MainGame, EventStream, MainLV, REGTIME, clock, newGuid)
{
    setObjectName(QStringLiteral("fRegEvents"));
    setWindowTitle(QStringLiteral("Регистрация события"));
    ApplyFontChoice(this);

    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl1"));
    using TBuild = void (TfRegEvents::*)(QWidget *);
    const TBuild builders[] = {&TfRegEvents::BuildGoals,        &TfRegEvents::BuildPenalties,
                               &TfRegEvents::BuildGameEvents,   &TfRegEvents::BuildTime,
                               &TfRegEvents::BuildSubstitution, &TfRegEvents::BuildPenaltyShots,
                               &TfRegEvents::BuildFreeMessage};
    for (std::size_t i = 0; i < PageCaptions.size(); ++i) {
        auto *page = new QWidget(FPages);
        page->setObjectName(QStringLiteral("page%1").arg(i));
        (this->*builders[i])(page);
        // "&1. Голы": Alt and the page's digit open it.
        FPages->addTab(page, QLatin1Char('&') + U(PageCaptions[i]));
    }
    connect(FPages, &QTabWidget::currentChanged, this, &TfRegEvents::PageEntered);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    layout->addWidget(BuildTimePanel());

    auto *hint = new QLabel(QStringLiteral("Alt+1…6, Alt+0 — страница;  F2 / F3 — команда;  цифры — номер игрока или "
                                           "формулировки;  F5…F8 — карточка;  Enter — отправить;  Esc — отмена"),
                            this);
    hint->setObjectName(QStringLiteral("lblKeys"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #505a66;"));
    auto *buttons = new QDialogButtonBox(this);
    FSend = buttons->addButton(QStringLiteral("Отправить"), QDialogButtonBox::AcceptRole);
    FCancel = buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    FSend->setObjectName(QStringLiteral("btnSend"));
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    const int width = std::max(FSend->sizeHint().width(), FCancel->sizeHint().width()) + 16;
    FSend->setMinimumWidth(width);
    FCancel->setMinimumWidth(width);
    FCancel->setAutoDefault(false);
    FSend->setDefault(true);
    connect(FSend, &QPushButton::clicked, this, &TfRegEvents::Send);
    connect(FCancel, &QPushButton::clicked, this, &TfRegEvents::reject);
    auto *bar = new QHBoxLayout;
    bar->addWidget(hint, 1);
    bar->addWidget(buttons);
    layout->addLayout(bar);

    for (int side : {0, 1}) {
        auto *key = new QShortcut(QKeySequence(side == 0 ? Qt::Key_F2 : Qt::Key_F3), this);
        connect(key, &QShortcut::activated, this, [this, side] {
            ChooseTeam(side);
            FocusPage(FPages->currentIndex());
        });
    }
    for (int card = 0; card < 4; ++card) {
        auto *key = new QShortcut(QKeySequence(Qt::Key_F5 + card), this);
        connect(key, &QShortcut::activated, this, [this, card] {
            if (FPages->currentIndex() != ekPenalties)
                FPages->setCurrentIndex(ekPenalties);
            FillWordings(card);
            FWordings->setFocus();
        });
    }
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *send = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(send, &QShortcut::activated, this, &TfRegEvents::Send);
    }

    FTime->SetSeconds(FReg.REGTIME);
    UpdateDefaultLink();
    FillWordings(ckYellow);
    resize(940, 640);
}

TfRegEvents::~TfRegEvents() = default;

TChoiceGroup *TfRegEvents::TeamChoice(QWidget *page)
{
    auto *team = new TChoiceGroup(QStringLiteral("Команда"), {QStringLiteral("Команда 1"), QStringLiteral("Команда 2")},
                                  2, page);
    const int at = static_cast<int>(std::count_if(FTeams.begin(), FTeams.end(), [](auto *t) { return t; }));
    team->setObjectName(QStringLiteral("rgTeam%1").arg(at + 1));
    team->setToolTip(QStringLiteral("F2 — хозяева, F3 — гости"));
    FTeams[static_cast<std::size_t>(at)] = team;
    connect(team, &TChoiceGroup::Chosen, this, &TfRegEvents::ChooseTeam);
    return team;
}

void TfRegEvents::BuildGoals(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(TeamChoice(page), 0, 0, 1, 2);
    FGoalAuthor = new TPlayerList(false, page);
    FGoalAssistant = new TPlayerList(true, page);
    FGoalAuthor->setObjectName(QStringLiteral("lbGoalAuthor"));
    FGoalAssistant->setObjectName(QStringLiteral("lbGoalAssistant"));
    grid->addWidget(Caption("       &Автор гола: ", FGoalAuthor, page), 1, 0);
    grid->addWidget(Caption("       А&ссистент: ", FGoalAssistant, page), 1, 1);
    grid->addWidget(FGoalAuthor, 2, 0);
    grid->addWidget(FGoalAssistant, 2, 1);
    FGoalWording = new TChoiceGroup(U(" Формулировка забитого мяча: "), Items(GoalWordings.data(), GoalWordings.size()),
                                    1, page);
    FUnrealised = new TChoiceGroup(U(" Формулировка нереализованного 12-метрового удара: "),
                                   Items(UnrealisedWordings.data(), UnrealisedWordings.size()), 1, page);
    FGoalWording->setObjectName(QStringLiteral("rgGoalWording"));
    FUnrealised->setObjectName(QStringLiteral("rgUnrealised"));
    grid->addWidget(FGoalWording, 3, 0);
    grid->addWidget(FUnrealised, 3, 1);
    grid->setRowStretch(2, 1);
    connect(FGoalWording, &TChoiceGroup::Chosen, this, [this] { FUnrealised->Clear(); });
    connect(FUnrealised, &TChoiceGroup::Chosen, this, [this] { FGoalWording->Clear(); });
}

void TfRegEvents::BuildPenalties(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(TeamChoice(page), 0, 0);

    FCardButton = new QToolButton(page);
    FCardButton->setObjectName(QStringLiteral("btnCard"));
    FCardButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FCardButton->setPopupMode(QToolButton::InstantPopup);
    FCardButton->setIconSize(QSize(16, 22));
    FCardButton->setMinimumWidth(200);
    auto *menu = new QMenu(FCardButton);
    auto *cards = new QActionGroup(menu);
    for (int card = 0; card < 4; ++card) {
        FCardActions[static_cast<std::size_t>(card)] = menu->addAction(CardIcon(card), U(CardNames[card]));
        FCardActions[static_cast<std::size_t>(card)]->setCheckable(true);
        cards->addAction(FCardActions[static_cast<std::size_t>(card)]);
        connect(FCardActions[static_cast<std::size_t>(card)], &QAction::triggered, this, [this, card] { FillWordings(card); });
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        FCardActions[static_cast<std::size_t>(FCard)]->setChecked(true);
        menu->setDefaultAction(FCardActions[static_cast<std::size_t>(FCard)]);
    });
    FCardButton->setMenu(menu);

    FNoEarlyReturn = new QCheckBox(QStringLiteral("Запрет дострочного выхода на поле (обоюдное удаление)"), page);
    FTeamPenalty = new QCheckBox(QStringLiteral("Командный штраф"), page);
    FNoEarlyReturn->setObjectName(QStringLiteral("cbNoEarlyReturn"));
    FTeamPenalty->setObjectName(QStringLiteral("cbTeamPenalty"));
    connect(FNoEarlyReturn, &QCheckBox::clicked, this, [this](bool on) { FRule.UserClicked(on); });
    auto *cardColumn = new QVBoxLayout;
    cardColumn->addWidget(FCardButton);
    cardColumn->addWidget(FNoEarlyReturn);
    cardColumn->addWidget(FTeamPenalty);
    grid->addLayout(cardColumn, 0, 1);

    auto *deleted = new QGroupBox(QStringLiteral("Удаленные"), page);
    FPenalised = new TPlayerList(true, deleted);
    FPenalised->setObjectName(QStringLiteral("lbDeleted"));
    (new QVBoxLayout(deleted))->addWidget(FPenalised);
    auto *wording = new QGroupBox(QStringLiteral("Формулировка удаления"), page);
    FWordings = new QListWidget(wording);
    FWordings->setObjectName(QStringLiteral("lbWording"));
    FWordings->setWordWrap(true);
    FWordings->setAlternatingRowColors(true);
    QFont wordingFont = FWordings->font();
    wordingFont.setPointSizeF(wordingFont.pointSizeF() * 1.1);
    FWordings->setFont(wordingFont);
    (new QVBoxLayout(wording))->addWidget(FWordings);
    connect(FWordings, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        FRule.WordingChosen(text.toStdString());
        FNoEarlyReturn->setChecked(FRule.Checked);
    });
    grid->addWidget(deleted, 1, 0);
    grid->addWidget(wording, 1, 1);
    grid->setColumnStretch(0, 2);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);
}

void TfRegEvents::BuildGameEvents(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(TeamChoice(page));
    auto *pictures = new QHBoxLayout;
    auto *rink = new TPictureFrame(false, page);
    rink->setObjectName(QStringLiteral("imgRink"));
    auto *rinkGrid = new QGridLayout(rink);
    rinkGrid->setContentsMargins(16, 12, 16, 12);
    auto *goal = new TPictureFrame(true, page);
    goal->setObjectName(QStringLiteral("imgGoal"));
    auto *goalGrid = new QGridLayout(goal);
    goalGrid->setContentsMargins(14, 14, 14, 8);
    auto *wide = new QVBoxLayout;

    // Positions on the rink: corners and free strokes by their side, the 12 metres and offside between.
    const int cell[6][2] = {{0, 0}, {0, 2}, {1, 1}, {2, 0}, {2, 2}, {1, 0}};
    for (std::size_t i = 0; i < GameEventCases.size(); ++i) {
        const QString text = U(GameEventCases[i].Text);
        if (i < 6) {
            auto *b = new QRadioButton(text, rink);
            b->setObjectName(QStringLiteral("rbCase%1").arg(i));
            FPositions.push_back(b);
            rinkGrid->addWidget(b, cell[i][0], cell[i][1], Qt::AlignCenter);
            connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
                if (on)
                    ChooseCase(static_cast<int>(i));
            });
            continue;
        }
        auto *b = new QPushButton(text, GameEventCases[i].Neutral ? page : goal);
        b->setObjectName(QStringLiteral("btnCase%1").arg(i));
        b->setCheckable(true);
        b->setAutoDefault(false);
        b->setStyleSheet(U(TogglePlain));
        FToggles.push_back(b);
        connect(b, &QPushButton::clicked, this, [this, i] { ChooseCase(static_cast<int>(i)); });
        if (GameEventCases[i].Neutral) {
            b->setMinimumHeight(30);
            wide->addWidget(b);
        } else {
            const int at = static_cast<int>(i) - 6;
            goalGrid->addWidget(b, at / 4, at % 4);
        }
    }
    pictures->addWidget(rink, 3);
    pictures->addWidget(goal, 2);
    layout->addLayout(pictures, 1);
    layout->addLayout(wide);
}

void TfRegEvents::BuildTime(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    FMatchEvents = new TChoiceGroup(QStringLiteral("События матча"), Items(MatchEvents, MatchEventCount), 2, page);
    FTimeout = new TChoiceGroup(QStringLiteral("Объявление тайм-аута"), Items(TimeoutSides.data(), TimeoutSides.size()),
                                1, page);
    FMatchEvents->setObjectName(QStringLiteral("rgMatchEvents"));
    FTimeout->setObjectName(QStringLiteral("rgTimeout"));
    auto *compensated = new QGroupBox(page);
    FCompensated = new QRadioButton(QStringLiteral("Назначено компенсированное время"), compensated);
    FCompensated->setObjectName(QStringLiteral("rbCompensated"));
    FCompensated->setAutoExclusive(false);
    FCompensatedList = new QComboBox(compensated);
    FCompensatedList->setObjectName(QStringLiteral("cbCompensated"));
    FCompensatedList->addItems(Items(CompensatedTimes.data(), CompensatedTimes.size()));
    FCompensatedList->setCurrentIndex(-1);
    FCompensatedList->setEnabled(false);
    auto *row = new QHBoxLayout(compensated);
    row->addWidget(FCompensated);
    row->addWidget(FCompensatedList);
    row->addStretch(1);
    grid->addWidget(FMatchEvents, 0, 0, 2, 1);
    grid->addWidget(FTimeout, 0, 1);
    grid->addWidget(compensated, 2, 0, 1, 2);
    grid->setRowStretch(1, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 1);
    connect(FMatchEvents, &TChoiceGroup::Chosen, this, [this] { TimeChoice(0); });
    connect(FTimeout, &TChoiceGroup::Chosen, this, [this] { TimeChoice(1); });
    connect(FCompensated, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            TimeChoice(2);
    });
}

void TfRegEvents::BuildSubstitution(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(TeamChoice(page), 0, 0);
    FGoalkeeper = new TPlayerList(true, page);
    FGoalkeeper->setObjectName(QStringLiteral("lbGoalkeeper"));
    grid->addWidget(Caption("       &Вратарь: ", FGoalkeeper, page), 1, 0);
    grid->addWidget(FGoalkeeper, 2, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(1, 1);
}

void TfRegEvents::BuildPenaltyShots(QWidget *page)
{
    auto *grid = new QGridLayout(page);
    grid->addWidget(TeamChoice(page), 0, 0, 1, 2);
    FShooter = new TPlayerList(false, page);
    FShooter->setObjectName(QStringLiteral("lbShooter"));
    grid->addWidget(Caption("       &Игрок: ", FShooter, page), 1, 0);
    grid->addWidget(FShooter, 2, 0, 2, 1);
    FResult = new TChoiceGroup(QStringLiteral("Результат"), {U(ResultScored), U(ResultMissed)}, 1, page);
    FResult->setObjectName(QStringLiteral("rgResult"));
    FShotUnrealised = new TChoiceGroup(U(" Формулировка нереализованного 12-метрового удара: "),
                                       Items(UnrealisedWordings.data(), PenaltyShotUnrealisedCount), 1, page);
    FShotUnrealised->setObjectName(QStringLiteral("rgShotUnrealised"));
    FShotUnrealised->setVisible(false);
    grid->addWidget(FResult, 2, 1);
    grid->addWidget(FShotUnrealised, 3, 1, Qt::AlignTop);
    grid->setRowStretch(3, 1);
    connect(FResult, &TChoiceGroup::Chosen, this, [this](int at) { FShotUnrealised->setVisible(at == 1); });
}

void TfRegEvents::BuildFreeMessage(QWidget *page)
{
    auto *layout = new QVBoxLayout(page);
    FFreeText = new QPlainTextEdit(page);
    FFreeText->setObjectName(QStringLiteral("memFree"));
    FFreeText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FFreeText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FFreeText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FFreeText->setTabChangesFocus(true);
    layout->addWidget(Caption("&Произвольное сообщение:", FFreeText, page));
    layout->addWidget(FFreeText, 1);
}

QWidget *TfRegEvents::BuildTimePanel()
{
    FTimePanel = new QWidget(this);
    FTimePanel->setObjectName(QStringLiteral("pnlTime"));
    FTime = new TTimeFields(FTimePanel);
    FTime->Minutes->setObjectName(QStringLiteral("edMinutes"));
    FTime->SecondsField->setObjectName(QStringLiteral("edSeconds"));
    QFont big = FTime->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    big.setBold(true);
    FTime->setFont(big);
    FDefaultLink = new QLabel(FTimePanel);
    FDefaultLink->setObjectName(QStringLiteral("linklabel1"));
    FDefaultLink->setTextFormat(Qt::RichText);
    FDefaultLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(FDefaultLink, &QLabel::linkActivated, this, [this] { FTime->SetSeconds(FReg.REGTIME); });
    connect(FTime, &TTimeFields::Changed, this, &TfRegEvents::UpdateDefaultLink);
    auto *row = new QHBoxLayout(FTimePanel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Caption("&Время фиксации:", FTime->Minutes, FTimePanel));
    row->addWidget(FTime);
    row->addSpacing(16);
    row->addWidget(FDefaultLink);
    row->addStretch(1);
    return FTimePanel;
}

void TfRegEvents::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The design texts "Команда 1" and "Команда 2" give way to the game's teams.
    for (TChoiceGroup *team : FTeams) {
        team->Button(0)->setText(QString::fromStdString(FGame.R.Team_a.Name.Get()));
        team->Button(1)->setText(QString::fromStdString(FGame.R.Team_b.Name.Get()));
    }
    PageEntered(FPages->currentIndex());
}

void TfRegEvents::OpenPage(const QString &caption)
{
    if (const auto page = PageByCaption(caption.toStdString()))
        FPages->setCurrentIndex(*page);
}

void TfRegEvents::PageEntered(int index)
{
    if (index == ekTime)
        OfferMatchEvents(FGame, *this);
    QTimer::singleShot(0, this, [this, index] {
        if (FPages->currentIndex() == index)
            FocusPage(index);
    });
}

void TfRegEvents::SetEnabled(int index, bool enabled)
{
    FMatchEvents->Button(index)->setEnabled(enabled);
}

// Where the secretary's keys go first on a page: the team while none is chosen, else the players.
void TfRegEvents::FocusPage(int index)
{
    if (FLocked)
        return;
    QWidget *players = nullptr;
    switch (index) {
    case ekGoals:
        players = FGoalAuthor;
        break;
    case ekPenalties:
        players = FPenalised;
        break;
    case ekSubstitution:
        players = FGoalkeeper;
        break;
    case ekPenaltyShots:
        players = FShooter;
        break;
    case ekGameEvents:
        if (FTeam < 0)
            FTeams[2]->FocusChoice();
        else
            FPositions.front()->setFocus(Qt::TabFocusReason);
        return;
    case ekTime:
        FMatchEvents->FocusChoice();
        return;
    default:
        FFreeText->setFocus(Qt::TabFocusReason);
        return;
    }
    const int page = index == ekGoals ? 0 : index == ekPenalties ? 1 : index == ekSubstitution ? 3 : 4;
    if (FTeam < 0)
        FTeams[static_cast<std::size_t>(page)]->FocusChoice();
    else
        players->setFocus(Qt::TabFocusReason);
}

void TfRegEvents::ChooseTeam(int side)
{
    if (FSettingTeam || side == FTeam || FLocked)
        return;
    FSettingTeam = true;
    FTeam = side;
    for (TChoiceGroup *team : FTeams)
        if (team->Checked() != side)
            team->SetChecked(side);
    const TTeam *t = &FGame.Team(side == 0 ? sideA : sideB);
    for (TPlayerList *list : {FGoalAuthor, FGoalAssistant, FPenalised, FGoalkeeper, FShooter})
        list->Fill(t);
    FSettingTeam = false;
}

void TfRegEvents::FillWordings(int card)
{
    FCard = card;
    MainCardColor = U(CardNames[card]);
    FCardButton->setText(MainCardColor);
    FCardButton->setIcon(CardIcon(card));
    FCardActions[static_cast<std::size_t>(card)]->setChecked(true);
    FWordings->clear();
    for (const TWording &w : InfringementWordings)
        if (w.Card == card)
            FWordings->addItem(U(w.Text));
    FWordings->setCurrentRow(-1);
}

void TfRegEvents::ChooseCase(int index)
{
    for (QPushButton *b : FToggles) {
        b->setChecked(false);
        b->setStyleSheet(U(TogglePlain));
    }
    if (index < static_cast<int>(FPositions.size()))
        return; // the radio button itself is the choice
    for (QRadioButton *b : FPositions) {
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
    QPushButton *chosen = FToggles[static_cast<std::size_t>(index) - FPositions.size()];
    chosen->setChecked(true);
    chosen->setStyleSheet(U(ToggleChosen));
}

// The time page: a match event, a time-out or the compensated time, never two of them.
void TfRegEvents::TimeChoice(int which)
{
    if (which != 0)
        FMatchEvents->Clear();
    if (which != 1)
        FTimeout->Clear();
    if (which != 2)
        FCompensated->setChecked(false);
    FCompensatedList->setEnabled(which == 2);
}

void TfRegEvents::UpdateDefaultLink()
{
    FDefaultLink->setText(QString::fromStdString(DefaultTimeLinkCaption(FReg.REGTIME)));
    FDefaultLink->setVisible(FTime->Seconds() != FReg.REGTIME);
}

EventSelection TfRegEvents::Selection() const
{
    EventSelection s;
    s.Kind = static_cast<TEventKind>(FPages->currentIndex());
    s.TimeMinutes = FTime->MinutesValue();
    s.TimeSeconds = FTime->SecondsValue();
    if (FTeam >= 0)
        s.Team = FTeam == 0 ? sideA : sideB;

    s.GoalAuthor = FGoalAuthor->Chosen();
    s.GoalAssistant = FGoalAssistant->Chosen();
    if (FGoalWording->Checked() >= 0)
        s.GoalWording = FGoalWording->Checked();
    const TChoiceGroup *unrealised = s.Kind == ekPenaltyShots ? FShotUnrealised : FUnrealised;
    s.UnrealisedWording = unrealised->CheckedText().toStdString();

    s.Card = MainCardColor.toStdString();
    if (const QListWidgetItem *w = FWordings->currentItem(); w && w->isSelected())
        s.Wording = w->text().toStdString();
    s.NoEarlyReturn = FNoEarlyReturn->isChecked();
    s.TeamPenalty = FTeamPenalty->isChecked();
    s.PenalisedPlayer = FPenalised->Chosen();

    for (const QRadioButton *b : FPositions)
        if (b->isChecked())
            s.Case = b->text().toStdString();
    for (const QPushButton *b : FToggles)
        if (b->isChecked())
            s.Case = b->text().toStdString();

    if (FMatchEvents->Checked() >= 0)
        s.MatchEvent = FMatchEvents->Checked();
    s.TimeoutSide = FTimeout->CheckedText().toStdString();
    s.CompensatedTime = FCompensated->isChecked();
    s.CompensatedEntry = FCompensatedList->currentText().toStdString();

    s.Goalkeeper = FGoalkeeper->Chosen();
    s.Shooter = FShooter->Chosen();
    s.Result = FResult->CheckedText().toStdString();

    // Lines of the message travel separated by CR LF.
    s.FreeText = FFreeText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toStdString();
    return s;
}

void TfRegEvents::Lock()
{
    if (FLocked)
        return;
    FLocked = true;
    for (int i = 0; i < FPages->count(); ++i) {
        FPages->widget(i)->setEnabled(false);
        FPages->widget(i)->setCursor(Qt::ForbiddenCursor);
    }
    FTimePanel->setEnabled(false);
    FTimePanel->setCursor(Qt::ForbiddenCursor);
    FDefaultLink->setEnabled(false);
}

void TfRegEvents::Send()
{
    try {
        const std::string message = FReg.Send(Selection());
        if (!message.empty()) {
            MainForm().Messages().Inform(this, QString::fromStdString(message));
            return;
        }
    } catch (const EProtocolError &e) {
        if (FReg.Built())
            Lock();
        MainForm().ParseErrors(e.Body, {});
        return;
    } catch (const std::exception &e) {
        if (FReg.Built())
            Lock();
        MainForm().Messages().Inform(this, QString::fromStdString(e.what()), TMessageIcon::Error);
        return;
    }
    Lock();
    if (StartUploadLast)
        StartUploadLast();
    accept();
}

void TfRegEvents::reject()
{
    // Once built, the event's effects are in the game record: the dialog closes only by handing the
    // event over (a failed append is tried once more; its error is shown).
    if (FReg.Built()) {
        Send();
        if (result() != QDialog::Accepted)
            done(QDialog::Accepted);
        return;
    }
    QDialog::reject();
}
