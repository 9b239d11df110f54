/*
 * Runs the live game window. It owns a TLiveGame that does the game's work and serves it as its
 * ILiveGameHost, supplying messages, questions, notices and upload state. CreateGame and
 * PickupGame build the window, let TLiveGame create or resume the game, then call SetUp; on
 * refusal or exception they delete the window. Handlers that wait hold a TBusyScope, several first
 * check DialogOpen, and exceptions go to Failed. A close arriving while any scope is held is
 * recorded in FCloseRequested and carried out after the last scope ends.
 */
#include "game/uGame.h"

#include "framework/uSelectReference.h"
#include "game/EventListView.h"
#include "game/GameRosters.h"
#include "game/GameUI.h"
#include "game/NoticeBar.h"
#include "game/uRegEvent.h"
#include "game/uTimeCorrect.h"
#include "protocols/uEventViewer.h"
#include "protocols/uProtocolMini.h"
#include "shell/FontChoice.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

QString Q(const std::string &s)
{
    // Reads the std::string as UTF-8.
    return QString::fromStdString(s);
}

} // namespace

// While the window waits (a request, a dialog it opened), a close is held; the last wait to end
// carries it out.
class TBusyScope
{
  public:
    explicit TBusyScope(TfGame *w) : FWindow(w) { ++FWindow->FBusy; }
    ~TBusyScope()
    {
        // The close is posted rather than called so that it runs after the handler holding the
        // scope has returned. closeEvent then finds FBusy at 0 and asks CloseQuery.
        if (--FWindow->FBusy == 0 && FWindow->FCloseRequested) {
            FWindow->FCloseRequested = false;
            QTimer::singleShot(0, FWindow, &QWidget::close);
        }
    }
    TBusyScope(const TBusyScope &) = delete;
    TBusyScope &operator=(const TBusyScope &) = delete;

  private:
    TfGame *FWindow;
};

// Points at the system clock; ShowClock and the registration dialog read the time through it.
const IClock *TfGame::Clock = &SystemClock();

std::function<bool(QWidget *, const std::string &, std::uint32_t, std::uint32_t, std::uint32_t)>
    TfGame::FinalProtocolHook = [](QWidget *Owner, const std::string &, std::uint32_t, std::uint32_t, std::uint32_t) {
        // The default hook only tells the user the final protocol is unavailable and reports
        // false.
        MainForm().Messages().Inform(Owner, QStringLiteral("Итоговый протокол пока недоступен в этой версии программы"),
                                     TMessageIcon::Information);
        return false;
    };

std::function<bool(QWidget *, const TPlayerPickRequest &, TPickedPlayer &)> TfGame::SelectPlayerHook =
    [](QWidget *Owner, const TPlayerPickRequest &Request, TPickedPlayer &Chosen) {
        TfSelectReference picker(Owner, Request.CollectionName, false, true, Request.Filters, Request.FilterDataMethod);
        picker.setWindowTitle(Q(Request.Title));
        if (picker.exec() != QDialog::Accepted)
            return false;
        const std::vector<TSelectedRow> rows = picker.Selected();
        // A picker accepted with no row counts as cancelled.
        if (rows.empty())
            return false;
        // The row's key is the person, its caption the name, its first further column the number.
        Chosen = {rows[0].ID, rows[0].Name, rows[0].Further.empty() ? std::string() : rows[0].Further[0]};
        return true;
    };

std::function<void(QWidget *, const std::string &)> TfGame::ProtocolSettingsHook = EditProtocolSettings;

TfGame::TfGame(QWidget *Owner) : QMainWindow(Owner, Qt::Window)
{
    setObjectName(QStringLiteral("fGame"));
    // An accepted close destroys the window, which runs the destructor below.
    setAttribute(Qt::WA_DeleteOnClose);
    ApplyFontChoice(this);
    GameUIInstance = new TGameUI(this);
    ILiveGameHost &host = *this;
    // TLiveGame calls back into this window through host, the ILiveGameHost methods at the end of
    // this file.
    FLive = std::make_unique<TLiveGame>(MainForm().MainHTTP(), host, GameUIInstance);
    BuildWindow();
}

TfGame::~TfGame()
{
    // Nothing of ours may be called back while the widgets go: hidden first (focus and selection
    // changes happen now, while the window is whole), then the list's view lets go of the list.
    hide();
    // Stops every timer so that none fires into members being destroyed.
    for (QTimer *t : {FGameTimer, FClockTimer, FUploadLast, FSpinner})
        t->stop();
    QObject::disconnect(FEvents->Model(), nullptr, this, nullptr);
    QObject::disconnect(FEvents->selectionModel(), nullptr, this, nullptr);
    FEvents->Model()->Attach(nullptr);
}

TfGame *TfGame::CreateGame(QWidget *Owner, const std::string &ProtocolID)
{
    return CreateGame(Owner, {}, ProtocolID);
}

TfGame *TfGame::CreateGame(QWidget *Owner, const std::string &TournamentID, const std::string &ProtocolID)
{
    auto *game = new TfGame(Owner);
    try {
        // A false from Create deletes the window with no message here. An exception is reported
        // through Failed first, while the window is still hidden, so the message appears over the
        // owner.
        if (!game->FLive->Create(TournamentID, ProtocolID, LiveGameText::GameFileName)) {
            delete game;
            return nullptr;
        }
        game->SetUp();
    } catch (const std::exception &e) {
        game->Failed(e);
        delete game;
        return nullptr;
    }
    return game;
}

TfGame *TfGame::PickupGame(QWidget *Owner, const std::string &BinFileName)
{
    auto *game = new TfGame(Owner);
    try {
        if (!game->FLive->Pickup(BinFileName)) {
            delete game;
            return nullptr;
        }
        game->SetUp();
    } catch (const std::exception &e) {
        game->Failed(e);
        delete game;
        return nullptr;
    }
    return game;
}

bool TfGame::Failed(const std::exception &e)
{
    // Protocol errors have their body parsed by the main form, socket errors drop the connection
    // and are reported over this window, and anything else goes to the main form's generic
    // display. Every case then raises the game window again.
    if (const auto *protocol = dynamic_cast<const EProtocolError *>(&e)) {
        MainForm().ParseErrors(protocol->Body, {});
    } else if (const auto *lost = dynamic_cast<const ESocketError *>(&e)) {
        // As the program's handler does (the connection is dropped first), but said over this
        // window and with what became of the events.
        MainForm().MainHTTP().CloseConnection();
        MainForm().Messages().Inform(isVisible() ? this : parentWidget(), Q(NoConnectionMessage(lost->what())),
                                     TMessageIcon::Error);
    } else {
        MainForm().ShowException(e);
    }
    BackOnTop();
    return true;
}

// A window opened over the main window (an error, the print preview) takes the main window's
// windows to the front when it closes; the game must come back on top of them.
void TfGame::BackOnTop()
{
    // A hidden window, as during creation, is not raised.
    if (!isVisible())
        return;
    raise();
    activateWindow();
}

void TfGame::EditSettings()
{
    if (DialogOpen())
        return;
    TBusyScope busy(this);
    try {
        ProtocolSettingsHook(this, FLive->Game.R.Protocol.Get());
    } catch (const std::exception &e) {
        Failed(e);
    }
}

void TfGame::Print()
{
    if (DialogOpen())
        return;
    TBusyScope busy(this);
    MainForm().PrintProtocol(FLive->Game.R.Protocol.Get());
    // Printing can open a preview over the main window, so the game is raised again afterwards.
    BackOnTop();
}

// After a creation or a resume: the application, the rules, the title, the rosters, the list, and
// one tick and one clock at once.
void TfGame::SetUp()
{
    FLive->SetUp();
    const TGameRecord &r = FLive->Game.R;
    FRules->setPlainText(Q(RulesSummaryText(r.Rules)));
    setWindowTitle(Q(GameTitle(r)));
    FRosters->Fill(r);
    FEvents->Model()->Attach(FLive->Events.get());
    // Connected only after the model is attached; the destructor disconnects both.
    connect(FEvents->Model(), &TEventListModel::RowsChanged, this, &TfGame::UpdateUndelivered);
    connect(FEvents->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TfGame::UpdateCommands);
    FEvents->scrollToBottom();
    UpdateUndelivered();
    UpdateCommands();
    // One tick and one clock update run now, so the window shows current values before the first
    // timer interval ends.
    Tick();
    ShowClock();
    FGameTimer->start();
    FClockTimer->start();
}

void TfGame::Tick()
{
    try {
        // A failed update is reported, but the penalty lists are still refreshed.
        FLive->Game.Update();
    } catch (const std::exception &e) {
        Failed(e);
    }
    for (TSide side : {sideA, sideB}) {
        std::vector<std::string> items;
        for (const TExtraPenalty &p : ExtraPenalties(FLive->Game.Team(side)))
            items.push_back(std::to_string(p.Slot + 1) + ". " + p.Num + "  " + p.Time);
        GameUIInstance->SetExtraPenalties(side, items);
    }
}

void TfGame::ShowClock()
{
    FWallClock->setText(Q(Clock->LongTimeText(Clock->Now())));
}

void TfGame::UpdateUndelivered()
{
    // With no event list yet the count is 0, and the label reads as all delivered.
    const std::size_t n = FLive->Events ? UndeliveredCount(*FLive->Events) : 0;
    FUndelivered->setText(n == 0 ? QStringLiteral("Все события доставлены на сервер")
                                 : QStringLiteral("Не доставлено на сервер: %1").arg(n));
    FUndelivered->setStyleSheet(n == 0 ? QStringLiteral("color: #1d7a2e;") : QStringLiteral("color: #c01818;"));
}

void TfGame::UpdateCommands()
{
    const bool uploading = FLive->Events && FLive->Events->InUpload;
    FRemove->setEnabled(!FEvents->SelectedRows().empty());
    // Resending is disabled while an upload is in progress.
    FResend->setEnabled(!uploading);
}

void TfGame::UploadLast()
{
    TBusyScope busy(this);
    try {
        FLive->UploadLast();
    } catch (const std::exception &e) {
        Failed(e);
    }
}

void TfGame::RegisterEvent(const QString &page)
{
    if (!FLive->Events || DialogOpen())
        return;
    TBusyScope busy(this);
    try {
        if (!FLive->BeforeRegistration())
            return;
        // Held through QPointer, so the delete below does nothing if the dialog was already
        // destroyed during exec.
        QPointer<TfRegEvents> dialog = new TfRegEvents(this, FLive->Game, *FLive->MainGameStream, *FLive->Events,
                                                       FLive->Game.R.TotalGameTime, *Clock, FLive->NewGuid);
        // The dialog's upload request marks the last event for upload and starts the FUploadLast
        // timer.
        dialog->StartUploadLast = [this] {
            FLive->MarkLastForUpload();
            FUploadLast->start();
        };
        if (!page.isEmpty())
            dialog->OpenPage(page);
        const bool ok = dialog->exec() == QDialog::Accepted;
        delete dialog;
        // TLiveGame learns whether the registration was accepted.
        FLive->AfterRegistration(ok);
    } catch (const std::exception &e) {
        Failed(e);
    }
}

// A dialog of ours (or of a window above ours) is open: the keys and clicks that reach the window
// meanwhile open nothing more. The editor that started the game and owns this window is modal too,
// but it does not stand in the way: the window is its child.
bool TfGame::DialogOpen() const
{
    const QWidget *modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    for (const QWidget *owner = parentWidget(); owner; owner = owner->parentWidget())
        if (owner == modal)
            return false;
    return true;
}

void TfGame::ClickTime()
{
    // ClockClicked runs before the dialog check, so TLiveGame hears every click; an empty result
    // opens nothing.
    const auto time = FLive->ClockClicked();
    if (!time || DialogOpen())
        return;
    TBusyScope busy(this);
    TfTimeCorrect dialog(this);
    dialog.SecondsToHM(*time);
    if (dialog.exec() == QDialog::Accepted)
        FLive->CorrectTime(dialog.Minutes(), dialog.Seconds());
}

void TfGame::ResendUndelivered()
{
    TBusyScope busy(this);
    // Disabled at once so a second click cannot start another resend. UpdateCommands then enables
    // it again unless an upload is still running.
    FResend->setEnabled(false);
    try {
        FLive->ResendUndelivered();
    } catch (const std::exception &e) {
        Failed(e);
    }
    UpdateCommands();
}

void TfGame::RemoveSelectedEvents()
{
    const std::vector<std::size_t> rows = FEvents->SelectedRows();
    if (rows.empty())
        return;
    TBusyScope busy(this);
    try {
        FLive->RemoveEvents(rows);
    } catch (const std::exception &e) {
        Failed(e);
    }
    UpdateCommands();
}

void TfGame::ViewEvent(int row)
{
    // A row outside the event list, or a missing list, shows nothing.
    if (!FLive->Events || row < 0 || static_cast<std::size_t>(row) >= FLive->Events->Count())
        return;
    TBusyScope busy(this);
    try {
        TEventView view = FLive->Events->ViewEvent(static_cast<std::size_t>(row));
        TfEventViewer viewer(this);
        viewer.setWindowTitle(Q(view.Title));
        viewer.GenForm(std::move(view.Event));
        viewer.exec();
    } catch (const std::exception &e) {
        Failed(e);
    }
}

void TfGame::AddPlayer(TSide side)
{
    if (!FLive->CanAddPlayer(side))
        return;
    TBusyScope busy(this);
    TPlayerPickRequest request;
    request.Title = AddPlayerMenuCaption(FLive->Game.R, side);
    request.Filters = FLive->ApplyForTournamentID;
    // The filter reads the team each time it is called, so it checks rows against the roster as it
    // stands then.
    request.FilterDataMethod = [this, side](const TJSON &row) {
        return TeamFilterAccepts(row, FLive->Game.Team(side));
    };
    TPickedPlayer picked;
    try {
        // A cancelled pick, or a row without an ID, adds nothing.
        if (!SelectPlayerHook(this, request, picked) || picked.ID.empty())
            return;
    } catch (const std::exception &e) {
        Failed(e); // the application could not be read
        return;
    }
    FLive->AddPlayer(side, picked);
    // The rosters are refilled so the new player shows at once.
    FRosters->Fill(FLive->Game.R);
}

void TfGame::ReplacePlayer(TSide side, int index)
{
    const TTeam &team = FLive->Game.Team(side);
    // An index outside the team's players replaces nothing.
    if (index < 0 || static_cast<std::uint32_t>(index) >= team.PlayersCount)
        return;
    TBusyScope busy(this);
    TPlayerPickRequest request;
    request.Title = ReplacePlayerTitle(team.Players[index]);
    request.Filters = FLive->ApplyForTournamentID;
    request.FilterDataMethod = [this, side](const TJSON &row) {
        return TeamFilterAccepts(row, FLive->Game.Team(side));
    };
    TPickedPlayer picked;
    try {
        if (!SelectPlayerHook(this, request, picked) || picked.ID.empty())
            return;
    } catch (const std::exception &e) {
        Failed(e);
        return;
    }
    FLive->ReplacePlayer(side, static_cast<std::size_t>(index), picked);
    FRosters->Fill(FLive->Game.R);
}

void TfGame::closeEvent(QCloseEvent *event)
{
    // Waiting for the league or for a dialog of ours: close when that ends.
    if (FBusy > 0) {
        FCloseRequested = true;
        event->ignore();
        return;
    }
    bool close = false;
    {
        // CloseQuery's questions run under a scope, so a second close during them is only
        // recorded. FCloseRequested is reset before the scope ends, so that recorded close does
        // not post itself again.
        TBusyScope busy(this);
        try {
            close = FLive->CloseQuery();
        } catch (const std::exception &e) {
            Failed(e);
        }
        FCloseRequested = false; // this very request is answered here
    }
    if (!close) {
        event->ignore();
        return;
    }
    // The timers stop only once the close is accepted.
    FGameTimer->stop();
    FClockTimer->stop();
    FUploadLast->stop();
    FSpinner->stop();
    event->accept();
}

// ---- ILiveGameHost ----------------------------------------------------------------------------------

void TfGame::Inform(const std::string &Text)
{
    // Messages appear over this window once it is shown, otherwise over its owner.
    MainForm().Messages().Inform(isVisible() ? this : parentWidget(), Q(Text));
}

bool TfGame::Ask(const std::string &Text, TAskIcon Icon)
{
    // Any icon other than Information or Warning is shown as a question.
    const TMessageIcon icon = Icon == TAskIcon::Information ? TMessageIcon::Information
                              : Icon == TAskIcon::Warning   ? TMessageIcon::Warning
                                                            : TMessageIcon::Question;
    return MainForm().Messages().Ask(isVisible() ? this : parentWidget(), Q(Text), icon);
}

void TfGame::ShowNotice(const std::string &Title, const std::string &Message)
{
    FNotice->Show(Q(Title), Q(Message));
}

void TfGame::StartUploadLast()
{
    FUploadLast->start();
}

void TfGame::UploadPendingSoon()
{
    // Posted through a zero-delay timer, so the upload starts after the current caller returns and
    // runs under its own scope.
    QTimer::singleShot(0, this, [this] {
        TBusyScope busy(this);
        try {
            FLive->UploadPending();
        } catch (const std::exception &e) {
            Failed(e);
        }
    });
}

void TfGame::UploadStarted()
{
    // The spinner runs for as long as the upload lasts.
    FSpinner->start();
    UpdateCommands();
}

void TfGame::UploadFinished()
{
    FSpinner->stop();
    UpdateCommands();
    UpdateUndelivered();
    // The league has everything again: the notice of a lost connection has had its day.
    if (FLive->Events && UndeliveredCount(*FLive->Events) == 0 &&
        FNotice->Title() == QString::fromUtf8(LiveGameText::NoConnectionTitle))
        FNotice->hide();
}

bool TfGame::FinalGame(const std::string &ProtocolID, std::uint32_t game_time, std::uint32_t Score_a,
                       std::uint32_t Score_b)
{
    // Holds any close while the final-protocol hook runs.
    TBusyScope busy(this);
    return FinalProtocolHook(this, ProtocolID, game_time, Score_a, Score_b);
}
