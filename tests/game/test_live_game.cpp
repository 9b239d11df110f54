// The live game window's logic without the window: creation from a protocol on the real server,
// the rosters, the rules summary, resuming from game.bin, registering, finishing and closing.

#include "EventTransports.h"
#include "EventsTestKit.h"

#include "game/EventRegistration.h"
#include "game/LiveGame.h"
#include "server/ApiClient.h"

#include <deque>
#include <fstream>

namespace {

using hockeys::test::ApiClient;
using hockeys::test::Ref;
using hockeys::test::ServerProcess;

// The window around the live game: answers questions from a queue (No when it runs dry) and records
// everything it was asked to show or do.
struct TScriptedHost : ILiveGameHost
{
    // Shown gets the text of every Inform and every Ask, in call order, so a test can compare the
    // whole run of messages at once; Questions gets only the Ask texts.
    std::vector<std::string> Shown, Questions, Notices;
    // Ask takes answers from the front. Once the queue is empty every further question is answered
    // No, so a test that scripts nothing declines everything it is asked.
    std::deque<bool> Answers;
    // StartUploadLast and UploadPendingSoon only count here and start nothing, so the tests call
    // UploadLast and UploadPending themselves at the moment they want.
    int UploadLastCalls = 0, PendingCalls = 0;
    std::vector<std::uint32_t> FinalCalls; // game_time of each final protocol opened
    // FinalGame returns this on every call. With the default false each final protocol counts as
    // cancelled.
    bool FinalAnswer = false;

    void Inform(const std::string &Text) override { Shown.push_back(Text); }
    // Example: with Answers = {true}, the first question returns Yes and empties the queue, and
    // the second returns No. Both questions are still recorded in Shown and Questions.
    bool Ask(const std::string &Text, TAskIcon) override
    {
        Shown.push_back(Text);
        Questions.push_back(Text);
        if (Answers.empty())
            return false;
        const bool a = Answers.front();
        Answers.pop_front();
        return a;
    }
    // Title and message are joined with ": ", which lets tests check a notice by its title prefix.
    void ShowNotice(const std::string &Title, const std::string &Message) override
    {
        Notices.push_back(Title + ": " + Message);
    }
    void StartUploadLast() override { ++UploadLastCalls; }
    void UploadPendingSoon() override { ++PendingCalls; }
    // Only the game time argument is kept. The name and the other two numbers are ignored.
    bool FinalGame(const std::string &, std::uint32_t game_time, std::uint32_t, std::uint32_t) override
    {
        FinalCalls.push_back(game_time);
        return FinalAnswer;
    }
};

// The parameters take keeper before captain, but the braced list stores captain before keeper. The
// shirt number stays text, and FillPlayers converts it.
TRosterEntry E(const std::string &id, const std::string &num, bool keeper = false, bool captain = false)
{
    return {id, "Игрок " + id, num, captain, keeper};
}

// Only the first PlayersCount slots are read, so the result lists exactly what FillPlayers kept,
// in slot order.
std::vector<std::string> Ids(const TTeam &t)
{
    std::vector<std::string> ids;
    for (std::uint32_t i = 0; i < t.PlayersCount; ++i)
        ids.push_back(t.Players[i].ID.Get());
    return ids;
}

} // namespace

TEST(LiveGameRoster, FillPlayersPutsTheGoalkeeperFirstOverwritesDuplicatesAndStopsAt26)
{
    struct TCase
    {
        const char *Name;
        std::vector<TRosterEntry> Entries;
        std::vector<std::string> Expected;
    };
    std::vector<TRosterEntry> thirty;
    // Ids p0..p29 get numbers 1..30, and only p7 is a goalkeeper.
    for (int i = 0; i < 30; ++i)
        thirty.push_back(E("p" + std::to_string(i), std::to_string(i + 1), i == 7));
    // The expected list starts with p7, then takes the others in order until there are 26: p0..p6
    // and p8..p25, so p26..p29 are dropped.
    std::vector<std::string> keptOfThirty = {"p7"};
    for (int i = 0; i < 30 && keptOfThirty.size() < 26; ++i)
        if (i != 7)
            keptOfThirty.push_back("p" + std::to_string(i));

    const std::vector<TCase> cases = {
        {"two goalkeepers: the first leads, the second keeps its place",
         {E("a", "1"), E("k1", "16", true), E("b", "2"), E("k2", "30", true)},
         {"k1", "a", "b", "k2"}},
        {"no goalkeeper: protocol order", {E("a", "1"), E("b", "2")}, {"a", "b"}},
        {"the same person twice: one player", {E("a", "1"), E("b", "2"), E("a", "9")}, {"a", "b"}},
        {"thirty players: the goalkeeper and the first 25 others", thirty, keptOfThirty},
    };
    // Each case fills a fresh zeroed team, so no count or slot carries over from the case before.
    for (const TCase &c : cases) {
        TTeam t{};
        FillPlayers(c.Entries, t);
        EXPECT_EQ(Ids(t), c.Expected) << c.Name;
    }

    TTeam t{};
    // "a" appears twice. The second entry takes the first one's slot 0 with number 9 and the
    // captain flag, so b stays in slot 1 and c lands in slot 2. "12345678901" exceeds 32 bits and
    // "7x" is not a number, and both end up as 0.
    FillPlayers({E("a", "1", false, false), E("b", "12345678901"), E("a", "9", false, true), E("c", "7x")}, t);
    EXPECT_EQ(t.Players[0].Num, 9) << "the later entry's data wins";
    EXPECT_TRUE(t.Players[0].is_Captain);
    EXPECT_EQ(t.Players[1].Num, 0) << "a number beyond 32 bits";
    EXPECT_EQ(t.Players[2].Num, 0) << "not a number";
}

TEST(LiveGameRoster, ProtocolPlayersAreSortedByTeamAndOthersDropped)
{
    // The row of team C belongs to neither side, so it is dropped. Rows without is_captain or
    // is_vr are still accepted.
    const TJSON players = TJSON::parse(R"([
        {"team": {"_ID": "A", "name": "Енисей"}, "player": {"_ID": "p1", "name": "Иванов"}, "player_num": 16,
         "is_captain": false, "is_vr": true},
        {"team": {"_ID": "C", "name": "Чужие"}, "player": {"_ID": "p9", "name": "Чужой"}, "player_num": 9},
        {"team": {"_ID": "B", "name": "Динамо"}, "player": {"_ID": "p2", "name": "Петров"}, "player_num": 7,
         "is_captain": true, "is_vr": false}])");
    std::vector<TRosterEntry> a, b;
    // Rows go to a or b by team _ID. The numeric player_num comes back as the text "16", and is_vr
    // becomes Goalkeeper.
    SortProtocolPlayers(players, "A", "B", a, b);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    EXPECT_EQ(a[0].Name, "Иванов");
    EXPECT_EQ(a[0].Num, "16");
    EXPECT_TRUE(a[0].Goalkeeper);
    EXPECT_TRUE(b[0].Captain);
}

TEST(LiveGameTexts, RulesSummaryTitleAndRosterCaptions)
{
    // The kit's record supplies the team names, player slot 0 ("Иванов Иван", number 1) and the
    // rule defaults that the expected text shows: two 45:00 halves, 15:00 overtimes, 5:00 white
    // and 10:00 blue.
    TEngineKit kit;
    TGameRecord &r = kit.Game.R;
    // Durations are in seconds, so 60 is shown as "01:00".
    r.Rules.timeout_dur = 60;
    r.Rules.compensate_timeout_dur = 60;
    r.Rules.timeouts = 1;
    r.Rules.exit_deleted_on_goal = 1;
    EXPECT_EQ(RulesSummaryText(r.Rules), "Количество таймов: 2"
                                         "\nПродолжительность 1-го тайма: 45:00"
                                         "\nПродолжительность 2-го тайма: 45:00"
                                         "\n"
                                         "\nВозможно назначение овертайма: Да"
                                         "\nПродолжительность 1-го овертайма: 15:00"
                                         "\nПродолжительность 2-го овертайма : 15:00"
                                         "\n"
                                         "\nПродолжительность тайм-аута: 01:00"
                                         "\nКомпенсируемое время по тайм-ауту: 01:00"
                                         "\nКоличество возможных тайм-аутов: 1"
                                         "\n"
                                         "\nПродолжительность удалений"
                                         "\nБелая карточка: 05:00"
                                         "\nСиняя карточка: 10:00"
                                         "\n"
                                         "\nОтсчет штрафного времени при третьем удалении: Нет"
                                         "\nПри забитом мяче выход удаленного по умолчанию: Да");
    // A third period adds its own duration line, still followed by the blank line that closes the
    // block.
    r.Rules.period_cnt = 3;
    EXPECT_NE(RulesSummaryText(r.Rules).find("\nПродолжительность 3-го тайма: 45:00\n\n"), std::string::npos);

    // The footer is built from the primary trainer's name, so that name must be set before it is
    // checked.
    r.Team_a.PrimaryTrainer.Name.Set("Тренеров Т.");
    EXPECT_EQ(GameTitle(r), "Игра Енисей - Динамо");
    EXPECT_EQ(RosterGroupHeader(r, sideA), "А: Енисей");
    EXPECT_EQ(RosterGroupHeader(r, sideB), "Б: Динамо");
    EXPECT_EQ(RosterGroupFooter(r, sideA), "Трейнер: Тренеров Т.");
    EXPECT_EQ(AddPlayerMenuCaption(r, sideB), "Добавить игрока в команду Б: Динамо ...");
    // A copy of slot 0 with both flags set. The goalkeeper mark "(в)" comes before the captain
    // mark "(к)".
    TPlayer keeper = r.Team_a.Players[0];
    keeper.is_goalkeeper = 1;
    keeper.is_Captain = 1;
    EXPECT_EQ(PlayerEntryText(keeper), "1. Иванов Иван (в) (к)");
    EXPECT_EQ(ReplacePlayerTitle(keeper), "Замена игрока Иванов Иван");
}

TEST(LiveGameTexts, PenaltiesBeyondTheSixRowsOfTheBench)
{
    TEngineKit kit;
    kit.Play(1, 100, 100);
    for (int i = 0; i < 3; ++i)
        AddPlayer(kit.Game.R.Team_a, "x" + std::to_string(i), "Запасной", 20 + i);
    // Six player penalties fill the six bench rows exactly, so nothing is extra yet.
    const char *ids[] = {"pa1", "pa7", "pa9", "x0", "x1", "x2"};
    for (const char *id : ids)
        ASSERT_TRUE(kit.Game.AddDeletion("team-a", id, false, 300, 100));
    EXPECT_TRUE(ExtraPenalties(kit.Game.R.Team_a).empty());
    // A player id of "" makes this a team penalty. It is the seventh, so it shows in slot 6
    // (zero-based) with "КШ" as its number. The 600 s length minus the 60 s already gone leaves
    // 540 s, shown as 09:00.
    ASSERT_TRUE(kit.Game.AddDeletion("team-a", "", false, 600, 40)); // a team penalty, already 60 s old
    const auto extra = ExtraPenalties(kit.Game.R.Team_a);
    ASSERT_EQ(extra.size(), 1u);
    EXPECT_EQ(extra[0].Slot, 6);
    EXPECT_EQ(extra[0].Num, "КШ");
    EXPECT_EQ(extra[0].Time, "09:00");
}

TEST(LiveGameRoster, TeamFilterAddingAndReplacingPlayers)
{
    TEngineKit kit;
    TTeam &a = kit.Game.R.Team_a;
    // Builds a minimal protocol row with only the team id, the player id and name, and a number.
    const auto row = [](const char *team, const char *player) {
        return TJSON{{"team", {{"_ID", team}}}, {"player", {{"_ID", player}, {"name", "x"}}}, {"player_num", 5}};
    };
    // A row is accepted only when its team id matches the team and its player is not in the team
    // yet.
    EXPECT_TRUE(TeamFilterAccepts(row("team-a", "new"), a));
    EXPECT_FALSE(TeamFilterAccepts(row("team-b", "new"), a)) << "another team's player";
    EXPECT_FALSE(TeamFilterAccepts(row("team-a", "pa7"), a)) << "already in the team";

    TScriptedHost host;
    THttplibTransport transport;
    THttpClient http(transport);
    TLiveGame live(http, host, nullptr);
    // The kit's record is copied in, so the live game works on its two teams without being
    // created.
    live.Game.R = kit.Game.R;
    live.Game.R.Team_a.Players[1].is_Captain = 1;
    // The id, name and number come from the new entry. The captain flag of slot 1 stays with the
    // slot.
    live.ReplacePlayer(sideA, 1, {"pz", "Заменов Зиновий", "44"});
    const TPlayer &replaced = live.Game.R.Team_a.Players[1];
    EXPECT_EQ(replaced.ID.Get(), "pz");
    EXPECT_EQ(replaced.Num, 44);
    EXPECT_TRUE(replaced.is_Captain) << "the flags stay with the place";

    // A number that is not numeric becomes 0, and an added player is not a goalkeeper.
    while (live.Game.R.Team_a.PlayersCount < 24)
        live.AddPlayer(sideA, {"n" + std::to_string(live.Game.R.Team_a.PlayersCount), "Новиков", "не число"});
    EXPECT_EQ(live.Game.R.Team_a.Players[23].Num, 0);
    EXPECT_FALSE(live.Game.R.Team_a.Players[23].is_goalkeeper);
    // Adding is still allowed at 24 players and refused at 25. During the whole run only
    // TooManyPlayers was shown.
    EXPECT_TRUE(live.CanAddPlayer(sideA));
    live.AddPlayer(sideA, {"n24", "Новиков", "24"});
    EXPECT_FALSE(live.CanAddPlayer(sideA)) << "25 players";
    EXPECT_EQ(host.Shown, std::vector<std::string>{LiveGameText::TooManyPlayers});
}

// ---- Against the real server --------------------------------------------------------------------

namespace {

struct TLiveKit : ::testing::Test
{
    // A demo server, so it already holds protocols with players for the creation tests.
    ServerProcess Server{{.demo = true}};
    ApiClient Api{Server};
    THttplibTransport Transport;
    THttpClient Http{Transport};
    TTempDir Dir;
    TScriptedHost Host;
    // A fixed time point. Nothing here advances the clock.
    TManualClock Clock{IClock::TimePoint{std::chrono::seconds{1'800'000'000}}};
    // Parse errors reported by the HTTP client collect here. Creation is expected to leave this
    // empty.
    std::vector<std::string> Errors;
    std::string ProtocolID, TournamentID;
    int Guids = 0;

    TLiveKit()
    {
        Http.BaseAddress = Server.baseUrl();
        Http.OnParseErrors = [this](const std::string &e, const std::string &) { Errors.push_back(e); };
        // The protocol with the lowest num is used, and its tournament id is read for comparison.
        const auto rows = Api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed();
        ProtocolID = rows[0][0];
        TournamentID = Api.Read("protocols", ProtocolID)["tournament"]["_ID"];
    }

    // Every live game in a test uses this same path, so a second Create meets the first one's
    // file.
    std::string Bin() const { return Dir.File("game.bin"); }

    std::unique_ptr<TLiveGame> Live()
    {
        auto live = std::make_unique<TLiveGame>(Http, Host, nullptr);
        // GUIDs are made deterministic by a zero-padded 12-digit counter. The 39-byte buffer holds
        // the 38 characters and the terminator; for example the third call gives
        // {AAAAAAAA-0000-4000-8000-000000000003}.
        live->NewGuid = [this] {
            char text[39];
            std::snprintf(text, sizeof text, "{AAAAAAAA-0000-4000-8000-%012d}", ++Guids);
            return std::string(text);
        };
        return live;
    }

    // The server's own count of stats events for this protocol, independent of the client's list.
    std::size_t ServerEvents()
    {
        return Api.List("stats_events", "&filters[protocol]=" + ProtocolID + "&", "_ID").parsed().size();
    }

    // Registers one event as the dialog does, then what the window does after its OK.
    void Register(TLiveGame &live, const EventSelection &sel)
    {
        // The registration works on the live game's own record, stream and event list. It takes
        // the game's total time as its default event time.
        TEventRegistration reg(live.Game, *live.MainGameStream, *live.Events, live.Game.R.TotalGameTime, Clock,
                               live.NewGuid);
        // An empty string from Send means it succeeded. Any other text fails the test here, before
        // the window's follow-up steps.
        ASSERT_EQ(reg.Send(sel), "");
        live.MarkLastForUpload(); // as the dialog starts the window's upload-last timer
        live.AfterRegistration(true);
        live.UploadLast(); // the timer runs once the window is back
    }
    // The same without the upload, as when the timer has not run yet.
    void RegisterAndKeep(TLiveGame &live, const EventSelection &sel)
    {
        TEventRegistration reg(live.Game, *live.MainGameStream, *live.Events, live.Game.R.TotalGameTime, Clock,
                               live.NewGuid);
        ASSERT_EQ(reg.Send(sel), "");
        live.AfterRegistration(true);
    }
    EventSelection Sel(TEventKind kind)
    {
        EventSelection s;
        s.Kind = kind;
        // Stamps the selection with the clock's current time.
        s.OpenedAt = Clock.Now();
        return s;
    }
    EventSelection Match(int index, std::uint32_t minutes = 0)
    {
        // A time-page selection. In these tests index 0 starts the match, and index 11 ends it and
        // brings the finish question.
        auto s = Sel(ekTime);
        s.MatchEvent = index;
        s.TimeMinutes = minutes;
        return s;
    }
};

} // namespace

TEST_F(TLiveKit, CreatingAGameFillsTheRecordWritesTheFileAndSendsTheStart)
{
    auto live = Live();
    // An empty tournament id is allowed. The tournament is then taken from the protocol, as the
    // next checks show.
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    EXPECT_TRUE(Host.Shown.empty());
    EXPECT_TRUE(Errors.empty());
    const TGameRecord &r = live->Game.R;
    EXPECT_EQ(r.Tournament.Get(), TournamentID);
    EXPECT_EQ(r.Protocol.Get(), ProtocolID);
    EXPECT_EQ(r.State, gsPrestart);
    EXPECT_EQ(r.period_index, 1u);
    EXPECT_EQ(r.Rules.period_cnt, 2);
    EXPECT_EQ(r.Rules.deletes_b_dur, 600u);
    // The demo protocol has 14 players per team.
    EXPECT_EQ(r.Team_a.PlayersCount, 14u);
    EXPECT_EQ(r.Team_b.PlayersCount, 14u);
    EXPECT_TRUE(r.Team_a.Players[0].is_goalkeeper) << "goalkeeper first";
    EXPECT_FALSE(r.Team_a.PrimaryTrainer.Name.Get().empty());
    EXPECT_FALSE(live->HasEvents);

    // The start event: in the file, listed, delivered, and answered.
    ASSERT_GE(live->Events->Count(), 1u);
    // The first row is the start event. Its group, rgAnswer, goes with UndeliveredCount 0 and one
    // event on the server.
    EXPECT_EQ(live->Events->Row(0).Group, rgAnswer);
    EXPECT_EQ(UndeliveredCount(*live->Events), 0u);
    EXPECT_EQ(ServerEvents(), 1u);
    TGameRecord onDisk{};
    // The live game keeps its file. Destroying it releases the file before it is read directly.
    live.reset();
    const TJournal journal = ReadJournalFile(Bin(), onDisk);
    EXPECT_EQ(onDisk.Team_b.Name.Get(), r.Team_b.Name.Get());
    ASSERT_FALSE(journal.Blocks.empty());
    EXPECT_EQ(journal.Blocks[0].BlockType, btDelivered);
    EXPECT_NE(journal.Blocks[0].Text.find("\"mode\": \"start\""), std::string::npos);

    auto again = Live();
    // The file written by Create is picked up again. SetUp then fills ApplyForTournamentID.
    ASSERT_TRUE(again->Pickup(Bin()));
    again->SetUp();
    EXPECT_FALSE(again->ApplyForTournamentID.empty());
}

TEST_F(TLiveKit, EarlierEventsAreRemovedOnRequestOrTheWorkIsUnstable)
{
    // The temporary game is destroyed at the end of the statement, which frees the file for the
    // next Create.
    ASSERT_TRUE(Live()->Create(TournamentID, ProtocolID, Bin()));
    ASSERT_EQ(ServerEvents(), 1u);

    // No: the earlier events stay, the warning follows, and no second start is sent.
    auto kept = Live();
    // The server already holds one event. The empty answer queue answers No to EventsExist, and
    // the Unstable warning follows.
    ASSERT_TRUE(kept->Create(TournamentID, ProtocolID, Bin()));
    EXPECT_EQ(Host.Shown, (std::vector<std::string>{LiveGameText::EventsExist, LiveGameText::Unstable}));
    EXPECT_TRUE(kept->HasEvents);
    EXPECT_EQ(kept->Events->Count(), 0u);
    EXPECT_EQ(ServerEvents(), 1u);
    kept.reset();

    // Yes: removed on the server, then a fresh start.
    Host.Shown.clear();
    // Yes removes the earlier events before the new start is sent, so the server again holds
    // exactly one.
    Host.Answers = {true};
    auto fresh = Live();
    ASSERT_TRUE(fresh->Create(TournamentID, ProtocolID, Bin()));
    EXPECT_EQ(Host.Shown, std::vector<std::string>{LiveGameText::EventsExist});
    EXPECT_FALSE(fresh->HasEvents);
    ASSERT_GE(fresh->Events->Count(), 1u);
    EXPECT_EQ(fresh->Events->Row(0).Group, rgAnswer) << "the start, answered";
    EXPECT_EQ(ServerEvents(), 1u);
}

TEST_F(TLiveKit, AGameFileHeldByARunningGameStopsTheCreationBeforeAnythingIsRemoved)
{
    auto running = Live();
    // The running game stays alive and keeps holding game.bin.
    ASSERT_TRUE(running->Create("", ProtocolID, Bin()));
    ASSERT_EQ(ServerEvents(), 1u);
    Host.Answers = {true}; // would remove the running game's events
    // The held file throws before any question is asked. The queued Yes is never used and the
    // running game's events survive.
    EXPECT_THROW(Live()->Create("", ProtocolID, Bin()), EGameFileError);
    EXPECT_TRUE(Host.Questions.empty());
    EXPECT_EQ(ServerEvents(), 1u);
}

TEST_F(TLiveKit, ACompletedProtocolOrATeamWithoutPlayersOpensNoGame)
{
    // Marking the protocol completed through the API makes Create refuse and leaves no file
    // behind.
    ASSERT_EQ(Api.Put("/apiv1/protocols/" + ProtocolID, TJSON{{"completed", true}}).status, 200);
    auto done = Live();
    EXPECT_FALSE(done->Create("", ProtocolID, Bin()));
    EXPECT_EQ(Host.Shown, std::vector<std::string>{LiveGameText::AlreadyFinished});
    EXPECT_EQ(done->Game.R.period_index, PeriodCompleted);
    EXPECT_EQ(done->Game.GetGameState(), "Проставлены оценки");
    EXPECT_FALSE(std::filesystem::exists(Bin()));

    TJSON protocol = Api.Read("protocols", ProtocolID);
    TJSON onlyA = TJSON::array();
    // Only team A's players are kept, and completed is reset, so the protocol now fails on team
    // B's empty roster.
    for (const auto &p : protocol["players"])
        if (p["team"]["_ID"] == protocol["team_a"]["_ID"])
            onlyA.push_back(TJSON{{"team", Ref(p["team"]["_ID"])}, {"player", Ref(p["player"]["_ID"])}});
    ASSERT_EQ(Api.Put("/apiv1/protocols/" + ProtocolID, TJSON{{"completed", false}, {"players", onlyA}}).status, 200);
    Host.Shown.clear();
    auto empty = Live();
    EXPECT_FALSE(empty->Create("", ProtocolID, Bin()));
    EXPECT_EQ(Host.Shown, std::vector<std::string>{LiveGameText::NotEnoughPlayers});
    EXPECT_FALSE(std::filesystem::exists(Bin()));
    // Nothing was sent for the refused game, so the server holds no events for it.
    EXPECT_EQ(ServerEvents(), 0u);
}

TEST_F(TLiveKit, ResumingGivesBackTheRecordAndTheListAsLastWritten)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    Register(*live, Match(0));
    auto goal = Sel(ekGoals);
    goal.Team = sideB;
    // Slot 3 of team B scores. A blue card for slot 2 of team A then starts an active deletion.
    goal.GoalAuthor = live->Game.R.Team_b.Players[3];
    goal.GoalWording = 0;
    goal.TimeMinutes = 3;
    Register(*live, goal);
    auto card = Sel(ekPenalties);
    card.Team = sideA;
    card.Card = CardNames[ckBlue];
    card.Wording = InfringementWordings[10].Text;
    card.PenalisedPlayer = live->Game.R.Team_a.Players[2];
    card.TimeMinutes = 4;
    Register(*live, card);
    for (int i = 0; i < 300; ++i)
        live->Game.Update(); // not written on ticks
    const std::vector<TEventRow> rows = live->Events->Rows();
    EXPECT_EQ(live->Game.R.Team_b.Score.Score, 1u);

    // The empty answer queue answers No, and a game that is still running is then not closed.
    ASSERT_TRUE(live->CloseQuery() == false); // a running game: the question is answered No
    Host.Answers = {true};
    ASSERT_TRUE(live->CloseQuery());
    const TGameRecord closed = live->Game.R;
    live.reset();

    auto resumed = Live();
    ASSERT_TRUE(resumed->Pickup(Bin()));
    // The resumed record must equal, byte for byte, the record as it stood at the close.
    EXPECT_EQ(std::memcmp(&resumed->Game.R, &closed, sizeof closed), 0);
    EXPECT_EQ(resumed->Game.R.Team_a.Deletions[0].Active, 1);
    ASSERT_EQ(resumed->Events->Count(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(resumed->Events->Row(i).Number, rows[i].Number);
        EXPECT_EQ(resumed->Events->Row(i).Event, rows[i].Event);
        EXPECT_EQ(resumed->Events->Row(i).Status, rows[i].Status);
    }
}

TEST_F(TLiveKit, FinishingClosingAndTheWritePoints)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    Register(*live, Match(0));
    // Set so that the final protocol receives 5400 s, which the FinalCalls check below relies on.
    live->Game.R.TotalGameTime = 5400;
    Host.Questions.clear();

    // "Матч окончен" registered: the record is written and the final protocol offered at once.
    Host.Answers = {false};
    // Registering the match end asks once whether to finish. No leaves FinalGame uncalled.
    Register(*live, Match(11));
    EXPECT_EQ(Host.Questions, std::vector<std::string>{LiveGameText::FinishAfterEndQuestion});
    EXPECT_TRUE(Host.FinalCalls.empty());
    {
        TGameRecord onDisk{};
        std::ifstream in(Bin(), std::ios::binary);
        // The record is read straight from its fixed offset in the file. This shows that the
        // finished state was written without closing the game.
        in.seekg(GameRecordOffset);
        in.read(reinterpret_cast<char *>(&onDisk), sizeof onDisk);
        EXPECT_EQ(onDisk.State, gsFinished) << "written after the dialog's OK";
    }

    // The register button of a finished game: No opens the dialog, Yes runs the final protocol.
    Host.Questions.clear();
    Host.Answers = {false};
    // BeforeRegistration returns true to open the dialog. With Yes it runs the final protocol
    // instead, returns false, and FinalAnswer false leaves the game incomplete.
    EXPECT_TRUE(live->BeforeRegistration());
    Host.Answers = {true};
    EXPECT_FALSE(live->BeforeRegistration());
    EXPECT_EQ(Host.FinalCalls, std::vector<std::uint32_t>{5400});
    EXPECT_NE(live->Game.R.period_index, PeriodCompleted) << "the final protocol was cancelled";

    // Closing a finished, unmarked game: Yes runs the final protocol and keeps the window open ...
    Host.FinalAnswer = true;
    Host.Answers = {true};
    const std::size_t before = ServerEvents();
    EXPECT_FALSE(live->CloseQuery());
    EXPECT_EQ(live->Game.R.period_index, PeriodCompleted);
    EXPECT_EQ(ServerEvents(), before + 1) << "the end event";
    EXPECT_EQ(Api.Read("protocols", ProtocolID)["completed"], true);
    // The state text is shown after an Update, so one runs before the check.
    live->Game.Update();
    EXPECT_EQ(live->Game.GetGameState(), "Проставлены оценки");

    // A complete game never offers its final protocol again: a second one would store a second
    // result. The register button opens the dialog straight away, and what it registers asks nothing.
    Host.Questions.clear();
    EXPECT_TRUE(live->BeforeRegistration());
    Register(*live, Sel(ekFreeMessage));
    EXPECT_TRUE(Host.Questions.empty());
    // Still two: one from the register button, one from the close.
    EXPECT_EQ(Host.FinalCalls.size(), 2u);

    // ... and the next close asks nothing.
    EXPECT_TRUE(live->CloseQuery());
    EXPECT_TRUE(Host.Questions.empty());
    live.reset();

    auto resumed = Live();
    Host.Shown.clear();
    // A file written complete is refused on pickup with AlreadyFinished.
    EXPECT_FALSE(resumed->Pickup(Bin()));
    EXPECT_EQ(Host.Shown, std::vector<std::string>{LiveGameText::AlreadyFinished});
}

TEST_F(TLiveKit, ACompleteGameWithUndeliveredEventsAsksBeforeClosing)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    Register(*live, Match(0));
    // The empty queue answers the finish question No.
    Register(*live, Match(11)); // answered No: not marked yet
    // The game is forced complete, and an end event is appended without sending it, so one event
    // stays undelivered.
    live->Game.R.period_index = PeriodCompleted;
    const std::string guid = live->NewGuid(); // an end event whose answer was an error status
    live->Events->AppendEvent(guid, EventText(CommonEventRecord(ModeEnd, live->Game.R, guid)));
    Host.Questions.clear();
    // The close asks about the one undelivered event. With No it stays open.
    EXPECT_FALSE(live->CloseQuery());
    EXPECT_EQ(Host.Questions, std::vector<std::string>{UndeliveredOnCloseQuestion(1)});
    // After the resend nothing is undelivered, and the close then asks nothing.
    live->ResendUndelivered();
    EXPECT_EQ(UndeliveredCount(*live->Events), 0u);
    Host.Questions.clear();
    EXPECT_TRUE(live->CloseQuery());
    EXPECT_TRUE(Host.Questions.empty());
}

TEST_F(TLiveKit, APenaltyEndSendsThePlayersReturnAndATeamPenaltyOnlyItsNotice)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    Register(*live, Match(0));
    TGameLogic &g = live->Game;
    const TPlayer player = g.R.Team_b.Players[4];
    // A 2-second player penalty and a 2-second team penalty, both starting at the current game
    // time, so a few Updates end both.
    ASSERT_TRUE(g.AddDeletion(g.R.Team_b.ID.Get(), player.ID.Get(), false, 2, g.R.TotalGameTime));
    ASSERT_TRUE(g.AddDeletion(g.R.Team_a.ID.Get(), "", false, 2, g.R.TotalGameTime));
    const std::size_t rows = live->Events->Count();
    for (int i = 0; i < 3; ++i)
        g.Update();
    // Two notices, the first for team A's team penalty. Only the player's return adds a list row,
    // and it triggers one upload-last request.
    ASSERT_EQ(Host.Notices.size(), 2u);
    EXPECT_EQ(Host.Notices[0],
              "Удаление игрока: Игрок КШ из команды " + g.R.Team_a.Name.Get() + " выходит после удаления");
    EXPECT_EQ(live->Events->Count(), rows + 1) << "one return, for the player";
    EXPECT_EQ(Host.UploadLastCalls, 1);
    std::string guid, data;
    std::uint8_t type = 0;
    // The last row's block is read back from the stream to check the return event's text.
    live->MainGameStream->GetData(live->Events->Rows().back().Block, guid, data, type);
    EXPECT_NE(data.find("Выход игрока"), std::string::npos);
    EXPECT_NE(data.find(player.ID.Get()), std::string::npos);
}

TEST_F(TLiveKit, AnUploadAskedForWhileAnotherWaitsGoesOutRightAfterIt)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    // Both events are registered without their upload, so both wait undelivered.
    RegisterAndKeep(*live, Match(0));
    // The row index of the match start event, the one just registered.
    const std::size_t first = live->Events->Count() - 1;
    auto corner = Sel(ekGameEvents);
    corner.Team = sideA;
    corner.Case = "Угловой слева";
    RegisterAndKeep(*live, corner);
    ASSERT_EQ(UndeliveredCount(*live->Events), 2u);

    // With an upload marked as running, UploadLast neither sends nor asks the host for a pending
    // upload.
    live->Events->InUpload = true; // as while the first event's request waits
    live->UploadLast();
    live->Events->InUpload = false;
    EXPECT_EQ(UndeliveredCount(*live->Events), 2u);
    EXPECT_EQ(Host.PendingCalls, 0);
    // Finishing that upload delivers its row and then asks the host for the queued one.
    live->Events->UIUploadEvent(first); // the first upload finishes ...
    EXPECT_EQ(Host.PendingCalls, 1) << "... and asks for the queued one";
    EXPECT_EQ(UndeliveredCount(*live->Events), 1u);
    live->UploadPending();
    EXPECT_EQ(UndeliveredCount(*live->Events), 0u);
    EXPECT_EQ(ServerEvents(), 3u) << "start, match start and corner, each once";
}

TEST_F(TLiveKit, AnUploadThatFindsNoConnectionKeepsItsEventsForTheResendAndSaysSoInTheNotice)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    RegisterAndKeep(*live, Match(0));
    auto corner = Sel(ekGameEvents);
    corner.Team = sideA;
    corner.Case = "Угловой слева";
    RegisterAndKeep(*live, corner);
    // The corner is marked as the one to upload, as the dialog would mark it.
    live->MarkLastForUpload();

    const std::string server = Http.BaseAddress;
    // Port 1 on the local address: the request cannot connect.
    Http.BaseAddress = "http://127.0.0.1:1/"; // the league is gone
    // The failure becomes a notice titled NoConnectionTitle instead of an exception. Both events
    // stay, and InUpload is cleared again.
    EXPECT_NO_THROW(live->UploadLast());
    ASSERT_EQ(Host.Notices.size(), 1u);
    EXPECT_EQ(Host.Notices[0].rfind(std::string(LiveGameText::NoConnectionTitle) + ": ", 0), 0u) << Host.Notices[0];
    EXPECT_EQ(UndeliveredCount(*live->Events), 2u);
    EXPECT_FALSE(live->Events->InUpload);

    // Back again: nothing went out by itself; the resend delivers both.
    Http.BaseAddress = server;
    // UploadPending sends nothing for events left after a failed upload. Only ResendUndelivered
    // delivers them.
    live->UploadPending();
    EXPECT_EQ(UndeliveredCount(*live->Events), 2u);
    live->ResendUndelivered();
    EXPECT_EQ(UndeliveredCount(*live->Events), 0u);
    EXPECT_EQ(ServerEvents(), 3u);

    // The marks saved while the league is gone: the game is complete and written so, the end event
    // waits in the list, and the close warns about it.
    Register(*live, Match(11));
    Host.FinalAnswer = true;
    Http.BaseAddress = "http://127.0.0.1:1/";
    // Offline, the final protocol still marks the game complete. It adds a second notice and
    // leaves the end event undelivered.
    EXPECT_NO_THROW(live->MakeFinalGame());
    EXPECT_TRUE(live->Complete());
    EXPECT_EQ(Host.Notices.size(), 2u);
    EXPECT_EQ(UndeliveredCount(*live->Events), 1u);
    Host.Questions.clear();
    EXPECT_FALSE(live->CloseQuery());
    EXPECT_EQ(Host.Questions, std::vector<std::string>{UndeliveredOnCloseQuestion(1)});
    live.reset();
    Http.BaseAddress = server;
    // The record was written complete, so the file can no longer be picked up.
    EXPECT_FALSE(Live()->Pickup(Bin())) << "written complete";
}

TEST_F(TLiveKit, TheEventThatEndsTheMatchIsDeliveredThoughTheEndEventWentFirst)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    Register(*live, Match(0));
    Host.FinalAnswer = true;
    Host.Answers = {true};
    // Yes to the finish question with FinalAnswer true runs the final protocol before the upload
    // of the match end. All four events still reach the server.
    Register(*live, Match(11)); // the final protocol is confirmed before the upload timer runs
    EXPECT_EQ(Host.FinalCalls.size(), 1u);
    EXPECT_EQ(UndeliveredCount(*live->Events), 0u);
    EXPECT_EQ(ServerEvents(), 4u) << "start, match start, match end, end";
}

TEST_F(TLiveKit, TheClockOpensItsCorrectionOnlyWhileItShowsATime)
{
    auto live = Live();
    ASSERT_TRUE(live->Create("", ProtocolID, Bin()));
    // The clock offers no correction before the match has started.
    EXPECT_FALSE(live->ClockClicked().has_value());
    Register(*live, Match(0));
    // A time-page event at 10 minutes, after which the clock shows the pause time.
    Register(*live, Match(1, 10));
    live->Game.Update();
    EXPECT_EQ(live->Game.GetGameTime(), "00:01") << "paused: the clock shows the pause";
    // The correction starts from the game clock, 10 minutes or 600 s, and not from the 00:01
    // shown.
    EXPECT_EQ(live->ClockClicked(), 600u) << "the correction works on the game clock";
    // 45 minutes and 0 seconds give 2700 s. The pause time of 1 is left as it was.
    live->CorrectTime(45, 0);
    EXPECT_EQ(live->Game.R.TotalGameTime, 2700u);
    EXPECT_EQ(live->Game.R.PausedTime, 1u);
}

TEST(LiveGameRules, OvertimeFollowsTheLastRegularPeriod)
{
    struct TCase
    {
        int Periods;
        bool Overtime;
        std::uint32_t PausedAfter;
        bool Offered;
    };
    const TCase cases[] = {
        {2, true, 2, true},   // two halves, then overtime
        {2, true, 1, false},  // half-time: the second half comes first
        {2, false, 2, false}, // no overtime in the rules
        {3, true, 2, false},  // the third period comes first
        {3, true, 3, true},   {1, true, 1, true},
    };
    for (const TCase &c : cases) {
        TEngineKit kit;
        kit.Game.R.Rules.period_cnt = static_cast<std::uint8_t>(c.Periods);
        // The record is put straight into a pause after period PausedAfter, with no play.
        kit.Game.R.Rules.overtime = c.Overtime ? 1 : 0;
        kit.Game.R.State = gsPaused;
        kit.Game.R.period_index = c.PausedAfter;
        TMatchChoices choices;
        OfferMatchEvents(kit.Game, choices);
        // Button 6 must be enabled only in the rows where Offered is true.
        EXPECT_EQ(choices.Enabled[6] == 1, c.Offered) << c.Periods << " periods, paused after " << c.PausedAfter;
        EXPECT_EQ(choices.Enabled[10], 1) << "the 12-metre series is always offered in a pause";
    }
    TEngineKit playing;
    playing.Play(2, 10, 10);
    TMatchChoices choices;
    OfferMatchEvents(playing.Game, choices);
    // While playing, only the choices 3, 11 and 12 are enabled.
    EXPECT_EQ(choices.On(), (std::vector<int>{3, 11, 12}));
}
