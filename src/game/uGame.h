#pragma once

// The live game window: the secretary records one game in it while it is played. It shows what
// TLiveGame decides (creation, resume, notices, registering, finishing, closing) and wires the
// controls: the scoreboard, the event list with its upload, the rules summary and the rosters.
//
//   TfGame *game = TfGame::CreateGame(owner, protocolID);   // "Играть", "Игра"
//   TfGame *game = TfGame::PickupGame(owner, "game.bin");   // "Запустить прошлую игру"
//   if (game) game->show();                                  // modeless; deletes itself when closed
//
// Both return nullptr when no window opened (its message was shown). While the window waits for
// the league (an upload) or for a dialog it opened, a close asked for meanwhile is held and carried
// out when the wait ends, so nothing the wait still uses goes away under it.

#include "game/LiveGame.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QAction;
class TEventListView;
class TGameRosters;
class TGameUI;
class TNoticeBar;

// What the roster's picker is asked for: the application's players of one team.
struct TPlayerPickRequest
{
    std::string Title;
    std::string CollectionName = ApplicationPlayersPath;
    std::string Filters; // the application's _ID
    std::function<bool(const TJSON &row)> FilterDataMethod;
};

class TfGame : public QMainWindow, private ILiveGameHost
{
    Q_OBJECT

  public:
    static TfGame *CreateGame(QWidget *Owner, const std::string &ProtocolID);
    static TfGame *CreateGame(QWidget *Owner, const std::string &TournamentID, const std::string &ProtocolID);
    static TfGame *PickupGame(QWidget *Owner, const std::string &BinFileName);

    // The final protocol (a later window): modal; true when the marks were saved. Until it is set,
    // the secretary is told that it is not yet available.
    static std::function<bool(QWidget *Owner, const std::string &ProtocolID, std::uint32_t game_time,
                              std::uint32_t Score_a, std::uint32_t Score_b)>
        FinalProtocolHook;
    // The record picker over the application's players (TfSelectReference); true with a row chosen.
    static std::function<bool(QWidget *Owner, const TPlayerPickRequest &Request, TPickedPlayer &Chosen)>
        SelectPlayerHook;
    // "Установки протокола ...": the short protocol editor, modal (EditProtocolSettings).
    static std::function<void(QWidget *Owner, const std::string &ProtocolID)> ProtocolSettingsHook;
    // The wall clock of the window and of its registration dialogs (tests set their own).
    static const IClock *Clock;

    ~TfGame() override;

    TLiveGame &Live() { return *FLive; }
    TGameUI *GameUIInstance = nullptr;
    TEventListView *EventList() const { return FEvents; }

  public slots:
    void Tick();      // the game timer: one tick of the engine
    void ShowClock(); // the wall-clock timer
    void UploadLast();
    void RegisterEvent(const QString &page = {});
    void ClickTime();
    void ResendUndelivered();
    void RemoveSelectedEvents();
    void ViewEvent(int row);

  protected:
    void closeEvent(QCloseEvent *event) override;

  private:
    explicit TfGame(QWidget *Owner);
    void BuildWindow();
    void SetUp();
    // Shows the error over this window (a lost connection in words about the events); true so
    // callers can return it.
    bool Failed(const std::exception &e);
    void BackOnTop();
    bool DialogOpen() const;
    void EditSettings(); // "Установки протокола ..."
    void Print();        // "Печатать протокол"

    // ILiveGameHost
    void Inform(const std::string &Text) override;
    bool Ask(const std::string &Text, TAskIcon Icon) override;
    void ShowNotice(const std::string &Title, const std::string &Message) override;
    void StartUploadLast() override;
    void UploadPendingSoon() override;
    void UploadStarted() override;
    void UploadFinished() override;
    bool FinalGame(const std::string &ProtocolID, std::uint32_t game_time, std::uint32_t Score_a,
                   std::uint32_t Score_b) override;

    void AddPlayer(TSide side);
    void ReplacePlayer(TSide side, int index);
    void UpdateUndelivered();
    void UpdateCommands();

    friend class TBusyScope;
    int FBusy = 0;
    bool FCloseRequested = false;

    std::unique_ptr<TLiveGame> FLive;
    QTimer *FGameTimer = nullptr, *FClockTimer = nullptr, *FUploadLast = nullptr, *FSpinner = nullptr;
    TNoticeBar *FNotice = nullptr;
    QTabWidget *FTabs = nullptr;
    QLabel *FWallClock = nullptr, *FUndelivered = nullptr;
    TEventListView *FEvents = nullptr;
    QPushButton *FResend = nullptr, *FRegister = nullptr;
    QAction *FRemove = nullptr, *FView = nullptr;
    QPlainTextEdit *FRules = nullptr;
    TGameRosters *FRosters = nullptr;
};
