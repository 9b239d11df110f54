#include "EventTransports.h"
#include "EventsTestKit.h"

#include "game/EventList.h"
#include "server/ApiClient.h"

#include <map>

// A backend that dies in the middle of a game (killed, not stopped politely) and comes back: the
// events registered meanwhile stay undelivered in the list and in game.bin, also across a resume of
// the program, and the resend delivers each exactly once, also the one whose answer was lost after
// the server had stored it.

namespace {

using hockeys::test::ApiClient;
using hockeys::test::ServerProcess;

// The real exchange, except that the answers to the first `Lose` event uploads never arrive: the
// connection breaks after the server has taken the event (which the real server does only when
// it dies at that very moment).
class TLosingTransport : public THttplibTransport
{
  public:
    int Lose = 0;
    THttpResponse send(const THttpRequest &req) override
    {
        THttpResponse answer = THttplibTransport::send(req);
        if (Lose > 0 && req.URL.ends_with(EventActionPath)) {
            --Lose;
            throw ESocketError("Connection reset by peer");
        }
        return answer;
    }
};

struct TDeadBackendKit : TEventsKit
{
    ServerProcess Server;
    TLosingTransport Transport;
    THttpClient Http{Transport};
    TEventList List{*File, Http};
    std::string Protocol;

    TDeadBackendKit()
    {
        ApiClient api(Server);
        Protocol = api.Create("protocols", TJSON{{"name", "Енисей - Динамо"}});
        Game.R.Protocol.Set(Protocol);
        Http.BaseAddress = Server.baseUrl();
        RequestObject(Http, "apiv1/protocols", Protocol); // as the window does before sending anything
    }

    std::uint32_t Corner(std::uint32_t minute, const std::string &guid)
    {
        auto s = Sel(ekGameEvents, minute);
        s.Team = sideA;
        s.Case = "Угловой справа";
        return List.AppendEvent(guid, Build(s, guid));
    }
    // The server's statistics rows of this game, counted by event time.
    std::map<int, int> ServerRows()
    {
        ApiClient api(Server);
        std::map<int, int> rows;
        for (const auto &row : api.List("stats_events", "&filters[protocol]=" + Protocol + "&", "eventTime").parsed())
            ++rows[row[0].get<int>()];
        return rows;
    }
    // The block types of game.bin as a reader coming afresh finds them (hockeys-journal).
    std::map<std::uint32_t, std::uint8_t> FileTypes() const
    {
        TGameRecord r{};
        std::map<std::uint32_t, std::uint8_t> types;
        for (const TBlockInfo &b : ReadJournalFile(File->Path(), r).Blocks)
            if (b.BlockType != btSnapshot)
                types[b.Offset] = b.BlockType;
        return types;
    }
    std::size_t AnswersOf(std::uint32_t block) const
    {
        TGameRecord r{};
        std::size_t n = 0;
        for (const TBlockInfo &b : ReadJournalFile(File->Path(), r).Blocks)
            n += b.BlockType == btAnswer && b.ParentOffset == block;
        return n;
    }
};

const std::string G1 = "{30000000-0000-4000-8000-000000000001}", G2 = "{30000000-0000-4000-8000-000000000002}",
                  G3 = "{30000000-0000-4000-8000-000000000003}", G4 = "{30000000-0000-4000-8000-000000000004}";

} // namespace

TEST(DeadBackend, EventsStayUndeliveredThroughAResumeAndTheResendDeliversEachOnce)
{
    TDeadBackendKit kit;
    const std::uint32_t first = kit.Corner(5, G1);
    kit.List.UploadLast();
    ASSERT_EQ(kit.ServerRows(), (std::map<int, int>{{300, 1}}));

    kit.Server.kill();
    std::vector<std::uint32_t> blocks;
    const std::vector<std::pair<std::uint32_t, std::string>> whileDead = {{10, G2}, {11, G3}, {12, G4}};
    for (const auto &[minute, guid] : whileDead) {
        blocks.push_back(kit.Corner(minute, guid));
        EXPECT_THROW(kit.List.UploadLast(), ESocketError);
        EXPECT_FALSE(kit.List.InUpload);
    }
    EXPECT_THROW(kit.List.ResendUndelivered(), ESocketError); // still dead: nothing changes
    for (std::size_t i = 1; i < kit.List.Count(); ++i) {
        EXPECT_EQ(kit.List.Row(i).Status, rsNotSent);
        EXPECT_EQ(kit.List.Row(i).Image, ImageNotSent);
    }
    auto types = kit.FileTypes();
    EXPECT_EQ(types[first], btDelivered);
    for (std::uint32_t b : blocks) {
        EXPECT_EQ(types[b], btAction);
        EXPECT_EQ(kit.AnswersOf(b), 0u);
    }

    // The program is closed and started again while the league is still away.
    const std::string path = kit.File->Path();
    kit.File.reset();
    TGameRecord r{};
    auto file = TGameFile::Open(path, r);
    TEventList list(*file, kit.Http);
    list.LoadFromFile();
    std::vector<std::uint32_t> waiting;
    for (const TEventRow &row : list.Rows())
        if (row.Group == rgAdded)
            waiting.push_back(row.Block);
    EXPECT_EQ(waiting, blocks);

    // The league is back, on another port as a restarted server may be.
    kit.Server.start();
    kit.Http.BaseAddress = kit.Server.baseUrl();
    list.ResendUndelivered();
    for (const TEventRow &row : list.Rows())
        EXPECT_EQ(row.Status, rsSent) << row.Number;
    EXPECT_EQ(kit.ServerRows(), (std::map<int, int>{{300, 1}, {600, 1}, {660, 1}, {720, 1}}));
    const std::size_t requests = kit.Transport.Requests.size();
    list.ResendUndelivered(); // nothing is left to send
    EXPECT_EQ(kit.Transport.Requests.size(), requests);
    file.reset();
    TGameRecord again{};
    kit.File = TGameFile::Open(path, again);
    types = kit.FileTypes();
    for (std::uint32_t b : blocks) {
        EXPECT_EQ(types[b], btDelivered);
        EXPECT_EQ(kit.AnswersOf(b), 1u);
    }
}

TEST(DeadBackend, AnAnswerLostAfterTheServerStoredTheEventIsResentAndKeptOnce)
{
    TDeadBackendKit kit;
    const std::uint32_t block = kit.Corner(10, G1);
    kit.Transport.Lose = 1;
    EXPECT_THROW(kit.List.UploadLast(), ESocketError);
    EXPECT_EQ(kit.List.Row(0).Status, rsNotSent);
    EXPECT_EQ(kit.FileTypes()[block], btAction);
    EXPECT_EQ(kit.ServerRows(), (std::map<int, int>{{600, 1}})); // the server has it already

    kit.List.ResendUndelivered();
    ASSERT_EQ(kit.List.Count(), 1u);
    EXPECT_EQ(kit.List.Row(0).Status, rsSent);
    EXPECT_EQ(kit.List.Row(0).Event, "Угловой справа: Енисей"); // the answer the event got the first time
    EXPECT_EQ(kit.ServerRows(), (std::map<int, int>{{600, 1}}));
    EXPECT_EQ(kit.FileTypes()[block], btDelivered);
    EXPECT_EQ(kit.AnswersOf(block), 1u);
}
