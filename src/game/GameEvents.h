#pragma once

// Game event records: the vocabulary the secretary chooses from, the choices of the registration
// dialog (EventSelection) and BuildEvent, which turns them into the event's JSON record and applies
// the event to the game record in the same pass. Also the two records the live game window builds by
// itself: start/end (CommonEvents) and the return of a penalised player (ReleasePlayerEvents).
//
// A record's text form is JSON with every member on a line of its own and no indentation
// (EventText); readers parse it, so the whitespace carries no meaning.

#include "game/Clock.h"
#include "game/GameLogic.h"
#include "game/GameRecord.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

// ---- Vocabulary -------------------------------------------------------------------------------

// Action codes: the caption of the dialog page the event was registered on ("0. Common" for the free
// message and the window's own start/end records).
namespace ActionCode {
inline constexpr const char *Goals = "1. Голы";
inline constexpr const char *Penalties = "2. Штрафы";
inline constexpr const char *GameEvents = "3. Игровые события";
inline constexpr const char *Time = "4. Время";
inline constexpr const char *Substitution = "5. Замена";
inline constexpr const char *PenaltyShots = "6. 12-метровые";
inline constexpr const char *Common = "0. Common";
} // namespace ActionCode

// Caption of the free message page; never sent as an action code.
inline constexpr const char *FreeMessagePageCaption = "0. Произвольное";

extern const std::array<const char *, 5> GoalWordings; // index 4 is the own goal
constexpr int OwnGoalWording = 4;
extern const std::array<const char *, 5> UnrealisedWordings; // the 12-metre page offers the first four
constexpr int PenaltyShotUnrealisedCount = 4;

extern const std::array<const char *, 4> CardNames; // in TCardKind order
std::optional<TCardKind> CardKindByName(const std::string &name);

struct TWording
{
    TCardKind Card;
    const char *Text;
};
extern const std::array<TWording, 29> InfringementWordings; // in list order, all cards

enum TCaseCounter
{
    ccNone,
    ccGrad,
    ccFree,
    cc12m,
    ccOutGame
};
struct TGameEventCase
{
    const char *Text;
    bool Neutral; // needs no team
    TCaseCounter Counter;
};
extern const std::array<TGameEventCase, 16> GameEventCases; // the dialog's cases, in dialog order
inline constexpr const char *PlayerReturnCase = "Выход игрока";
const TGameEventCase *FindGameEventCase(const std::string &text);

extern const std::array<const char *, 2> TimeoutSides;      // "Хозяева" (team A), "Гости" (team B)
extern const std::array<const char *, 10> CompensatedTimes; // "00:30" .. "05:00"
std::uint32_t CompensatedSeconds(const std::string &entry); // "mm:ss" -> seconds, 0 if unreadable

inline constexpr const char *ResultScored = "Забит";
inline constexpr const char *ResultMissed = "Не забит";

inline constexpr const char *ModeStart = "start";
inline constexpr const char *ModeEnd = "end";
inline constexpr const char *ModeCustom = "custom";

// The characters before the first "." as a decimal number; 0 without a point or a number there.
int WordingNumber(const std::string &wording);

// ---- Identifiers and text form -------------------------------------------------------------------

// A fresh GUID in registry text form: braces, upper-case hex digits in groups 8-4-4-4-12 (38 chars).
// Empty when no random source is available.
std::string NewGUID();
using TGuidFn = std::function<std::string()>;

// The record's text form: one member per line, no indentation, UTF-8 kept as is.
std::string EventText(const nlohmann::ordered_json &record);

// ---- The dialog's choices ------------------------------------------------------------------------

enum TEventKind
{
    ekGoals,
    ekPenalties,
    ekGameEvents,
    ekTime,
    ekSubstitution,
    ekPenaltyShots,
    ekFreeMessage
};

struct EventSelection
{
    TEventKind Kind = ekGoals;
    std::uint32_t TimeMinutes = 0; // 0..250
    std::uint32_t TimeSeconds = 0; // 0..59
    std::optional<TSide> Team;     // one choice shared by every page that has one

    // goals
    std::optional<TPlayer> GoalAuthor;
    std::optional<TPlayer> GoalAssistant;
    std::optional<int> GoalWording; // index into GoalWordings
    std::string UnrealisedWording;  // one of UnrealisedWordings, empty = none (also 12-metre page)

    // penalties
    std::string Card = CardNames[ckYellow];
    std::string Wording;        // infringement wording, empty = none
    bool NoEarlyReturn = false; // "mutually_deletion"
    bool TeamPenalty = false;
    std::optional<TPlayer> PenalisedPlayer;

    // game events
    std::string Case; // empty = none

    // time
    std::optional<int> MatchEvent; // index into MatchEvents
    std::string TimeoutSide;       // "", "Хозяева" or "Гости"
    bool CompensatedTime = false;
    std::string CompensatedEntry; // one of CompensatedTimes, empty = none

    // substitution
    std::optional<TPlayer> Goalkeeper;

    // 12-metre shots
    std::optional<TPlayer> Shooter;
    std::string Result; // "", "Забит" or "Не забит"

    // free message
    std::string FreeText;

    IClock::TimePoint OpenedAt{}; // when the dialog was created (PRETIME)

    std::uint32_t EventTime() const { return TimeMinutes * 60 + TimeSeconds; }
};

// ---- Building --------------------------------------------------------------------------------------

// Where BuildEvent puts the snapshot of the game record taken before the event's effects; the live
// game window passes its game file (TGameFileSnapshot), so the dialog needs no file of its own.
class IEventSnapshotSink
{
  public:
    virtual ~IEventSnapshotSink() = default;
    virtual void WriteSnapshot(const std::string &GUID, const TGameRecord &r) = 0;
};

class TGameFile;
class TGameFileSnapshot : public IEventSnapshotSink
{
  public:
    explicit TGameFileSnapshot(TGameFile &file) : FFile(file) {}
    void WriteSnapshot(const std::string &GUID, const TGameRecord &r) override;

  private:
    TGameFile &FFile;
};

// Builds the record of the selection and applies its effects to game.R, in the order the record
// prescribes: snapshot first, then the head and members read before the effects, the effects, and
// the members that show the state after them. Gives the record's text form. The selection is
// expected to have passed CheckEvent; a choice missing anyway is treated as not chosen.
std::string BuildEvent(const EventSelection &sel, TGameLogic &game, IEventSnapshotSink &snapshot,
                       const std::string &GUID, const IClock &clock = SystemClock());
nlohmann::ordered_json BuildEventRecord(const EventSelection &sel, TGameLogic &game, IEventSnapshotSink &snapshot,
                                        const std::string &GUID, const IClock &clock = SystemClock());

// The window's own records.
nlohmann::ordered_json CommonEventRecord(const std::string &mode, const TGameRecord &r, const std::string &GUID);
nlohmann::ordered_json PlayerReturnRecord(const TGameRecord &r, const TTeam &team, const TPlayer &player,
                                          const std::string &GUID);

nlohmann::ordered_json TeamObject(const TTeam &team);
nlohmann::ordered_json PlayerObject(const TPlayer &player);
