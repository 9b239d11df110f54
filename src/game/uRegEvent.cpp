/*
 * Dialog that registers one game event: each page collects the choices for one kind of event, and
 * Selection gathers the state of every page into one EventSelection. Send hands that selection to
 * FReg, which is built from the game, the event stream, the event list, REGTIME, the clock and the
 * GUID maker. A non-empty check message keeps the dialog open and moves the keys to the missing
 * choice. Once FReg reports Built, the controls lock and the dialog can only close as accepted.
 * The chosen team (FTeam) is mirrored on the team group of every page and refills all player
 * lists.
 */
#include "game/uRegEvent.h"
#include "game/uRegEventParts.h"

#include "framework/EntryForm.h"
#include "game/LiveGame.h"
#include "game/RegEventWidgets.h"
#include "game/TimeFields.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using regevent::CardIcon;
using regevent::ToggleChosen;
using regevent::TogglePlain;
using regevent::U;

// Each page's index is its TEventKind: Selection casts the current index straight to the kind, so
// builders and PageCaptions must keep the same order as the kinds.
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
    // One builder per caption, in caption order: goals, penalties, game events, time,
    // substitution, penalty shots, free message.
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
    // Connected only after the tabs exist, because adding the first tab already changes the
    // current page. The first PageEntered call comes from showEvent.
    connect(FPages, &QTabWidget::currentChanged, this, &TfRegEvents::PageEntered);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FPages, 1);
    // The time panel is built after the pages. Everything that touches the time field and the link
    // (below) comes after this.
    layout->addWidget(BuildTimePanel());

    auto *hint = new QLabel(QStringLiteral("Alt+1…6, Alt+0 — страница;  F2 / F3 — команда;  цифры — номер игрока или "
                                           "формулировки;  F5…F8 — карточка;  Enter — отправить;  Esc — отмена"),
                            this);
    hint->setObjectName(QStringLiteral("lblKeys"));
    hint->setWordWrap(true);
    hint->setStyleSheet(QStringLiteral("color: #505a66;"));
    // The bar every dialog has: "Отправить" the default (Enter), "Отмена" at the right end (Escape).
    QDialogButtonBox *buttons = CreateDialogButtonBar(this, QStringLiteral("Отправить"), QStringLiteral("Отмена"));
    // Found by the names CreateDialogButtonBar gives its buttons. A name that does not match
    // leaves the pointer null.
    FSend = buttons->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
    FCancel = buttons->findChild<QPushButton *>(QString::fromLatin1(CancelButtonName));
    // accepted goes to Send rather than accept, so the dialog closes only when Send accepts it.
    connect(buttons, &QDialogButtonBox::accepted, this, &TfRegEvents::Send);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfRegEvents::reject);
    auto *bar = new QHBoxLayout;
    bar->addWidget(hint, 1);
    bar->addWidget(buttons);
    layout->addLayout(bar);

    // F2 picks the first team and F3 the second. The page is then refocused, so the next digit
    // goes to the player list.
    for (int side : {0, 1}) {
        auto *key = new QShortcut(QKeySequence(side == 0 ? Qt::Key_F2 : Qt::Key_F3), this);
        connect(key, &QShortcut::activated, this, [this, side] {
            ChooseTeam(side);
            FocusPage(FPages->currentIndex());
        });
    }
    // F5…F8 are consecutive keys, giving cards 0…3; for example F7 gives card 2. Each of them
    // switches to the penalties page with that card's wordings in focus.
    for (int card = 0; card < 4; ++card) {
        auto *key = new QShortcut(QKeySequence(Qt::Key_F5 + card), this);
        connect(key, &QShortcut::activated, this, [this, card] {
            if (FPages->currentIndex() != ekPenalties)
                FPages->setCurrentIndex(ekPenalties);
            FillWordings(card);
            FWordings->setFocus();
        });
    }
    // Ctrl+Enter sends from any control, including ones that use Enter themselves.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto *send = new QShortcut(QKeySequence(Qt::CTRL | key), this);
        connect(send, &QShortcut::activated, this, &TfRegEvents::Send);
    }

    // Where the next key goes must be seen at a glance: the focused choice and list stand out.
    setStyleSheet(QStringLiteral("QRadioButton:focus, QCheckBox:focus { background: #ffe58a; border-radius: 3px; }"
                                 "QListWidget:focus { border: 2px solid #2f6fd0; }"));
    // The dialog opens at the registration time, with the default link hidden and the yellow
    // card's wordings listed.
    FTime->SetSeconds(FReg.REGTIME);
    UpdateDefaultLink();
    FillWordings(ckYellow);
    resize(940, 640);
}

TfRegEvents::~TfRegEvents() = default;

// The team names are read on every show, so the buttons reflect the game's current teams.
// PageEntered runs here for the opening page, since no page change announces it.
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

// An unknown caption leaves the current page as it is.
void TfRegEvents::OpenPage(const QString &caption)
{
    if (const auto page = PageByCaption(caption.toStdString()))
        FPages->setCurrentIndex(*page);
}

// On the time page the match events are offered afresh. Focus is set after the switch settles, and
// only if the page is still current, so quick page changes don't send the keys to a page already
// left.
void TfRegEvents::PageEntered(int index)
{
    if (index == ekTime)
        OfferMatchEvents(FGame, *this);
    QTimer::singleShot(0, this, [this, index] {
        if (FPages->currentIndex() == index)
            FocusPage(index);
    });
}

// Enables or disables one match-event choice by its index.
void TfRegEvents::SetEnabled(int index, bool enabled)
{
    FMatchEvents->Button(index)->setEnabled(enabled);
}

// Where the secretary's keys go first on a page: the team while none is chosen, else the players.
void TfRegEvents::FocusPage(int index)
{
    // A locked dialog moves no focus.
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
    // Maps the page to its team group in FTeams: goals 0, penalties 1, substitution 3, penalty
    // shots 4 (game events, 2, is handled above). For example, the substitution page with no team
    // chosen focuses FTeams[3].
    const int page = index == ekGoals ? 0 : index == ekPenalties ? 1 : index == ekSubstitution ? 3 : 4;
    if (FTeam < 0)
        FTeams[static_cast<std::size_t>(page)]->FocusChoice();
    else
        players->setFocus(Qt::TabFocusReason);
}

// After a failed check the keys go where the choice is missing: a digit typed next must pick the
// wording it was meant for, not change the goal's author.
void TfRegEvents::FocusCheckedChoice(const std::string &message)
{
    namespace M = CheckMessage;
    // The same page-to-group mapping as FocusPage; any other page, the time and free-message pages
    // included, falls to group 4.
    const int page = FPages->currentIndex();
    const auto team = [&] {
        const int at = page == ekGoals          ? 0
                       : page == ekPenalties    ? 1
                       : page == ekGameEvents   ? 2
                       : page == ekSubstitution ? 3
                                                : 4;
        FTeams[static_cast<std::size_t>(at)]->FocusChoice();
    };
    const auto players = [&](QWidget *list) {
        if (FTeam < 0)
            team();
        else
            list->setFocus(Qt::OtherFocusReason);
    };
    // Each check message sends the focus to the control whose choice it names; an unlisted message
    // leaves the focus where it is.
    if (message == M::NoTeam || message == M::NoCaseTeam)
        team();
    else if (message == M::NoGoalAuthor)
        players(FGoalAuthor);
    else if (message == M::NoWording)
        FGoalWording->FocusChoice();
    else if (message == M::NoCardWording)
        FWordings->setFocus(Qt::OtherFocusReason);
    else if (message == M::NoPenalisedPlayer || message == M::AlreadyDeleted)
        players(FPenalised);
    else if (message == M::NoCase)
        FPositions.front()->setFocus(Qt::OtherFocusReason);
    else if (message == M::NoTimeEvent)
        FMatchEvents->FocusChoice();
    else if (message == M::NoCompensatedTime)
        FCompensatedList->setFocus(Qt::OtherFocusReason);
    else if (message == M::NoPlayer)
        players(FShooter);
    else if (message == M::NoResult)
        FResult->FocusChoice();
    else if (message == M::NoUnrealisedWording)
        FShotUnrealised->FocusChoice();
}

void TfRegEvents::ChooseTeam(int side)
{
    // Choosing the team already chosen does nothing. While a team is being set, or once locked,
    // calls do nothing too, so setting the other groups below cannot start this again.
    if (FSettingTeam || side == FTeam || FLocked)
        return;
    FSettingTeam = true;
    FTeam = side;
    // Every page's team group shows the same side.
    for (TChoiceGroup *team : FTeams)
        if (team->Checked() != side)
            team->SetChecked(side);
    // Side 0 is team A and side 1 is team B. All five player lists are refilled, so a player
    // chosen for the other team is dropped.
    const TTeam *t = &FGame.Team(side == 0 ? sideA : sideB);
    for (TPlayerList *list : {FGoalAuthor, FGoalAssistant, FPenalised, FGoalkeeper, FShooter})
        list->Fill(t);
    FSettingTeam = false;
}

// card indexes CardNames, FCardActions and the wordings' Card field alike, so the button, the
// checked action and the list always show the same card.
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
    // No row is current, so Selection sends no wording until the secretary picks one.
    FWordings->setCurrentRow(-1);
}

// Indexes below FPositions.size() are radio buttons, and the rest are toggles at index minus that
// size. For example, with three positions, index 4 picks FToggles[1]. Every toggle is cleared
// first.
void TfRegEvents::ChooseCase(int index)
{
    for (QPushButton *b : FToggles) {
        b->setChecked(false);
        b->setStyleSheet(U(TogglePlain));
    }
    if (index < static_cast<int>(FPositions.size()))
        return; // the radio button itself is the choice
    // An exclusive radio button can't be unchecked directly, so exclusivity is turned off around
    // the uncheck.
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
    // The link is shown only while the entered time differs from REGTIME.
    FDefaultLink->setText(QString::fromStdString(DefaultTimeLinkCaption(FReg.REGTIME)));
    FDefaultLink->setVisible(FTime->Seconds() != FReg.REGTIME);
}

// Reads every page whatever the kind; the optional fields stay unset when nothing is chosen (no
// team, no goal wording, no match event).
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
    // The penalty-shots page has its own unrealised group; every other kind reads the general one.
    const TChoiceGroup *unrealised = s.Kind == ekPenaltyShots ? FShotUnrealised : FUnrealised;
    s.UnrealisedWording = unrealised->CheckedText().toStdString();

    s.Card = MainCardColor.toStdString();
    // A wording counts only when its row is both current and selected.
    if (const QListWidgetItem *w = FWordings->currentItem(); w && w->isSelected())
        s.Wording = w->text().toStdString();
    s.NoEarlyReturn = FNoEarlyReturn->isChecked();
    s.TeamPenalty = FTeamPenalty->isChecked();
    s.PenalisedPlayer = FPenalised->Chosen();

    // If a position and a toggle were both checked, the toggle's text would win, as it is read
    // last.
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

// Disables every page and the time panel but not the buttons, so Send and Cancel still work after
// locking.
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

// A non-empty message is a failed check: the dialog stays open and editable, with the keys on the
// missing choice. On an exception, the controls lock only if the event was already built. Protocol
// errors go to the main form's parser.
void TfRegEvents::Send()
{
    try {
        const std::string message = FReg.Send(Selection());
        if (!message.empty()) {
            MainForm().Messages().Inform(this, QString::fromStdString(message));
            FocusCheckedChoice(message);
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
    // After a successful send, the controls lock before the upload starts and the dialog is
    // accepted.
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
        // Send either accepts or shows why it failed. Either way the dialog ends as Accepted,
        // since the event is already part of the record.
        Send();
        if (result() != QDialog::Accepted)
            done(QDialog::Accepted);
        return;
    }
    QDialog::reject();
}
