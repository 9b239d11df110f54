#pragma once

// The recent games page's decisions: how the 20 newest completed protocols fall into groups by
// tournament, which of them is the game saved in game.bin (marked "✓❗", drawn in red), what the
// resume button says and whether it can be pressed.

#include <string>
#include <vector>

inline constexpr const char *SavedGameFileName = "game.bin";
inline constexpr const char *SavedGameMark = "✓❗";
inline constexpr const char *ResumeCaption = "Запустить прошлую игру";

struct TSavedGame
{
    enum TKind
    {
        sgNone,       // no game.bin: nothing to say, nothing to resume
        sgReadable,   // its game record was read
        sgUnreadable, // it exists but its record cannot be read (held open, damaged, not a game file)
    };
    TKind Kind = sgNone;
    std::string ProtocolID;
    std::string Teams;  // "<team A> — <team B>" when readable and named
    std::string Reason; // why it cannot be read
};

// Reads the saved game's summary from the game file at FileName (game.bin of the working folder).
TSavedGame ReadSavedGame(const std::string &FileName);

struct TRecentGameRow
{
    std::string ID;
    std::string Tournament;      // the group header
    std::string CompetitionName; // "Наименование соревнований"
};

struct TRecentGamesView
{
    std::vector<std::string> Groups; // headers, in the order of their first row
    std::vector<int> GroupOfRow;     // per row, its index in Groups
    std::vector<int> SavedRows;      // rows of the saved game's protocol
    std::string ResumeCaption;
    std::string ResumeHint; // which game the button resumes, for its tool tip
    bool ResumeEnabled = false;
    std::string Notice; // shown on the page when game.bin cannot be read; empty otherwise
};

TRecentGamesView LayOutRecentGames(const std::vector<TRecentGameRow> &Rows, const TSavedGame &Saved);
