#pragma once

// What the final protocol decides, without a window: the "stats_results" record's members in the
// order they are written, the record a finished game starts from (built from the game's figures,
// so it needs no running game), the marks columns, the one-mark-for-all prompt, the playing time's
// text and the events list of the game.
//
// Record, members in the order written (8):
//   "tournament" {"_ID"}, "protocol" {"_ID"}, "game_time" seconds, "score_a", "score_b",
//   "team_a" {"_ID"}, "team_b" {"_ID"}, "players"
// Mark entry ("players"), team A's first, each team in the protocol's roster order:
//   {"team": {"_ID"}, "player_num": n, "player": {"_ID"}, "score": mark}
// Nothing else of the protocol's roster entries ("num", "is_captain", "is_vr") is carried over.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "backend/kestalJSON.h"
#include "framework/EntryRecordClass.h"
#include "tournaments/StringGridExtensions.h"

namespace finalprotocol {

inline constexpr const char *Collection = "stats_results";
inline constexpr const char *ProtocolsPath = "apiv1/protocols";
inline constexpr const char *EventsCollection = "stats_events";

inline constexpr std::array<const char *, 8> Members = {"tournament", "protocol", "game_time", "score_a",
                                                        "score_b",    "team_a",   "team_b",    "players"};

// What the live game hands over when it ends.
struct TGameFigures
{
    std::uint32_t game_time = 0; // the game's TotalGameTime, seconds
    std::uint32_t Score_a = 0;
    std::uint32_t Score_b = 0;
};

// The result a finished game starts from: the protocol's tournament, itself (its ProtocolID and
// "name"), its two teams and its roster entries, each with the mark 0, and the game's figures.
// Raises the JSON layer's errors for a protocol without "players" as an array of objects.
TJSON NewResultRecord(const TJSON &Protocol, const std::string &ProtocolID, const TGameFigures &Figures);

// ---- the marks grid ----

struct TMarkColumn
{
    const char *Member;
    TGridColumnKind Kind;
    const char *Header;
    int Width;
};
inline constexpr std::array<TMarkColumn, 3> Columns = {{
    {"player_num", gkNumber, "#", 32},
    {"player", gkLookup, "ФИО", 300},
    {"score", gkNumber, "Очки", 64},
}};
inline constexpr int ShirtColumn = 0;
inline constexpr int PlayerColumn = 1;
inline constexpr int ScoreColumn = 2;
// The shirt number and the name are never typed: only marks are.
inline constexpr int FixedColumns = 2;

void DefineColumns(TRosterGridModel &Grid);

// The prompt that gives every player of the team shown one mark.
inline constexpr const char *MarksPromptCaption = "Оценки";
inline constexpr const char *MarksPromptText = "Введите оценку для всех игроков:";
struct TMarkAnswer
{
    enum TKind
    {
        maNothing, // empty answer: nothing changes
        maMark,    // Mark for everybody
        maInvalid, // not a whole number: nothing changes, Message says why
    } Kind = maNothing;
    int Mark = 0;
    std::string Message;
};
TMarkAnswer ReadMarkAnswer(const std::string &Answer);
// Writes Mark into the marks cell of every body row of the grid (and so of the roster shown).
void SetMarkForAll(TRosterGridModel &Grid, int Mark);

// ---- showing ----

// Minutes and seconds, at least two digits each: 3725 gives "62:05".
std::string PlayingTime(std::uint32_t Seconds);
inline constexpr const char *PlayingTimeCaption = "Всего время игры:";
// The team tabs: "Команда А - %s", "Команда Б - %s".
std::string TeamTabCaption(bool TeamA, const std::string &TeamName);

// The events list: "stats_events" of the protocol, oldest first.
std::unique_ptr<TEntryRecordClass> MakeEventsEntryRec();
std::string EventsFilter(const std::string &ProtocolID);
inline constexpr const char *EventsOrder = "timestamp=asc";

inline constexpr const char *Caption = "Финал";
inline constexpr const char *PlayersPage = "Игроки";
inline constexpr const char *EventsPage = "События матча";

} // namespace finalprotocol
