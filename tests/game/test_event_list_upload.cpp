/*
 * Tests how TEventList uploads events and what it does with the answers. TUploadKit works against
 * a real server process: it creates a protocol, reads it once so that later requests carry
 * authorization, then appends dialog-built events and calls UploadLast, ResendUndelivered or
 * RemoveEvents. TScriptKit swaps in a scripted transport with a fixed base address and one
 * substitution event already appended. That transport produces the error statuses, broken
 * connections and odd answer shapes the server cannot give. Each test checks the rows, the block
 * types in the game file, the answer blocks and, for the real server, how many events it stores.
 */
#include "EventTransports.h"
#include "EventsTestKit.h"

#include "game/EventList.h"
#include "server/ApiClient.h"

// Uploads against the real hockeys-server; a scripted transport only where that server cannot
// produce the answer (error statuses, a broken connection, odd answer shapes).

namespace {

using hockeys::test::ApiClient;
using hockeys::test::ServerProcess;

// Members are initialised in declaration order, so this order is required. Api needs Server, Http
// needs Transport, and List needs the base kit's File and Http.
struct TUploadKit : TEventsKit
{
    ServerProcess Server;
    ApiClient Api{Server};
    THttplibTransport Transport;
    THttpClient Http{Transport};
    TEventList List{*File, Http};
    // Collects only the first argument of each OnParseErrors call.
    std::vector<std::string> Errors;

    TUploadKit()
    {
        // The protocol id goes into the game record, which later events and ServerEvents filter
        // by.
        const std::string protocol = Api.Create("protocols", TJSON{{"name", "Енисей - Динамо"}});
        Game.R.Protocol.Set(protocol);
        Http.BaseAddress = Server.baseUrl();
        Http.OnParseErrors = [this](const std::string &e, const std::string &) { Errors.push_back(e); };
        // The live game window reads the protocol before it sends anything (and so sets the
        // authorization the event PUT goes out with).
        RequestObject(Http, "apiv1/protocols", protocol);
    }

    // Builds the record text for the selection under the given GUID and appends it. It returns the
    // file block the event went to, which tests compare with row Block and pass to TypeAt.
    std::uint32_t Append(const EventSelection &sel, const std::string &guid)
    {
        return List.AppendEvent(guid, Build(sel, guid));
    }
    // A goal by side A's player at index 1 with wording 0. The first test expects three answer
    // messages for it.
    EventSelection Goal()
    {
        auto s = Sel(ekGoals);
        s.Team = sideA;
        s.GoalAuthor = P(sideA, 1);
        s.GoalWording = 0;
        return s;
    }
    // Reads only the block type; the GUID and data are read into locals and dropped.
    std::uint8_t TypeAt(std::uint32_t block)
    {
        std::string g, d;
        std::uint8_t t = 0;
        File->GetData(block, g, d, t);
        return t;
    }
    // Takes a pointer to a row member, such as &TEventRow::Event, and gathers that member from
    // every row in list order.
    std::vector<std::string> Column(std::string TEventRow::*c) const
    {
        std::vector<std::string> v;
        for (const auto &r : List.Rows())
            v.push_back(r.*c);
        return v;
    }
    // Asks the server's API for stats_events filtered by this game's protocol and returns how many
    // entries came back parsed.
    std::size_t ServerEvents()
    {
        return Api.List("stats_events", "&filters[protocol]=" + std::string(Game.R.Protocol.Get()) + "&", "_ID")
            .parsed()
            .size();
    }
    // Every btAnswer block in file order, with its text, parent offset and GUID.
    std::vector<TBlockInfo> Answers()
    {
        std::vector<TBlockInfo> v;
        for (auto &b : File->ReadBlocks().Blocks)
            if (b.BlockType == btAnswer)
                v.push_back(b);
        return v;
    }
};

// GUIDs in braced form; the removal URL later carries the same value without braces.
const std::string G1 = "{10000000-0000-4000-8000-000000000001}", G2 = "{10000000-0000-4000-8000-000000000002}",
                  G3 = "{10000000-0000-4000-8000-000000000003}";

} // namespace

// One goal is appended and uploaded. Request 0 is the protocol read from the kit's constructor, so
// the event PUT is request 1.
TEST(EventUpload, AnswersBecomeRowsAndBlocksAndTheEventIsDelivered)
{
    TUploadKit kit;
    const auto block = kit.Append(kit.Goal(), G1);
    std::vector<std::uint64_t> spins;
    kit.List.OnUploadStarted = [&](std::uint64_t id) { spins.push_back(id); };
    kit.List.OnUploadFinished = [&](std::uint64_t id) { spins.push_back(id); };
    kit.List.UploadLast();

    ASSERT_EQ(kit.Transport.Requests.size(), 2u);
    const THttpRequest &put = kit.Transport.Requests[1];
    EXPECT_EQ(put.Method, "PUT");
    EXPECT_EQ(put.URL, kit.Server.baseUrl() + "hockey-match/action");
    EXPECT_EQ(TJSON::parse(put.Body)["GUID"], G1);

    // Three messages; tags removed; the first replaces the event's row.
    EXPECT_EQ(kit.Column(&TEventRow::Event),
              (std::vector<std::string>{"Гол! Забил Петров Пётр (Енисей)", "С игры", "Счёт: 1:0"}));
    // Numbers run 1 to 3 because the first answer takes over the event's own row instead of adding
    // one.
    EXPECT_EQ(kit.Column(&TEventRow::Number), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(kit.Column(&TEventRow::DateTime), (std::vector<std::string>{"10:00", "10:00", "10:00"}));
    for (const auto &r : kit.List.Rows()) {
        EXPECT_EQ(r.Status, rsSent);
        EXPECT_EQ(r.Image, ImageSent);
        EXPECT_EQ(r.Group, rgAnswer);
        EXPECT_EQ(r.Block, block);
        EXPECT_EQ(r.ActionIcon, 0);
    }
    // The upload flag is cleared, and the start and finish callbacks each fired once.
    EXPECT_FALSE(kit.List.InUpload);
    EXPECT_EQ(spins.size(), 2u);
    EXPECT_EQ(kit.TypeAt(block), btDelivered);

    // The answer text: rows in the list when the answer came, the event time, the clean message.
    const auto answers = kit.Answers();
    ASSERT_EQ(answers.size(), 3u);
    // The number before '|' is the row count when that answer arrived. The first answer sees the 1
    // event row. It replaces that row, so the second answer also sees 1. The third sees 2 after
    // the second added a row.
    EXPECT_EQ(answers[0].Text, "1|10:00\r\nГол! Забил Петров Пётр (Енисей)");
    EXPECT_EQ(answers[1].Text, "1|10:00\r\nС игры");
    EXPECT_EQ(answers[2].Text, "2|10:00\r\nСчёт: 1:0");
    for (const auto &a : answers) {
        EXPECT_EQ(a.ParentOffset, block);
        EXPECT_EQ(a.GUID, G1);
    }
    // Exactly one event is stored on the server for this protocol.
    EXPECT_EQ(kit.ServerEvents(), 1u);

    // A sent row is not sent again; viewing any of its rows opens the delivered event.
    kit.List.UIUploadEvent(0);
    EXPECT_EQ(kit.Transport.Requests.size(), 2u);
    // Row 2 is an answer, yet the view opens the delivered G1 event with its goal_notify member.
    const TEventView view = kit.List.ViewEvent(2);
    EXPECT_EQ(view.Title, "Событие: " + G1 + " - Отправлено");
    EXPECT_EQ(view.Event["goal_notify"], "1 - С игры");
}

// With total game time 0, the start event built by CommonEvents is uploaded at once. Its two
// answer rows carry 00:00, and its block is delivered.
TEST(EventUpload, StartEventIsSentAtOnceWithTimeZero)
{
    TUploadKit kit;
    kit.Game.R.TotalGameTime = 0;
    ASSERT_TRUE(CommonEvents(ModeStart, kit.Game.R, kit.List));
    ASSERT_EQ(kit.List.Count(), 2u);
    EXPECT_EQ(kit.Column(&TEventRow::DateTime), (std::vector<std::string>{"00:00", "00:00"}));
    EXPECT_EQ(kit.Column(&TEventRow::Event),
              (std::vector<std::string>{"Добро пожаловать! Игра Енисей - Динамо начата", "Удачной игры!"}));
    EXPECT_EQ(kit.TypeAt(kit.List.Row(0).Block), btDelivered);
}

TEST(EventUpload, ResendVisitsTheRowsCountedAtTheStart)
{
    TUploadKit kit;
    auto shot = kit.Sel(ekPenaltyShots);
    shot.Team = sideB;
    shot.Shooter = kit.P(sideB, 0);
    shot.Result = ResultScored; // two answers
    auto sub = kit.Sel(ekSubstitution);
    sub.Team = sideA;
    auto corner = kit.Sel(ekGameEvents);
    corner.Team = sideA;
    corner.Case = "Угловой справа";
    kit.Append(shot, G1);
    const auto subBlock = kit.Append(sub, G2);
    const auto cornerBlock = kit.Append(corner, G3);

    // The resend counts 3 rows when it starts and visits indices 0 to 2. The shot's two answers
    // make the rows: answer, answer, substitution, corner. Index 2 is then the substitution, so
    // the corner at index 3 is not visited and stays btAction.
    kit.List.ResendUndelivered();
    // The shot's second answer pushed the corner beyond the three rows counted at the start.
    ASSERT_EQ(kit.List.Count(), 4u);
    EXPECT_EQ(kit.List.Row(2).Block, subBlock);
    EXPECT_EQ(kit.List.Row(2).Status, rsSent);
    EXPECT_EQ(kit.List.Row(3).Block, cornerBlock);
    EXPECT_EQ(kit.List.Row(3).Status, rsNotSent);
    EXPECT_EQ(kit.TypeAt(cornerBlock), btAction);

    // The second resend reaches the corner; after it, all three events are on the server.
    kit.List.ResendUndelivered();
    EXPECT_EQ(kit.List.Row(3).Status, rsSent);
    EXPECT_EQ(kit.List.Row(3).Event, "Угловой справа: Енисей");
    EXPECT_EQ(kit.ServerEvents(), 3u);
}

TEST(EventUpload, RemovalMarksBlocksForgetsOnServerAndSurvivesResume)
{
    TUploadKit kit;
    const auto goal = kit.Append(kit.Goal(), G1);
    kit.List.UploadLast();
    auto sub = kit.Sel(ekSubstitution);
    const auto subBlock = kit.Append(sub, G2); // left undelivered
    ASSERT_EQ(kit.List.Count(), 4u);
    ASSERT_EQ(kit.ServerEvents(), 1u);
    // Taken after the upload so that only the removal's requests are counted next.
    const std::size_t requests = kit.Transport.Requests.size();

    // Two answer rows of the goal selected: one removal request for the event.
    kit.List.RemoveEvents({2, 0});
    ASSERT_EQ(kit.Transport.Requests.size(), requests + 1);
    EXPECT_EQ(kit.Transport.Requests.back().URL,
              kit.Server.baseUrl() + "hockey-match/remove-event/10000000-0000-4000-8000-000000000001");
    EXPECT_EQ(kit.TypeAt(goal), btRemoved);
    EXPECT_EQ(kit.ServerEvents(), 0u);
    EXPECT_EQ(kit.Game.R.Team_a.Score.Score, 1u); // the score stays
    ASSERT_EQ(kit.List.Count(), 2u);              // the unselected answer row stays
    EXPECT_EQ(kit.List.Row(0).Event, "С игры");

    // After a resume neither the removed event nor its answers come back.
    const std::string path = kit.File->Path();
    kit.File.reset();
    TGameRecord r{};
    auto reopened = TGameFile::Open(path, r);
    TEventList list(*reopened, kit.Http);
    list.LoadJournal(reopened->ReadBlocks());
    ASSERT_EQ(list.Count(), 1u);
    EXPECT_EQ(list.Row(0).Block, subBlock);
    EXPECT_EQ(list.Row(0).Status, rsNotSent);
    EXPECT_EQ(list.ViewEvent(0).Title, "Событие: " + G2 + " - Необработаное");
}

// ---- what the real server never answers ----

namespace {

// Uses a scripted transport, so no protocol read happens and the first request a test sees is its
// own. The constructor appends one substitution under Guid1 and keeps its block in Block.
struct TScriptKit : TEventsKit
{
    TScriptedTransport Transport;
    THttpClient Http{Transport};
    TEventList List{*File, Http};
    std::vector<std::string> Errors;
    std::uint32_t Block = 0;

    TScriptKit()
    {
        Http.BaseAddress = "http://backend/";
        // Joins both callback arguments into one entry.
        Http.OnParseErrors = [this](const std::string &e, const std::string &x) { Errors.push_back(e + x); };
        auto s = Sel(ekSubstitution);
        Block = List.AppendEvent(Guid1, Build(s));
    }
    std::uint8_t Type()
    {
        std::string g, d;
        std::uint8_t t = 0;
        File->GetData(Block, g, d, t);
        return t;
    }
    // Each btAnswer block adds 1, since the bool converts to 0 or 1.
    std::size_t Answers()
    {
        std::size_t n = 0;
        for (const auto &b : File->ReadBlocks().Blocks)
            n += b.BlockType == btAnswer;
        return n;
    }
};

} // namespace

// In every case the row stays in rgAdded, no answer block is written, the event block stays
// btAction and the upload flag is cleared. Only the empty array counts as sent, and only the 500
// status reaches the error callback.
TEST(EventUploadFailures, AnswersThatAreNotMessages)
{
    struct TCase
    {
        const char *name;
        int status;
        std::string body;
        TRowStatus rowStatus;
        std::vector<std::string> errors;
    };
    const TCase cases[] = {
        {"error status goes to the error window", 500, "Ошибка базы данных", rsNotSent, {"Ошибка базы данных"}},
        {"an object", 200, R"({"res": true})", rsNotSent, {}},
        {"no JSON at all", 200, "<html>ok</html>", rsNotSent, {}},
        {"empty answer", 200, "", rsNotSent, {}},
        {"empty array: sent, nothing written", 200, " [ ]\n", rsSent, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TScriptKit kit;
        kit.Transport.Answer(c.status, c.body);
        kit.List.UploadLast();
        EXPECT_EQ(kit.List.Row(0).Status, c.rowStatus);
        EXPECT_EQ(kit.List.Row(0).Group, rgAdded);
        EXPECT_EQ(kit.Errors, c.errors);
        EXPECT_EQ(kit.Type(), btAction);
        EXPECT_EQ(kit.Answers(), 0u);
        EXPECT_FALSE(kit.List.InUpload);
    }
}

// The socket error propagates, but only after the finish callback ran and the row went back to not
// sent. A later resend with a good answer then delivers the block.
TEST(EventUploadFailures, BrokenConnectionIsRaisedAfterTheRowIsRestored)
{
    TScriptKit kit;
    bool finished = false;
    kit.List.OnUploadFinished = [&](std::uint64_t) { finished = true; };
    kit.Transport.Break();
    EXPECT_THROW(kit.List.UploadLast(), ESocketError);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(kit.List.InUpload);
    EXPECT_EQ(kit.List.Row(0).Status, rsNotSent);
    EXPECT_EQ(kit.List.Row(0).Image, ImageNotSent);

    // The secretary resends later and it goes through.
    kit.Transport.Answer(200, R"(["ok"])");
    kit.List.ResendUndelivered();
    EXPECT_EQ(kit.List.Row(0).Status, rsSent);
    EXPECT_EQ(kit.Type(), btDelivered);
}

// The scripted step runs while the PUT waits. It checks the row shows uploading, advances the
// spinner 13 times, then appends and tries to upload a second event. The nested UploadLast sends
// nothing, so only one request is made.
TEST(EventUploadFailures, OneUploadAtATimeWhileARequestWaits)
{
    TScriptKit kit;
    std::vector<int> images;
    kit.List.OnRowsChanged = [&](TRowChange, std::size_t i) { images.push_back(kit.List.Row(i).Image); };
    std::uint32_t second = 0;
    // While the first PUT waits, the event loop runs: the spinner ticks, a new event is registered
    // and its upload-last timer fires.
    kit.Transport.Steps.push_back([&](const THttpRequest &) {
        EXPECT_EQ(kit.List.Row(0).Status, rsUploading);
        images.clear();
        for (int i = 0; i < 13; ++i)
            kit.List.AdvanceSpinner();
        auto s = kit.Sel(ekFreeMessage);
        second = kit.List.AppendEvent(Guid1, kit.Build(s));
        kit.List.UploadLast();
        return THttpResponse{200, "OK", R"(["a|b", "первая\nвторая"])"};
    });
    kit.List.UploadLast();
    EXPECT_EQ(kit.Transport.Requests.size(), 1u);
    // The first 13 images recorded are the spinner frames: 14 to 25 is twelve frames, and the
    // thirteenth step wraps back to 14.
    std::vector<int> spin(images.begin(), images.begin() + 13);
    EXPECT_EQ(spin, (std::vector<int>{14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 14}));
    ASSERT_EQ(kit.List.Count(), 3u);
    // Each answer message becomes a row: "a|b" shows as "a", and the two-line message shows its
    // first line.
    EXPECT_EQ(kit.List.Row(0).Event, "a");
    EXPECT_EQ(kit.List.Row(1).Event, "первая");
    EXPECT_EQ(kit.List.Row(2).Block, second);
    // The second event keeps rsNotSent after the first upload ends; per the existing comment it
    // waits for the resend command.
    EXPECT_EQ(kit.List.Row(2).Status, rsNotSent); // waits for the resend command
}

// The first removal is answered 200 and its block becomes btRemoved. The second gets 404 and
// throws EProtocolError. The second block stays btAction, and both rows stay in the list.
TEST(EventUploadFailures, FailingRemovalStopsAndKeepsEveryRow)
{
    TScriptKit kit;
    auto s = kit.Sel(ekSubstitution);
    const std::string g2 = "{20000000-0000-4000-8000-000000000002}";
    const auto second = kit.List.AppendEvent(g2, kit.Build(s, g2));
    kit.Transport.Answer(200, R"({"res": true})");
    kit.Transport.Answer(404, "Не найдено");
    EXPECT_THROW(kit.List.RemoveEvents({0, 1}), EProtocolError);
    EXPECT_EQ(kit.Type(), btRemoved);
    std::string g, d;
    std::uint8_t t = 0;
    kit.File->GetData(second, g, d, t);
    EXPECT_EQ(t, btAction);
    EXPECT_EQ(kit.List.Count(), 2u);
    // Request 1 is the second removal, because the scripted kit makes no protocol read; its URL
    // carries g2 without braces.
    EXPECT_EQ(kit.Transport.Requests[1].URL,
              "http://backend/hockey-match/remove-event/20000000-0000-4000-8000-000000000002");
}

// During the PUT, the step queues an answer for a removal request and removes row 0. The PUT's
// answer then arrives for an event already removed: the block stays btRemoved and no row is added.
TEST(EventUploadFailures, AnswerForAnEventRemovedMeanwhileDoesNotRestoreIt)
{
    TScriptKit kit;
    kit.Transport.Steps.push_back([&](const THttpRequest &) {
        kit.Transport.Answer(200, R"({"res": true})");
        kit.List.RemoveEvents({0});
        return THttpResponse{200, "OK", R"(["принято"])"};
    });
    kit.List.UploadLast();
    EXPECT_EQ(kit.Type(), btRemoved);
    EXPECT_EQ(kit.List.Count(), 0u);
    EXPECT_FALSE(kit.List.InUpload);
}
