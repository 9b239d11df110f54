#pragma once

// The rules engine of one live game: the clock, the penalties, the notices and every scoreboard
// text. It knows no window: the scoreboard is a sink of named texts and notices go to a callback.

#include "game/GameRecord.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <string>

// Scoreboard: the tick writes texts to named elements.
//   team line:     "ftop_l_cmd_a_name", "ftop_l_cmd_a_count", "ftop_l_cmd_b_count", "ftop_l_cmd_b_name"
//   penalty bench: "fleft_l_pn_a_cmd", "fleft_l_pn_b_cmd"; rows 0..5 of each team as
//                  "fleft_l_pn_a_num[i]" / "fleft_l_pn_a_time[i]" (and the same with "_b_")
//   state box:     "fgamehelper" (state), "fgamestate" (clock), "fgametime" (period)
//   statistics:    "fgamestat_pen_time", "fgamestat_deg", "fgamestat_free", "fgamestat_12m",
//                  "fgamestat_outgame", "fgamestat_timeouts", each with "[1]" (team A) and "[2]"
//                  (team B); index 0 of these arrays is the fixed caption, which the tick never writes.
// The bench shows penalty slots 0..5; slots 6..8 count down and release like the others, unseen.
class IScoreboardSink
{
  public:
    virtual ~IScoreboardSink() = default;
    virtual void SetText(const std::string &element, const std::string &text) = 0;
};

using TNotifyFn = std::function<void(const std::string &Title, const std::string &Message, const std::string &PlayerID,
                                     std::uint8_t FRM)>;

// The 14 choices of the registration dialog's "События матча" list.
class IMatchEventChoices
{
  public:
    virtual ~IMatchEventChoices() = default;
    virtual void SetEnabled(int index, bool enabled) = 0;
};

enum TSide
{
    sideA,
    sideB
};
enum TCardKind
{
    ckYellow,
    ckWhite,
    ckBlue,
    ckRed
};

constexpr int MatchEventCount = 14;
extern const char *const MatchEvents[MatchEventCount]; // UTF-8 names, index order

// Notice indexes of MakeNtfy.
constexpr std::uint8_t NtfyLastMinute = 32;
constexpr std::uint8_t NtfyPlayerReturn = 255;
// FRM of a notice: informational, or the end of a player's penalty.
constexpr std::uint8_t FrmInfo = 0;
constexpr std::uint8_t FrmPlayerReturn = 2;

constexpr int ScoreboardPenaltyRows = 6;

// One copy of a roster entry, as the registration dialog keeps per entry of its player lists.
class TPlayerClass
{
  public:
    explicit TPlayerClass(const TPlayer &LD_Player);
    TPlayer Player;
};

class TGameLogic
{
  public:
    explicit TGameLogic(IScoreboardSink *GameUIInstance); // all zero, period_index 1
    TGameRecord R{};
    TNotifyFn NotifyFn;
    IScoreboardSink *FGameUIInstance;

    // Fills the rules from the tournament's top-level rule members; throws std::runtime_error
    // naming the member when one is missing or of the wrong kind.
    static void ReadGameRules(const nlohmann::ordered_json &tournament, TGameRules &rules);
    void Update();
    void MakeNtfy(std::uint8_t ntfyIndex, const std::string &ntfyCaption, const std::string &ntfyText,
                  const std::string &PlayerID, std::uint8_t FRM);
    bool AddDeletion(const std::string &TeamID, const std::string &PlayerID, bool DisableReleasePlayerAfterGoal,
                     std::uint32_t DeleteSeconds, std::uint32_t DeleteTime);
    bool CheckDeletion(const std::string &TeamID, const std::string &PlayerID) const;
    void ReleaseDeletedPlayers(const std::string &TeamID, bool OnlyOnePlayer);
    std::string GetGameState() const;
    std::string GetGameStateSub() const;
    std::string GetGameTime() const;
    static std::string SecondsToMinSec(std::uint32_t seconds);
    static std::string PenaltyTimeText(std::uint16_t personal, std::uint16_t team);
    static std::uint32_t TimeTextToSeconds(const std::string &text);
    static int MatchEventIndex(const std::string &name);
    void EnableMatchEvents(IMatchEventChoices &choices) const;

    TTeam &Team(TSide s); // Team_a / Team_b
    const TTeam &Team(TSide s) const;

    // Effects of registered events; the event builder calls them in the order the event records
    // prescribe. T = event time (s), E = elapsed seconds since the registration dialog opened.
    void ApplyGoal(TSide S, bool ownGoal); // release rule on O, then the goal
    void ApplyCard(TSide S, TCardKind card, const std::string &PlayerID, bool teamPenalty, bool noEarlyReturn,
                   std::uint32_t T);                               // AddDeletion + pen counters (or nothing)
    void ApplyGameEventCase(TSide S, const std::string &caseText); // counters of the case, if any
    void ApplyPenaltyShot(TSide S, bool scored);
    void ApplyMatchEvent(int index, std::uint32_t T, std::uint32_t E);
    void ApplyCompensatedTime(std::uint32_t C); // only in gsPlaying, C = min(C, PeriodTime)
    void ApplyTimeout(TSide side);

  private:
    TTeam *FindTeam(const std::string &TeamID);
    const TTeam *FindTeam(const std::string &TeamID) const;
    bool AddDeletionTo(TTeam &team, const std::string &PlayerID, bool DisableReleasePlayerAfterGoal,
                       std::uint32_t DeleteSeconds, std::uint32_t DeleteTime);
    void ReleaseIn(TTeam &team, bool OnlyOnePlayer);
    void AdvanceClock();
    void UpdatePenaltyRows(TTeam &team, char side);
    void SetText(const std::string &element, const std::string &text);
};
