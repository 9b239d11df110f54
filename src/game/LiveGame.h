#pragma once

// The live game window's work without its controls: creating a game from a protocol or resuming it
// from game.bin, the rosters, the rules summary, the notices, registering and finishing, the
// closing rules and the points at which the game record is written. The window shows what this
// decides; everything it needs from the person at the table (a message, a question, the final
// protocol, the upload timer) it asks through ILiveGameHost.
//
//   TLiveGame live(http, host, &scoreboard);        // engine bound to the scoreboard, notices wired
//   if (!live.Create("", protocolID, "game.bin"))   // or live.Pickup("game.bin")
//       return;                                     // stopped with its message; no window
//   live.SetUp();                                   // the application of the tournament
//   live.Game.Update();                             // the window ticks once at creation
//   ...
//   if (live.BeforeRegistration()) { dialog...; live.AfterRegistration(ok); }
//   if (live.CloseQuery()) close();
//
// Backend and file failures are raised to the caller as the REST client and the game file raise
// them (EProtocolError, ESocketError, EJSONError, EGameFileError).

#include "backend/kestalAPI.h"
#include "game/EventList.h"
#include "game/GameFile.h"
#include "game/GameLogic.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace LiveGameText {
inline constexpr const char *AlreadyFinished = "Игра уже была завершена";
inline constexpr const char *EventsExist = "Уже существуют события игры, удалить предыдущие значения?";
inline constexpr const char *Unstable = "Работа может быть нестабильной";
inline constexpr const char *NotEnoughPlayers = "Для игры недостаточно игроков у одной из команды";
inline constexpr const char *FinishQuestion = "Игра окончена, Завершить игру и проставить оценки ?";
// Asked right after "Матч окончен" was registered; two blanks before the question mark.
inline constexpr const char *FinishAfterEndQuestion = "Завершить игру и проставить оценки  ?";
inline constexpr const char *CloseRunningQuestion = "Игра не завершена, действительно закрыть игру?";
inline constexpr const char *TooManyPlayers = "Максимальное количество игроков в команде";
inline constexpr const char *AddPlayerCaption = "Добавить игрока в команду %s ...";
inline constexpr const char *ReplacePlayerCaption = "Замена игрока %s";
inline constexpr const char *TitleFormat = "Игра %s - %s";
inline constexpr const char *GroupA = "А: %s";
inline constexpr const char *GroupB = "Б: %s";
inline constexpr const char *TrainerFooter = "Трейнер: %s";
inline constexpr const char *GameFileName = "game.bin";
// An upload found no connection: the notice bar says so instead of a box at every event.
inline constexpr const char *NoConnectionTitle = "Нет связи с сервером";
} // namespace LiveGameText

enum class TAskIcon
{
    Information,
    Question,
    Warning
};

// What the live game asks of the window around it.
class ILiveGameHost
{
  public:
    virtual ~ILiveGameHost() = default;
    virtual void Inform(const std::string &Text) = 0;                                  // OK button
    virtual bool Ask(const std::string &Text, TAskIcon Icon) = 0;                      // Yes/No; true for Yes
    virtual void ShowNotice(const std::string &Title, const std::string &Message) = 0; // the notice bar
    virtual void StartUploadLast() = 0; // the 100 ms one-shot timer that uploads the last row
    // Runs again later, outside the upload that asked for it, what the live game queued meanwhile.
    virtual void UploadPendingSoon() = 0;
    // An upload began or ended (the window's spinner).
    virtual void UploadStarted() {}
    virtual void UploadFinished() {}
    // The final protocol, modal; true when the marks were saved.
    virtual bool FinalGame(const std::string &ProtocolID, std::uint32_t game_time, std::uint32_t Score_a,
                           std::uint32_t Score_b) = 0;
};

// One player entry of the protocol, as the creation sorts them into the two rosters.
struct TRosterEntry
{
    std::string ID, Name; // the person
    std::string Num;      // shirt number as text
    bool Captain = false;
    bool Goalkeeper = false;
};

// "player_num" of the protocol as its decimal text; other kinds as their text.
std::string NumberText(const TJSON &value);
// The text as a whole signed 32-bit number; 0 when it is none (empty, letters, too large).
std::int32_t NumberOrZero(const std::string &text);

// Builds a team's game roster: the first goalkeeper first, then every other entry in protocol order;
// an entry of a person already in the team overwrites that player; at most 26 players.
void FillPlayers(const std::vector<TRosterEntry> &pl, TTeam &t);
// The protocol's "players" sorted by team: team A's into a, team B's into b, others dropped.
void SortProtocolPlayers(const TJSON &players, const std::string &teamA, const std::string &teamB,
                         std::vector<TRosterEntry> &a, std::vector<TRosterEntry> &b);

// The page "Правила игры".
std::string RulesSummaryText(const TGameRules &rules);
std::string GameTitle(const TGameRecord &r);                     // "Игра %s - %s"
std::string RosterGroupHeader(const TGameRecord &r, TSide side); // "А: %s" / "Б: %s"
std::string RosterGroupFooter(const TGameRecord &r, TSide side); // "Трейнер: %s"
std::string AddPlayerMenuCaption(const TGameRecord &r, TSide side);
std::string ReplacePlayerTitle(const TPlayer &player);

// A penalty slot beyond the six rows of the bench (slots 7 to 9), as the window shows it.
struct TExtraPenalty
{
    int Slot;         // 6..8
    std::string Num;  // shirt number or "КШ"
    std::string Time; // minutes:seconds left
};
std::vector<TExtraPenalty> ExtraPenalties(const TTeam &team);

// The person the picker chose for a roster: its identifier, caption and first column (the number).
struct TPickedPlayer
{
    std::string ID, Name, Num;
};
// The picker's team filter: a row of the application's players is offered when it belongs to the
// team and its person is not one of the team's players yet.
bool TeamFilterAccepts(const TJSON &row, const TTeam &team);
inline constexpr const char *ApplicationPlayersPath = "applies-for-tournament.players.player;player_num";

// The match events the registration dialog offers now: the engine's table, and besides it the first
// overtime right after the last regular period of a game of one or two periods (the engine's table
// offers it only after a third period, so a two-period game could never go to overtime).
void OfferMatchEvents(const TGameLogic &game, IMatchEventChoices &choices);

// Events not yet delivered to the league (rows still waiting for an answer).
std::size_t UndeliveredCount(const TEventList &list);
// The notice of an upload that found no connection (Reason: what the connection said).
std::string NoConnectionNotice(const std::string &Reason);
// The message of a request of the live game window that found no connection.
std::string NoConnectionMessage(const std::string &Reason);
// Asked before a complete game with undelivered events is closed (default No).
std::string UndeliveredOnCloseQuestion(std::size_t count);

class TLiveGame
{
  public:
    TLiveGame(THttpClient &http, ILiveGameHost &host, IScoreboardSink *scoreboard);
    ~TLiveGame();
    TLiveGame(const TLiveGame &) = delete;
    TLiveGame &operator=(const TLiveGame &) = delete;

    TGameLogic Game;
    TJSON Tournament; // as read at creation; null after a resume
    TJSON Protocol;
    std::string ApplyForTournamentID;
    TLinkReference team_a, team_b, coach_a, coach_b;
    bool HasEvents = false;
    std::vector<TRosterEntry> players_a, players_b; // only while the game is created
    std::unique_ptr<TGameFile> MainGameStream;
    std::unique_ptr<TEventList> Events;
    std::function<std::string()> NewGuid = NewGUID;

    // A new game from a saved protocol. An empty TournamentID takes the protocol's "tournament".
    // False when the creation stopped with its message (a completed protocol, a team without
    // players); then no file was created. Failures are raised (a created file stays on disk).
    bool Create(const std::string &TournamentID, const std::string &ProtocolID,
                const std::string &FileName = LiveGameText::GameFileName);
    // The game stored in the file; false (file closed) when it is complete.
    bool Pickup(const std::string &FileName);
    // After Create or Pickup: finds the tournament's application for adding players.
    void SetUp();

    // The engine's notices: shown, and the end of a player's penalty sends his return.
    void NotifyFn(const std::string &Title, const std::string &Message, const std::string &PlayerID, std::uint8_t FRM);

    // "Регистрировать событие": true when the registration dialog is to be opened. A finished game
    // offers its final protocol first, unless the marks are already given.
    bool BeforeRegistration();
    // After the dialog; Ok when it built an event.
    void AfterRegistration(bool Ok);
    // The final protocol, then the end event and the complete mark. Returns false, always. The
    // marks saved, the game is complete even when the end event could not be sent: it waits in the
    // list like any undelivered event.
    bool MakeFinalGame();
    // True once the final protocol has been saved for this game.
    bool Complete() const { return Game.R.period_index == PeriodCompleted; }
    // May the window close now? Writes the record when it may.
    bool CloseQuery();

    // The clock of the scoreboard was clicked: the game time to correct, or none while it shows
    // no time (before the match and after it).
    std::optional<std::uint32_t> ClockClicked() const;
    void CorrectTime(std::uint32_t minutes, std::uint32_t seconds);

    // Roster changes through the picker (not written before the next write point).
    bool CanAddPlayer(TSide side); // false after the 25-player message
    void AddPlayer(TSide side, const TPickedPlayer &picked);
    void ReplacePlayer(TSide side, std::size_t index, const TPickedPlayer &picked);

    // The row just appended (a registered event, a player's return) goes out with the next run of
    // the upload-last timer, even when other rows come after it by then (the end event sent at once
    // when "Матч окончен" is answered with the final protocol).
    void MarkLastForUpload();
    // The upload-last timer: every marked row still not sent, or the last row when none is marked.
    // While another upload waits they stay marked and go out right after it. These automatic
    // uploads raise no lost connection: the rows stay not sent, the rest of the queue waits for the
    // resend command, and the notice bar says why (NoConnectionTitle).
    void UploadLast();
    void UploadPending();
    // "Отправить на сервер недоставленные данные ...": pass after pass while passes deliver.
    void ResendUndelivered();
    void RemoveEvents(const std::vector<std::size_t> &rows);
    // The start or end event: appended and sent at once (queued when an upload already waits).
    bool SendCommonEvent(const std::string &mode);

    void WriteGame(); // the record at its place in the file, when the file is open

  private:
    void OpenEventList();
    void QueueRow(std::uint64_t rowId);
    void ConnectionLost(const ESocketError &e);

    THttpClient &FHttp;
    ILiveGameHost &FHost;
    std::vector<std::uint64_t> FPending; // rows whose upload was asked for while another waited
};
