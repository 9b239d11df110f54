/*
 * Reads a summary of the saved game file and lays out the recent protocols for the page. Rows are
 * grouped by tournament in the order each tournament first appears. The rows of the saved game's
 * protocol are marked. The resume button's caption, hint and enabled state come from the saved
 * game, and so does the notice shown when the file cannot be read.
 */
#include "shell/RecentGames.h"

#include <memory>

#include "game/GameFile.h"

TSavedGame ReadSavedGame(const std::string &FileName)
{
    TSavedGame saved;
    auto record = std::make_unique<TGameRecord>();
    const TSavedGameRead read = ReadSavedGameRecord(FileName, *record);
    if (read.Read) {
        saved.Kind = TSavedGame::sgReadable;
        saved.ProtocolID = record->Protocol.Get();
        const std::string a = record->Team_a.Name.Get();
        const std::string b = record->Team_b.Name.Get();
        if (!a.empty() || !b.empty())
            saved.Teams = a + " — " + b;
    } else if (!read.Reason.empty()) {
        saved.Kind = TSavedGame::sgUnreadable;
        saved.Reason = read.Reason;
    }
    return saved;
}

TRecentGamesView LayOutRecentGames(const std::vector<TRecentGameRow> &Rows, const TSavedGame &Saved)
{
    TRecentGamesView view;
    for (const TRecentGameRow &row : Rows) {
        int group = -1;
        // Each row searches the groups seen so far. E.g. tournaments X, Y, X give Groups {X, Y}
        // and GroupOfRow {0, 1, 0}.
        for (std::size_t g = 0; g < view.Groups.size(); ++g)
            if (view.Groups[g] == row.Tournament)
                group = static_cast<int>(g);
        if (group < 0) {
            view.Groups.push_back(row.Tournament);
            group = static_cast<int>(view.Groups.size()) - 1;
        }
        view.GroupOfRow.push_back(group);
    }

    // The caption is built afresh on every load, so it never grows by a second name.
    view.ResumeCaption = ResumeCaption;
    view.ResumeEnabled = Saved.Kind == TSavedGame::sgReadable;
    if (Saved.Kind == TSavedGame::sgUnreadable)
        view.Notice = "Сохранённую игру (" + std::string(SavedGameFileName) + ") прочитать нельзя: " + Saved.Reason;
    if (Saved.Kind == TSavedGame::sgReadable)
        view.ResumeHint = Saved.Teams.empty() ? std::string("Сохранённая игра") : "Сохранённая игра: " + Saved.Teams;

    // With no protocol ID no row is marked. That is the case with no file, an unreadable file, or
    // a record without an ID.
    if (Saved.ProtocolID.empty())
        return view;
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        if (Rows[i].ID != Saved.ProtocolID)
            continue;
        view.SavedRows.push_back(static_cast<int>(i));
        // Every matching row is marked, and the caption takes the competition name of the last
        // match.
        view.ResumeCaption = std::string(ResumeCaption) + " - " + Rows[i].CompetitionName;
    }
    return view;
}
