/*
 * Turns a game record and its journal of blocks into nlohmann ordered_json, keeping the engine's
 * field names in a fixed member order. GameRecordToJson builds the record from the team, player
 * and rules helpers above it. JournalToJson adds one object per block, in file order, and then the
 * damaged tail or null. PendingEvents walks the same blocks on its own, parsing only the action
 * blocks' texts and falling back to the raw text when parsing throws. No state is kept between
 * calls.
 */
#include "tools/JournalJson.h"

#include "backend/kestalJSON.h"

#include <algorithm>

using nlohmann::ordered_json;

namespace {

// Compares with zero, so any nonzero TBoolean, not only 1, is written as true.
ordered_json Bool(TBoolean b)
{
    return ordered_json(b != 0);
}

ordered_json PlayerToJson(const TPlayer &p)
{
    return ordered_json{{"ID", p.ID.Get()},
                        {"Name", p.Name.Get()},
                        {"Num", p.Num},
                        {"is_Captain", Bool(p.is_Captain)},
                        {"is_goalkeeper", Bool(p.is_goalkeeper)}};
}

ordered_json TeamToJson(const TTeam &t)
{
    ordered_json team;
    team["ID"] = t.ID.Get();
    team["Name"] = t.Name.Get();
    team["PrimaryTrainer"] = ordered_json{{"ID", t.PrimaryTrainer.ID.Get()}, {"Name", t.PrimaryTrainer.Name.Get()}};
    team["Score"] = ordered_json{{"Score", t.Score.Score},
                                 {"_pen_time_person", t.Score._pen_time_person},
                                 {"_pen_time_command", t.Score._pen_time_command},
                                 {"_grad", t.Score._grad},
                                 {"_free", t.Score._free},
                                 {"_12m", t.Score._12m},
                                 {"_out_game", t.Score._out_game},
                                 {"_timeouts", t.Score._timeouts}};
    // The count is written as stored, even when the loop below caps the array, so a count above
    // MaxPlayers shows here next to a shorter "Players".
    team["PlayersCount"] = t.PlayersCount;
    ordered_json players = ordered_json::array();
    // A count beyond the array (a foreign or damaged record) shows the whole array, never more.
    for (std::size_t i = 0; i < std::min<std::size_t>(t.PlayersCount, MaxPlayers); ++i)
        players.push_back(PlayerToJson(t.Players[i]));
    team["Players"] = std::move(players);
    ordered_json deletions = ordered_json::array();
    // Every deletion slot is written, whether in use or not; "Active" tells them apart.
    for (const TDeletion &d : t.Deletions)
        deletions.push_back(ordered_json{{"Active", Bool(d.Active)},
                                         {"Player", PlayerToJson(d.Player)},
                                         {"TeamPenalty", Bool(d.TeamPenalty)},
                                         {"SecondsLeft", d.SecondsLeft},
                                         {"DeleteSeconds", d.DeleteSeconds},
                                         {"DisableReleasePlayerAfterGoal", Bool(d.DisableReleasePlayerAfterGoal)}});
    team["Deletions"] = std::move(deletions);
    return team;
}

ordered_json RulesToJson(const TGameRules &g)
{
    // Durations and counts go out as their raw numbers; only the three flags pass through Bool.
    return ordered_json{{"period_cnt", g.period_cnt},
                        {"period_1_dur", g.period_1_dur},
                        {"period_2_dur", g.period_2_dur},
                        {"period_3_dur", g.period_3_dur},
                        {"overtime", Bool(g.overtime)},
                        {"overtime_1_dur", g.overtime_1_dur},
                        {"overtime_2_dur", g.overtime_2_dur},
                        {"timeout_dur", g.timeout_dur},
                        {"compensate_timeout_dur", g.compensate_timeout_dur},
                        {"timeouts", g.timeouts},
                        {"deletes_w_dur", g.deletes_w_dur},
                        {"deletes_b_dur", g.deletes_b_dur},
                        {"countdown_on_third_delete", Bool(g.countdown_on_third_delete)},
                        {"exit_deleted_on_goal", Bool(g.exit_deleted_on_goal)}};
}

} // namespace

ordered_json GameRecordToJson(const TGameRecord &r)
{
    ordered_json j;
    j["Tournament"] = r.Tournament.Get();
    j["Protocol"] = r.Protocol.Get();
    j["Team_a"] = TeamToJson(r.Team_a);
    j["Team_b"] = TeamToJson(r.Team_b);
    j["Rules"] = RulesToJson(r.Rules);
    // The state is written as its numeric value.
    j["State"] = static_cast<unsigned>(r.State);
    j["period_index"] = r.period_index;
    j["TotalGameTime"] = r.TotalGameTime;
    j["PeriodTime"] = r.PeriodTime;
    j["PausedTime"] = r.PausedTime;
    j["NotifiesPassed"] = r.NotifiesPassed;
    return j;
}

ordered_json JournalToJson(const TGameRecord &r, const TJournal &journal)
{
    ordered_json blocks = ordered_json::array();
    // Each block becomes an object with its offset, length, parent offset, GUID and type, in the
    // order the journal holds them.
    for (const TBlockInfo &b : journal.Blocks) {
        ordered_json block{{"offset", b.Offset},
                           {"length", b.Length},
                           {"parent", b.ParentOffset},
                           {"guid", b.GUID},
                           {"type", b.BlockType}};
        // A block that carries a record shows it in full. Among blocks without one, only the four
        // text types get "text". For example, an action block gets "text", while a block of any
        // other type without a record gets neither member.
        if (b.Record)
            block["record"] = GameRecordToJson(*b.Record);
        else if (b.BlockType == btAction || b.BlockType == btDelivered || b.BlockType == btAnswer ||
                 b.BlockType == btRemoved)
            block["text"] = b.Text;
        // "note" appears only on blocks the reader left a note for.
        if (!b.Note.empty())
            block["note"] = b.Note;
        blocks.push_back(std::move(block));
    }
    ordered_json out;
    out["record"] = GameRecordToJson(r);
    out["blocks"] = std::move(blocks);
    // "damaged" is always present: an object with the offset, the ignored byte count and the
    // reason when the tail was cut, and null for a whole file.
    if (journal.Damaged)
        out["damaged"] = ordered_json{{"offset", journal.Damaged->Offset},
                                      {"ignored_bytes", journal.Damaged->IgnoredBytes},
                                      {"reason", journal.Damaged->Reason}};
    else
        out["damaged"] = nullptr;
    return out;
}

ordered_json PendingEvents(const TJournal &journal, std::vector<std::uint32_t> *unparsedOffsets,
                           std::vector<std::string> *unparsedReasons)
{
    ordered_json events = ordered_json::array();
    for (const TBlockInfo &b : journal.Blocks) {
        // Every block type other than btAction is skipped.
        if (b.BlockType != btAction)
            continue;
        ordered_json record;
        try {
            // A text that does not parse throws EJSONParseError and is handled below, without
            // stopping the walk.
            record = ParseJSONLimited(b.Text);
        } catch (const EJSONParseError &e) {
            // Both out-lists are optional. When both are given they grow together, so entry i of
            // one matches entry i of the other.
            if (unparsedOffsets)
                unparsedOffsets->push_back(b.Offset);
            if (unparsedReasons)
                unparsedReasons->push_back(e.what());
            // The raw text is kept as a JSON string, so the array still has one entry per action
            // block. For example, three action blocks with the middle one unreadable give [object,
            // "text", object].
            record = b.Text;
        }
        events.push_back(std::move(record));
    }
    return events;
}
