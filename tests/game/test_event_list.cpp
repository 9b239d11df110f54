/*
 * Tests TEventList and the registration built on it, using a scripted transport and no backend.
 * Rows come from AppendEvent. Answers, removals and snapshots arrive through ParseEntry, and a
 * resume rebuilds rows by passing a reopened file's ReadBlocks to LoadJournal. Free helpers are
 * also covered: primary data of an event text, tag removal, and the player-return and start/end
 * records. A file observer checks that TEventRegistration lists an event only after every block it
 * wrote has been flushed.
 */
#include "EventTransports.h"
#include "EventsTestKit.h"
#include "HandMadeGameFile.h"

#include "game/EventList.h"
#include "game/EventRegistration.h"
#include "game/GameFilePlatform.h"

// The list itself, resuming from a real game file, and the window's own events — no backend needed.

namespace {

// Members start in declaration order, and each of Transport, Http and List refers to the one
// before it, so this order must stay; File comes from TEventsKit.
struct TListKit : TEventsKit
{
    TScriptedTransport Transport;
    THttpClient Http{Transport};
    TEventList List{*File, Http};

    // A minimal event text: Guid1, the action and the time in seconds, which is what a row shows
    // before any answer.
    std::string Event(const std::string &action, std::uint32_t time)
    {
        return "{\n\"GUID\": \"" + Guid1 + "\",\n\"action\": \"" + action + "\",\n\"time\": " + std::to_string(time) +
               "\n}";
    }
};

// The TEventRow fields the tests compare. The defaulted == checks all of them, and Image is
// asserted separately.
struct TRowView
{
    std::string Number, DateTime, Event;
    TRowStatus Status;
    int Icon;
    std::uint32_t Block;
    TRowGroup Group;
    bool operator==(const TRowView &) const = default;
};

std::vector<TRowView> View(const TEventList &list)
{
    std::vector<TRowView> v;
    for (const auto &r : list.Rows())
        v.push_back({r.Number, r.DateTime, r.Event, r.Status, r.ActionIcon, r.Block, r.Group});
    return v;
}

// Lets gtest print rows when a comparison fails.
std::ostream &operator<<(std::ostream &os, const TRowView &r)
{
    return os << "{" << r.Number << " | " << r.DateTime << " | " << r.Event << " | st" << r.Status << " icon" << r.Icon
              << " @" << r.Block << " g" << r.Group << "}";
}

} // namespace

TEST(EventList, EventRowsShowGuidTimeActionAndIcon)
{
    // Each page caption 1–6 and "0. Common" maps to icons 0–6. Any other action, including an
    // empty one, gets -1.
    const std::pair<std::string, int> icons[] = {
        {"1. Голы", 0},        {"2. Штрафы", 1}, {"3. Игровые события", 2}, {"4. Время", 3}, {"5. Замена", 4},
        {"6. 12-метровые", 5}, {"0. Common", 6}, {"7. Другое", -1},         {"", -1},
    };
    TListKit kit;
    std::vector<TRowChange> changes;
    kit.List.OnRowsChanged = [&](TRowChange c, std::size_t) { changes.push_back(c); };
    for (const auto &[action, icon] : icons) {
        // 3725 s is shown as 62:05 (62·60+5), again without an hour field.
        const std::uint32_t block = kit.List.AppendEvent(Guid1, kit.Event(action, 3725));
        const TEventRow &row = kit.List.Rows().back();
        EXPECT_EQ(TRowView({row.Number, row.DateTime, row.Event, row.Status, row.ActionIcon, row.Block, row.Group}),
                  TRowView({Guid1, "62:05", action, rsNotSent, icon, block, rgAdded}));
        EXPECT_EQ(row.Image, ImageNotSent);
    }
    // Each append reports exactly one rcInserted, with no other change.
    EXPECT_EQ(changes, std::vector<TRowChange>(std::size(icons), rcInserted));
    // Every append is a 160 block at the end of the file.
    const TJournal j = kit.File->ReadBlocks();
    ASSERT_EQ(j.Blocks.size(), std::size(icons));
    EXPECT_EQ(j.Blocks[0].BlockType, btAction);
    EXPECT_EQ(j.Blocks[0].ParentOffset, 0u);
    // The first append lands at FirstBlockOffset as a top-level action block, with parent offset
    // 0.
    EXPECT_EQ(j.Blocks[0].Offset, FirstBlockOffset);
}

TEST(EventList, FirstAnswerTakesTheEventRowFurtherAnswersFollowIt)
{
    TListKit kit;
    const auto a = kit.List.AppendEvent(Guid1, kit.Event("1. Голы", 600));
    const auto b = kit.List.AppendEvent(Guid1, kit.Event("2. Штрафы", 610));
    // The first answer to an event replaces that event's row: the number, time and text now come
    // from the answer, and the status turns to sent.
    kit.List.ParseEntry(a, btAnswer, Guid1, "1|10:00\r\nГол! Забил Петров");
    kit.List.ParseEntry(b, btAnswer, Guid1, "2|10:10\r\nНарушение");
    kit.List.ParseEntry(a, btAnswer, Guid1, "2|10:00\r\nСчёт|1:0");         // shown up to the "|"
    kit.List.ParseEntry(a, btAnswer, Guid1, "3|10:00\r\nпервая\r\nвторая"); // only the first line
    // No event was appended at 12345, so this answer adds no row.
    kit.List.ParseEntry(12345, btAnswer, Guid1, "4|10:00\r\nничей");        // no such event: dropped
    kit.List.ParseEntry(a, btSnapshot, Guid1, "");
    // Neither a snapshot nor a removed block under event a changes the rows.
    kit.List.ParseEntry(a, btRemoved, Guid1, kit.Event("1. Голы", 600));
    // The later answers of a come after a's first answer and before b's row, even though b's
    // answer arrived earlier.
    const std::vector<TRowView> expected = {
        {"1", "10:00", "Гол! Забил Петров", rsSent, 0, a, rgAnswer},
        {"2", "10:00", "Счёт", rsSent, 0, a, rgAnswer},
        {"3", "10:00", "первая", rsSent, 0, a, rgAnswer},
        {"2", "10:10", "Нарушение", rsSent, 1, b, rgAnswer},
    };
    EXPECT_EQ(View(kit.List), expected);
}

TEST(EventList, ResumeRebuildsRowsFromTheGameFile)
{
    TListKit kit;
    TGameFile &f = *kit.File;
    const std::string g1 = "{AAAAAAAA-0000-0000-0000-000000000001}", g2 = "{AAAAAAAA-0000-0000-0000-000000000002}",
                      g3 = "{AAAAAAAA-0000-0000-0000-000000000003}", g4 = "{AAAAAAAA-0000-0000-0000-000000000004}";
    // Delivered with two answers.
    f.WriteGameRecordToStream(0, g1, kit.Game.R);
    // Answers written before and after the block is marked delivered are both rebuilt as rows.
    const auto e1 = f.WriteActionToStream(0, g1, btAction, kit.Event("1. Голы", 600));
    f.WriteActionToStream(e1, g1, btAnswer, "1|10:00\r\nГол!");
    f.SetBlockType(e1, btDelivered);
    f.WriteActionToStream(e1, g1, btAnswer, "1|10:00\r\nСчёт: 1:0");
    // Removed after its answer came.
    const auto e2 = f.WriteActionToStream(0, g2, btAction, kit.Event("2. Штрафы", 700));
    f.WriteActionToStream(e2, g2, btAnswer, "3|11:40\r\nКарточка");
    // An event removed after its answer leaves no row, not even the answer.
    f.SetBlockType(e2, btRemoved);
    // Never delivered, and delivered without answers (an empty array leaves it 160 in practice).
    const auto e3 = f.WriteActionToStream(0, g3, btAction, kit.Event("5. Замена", 800));
    // e3 stays an action and returns as an added row keyed by its GUID at 13:20 (800 s). e4,
    // delivered without answers, is in the delivered group but still shows not sent.
    const auto e4 = f.WriteActionToStream(0, g4, btAction, kit.Event("0. Common", 900));
    f.SetBlockType(e4, btDelivered);
    const std::string path = f.Path();
    // Closing the file lets Open read it afresh, as a restarted program would.
    kit.File.reset();

    TGameRecord r{};
    // Open also fills r from the stored game record; the checks below compare it with what was
    // written.
    auto reopened = TGameFile::Open(path, r);
    TEventList list(*reopened, kit.Http);
    list.LoadJournal(reopened->ReadBlocks());
    const std::vector<TRowView> expected = {
        {"1", "10:00", "Гол!", rsSent, 0, e1, rgAnswer},
        {"2", "10:00", "Счёт: 1:0", rsSent, 0, e1, rgAnswer},
        {g3, "13:20", "5. Замена", rsNotSent, 4, e3, rgAdded},
        {g4, "15:00", "0. Common", rsNotSent, 6, e4, rgDelivered},
    };
    EXPECT_EQ(View(list), expected);
    EXPECT_EQ(r.Team_a.Score.Score, kit.Game.R.Team_a.Score.Score);
    EXPECT_EQ(r.TotalGameTime, 600u);
}

TEST(EventList, ResumePassesOverStrangeBlocksAndDoesNotFollowDeepTexts)
{
    TListKit kit;
    // 50000 nested braces: a text no parse should follow all the way down.
    const std::string deep = std::string(50000, '{') + std::string(50000, '}');
    const std::uint32_t spoilt = kit.File->WriteActionToStream(0, Guid1, btAction, deep);
    const std::uint32_t sound = kit.File->WriteActionToStream(0, Guid1, btAction, kit.Event("1. Голы", 75));
    const std::string path = kit.File->Path();
    kit.File.reset();
    // A block of a type this program never writes, between the two events.
    std::string bytes = handmade::Read(path);
    // The inserted block totals 89 bytes (the 4-byte payload plus 85), pushing the sound event 89
    // bytes further on, as the check on Row(1).Block expects.
    bytes.insert(sound, handmade::BlockHeader(85 + 4, 0, Guid1, 0x77) + "????");
    handmade::Write(path, bytes);

    TGameRecord r{};
    auto reopened = TGameFile::Open(path, r);
    TEventList list(*reopened, kit.Http);
    list.LoadJournal(reopened->ReadBlocks());
    // The block of unknown type is passed over, and only the two events become rows.
    ASSERT_EQ(list.Count(), 2u);
    EXPECT_EQ(list.Row(0).Block, spoilt);
    EXPECT_EQ(list.Row(0).Event, "") << "no action can be read from it";
    EXPECT_EQ(list.Row(1).Block, sound + 85 + 4);
    EXPECT_EQ(list.Row(1).Event, "1. Голы");
    // 75 s is shown as 01:15.
    EXPECT_EQ(list.Row(1).DateTime, "01:15");

    // Viewing or resending the spoilt event reports it instead of following it down.
    EXPECT_THROW(list.ViewEvent(0), EJSONParseError);
    EXPECT_THROW(list.UIUploadEvent(0), EJSONParseError);
    EXPECT_EQ(list.Row(0).Status, rsNotSent);
    EXPECT_FALSE(list.InUpload);
    EXPECT_TRUE(kit.Transport.Requests.empty());
}

TEST(EventList, TagRemoval)
{
    // A tag runs from "<" to the next ">" and is dropped. A "<" with no ">" after it stays,
    // together with everything after it.
    const std::pair<std::string, std::string> cases[] = {
        {"Гол! Забил <b>Петров</b> (Енисей)", "Гол! Забил Петров (Енисей)"},
        {"<i><b>жирный</b></i>", "жирный"},
        {"без тегов", "без тегов"},
        {"счёт 2 < 3", "счёт 2 < 3"}, // no ">" after the "<": the rest stays
        {"a <b>x</b> 1 < 2", "a x 1 < 2"},
        {"a > b <", "a > b <"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(RemoveTags(in), out) << in;
}

TEST(EventList, PrimaryDataOfAnEventText)
{
    // -2 is outside the icon range, so the check below shows that the call did set it.
    int icon = -2;
    EXPECT_EQ(GetPrimaryData(R"({"time": 75, "action": "2. Штрафы"})", icon), "01:15\r\n2. Штрафы");
    EXPECT_EQ(icon, 1);
    std::uint32_t t = 9;
    std::string action = "x";
    // On failure both outputs are reset to 0 and "", whatever they held before.
    EXPECT_FALSE(GetPrimaryDataAsVariables("not json", t, action));
    EXPECT_EQ(t, 0u);
    EXPECT_EQ(action, "");
    // A time given as a string is refused.
    EXPECT_FALSE(GetPrimaryDataAsVariables(R"({"time": "75", "action": "1. Голы"})", t, action));

    // Read as a full parse would read them: the last of doubled members counts, a nested member of
    // the same name does not, and the whole text must be one JSON object.
    const struct
    {
        std::string text;
        bool ok;
        std::uint32_t time;
        std::string action;
    } cases[] = {
        {R"({"inner": {"time": 1, "action": "x"}, "time": 75, "action": "2. Штрафы"})", true, 75, "2. Штрафы"},
        {R"({"time": 5, "action": "a", "time": 6, "action": "b"})", true, 6, "b"},
        {R"({"time": 5, "action": "a", "time": [5]})", false, 0, ""},
        {R"({"time": 5.5, "action": "a"})", false, 0, ""},
        {R"({"time": 5, "action": "a"} x)", false, 0, ""},
        {R"([{"time": 5, "action": "a"}])", false, 0, ""},
        {R"({"time": 5})", false, 0, ""},
        {R"({"time": 4294967297, "action": "a"})", true, 1, "a"},
        {R"({"time": 7, "action": "a", "deep": )" + std::string(63, '[') + std::string(63, ']') + "}", true, 7, "a"},
        {R"({"time": 7, "action": "a", "deep": )" + std::string(64, '[') + std::string(64, ']') + "}", false, 0, ""},
        {std::string(50000, '[') + std::string(50000, ']'), false, 0, ""},
    };
    // t and action are reused across cases, so each case must set both, including the reset on
    // failure.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(GetPrimaryDataAsVariables(c.text, t, action), c.ok);
        EXPECT_EQ(t, c.time);
        EXPECT_EQ(action, c.action);
    }
}

TEST(EventList, PlayerReturnIsBuiltForTheSideHoldingThePlayer)
{
    TListKit kit;
    kit.Game.R.TotalGameTime = 1234;
    // A player listed in both rosters is taken from team B.
    AddPlayer(kit.Game.R.Team_b, "pa7", "Петров Пётр", 17);
    int n = 0;
    // Each call gives the next numbered GUID.
    const TGuidFn guids = [&] { return "{00000000-0000-0000-0000-00000000000" + std::to_string(++n) + "}"; };

    // An empty id (a team penalty), an id in no roster, and an empty GUID each return false and
    // append nothing.
    EXPECT_FALSE(ReleasePlayerEvents("", kit.Game.R, kit.List, guids)); // team penalty: no record
    EXPECT_FALSE(ReleasePlayerEvents("nobody", kit.Game.R, kit.List, guids));
    EXPECT_FALSE(ReleasePlayerEvents("pa1", kit.Game.R, kit.List, [] { return std::string(); }));
    EXPECT_EQ(kit.List.Count(), 0u);
    EXPECT_TRUE(ReleasePlayerEvents("pa1", kit.Game.R, kit.List, guids));
    // The second record is built for team B, as the existing comment says of a doubly listed
    // player.
    EXPECT_TRUE(ReleasePlayerEvents("pa7", kit.Game.R, kit.List, guids));
    ASSERT_EQ(kit.List.Count(), 2u);
    EXPECT_TRUE(kit.Transport.Requests.empty()); // sent later by the upload-last timer

    const TJournal j = kit.File->ReadBlocks();
    // No other blocks were written, so blocks 0 and 1 are the two player returns.
    const auto first = TJSON::parse(j.Blocks[0].Text), second = TJSON::parse(j.Blocks[1].Text);
    EXPECT_EQ(first["team"]["_ID"], "team-a");
    EXPECT_EQ(second["team"]["_ID"], "team-b");
    EXPECT_EQ(second["player"]["name"], "Петров Пётр");
    // The record takes its time from TotalGameTime.
    EXPECT_EQ(second["time"], 1234);
    EXPECT_EQ(j.Blocks[1].GUID, second["GUID"]);
    // A player return is listed under the game-events caption.
    EXPECT_EQ(kit.List.Row(1).Event, "3. Игровые события");

    // The window's start/end record is dropped entirely without a GUID.
    EXPECT_FALSE(CommonEvents(ModeStart, kit.Game.R, kit.List, [] { return std::string(); }));
    EXPECT_EQ(kit.List.Count(), 2u);
    EXPECT_TRUE(kit.Transport.Requests.empty());
}

TEST(EventRegistration, ChecksThenBuildsOnceAndLists)
{
    TListKit kit;
    // The GUID comes from the function at construction, before anything is sent.
    TEventRegistration reg(kit.Game, *kit.File, kit.List, 600, kit.Clock, [] { return Guid1; });
    EXPECT_EQ(reg.GUIDSTR, Guid1);

    EventSelection sel;
    sel.Kind = ekGoals;
    sel.TimeMinutes = 10;
    // A failed check writes no block and builds nothing.
    EXPECT_EQ(reg.Send(sel), CheckMessage::NoGoalAuthor);
    EXPECT_FALSE(reg.Built());
    EXPECT_TRUE(kit.File->ReadBlocks().Blocks.empty());

    sel.Team = sideA;
    sel.GoalAuthor = kit.P(sideA, 1);
    sel.GoalWording = 0;
    EXPECT_EQ(reg.Send(sel), "");
    EXPECT_EQ(reg.Send(sel), ""); // a repeated press builds nothing again
    // The score rises once despite the two presses.
    EXPECT_EQ(kit.Game.R.Team_a.Score.Score, 1u);

    const TJournal j = kit.File->ReadBlocks();
    ASSERT_EQ(j.Blocks.size(), 2u);
    // A snapshot block is written ahead of the action. STREAMOFFSET and JSONEVENT are the action
    // block's offset and text, and the list row points at that same offset.
    EXPECT_EQ(j.Blocks[0].BlockType, btSnapshot);
    EXPECT_EQ(j.Blocks[1].BlockType, btAction);
    EXPECT_EQ(j.Blocks[1].Offset, reg.STREAMOFFSET);
    EXPECT_EQ(j.Blocks[1].Text, reg.JSONEVENT);
    EXPECT_EQ(j.Blocks[1].GUID, Guid1);
    ASSERT_EQ(kit.List.Count(), 1u);
    EXPECT_EQ(kit.List.Row(0).Block, reg.STREAMOFFSET);
}

namespace {

// What reached the disk: bytes written since the last flush would be lost with the machine.
struct TDurability : IPlatformFileObserver
{
    // Half-open byte ranges: written-but-unflushed ranges, and ranges that a flush has made
    // durable.
    std::vector<std::pair<std::uint64_t, std::uint64_t>> Unflushed, Durable; // [from, to)
    // Each write waits in Unflushed until the next Flushed moves it to Durable.
    void Written(std::uint64_t offset, std::size_t count) override { Unflushed.push_back({offset, offset + count}); }
    void Truncated(std::uint64_t) override {}
    void Flushed() override
    {
        Durable.insert(Durable.end(), Unflushed.begin(), Unflushed.end());
        Unflushed.clear();
    }
    // Walks from `from`, each step jumping to the furthest end of any durable range covering `at`;
    // a position no range covers means a gap. Example: Durable {[0,10),[8,20)} and the query
    // [0,15) go 0→10→20, giving true. An empty query is true.
    bool IsDurable(std::uint64_t from, std::uint64_t to) const
    {
        for (std::uint64_t at = from; at < to;) {
            std::uint64_t next = at;
            for (const auto &[a, b] : Durable)
                if (a <= at && at < b)
                    next = std::max(next, b);
            if (next == at)
                return false;
            at = next;
        }
        return true;
    }
};

} // namespace

TEST(EventRegistration, AnEventIsListedOnlyOnceAllItsBlocksAreOnTheDisk)
{
    TListKit kit;
    TDurability disk;
    // The observer sees every write, truncation and flush the game file makes.
    kit.File->SetFileObserver(&disk);
    std::vector<std::string> events;
    const auto blocksOf = [&](const std::string &guid) {
        std::vector<std::pair<std::uint64_t, std::uint64_t>> blocks;
        for (const TBlockInfo &b : kit.File->ReadBlocks().Blocks)
            if (b.GUID == guid)
                blocks.push_back({b.Offset, std::uint64_t{b.Offset} + b.Length});
        return blocks;
    };
    // Runs when each row is inserted: nothing may be unflushed by then, and both blocks of that
    // event must already be durable.
    kit.List.OnRowsChanged = [&](TRowChange change, std::size_t index) {
        if (change != rcInserted)
            return;
        // A freshly inserted row carries the event's GUID as its number.
        const std::string guid = kit.List.Row(index).Number;
        events.push_back(guid);
        EXPECT_TRUE(disk.Unflushed.empty()) << guid << ": listed with bytes not yet flushed";
        const auto blocks = blocksOf(guid);
        EXPECT_EQ(blocks.size(), 2u) << guid << ": the snapshot and the action";
        for (const auto &[from, to] : blocks)
            EXPECT_TRUE(disk.IsDurable(from, to)) << guid << ": block at " << from << " not flushed";
    };

    int n = 0;
    const auto registerOne = [&](EventSelection sel) {
        const std::string guid = "{00000000-0000-0000-0000-00000000000" + std::to_string(++n) + "}";
        // A new registration per event, each with its own GUID, as the dialog would create one
        // each time.
        TEventRegistration reg(kit.Game, *kit.File, kit.List, 600, kit.Clock, [&] { return guid; });
        EXPECT_EQ(reg.Send(sel), "");
        EXPECT_TRUE(reg.Appended());
    };
    auto goal = kit.Sel(ekGoals);
    goal.Team = sideA;
    goal.GoalAuthor = kit.P(sideA, 1);
    goal.GoalWording = 0;
    registerOne(goal);
    auto card = kit.Sel(ekPenalties);
    card.Team = sideB;
    card.Card = CardNames[ckYellow];
    card.Wording = InfringementWordings[0].Text;
    registerOne(card);
    auto message = kit.Sel(ekFreeMessage);
    message.FreeText = "Замечание судьи";
    registerOne(message);
    // All three kinds were listed, and no bytes were left unflushed at the end.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_TRUE(disk.Unflushed.empty());
}
