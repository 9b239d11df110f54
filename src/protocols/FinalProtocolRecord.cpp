/*
 * Builds the final protocol's window-free parts: the starting "stats_results" record, assembled
 * from a fetched protocol and the game's figures, the marks grid's columns, the reading of the
 * one-mark-for-all answer and its writing into the grid, and the texts and events-list descriptor
 * the window shows. ReadMarkAnswer turns the typed text into a checked int, and only that int
 * reaches SetMarkForAll. The functions share no state beyond the header's constants.
 */
#include "protocols/FinalProtocolRecord.h"

#include <climits>

#include "game/GameLogic.h"

namespace finalprotocol {

namespace {

// A copy of a reference member ({"_ID", "name"} or null); a missing member is null.
TJSON Reference(const TJSON &Record, const char *Member)
{
    // JSONFindMember gives a pointer or null, so the member is copied out here and a missing one
    // becomes JSON null rather than being left out of the record.
    const TJSON *value = JSONFindMember(Record, Member);
    return value ? *value : TJSON(nullptr);
}

} // namespace

TJSON NewResultRecord(const TJSON &Protocol, const std::string &ProtocolID, const TGameFigures &Figures)
{
    TJSON players = TJSON::array();
    const TJSON *entries = JSONFindMember(Protocol, "players");
    // A missing or null "players" leaves the result with an empty "players" array.
    if (entries && !entries->is_null())
        for (const TJSON &entry : JSONAsArray(*entries)) {
            // Each entry passes through JSONAsObject and is then given "score" 0, which replaces
            // any score it already carried.
            TJSON marked = JSONAsObject(entry);
            marked["score"] = 0;
            players.push_back(std::move(marked));
        }

    TJSON protocol = TJSON::object();
    protocol["_ID"] = ProtocolID;
    // The name is copied only when it is a string; otherwise the reference holds just "_ID".
    if (const TJSON *name = JSONFindMember(Protocol, "name"); name && name->is_string())
        protocol["name"] = *name;

    TJSON result = TJSON::object();
    result["tournament"] = Reference(Protocol, "tournament");
    result["protocol"] = std::move(protocol);
    result["game_time"] = Figures.game_time;
    result["score_a"] = Figures.Score_a;
    result["score_b"] = Figures.Score_b;
    result["team_a"] = Reference(Protocol, "team_a");
    result["team_b"] = Reference(Protocol, "team_b");
    result["players"] = std::move(players);
    return result;
}

void DefineColumns(TRosterGridModel &Grid)
{
    // The Columns table's order fixes the grid's column indices, so ShirtColumn, PlayerColumn and
    // ScoreColumn must match its positions.
    for (int c = 0; c < static_cast<int>(Columns.size()); ++c)
        DefineGridColumn(Grid, c, Columns[static_cast<std::size_t>(c)].Kind)
            .SetMemberName(Columns[static_cast<std::size_t>(c)].Member);
}

TMarkAnswer ReadMarkAnswer(const std::string &Answer)
{
    // Leading and trailing spaces and tabs are ignored; an empty or all-blank answer returns the
    // default TMarkAnswer, whose kind is maNothing.
    const std::size_t b = Answer.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const std::string text = Answer.substr(b, Answer.find_last_not_of(" \t") - b + 1);
    TMarkAnswer invalid{TMarkAnswer::maInvalid, 0, "«" + text + "» не является целым числом: оценки не изменены"};
    std::size_t i = 0;
    bool negative = false;
    // One optional sign is accepted. A lone "+" or "-" leaves nothing after it and is invalid.
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    if (i == text.size())
        return invalid;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return invalid;
        value = value * 10 + (text[i] - '0');
        // Stopping at INT_MAX + 1 keeps the long long from overflowing on long digit strings and
        // still admits INT_MIN's magnitude. With a 32-bit int, "-2147483648" reaches 2147483648,
        // passes here and becomes INT_MIN, while "2147483648" passes here but fails the range
        // check after the sign.
        if (value > static_cast<long long>(INT_MAX) + 1)
            return invalid;
    }
    value = negative ? -value : value;
    if (value > INT_MAX || value < INT_MIN)
        return invalid;
    return {TMarkAnswer::maMark, static_cast<int>(value), {}};
}

void SetMarkForAll(TRosterGridModel &Grid, int Mark)
{
    // Rows are written from row 1 on, so row 0 is left as it is. Each cell is copied, only its
    // text is replaced so anything else it holds stays, then it is written back and passed to
    // StoreCell.
    for (int row = 1; row < Grid.RowCount(); ++row) {
        TRosterCell cell = Grid.Cell(ScoreColumn, row);
        cell.Text = std::to_string(Mark);
        Grid.SetCell(ScoreColumn, row, cell);
        StoreCell(Grid, ScoreColumn, row);
    }
}

std::string PlayingTime(std::uint32_t Seconds)
{
    return TGameLogic::SecondsToMinSec(Seconds);
}

std::string TeamTabCaption(bool TeamA, const std::string &TeamName)
{
    return (TeamA ? "Команда А - " : "Команда Б - ") + TeamName;
}

std::unique_ptr<TEntryRecordClass> MakeEventsEntryRec()
{
    // The list shows "_ID" as a field only. Its columns are the event time (formatted by
    // "SecondsToTime"), the event type at width 0 and the event text.
    auto rec = std::make_unique<TEntryRecordClass>(true);
    rec->SetCollectionName(EventsCollection);
    rec->SetDescription(EventsPage);
    rec->Columns->AddField("_ID");
    rec->Columns->AddColumn(MakeColumn("eventTime", "Время", 100, taLeftJustify, "SecondsToTime"));
    rec->Columns->AddColumn(MakeColumn("eventType", "eventType", 0, taLeftJustify));
    rec->Columns->AddColumn(MakeColumn("eventText", "Событие", 200, taLeftJustify, {}, true));
    return rec;
}

std::string EventsFilter(const std::string &ProtocolID)
{
    // Gives "protocol=<ProtocolID>"; an empty ID gives "protocol=".
    return "protocol=" + ProtocolID;
}

} // namespace finalprotocol
