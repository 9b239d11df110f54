// The pages of the registration dialog and its time panel: which controls, where, and how each
// one tells the dialog about a choice.

#include "game/uRegEvent.h"
#include "game/uRegEventParts.h"

#include "game/RegEventWidgets.h"
#include "game/TimeFields.h"

#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using regevent::CardIcon;
using regevent::TogglePlain;
using regevent::U;

// Draws a 16×22 card picture, the size the card button uses for its icon, filled with the card's
// colour. card must be 0 to 3, in the order yellow, white, blue, red, which is the order the
// penalty page's loop passes.
QIcon regevent::CardIcon(int card)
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

namespace {

// Turns count UTF-8 strings, starting at first, into display texts in the same order; count 0
// gives an empty list.
QStringList Items(const char *const *first, std::size_t count)
{
    QStringList list;
    for (std::size_t i = 0; i < count; ++i)
        list << U(first[i]);
    return list;
}

// A picture behind the choices: the rink with its centre line, or the goal frame.
class TPictureFrame : public QFrame
{
  public:
    // goal picks the goal frame instead of the rink; the minimum height leaves room for the
    // controls laid over the picture.
    TPictureFrame(bool goal, QWidget *parent) : QFrame(parent), FGoal(goal) { setMinimumHeight(120); }

  protected:
    // Paints inside a 3-pixel inset. The goal is three thick red sides, open at the bottom. The
    // rink is a filled rounded rectangle with a centre line and a centre circle of a sixth of its
    // height: a 206×126 frame gives a 200×120 rink and a circle of radius 20.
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
            // Returning here keeps the goal frame from also painting the rink.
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

// The buddy lets the "&" letter in text move the focus to that control; this is how the Alt
// shortcuts in the captions reach the lists and fields.
QLabel *Caption(const char *text, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(U(text), parent);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// Each call takes the next empty slot of FTeams, found by counting the slots already filled. The
// groups are therefore named rgTeam1, rgTeam2 and so on in the order the pages are built, and the
// five pages that call this fill the five slots. Each group passes the chosen side to ChooseTeam.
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
    FGoalWording =
        new TChoiceGroup(U(" Формулировка забитого мяча: "), Items(GoalWordings.data(), GoalWordings.size()), 1, page);
    FUnrealised = new TChoiceGroup(U(" Формулировка нереализованного 12-метрового удара: "),
                                   Items(UnrealisedWordings.data(), UnrealisedWordings.size()), 1, page);
    FGoalWording->setObjectName(QStringLiteral("rgGoalWording"));
    FUnrealised->setObjectName(QStringLiteral("rgUnrealised"));
    grid->addWidget(FGoalWording, 3, 0);
    grid->addWidget(FUnrealised, 3, 1);
    // Only the row holding the two player lists takes spare height.
    grid->setRowStretch(2, 1);
    // The two wording groups exclude each other: a choice in one clears the other, so at most one
    // wording is chosen across both.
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
    FCardButton->setToolTip(QStringLiteral("F5 — желтая, F6 — белая, F7 — синяя, F8 — красная"));
    // In the card menu, the QActionGroup makes the four checkable actions exclusive, so at most
    // one card shows as checked. Picking one passes its index to FillWordings.
    auto *menu = new QMenu(FCardButton);
    auto *cards = new QActionGroup(menu);
    for (int card = 0; card < 4; ++card) {
        FCardActions[static_cast<std::size_t>(card)] = menu->addAction(CardIcon(card), U(CardNames[card]));
        FCardActions[static_cast<std::size_t>(card)]->setCheckable(true);
        cards->addAction(FCardActions[static_cast<std::size_t>(card)]);
        connect(FCardActions[static_cast<std::size_t>(card)], &QAction::triggered, this,
                [this, card] { FillWordings(card); });
    }
    // Before each showing, the menu checks the action of FCard and makes it the default. The menu
    // then matches the current card even when FCard changed without it, for example by F5 to F8.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        FCardActions[static_cast<std::size_t>(FCard)]->setChecked(true);
        menu->setDefaultAction(FCardActions[static_cast<std::size_t>(FCard)]);
    });
    FCardButton->setMenu(menu);

    FNoEarlyReturn = new QCheckBox(QStringLiteral("Запрет дострочного выхода на поле (обоюдное удаление)"), page);
    FTeamPenalty = new QCheckBox(QStringLiteral("Командный штраф"), page);
    FNoEarlyReturn->setObjectName(QStringLiteral("cbNoEarlyReturn"));
    FTeamPenalty->setObjectName(QStringLiteral("cbTeamPenalty"));
    // clicked, unlike toggled, is not emitted by setChecked, so FRule learns only of the
    // secretary's own clicks and not of the box being set from the wording below.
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
    // The wordings are shown 10 percent larger than the list's own font.
    QFont wordingFont = FWordings->font();
    wordingFont.setPointSizeF(wordingFont.pointSizeF() * 1.1);
    FWordings->setFont(wordingFont);
    (new QVBoxLayout(wording))->addWidget(FWordings);
    // Each new wording goes to FRule first, and the box then shows whatever FRule decided, so a
    // wording can set or clear the no-early-return box.
    connect(FWordings, &QListWidget::currentTextChanged, this, [this](const QString &text) {
        FRule.WordingChosen(text.toStdString());
        FNoEarlyReturn->setChecked(FRule.Checked);
    });
    grid->addWidget(deleted, 1, 0);
    grid->addWidget(wording, 1, 1);
    // The wordings column gets three parts of the spare width to the penalised list's two.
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
    // The first six cases become radio buttons on the rink at cell[i] of a 3×3 grid: case 2 goes
    // in the centre at (1, 1), and case 5 at the left of the middle row. Because they share the
    // rink as parent, they exclude each other automatically.
    for (std::size_t i = 0; i < GameEventCases.size(); ++i) {
        const QString text = U(GameEventCases[i].Text);
        if (i < 6) {
            auto *b = new QRadioButton(text, rink);
            b->setObjectName(QStringLiteral("rbCase%1").arg(i));
            FPositions.push_back(b);
            rinkGrid->addWidget(b, cell[i][0], cell[i][1], Qt::AlignCenter);
            // toggled also fires when a button is turned off; only turning on reports a case.
            connect(b, &QRadioButton::toggled, this, [this, i](bool on) {
                if (on)
                    ChooseCase(static_cast<int>(i));
            });
            continue;
        }
        // Cases from 6 on become checkable push buttons. Neutral ones go on the page below the
        // pictures; the rest go onto the goal frame.
        auto *b = new QPushButton(text, GameEventCases[i].Neutral ? page : goal);
        b->setObjectName(QStringLiteral("btnCase%1").arg(i));
        b->setCheckable(true);
        // With auto-default off, pressing Enter while a toggle has the focus does not press that
        // toggle.
        b->setAutoDefault(false);
        b->setStyleSheet(U(TogglePlain));
        FToggles.push_back(b);
        // clicked reports the case both when the toggle is checked and when it is unchecked, so
        // ChooseCase sees every press.
        connect(b, &QPushButton::clicked, this, [this, i] { ChooseCase(static_cast<int>(i)); });
        if (GameEventCases[i].Neutral) {
            b->setMinimumHeight(30);
            wide->addWidget(b);
        } else {
            // at counts from case 6, Neutral cases included, with four buttons per row: case 11
            // gives at 5, which is row 1, column 1.
            const int at = static_cast<int>(i) - 6;
            goalGrid->addWidget(b, at / 4, at % 4);
        }
    }
    // The rink takes three parts of the width and the goal two.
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
    // FCompensated is alone in its box. A lone auto-exclusive radio button, once checked, cannot
    // be unchecked by the user or by setChecked(false); turning auto-exclusive off lets it be
    // cleared.
    FCompensated->setAutoExclusive(false);
    FCompensatedList = new QComboBox(compensated);
    FCompensatedList->setObjectName(QStringLiteral("cbCompensated"));
    FCompensatedList->addItems(Items(CompensatedTimes.data(), CompensatedTimes.size()));
    // The list of times starts with no entry chosen and disabled.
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
    // TimeChoice gets 0, 1 or 2 for match events, timeout and compensated time, so it knows which
    // of the three was chosen last. FCompensated reports only when it is turned on.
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
    // The goalkeeper list takes the left column; the right column is empty and stretches equally.
    grid->addWidget(TeamChoice(page), 0, 0);
    FGoalkeeper = new TPlayerList(true, page);
    FGoalkeeper->setObjectName(QStringLiteral("lbGoalkeeper"));
    grid->addWidget(Caption("       &Вратарь: ", FGoalkeeper, page), 1, 0);
    grid->addWidget(FGoalkeeper, 2, 0);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1); // the list half the page, room for the longest names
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
    // FResult has scored at 0 and missed at 1. Choosing missed shows the wording group, and
    // choosing scored hides it again. That group offers only the first PenaltyShotUnrealisedCount
    // unrealised wordings.
    FResult = new TChoiceGroup(QStringLiteral("Результат"), {U(ResultScored), U(ResultMissed)}, 1, page);
    FResult->setObjectName(QStringLiteral("rgResult"));
    FShotUnrealised = new TChoiceGroup(U(" Формулировка нереализованного 12-метрового удара: "),
                                       Items(UnrealisedWordings.data(), PenaltyShotUnrealisedCount), 1, page);
    FShotUnrealised->setObjectName(QStringLiteral("rgShotUnrealised"));
    // Hidden until the missed result is chosen.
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
    // Lines are not wrapped; both scroll bars always show.
    FFreeText->setLineWrapMode(QPlainTextEdit::NoWrap);
    FFreeText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FFreeText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on instead of inserting a tab character.
    FFreeText->setTabChangesFocus(true);
    layout->addWidget(Caption("&Произвольное сообщение:", FFreeText, page));
    layout->addWidget(FFreeText, 1);
}

// Builds the time row, parents it to the dialog and returns it for the caller to place. The minute
// and second fields are bold and 1.4 times larger. Clicking the rich-text link label sets the
// fields to FReg.REGTIME. Every change of the fields calls UpdateDefaultLink.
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
    // The caption's buddy is the minutes field, so its "&" shortcut focuses the minutes.
    row->addWidget(Caption("&Время фиксации:", FTime->Minutes, FTimePanel));
    row->addWidget(FTime);
    row->addSpacing(16);
    row->addWidget(FDefaultLink);
    row->addStretch(1);
    return FTimePanel;
}
