/*
 * Keeps the rows of the live event journal in step with the game file and the server. Events are
 * written to the file and parsed into rows. Each server answer is stored as an answer block under
 * its event's offset and shown as an answer row after that event. Uploads, resends and removals
 * find rows by block offset or stable Id, and every row insert, change or removal is reported
 * through OnRowsChanged. InUpload and FSpinRow track the single upload in progress, which
 * AdvanceSpinner animates.
 */
#include "game/EventList.h"

#include <algorithm>
#include <set>

namespace {

std::string MinSec(std::uint32_t seconds)
{
    return TGameLogic::SecondsToMinSec(seconds);
}

// The text after the first "|" up to the next one, split into its first two lines.
void AnswerColumns(const std::string &Str, std::string &first, std::string &second)
{
    std::string field;
    // Without any '|' both columns come out empty; without a second '|' the field runs to the end
    // of the text.
    if (const auto bar = Str.find('|'); bar != std::string::npos) {
        const auto end = Str.find('|', bar + 1);
        field = Str.substr(bar + 1, end == std::string::npos ? std::string::npos : end - bar - 1);
    }
    auto takeLine = [](std::string &rest) {
        const auto eol = rest.find_first_of("\r\n");
        std::string line = rest.substr(0, eol);
        if (eol == std::string::npos) {
            rest.clear();
        } else {
            // CRLF counts as one break, so "a\r\nb" yields the lines a and b, not an empty second
            // line.
            const bool crlf = rest[eol] == '\r' && eol + 1 < rest.size() && rest[eol + 1] == '\n';
            rest.erase(0, eol + (crlf ? 2 : 1));
        }
        return line;
    };
    first = takeLine(field);
    second = takeLine(field);
}

} // namespace

int ActionIconOf(const std::string &action)
{
    // Reads a digit followed by '.' at the start. "3.x" gives 2 and "0.x" gives 6; any other text,
    // or one shorter than two characters, gives -1.
    if (action.size() < 2 || action[1] != '.')
        return -1;
    switch (action[0]) {
    case '1':
        return 0;
    case '2':
        return 1;
    case '3':
        return 2;
    case '4':
        return 3;
    case '5':
        return 4;
    case '6':
        return 5;
    case '0':
        return 6;
    default:
        return -1;
    }
}

std::string RemoveTags(std::string text)
{
    // Removes '<...>' spans from left to right; a '<' with no later '>' stays along with what
    // follows. For example, "a<b>c<d" gives "ac<d".
    for (;;) {
        const auto open = text.find('<');
        if (open == std::string::npos)
            break;
        const auto close = text.find('>', open);
        if (close == std::string::npos)
            break;
        text.erase(open, close - open + 1);
    }
    return text;
}

namespace {

// Reads the top-level "time" and "action" of an event text without building the whole record:
// resuming a long game reads thousands of them. The outcome is the one a full parse and two
// lookups would give (a later duplicate member wins, the whole text must be JSON), except that a
// text nested deeper than JSONMaxDepth is refused, as every reader of stored event texts does.
class TPrimaryMembers
{
  public:
    enum TMember
    {
        mOther,
        mTime,
        mAction
    };
    bool TimeOk = false, ActionOk = false;
    std::uint32_t Time = 0;
    std::string Action;
    bool TopIsObject = false;

    bool null() { return Scalar(); }
    bool boolean(bool) { return Scalar(); }
    bool number_integer(std::int64_t v) { return Number(static_cast<std::uint32_t>(v)); }
    bool number_unsigned(std::uint64_t v) { return Number(static_cast<std::uint32_t>(v)); }
    bool number_float(double, const std::string &) { return Scalar(); }
    bool string(std::string &v)
    {
        // Only a string directly under the top-level "action" is kept; a string under "time" goes
        // to Scalar, which clears TimeOk.
        if (FDepth == 1 && FMember == mAction) {
            Action = std::move(v);
            ActionOk = true;
        } else {
            Scalar();
        }
        return true;
    }
    bool binary(std::vector<std::uint8_t> &) { return Scalar(); }
    bool start_object(std::size_t) { return Open(true); }
    bool key(std::string &k)
    {
        // FMember changes only at depth 1, so keys inside nested values do not alter which
        // top-level member is current.
        if (FDepth == 1)
            FMember = k == "time" ? mTime : k == "action" ? mAction : mOther;
        return true;
    }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(false); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) { return false; }

  private:
    int FDepth = 0;
    TMember FMember = mOther;

    // A value of another kind under "time" or "action" spoils what an earlier duplicate gave.
    bool Scalar()
    {
        if (FDepth == 1 && FMember == mTime)
            TimeOk = false;
        else if (FDepth == 1 && FMember == mAction)
            ActionOk = false;
        return true;
    }
    bool Number(std::uint32_t v)
    {
        if (FDepth == 1 && FMember == mTime) {
            Time = v;
            TimeOk = true;
            return true;
        }
        return Scalar();
    }
    bool Open(bool object)
    {
        // The first container decides whether the text is an object. A container given as the
        // value of "time" or "action" spoils that member just as a scalar does.
        if (FDepth == 0)
            TopIsObject = object;
        else
            Scalar();
        // Returning false once nesting passes JSONMaxDepth stops sax_parse, which then reports
        // failure.
        return ++FDepth <= JSONMaxDepth;
    }
    bool Close()
    {
        --FDepth;
        return true;
    }
};

} // namespace

bool GetPrimaryDataAsVariables(const std::string &JSONSTR, std::uint32_t &Time, std::string &Action)
{
    // Cleared first, so a failed read leaves time 0 and an empty action.
    Time = 0;
    Action.clear();
    TPrimaryMembers members;
    if (!TJSON::sax_parse(JSONSTR, &members) || !members.TopIsObject || !members.TimeOk || !members.ActionOk)
        return false;
    Time = members.Time;
    Action = std::move(members.Action);
    return true;
}

std::string GetPrimaryData(const std::string &JSONSTR, int &ActionIcon)
{
    std::uint32_t time = 0;
    std::string action;
    // The result is ignored, so an unreadable text shows time 0 and an empty action.
    GetPrimaryDataAsVariables(JSONSTR, time, action);
    ActionIcon = ActionIconOf(action);
    return MinSec(time) + "\r\n" + action;
}

std::size_t TEventList::IndexOf(std::uint64_t rowId) const
{
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (FRows[i].Id == rowId)
            return i;
    return FRows.size();
}

void TEventList::Changed(TRowChange change, std::size_t index)
{
    if (OnRowsChanged)
        OnRowsChanged(change, index);
}

std::uint32_t TEventList::AppendEvent(const std::string &GUID, const std::string &JSONText)
{
    // Events are written with 0 in this argument; answers pass their event's offset there.
    const std::uint32_t offset = FFile->WriteActionToStream(0, GUID, btAction, JSONText);
    ParseEntry(offset, btAction, GUID, JSONText);
    return offset;
}

void TEventList::ParseEntry(std::uint32_t Offset, std::uint8_t BlockType, const std::string &GUID,
                            const std::string &Str)
{
    if (BlockType == btAction || BlockType == btDelivered) {
        TEventRow row;
        // Ids come from a counter that only increases, so a row can be found again after others
        // are inserted or removed.
        row.Id = FNextId++;
        std::uint32_t time = 0;
        std::string action;
        GetPrimaryDataAsVariables(Str, time, action);
        row.Number = GUID;
        row.DateTime = MinSec(time);
        row.Event = action;
        row.ActionIcon = ActionIconOf(action);
        row.Block = Offset;
        // The event's own offset, which its later answer blocks carry to find this row.
        row.Group = BlockType == btDelivered ? rgDelivered : rgAdded;
        FRows.push_back(std::move(row));
        Changed(rcInserted, FRows.size() - 1);
        return;
    }
    if (BlockType != btAnswer)
        return;

    // The answer belongs to the last row of its event; the first one takes the event's own row.
    std::size_t at = FRows.size();
    // Searching from the end finds the last row with this offset, which is the latest answer if
    // there is one.
    for (std::size_t i = FRows.size(); i-- > 0;)
        if (FRows[i].Block == Offset) {
            at = i;
            break;
        }
    if (at == FRows.size())
        return;
    const int icon = FRows[at].ActionIcon;
    bool inserted = false;
    // With the event at index 4, the first answer rewrites row 4. A second answer finds that row
    // as rgAnswer and goes in at 5, and a third goes in at 6.
    if (FRows[at].Group == rgAnswer) {
        ++at;
        TEventRow row;
        row.Id = FNextId++;
        FRows.insert(FRows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
        inserted = true;
    }
    TEventRow &row = FRows[at];
    // The one-based position at parse time; later inserts above this row do not renumber it.
    row.Number = std::to_string(at + 1);
    AnswerColumns(Str, row.DateTime, row.Event);
    row.Group = rgAnswer;
    row.Block = Offset;
    row.Status = rsSent;
    row.Image = ImageSent;
    // Taken from the row found, so answer rows show their event's icon.
    row.ActionIcon = icon;
    Changed(inserted ? rcInserted : rcChanged, at);
}

void TEventList::LoadJournal(const TJournal &journal)
{
    for (const TBlockInfo &b : journal.Blocks) {
        const bool action = b.BlockType == btAction || b.BlockType == btDelivered;
        // Answer blocks use their parent's offset so that they land on their event's rows;
        // ParseEntry ignores other block types.
        ParseEntry(action ? b.Offset : b.ParentOffset, b.BlockType, b.GUID, b.Text);
    }
}

void TEventList::LoadFromFile()
{
    LoadJournal(FFile->ReadTextBlocks());
}

bool TEventList::UploadEvent(std::uint32_t STREAMOFFSET, const std::string &GUIDSTR, std::uint32_t TIME,
                             const std::string &JSONEVENT)
{
    // The text comes back from the game file, which a crash or a hand may have spoilt.
    const TJSON event = JSONAsObject(ParseJSONLimited(JSONEVENT));
    std::string answer;
    try {
        RequestPut(*FHttp, "", event, "", EventActionPath, false, answer);
    } catch (const EProtocolError &e) {
        FHttp->ParseErrors(e.Body, "");
        return false;
    }
    if (answer.empty())
        return false;
    // Parsed without throwing; anything other than a JSON array counts as a failed upload.
    const TJSON messages = TJSON::parse(answer, nullptr, false);
    if (!messages.is_array())
        return false;

    for (std::size_t i = 0; i < messages.size(); ++i) {
        // The answer text is the row count, '|', then the event time and the tag-free message on
        // separate lines. AnswerColumns later splits these into the DateTime and Event columns.
        const std::string text =
            std::to_string(FRows.size()) + "|" + MinSec(TIME) + "\r\n" + RemoveTags(JSONValueText(messages[i]));
        FFile->WriteActionToStream(STREAMOFFSET, GUIDSTR, btAnswer, text);
        ParseEntry(STREAMOFFSET, btAnswer, GUIDSTR, text);
        if (i == 0) {
            // Only an undelivered block becomes delivered: one removed while the answer was on its
            // way stays removed.
            std::string guid, data;
            std::uint8_t type = 0;
            FFile->GetData(STREAMOFFSET, guid, data, type);
            if (type == btAction)
                FFile->SetBlockType(STREAMOFFSET, btDelivered);
        }
    }
    return true;
}

void TEventList::FinishUpload(std::uint64_t rowId, bool ok)
{
    // Cleared before the callback runs, so the handler sees no upload in progress.
    FSpinRow = 0;
    InUpload = false;
    if (OnUploadFinished)
        OnUploadFinished(rowId);
    const std::size_t at = IndexOf(rowId);
    if (at == FRows.size())
        return; // removed meanwhile
    FRows[at].Status = ok ? rsSent : rsNotSent;
    FRows[at].Image = ok ? ImageSent : ImageNotSent;
    Changed(rcChanged, at);
}

void TEventList::UIUploadEvent(std::size_t index)
{
    // Only one upload runs at a time, and only rows marked not sent are sent; any other call does
    // nothing.
    if (InUpload || index >= FRows.size() || FRows[index].Status != rsNotSent)
        return;
    InUpload = true;
    const std::uint64_t rowId = FRows[index].Id;
    const std::uint32_t block = FRows[index].Block;
    bool ok = false;
    try {
        std::string guid, data;
        std::uint8_t type = 0;
        FFile->GetData(block, guid, data, type);
        std::uint32_t time = 0;
        std::string action;
        GetPrimaryDataAsVariables(data, time, action);

        FRows[index].Status = rsUploading;
        FSpinRow = rowId;
        Changed(rcChanged, index);
        if (OnUploadStarted)
            OnUploadStarted(rowId);
        ok = UploadEvent(block, guid, time, data);
    } catch (...) {
        FinishUpload(rowId, false);
        throw;
    }
    FinishUpload(rowId, ok);
}

void TEventList::UploadLast()
{
    if (!FRows.empty())
        UIUploadEvent(FRows.size() - 1);
}

void TEventList::ResendUndelivered()
{
    // Uses the count taken at the start; UIUploadEvent itself skips rows that are not marked not
    // sent.
    const std::size_t n = FRows.size();
    for (std::size_t i = 0; i < n; ++i)
        UIUploadEvent(i);
}

void TEventList::RemoveEvents(const std::vector<std::size_t> &selected)
{
    // By Id: answers arriving while a removal request waits may shift the rows.
    std::vector<std::size_t> sorted = selected;
    // Sorted and made unique, so a row picked twice is handled once.
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    std::vector<std::uint64_t> ids;
    for (std::size_t i : sorted)
        if (i < FRows.size())
            ids.push_back(FRows[i].Id);

    // An event whose event row and answer rows are all selected is removed once.
    std::set<std::uint32_t> done;
    for (std::uint64_t id : ids) {
        const std::size_t at = IndexOf(id);
        if (at == FRows.size())
            continue;
        const std::uint32_t block = FRows[at].Block;
        if (!done.insert(block).second)
            continue;
        std::string guid, data;
        std::uint8_t type = 0;
        FFile->GetData(block, guid, data, type);
        // The stored GUID loses its first and last characters before the request; one shorter than
        // two characters sends an empty ID.
        const std::string bare = guid.size() >= 2 ? guid.substr(1, guid.size() - 2) : std::string();
        RequestObject(*FHttp, RemoveEventPath, bare); // the answer ({"res": ...}) is not checked
        // The block stays in the file but is marked removed.
        FFile->SetBlockType(block, btRemoved);
    }
    // Rows are erased one at a time by Id, so each index reported to OnRowsChanged is current.
    for (std::uint64_t id : ids) {
        const std::size_t at = IndexOf(id);
        if (at == FRows.size())
            continue;
        FRows.erase(FRows.begin() + static_cast<std::ptrdiff_t>(at));
        Changed(rcRemoved, at);
    }
}

TEventView TEventList::ViewEvent(std::size_t index)
{
    std::string guid, data;
    std::uint8_t type = 0;
    FFile->GetData(Row(index).Block, guid, data, type);
    TEventView view;
    view.Event = ParseJSONLimited(data);
    view.Title = "Событие: " + guid;
    if (type == btAction)
        view.Title += " - Необработаное";
    else if (type == btDelivered)
        view.Title += " - Отправлено";
    return view;
}

void TEventList::AdvanceSpinner()
{
    const std::size_t at = IndexOf(FSpinRow);
    if (FSpinRow == 0 || at == FRows.size())
        return;
    int &image = FRows[at].Image;
    // Steps through ImageSpinFirst..ImageSpinLast and wraps back to the first; any other image
    // starts the cycle.
    image = image >= ImageSpinFirst && image < ImageSpinLast ? image + 1 : ImageSpinFirst;
    Changed(rcChanged, at);
}

bool CommonEvents(const std::string &mode, const TGameRecord &r, TEventList &list, const TGuidFn &newGuid)
{
    const std::string guid = newGuid();
    // An empty GUID from the generator makes the call do nothing and return false.
    if (guid.empty())
        return false;
    const std::string text = EventText(CommonEventRecord(mode, r, guid));
    const std::uint32_t offset = list.AppendEvent(guid, text);
    // Uploaded at once with time 0 and the result unchecked; on failure the block keeps type
    // btAction.
    list.UploadEvent(offset, guid, 0, text);
    return true;
}

bool ReleasePlayerEvents(const std::string &PlayerID, const TGameRecord &r, TEventList &list, const TGuidFn &newGuid)
{
    if (PlayerID.empty())
        return false;
    const TTeam *team = nullptr;
    const TPlayer *player = nullptr;
    for (const TTeam *t : {&r.Team_a, &r.Team_b}) {
        // Only the first min(PlayersCount, MaxPlayers) players are searched.
        const std::uint32_t used = std::min<std::uint32_t>(t->PlayersCount, MaxPlayers);
        for (std::uint32_t i = 0; i < used; ++i)
            if (t->Players[i].ID.Get() == PlayerID) {
                team = t;
                player = &t->Players[i];
            }
    }
    if (!player)
        return false;
    const std::string guid = newGuid();
    if (guid.empty())
        return false;
    // Only added to the file and the rows; nothing is uploaded here.
    list.AppendEvent(guid, EventText(PlayerReturnRecord(r, *team, *player, guid)));
    return true;
}
