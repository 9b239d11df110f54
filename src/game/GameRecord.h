#pragma once

// The live game's complete state in one fixed-size plain record. It is written to game.bin
// byte for byte, so its layout is a file format: every size and offset is pinned below.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

// One byte, 0 or 1 in files we write. A plain byte rather than bool, so that a byte read from a
// damaged or foreign file can never be an invalid bool.
using TBoolean = std::uint8_t;

// A length byte followed by N character bytes in Windows-1251; only the first `len` count.
template <std::size_t N>
struct TShortString
{
    std::uint8_t len;
    char chars[N];

    static constexpr std::size_t MaxLength = N;

    // UTF-8 in, cut to N single-byte characters; characters Windows-1251 lacks become "?".
    void Set(std::string_view utf8);
    // The meaningful characters as UTF-8 (a length byte above N is read as N).
    std::string Get() const;
    std::string_view Raw() const { return {chars, len <= N ? len : N}; }
    bool Equals(const TShortString &other) const { return Raw() == other.Raw(); }
    void Clear() { len = 0; }
};

// Windows-1251 <-> UTF-8, our own table so every platform reads the file the same way.
std::string Win1251ToUtf8(std::string_view bytes);
// Characters that Windows-1251 cannot hold become "?"; at most `maxChars` characters are taken.
std::string Utf8ToWin1251(std::string_view utf8, std::size_t maxChars = std::string::npos);

template <std::size_t N>
void TShortString<N>::Set(std::string_view utf8)
{
    const std::string bytes = Utf8ToWin1251(utf8, N);
    len = static_cast<std::uint8_t>(bytes.size());
    for (std::size_t i = 0; i < N; ++i)
        chars[i] = i < bytes.size() ? bytes[i] : '\0';
}

template <std::size_t N>
std::string TShortString<N>::Get() const
{
    return Win1251ToUtf8(Raw());
}

enum TGameState : std::uint8_t {
    gsPrestart = 0,
    gsPlaying = 1,
    gsPaused = 2,
    gsFinished = 3,
};

struct TPerson
{
    TShortString<36> ID;
    TShortString<100> Name;
};

struct TPlayer
{
    TShortString<36> ID;
    TShortString<100> Name;
    std::int32_t Num;
    TBoolean is_Captain;
    TBoolean is_goalkeeper;
};

struct TScore
{
    std::uint32_t Score;
    std::uint16_t _pen_time_person;
    std::uint16_t _pen_time_command;
    std::uint32_t _grad;
    std::uint32_t _free;
    std::uint32_t _12m;
    std::uint32_t _out_game;
    std::uint32_t _timeouts;
};

struct TDeletion
{
    TBoolean Active;
    TPlayer Player;
    TBoolean TeamPenalty;
    std::int32_t SecondsLeft;
    std::uint32_t DeleteSeconds;
    TBoolean DisableReleasePlayerAfterGoal;
};

constexpr std::size_t MaxPlayers = 26;
constexpr std::size_t MaxDeletions = 9;

struct TTeam
{
    TShortString<36> ID;
    TShortString<50> Name;
    TPerson PrimaryTrainer;
    TScore Score;
    TPlayer Players[MaxPlayers];
    std::uint32_t PlayersCount;
    TDeletion Deletions[MaxDeletions];
};

struct TGameRules
{
    std::uint8_t period_cnt;
    std::uint32_t period_1_dur;
    std::uint32_t period_2_dur;
    std::uint32_t period_3_dur;
    TBoolean overtime;
    std::uint32_t overtime_1_dur;
    std::uint32_t overtime_2_dur;
    std::uint32_t timeout_dur;
    std::uint32_t compensate_timeout_dur;
    std::int32_t timeouts;
    std::uint32_t deletes_w_dur;
    std::uint32_t deletes_b_dur;
    TBoolean countdown_on_third_delete;
    TBoolean exit_deleted_on_goal;
};

// period_index codes
constexpr std::uint32_t PeriodOvertime1 = 101;
constexpr std::uint32_t PeriodOvertime2 = 102;
constexpr std::uint32_t PeriodShootout = 200;
constexpr std::uint32_t PeriodCompleted = 0xFFFFFFFFu;

struct TGameRecord
{
    TShortString<36> Tournament;
    TShortString<36> Protocol;
    TTeam Team_a;
    TTeam Team_b;
    TGameRules Rules;
    TGameState State;
    std::uint32_t period_index;
    std::uint32_t TotalGameTime;
    std::uint32_t PeriodTime;
    std::uint32_t PausedTime;
    std::uint8_t NotifiesPassed;
};

constexpr std::size_t GameRecordSize = 11392;

static_assert(std::endian::native == std::endian::little, "game.bin is little-endian and written as held in memory");

static_assert(std::is_trivially_copyable_v<TGameRecord> && std::is_standard_layout_v<TGameRecord>);

static_assert(sizeof(TShortString<36>) == 37 && sizeof(TShortString<50>) == 51 && sizeof(TShortString<100>) == 101);
static_assert(sizeof(TPerson) == 138);

static_assert(sizeof(TPlayer) == 148);
static_assert(offsetof(TPlayer, ID) == 0 && offsetof(TPlayer, Name) == 37 && offsetof(TPlayer, Num) == 140);
static_assert(offsetof(TPlayer, is_Captain) == 144 && offsetof(TPlayer, is_goalkeeper) == 145);

static_assert(sizeof(TScore) == 28);
static_assert(offsetof(TScore, _pen_time_person) == 4 && offsetof(TScore, _pen_time_command) == 6);
static_assert(offsetof(TScore, _grad) == 8 && offsetof(TScore, _free) == 12 && offsetof(TScore, _12m) == 16);
static_assert(offsetof(TScore, _out_game) == 20 && offsetof(TScore, _timeouts) == 24);

static_assert(sizeof(TDeletion) == 168);
static_assert(offsetof(TDeletion, Active) == 0 && offsetof(TDeletion, Player) == 4);
static_assert(offsetof(TDeletion, TeamPenalty) == 152 && offsetof(TDeletion, SecondsLeft) == 156);
static_assert(offsetof(TDeletion, DeleteSeconds) == 160 && offsetof(TDeletion, DisableReleasePlayerAfterGoal) == 164);

static_assert(sizeof(TTeam) == 5620);
static_assert(offsetof(TTeam, ID) == 0 && offsetof(TTeam, Name) == 37 && offsetof(TTeam, PrimaryTrainer) == 88);
static_assert(offsetof(TTeam, Score) == 228 && offsetof(TTeam, Players) == 256);
static_assert(offsetof(TTeam, PlayersCount) == 4104 && offsetof(TTeam, Deletions) == 4108);

static_assert(sizeof(TGameRules) == 52);
static_assert(offsetof(TGameRules, period_cnt) == 0 && offsetof(TGameRules, period_1_dur) == 4);
static_assert(offsetof(TGameRules, period_2_dur) == 8 && offsetof(TGameRules, period_3_dur) == 12);
static_assert(offsetof(TGameRules, overtime) == 16 && offsetof(TGameRules, overtime_1_dur) == 20);
static_assert(offsetof(TGameRules, overtime_2_dur) == 24 && offsetof(TGameRules, timeout_dur) == 28);
static_assert(offsetof(TGameRules, compensate_timeout_dur) == 32 && offsetof(TGameRules, timeouts) == 36);
static_assert(offsetof(TGameRules, deletes_w_dur) == 40 && offsetof(TGameRules, deletes_b_dur) == 44);
static_assert(offsetof(TGameRules, countdown_on_third_delete) == 48);
static_assert(offsetof(TGameRules, exit_deleted_on_goal) == 49);

static_assert(sizeof(TGameRecord) == GameRecordSize);
static_assert(offsetof(TGameRecord, Tournament) == 0 && offsetof(TGameRecord, Protocol) == 37);
static_assert(offsetof(TGameRecord, Team_a) == 76 && offsetof(TGameRecord, Team_b) == 5696);
static_assert(offsetof(TGameRecord, Rules) == 11316 && offsetof(TGameRecord, State) == 11368);
static_assert(offsetof(TGameRecord, period_index) == 11372 && offsetof(TGameRecord, TotalGameTime) == 11376);
static_assert(offsetof(TGameRecord, PeriodTime) == 11380 && offsetof(TGameRecord, PausedTime) == 11384);
static_assert(offsetof(TGameRecord, NotifiesPassed) == 11388);
