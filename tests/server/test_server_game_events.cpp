// The server against the program's own event builder: every kind of record the live game sends, built
// by BuildEventRecord / CommonEventRecord / PlayerReturnRecord over a game set up from the demo league
// exactly as the live game window sets it up, is taken, answered and counted once.
#include <gtest/gtest.h>

#include "game/GameEvents.h"
#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

// Discards every snapshot, so building a record writes nothing.
class NullSnapshot : public IEventSnapshotSink
{
  public:
    void WriteSnapshot(const std::string &, const TGameRecord &) override {}
};

// One demo server per test. SetUp loads the first protocol by number, its tournament's rules, and
// both teams' players into the game state that the event builders read.
class ProgramEvents : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Sorted by num, only _ID: rows[0][0] is the identifier of the lowest-numbered protocol.
        const json rows = api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed();
        ASSERT_FALSE(rows.empty());
        protocol = api.Read("protocols", rows[0][0]);
        const json tournament = api.Read("tournaments", protocol["tournament"]["_ID"]);
        TGameLogic::ReadGameRules(tournament, game.R.Rules);
        game.R.Tournament.Set(tournament["_ID"].get<std::string>());
        game.R.Protocol.Set(protocol["_ID"].get<std::string>());
        // FillTeam reads protocol["players"], so protocol must be assigned first.
        FillTeam(game.R.Team_a, protocol["team_a"]);
        FillTeam(game.R.Team_b, protocol["team_b"]);
        ASSERT_GT(game.R.Team_a.PlayersCount, 0u);
        ASSERT_GT(game.R.Team_b.PlayersCount, 0u);
    }

    // Appends the protocol's player entries whose team link equals this team's _ID. PlayersCount
    // grows from its current value, so each team is filled once per game.
    void FillTeam(TTeam &team, const json &link)
    {
        team.ID.Set(link["_ID"].get<std::string>());
        team.Name.Set(link["name"].get<std::string>());
        for (const auto &e : protocol["players"]) {
            if (e["team"]["_ID"] != link["_ID"])
                continue;
            TPlayer &p = team.Players[team.PlayersCount++];
            p.ID.Set(e["player"]["_ID"].get<std::string>());
            p.Name.Set(e["player"]["name"].get<std::string>());
            // get throws when "player_num", "is_captain" or "is_vr" hold another type.
            p.Num = e["player_num"].get<int>();
            p.is_Captain = e["is_captain"].get<bool>();
            p.is_goalkeeper = e["is_vr"].get<bool>();
        }
    }

    // Without a side, the selection concerns no team. OpenedAt comes from the manual clock.
    EventSelection Sel(TEventKind kind, std::uint32_t minutes, std::optional<TSide> team = std::nullopt)
    {
        EventSelection s;
        s.Kind = kind;
        s.TimeMinutes = minutes;
        s.Team = team;
        s.OpenedAt = clock.Now();
        return s;
    }

    json Build(const EventSelection &s, const std::string &guid)
    {
        NullSnapshot snapshot;
        // A new discarding sink for each record.
        return BuildEventRecord(s, game, snapshot, guid, clock);
    }

    // Sent as the upload sends it: the record's text, parsed, put compact.
    Answer Send(const json &record) { return api.Put("/hockey-match/action", json::parse(EventText(record)).dump()); }

    // Counts this protocol's stats rows through a list of _ID only.
    size_t StatsRows()
    {
        return api.List("stats_events", "&filters[protocol]=" + protocol["_ID"].get<std::string>() + "&", "_ID")
            .parsed()
            .size();
    }

    // Messages are checked to hold no line breaks, so a word found in the joined text lies within
    // one message.
    static std::string Joined(const json &messages)
    {
        std::string all;
        for (const auto &m : messages)
            all += m.get<std::string>() + "\n";
        return all;
    }

    // Declared before api, so the server is running before the client is built on it.
    ServerProcess server{{.demo = true}};
    ApiClient api{server};
    json protocol;
    TGameLogic game{nullptr};
    // A fixed manual clock: the built records do not depend on when the test runs.
    TManualClock clock{IClock::TimePoint{std::chrono::hours{24 * 20000 + 14}}};
};

TEST_F(ProgramEvents, EveryRecordTheGameBuildsIsTakenAnsweredAndCountedOnce)
{
    // The demo protocol must list at least six team A players and nine team B players. SetUp only
    // checks for one each.
    const TPlayer a1 = game.R.Team_a.Players[0], a6 = game.R.Team_a.Players[5];
    const TPlayer b1 = game.R.Team_b.Players[0], b9 = game.R.Team_b.Players[8];
    int n = 0;
    auto guid = [&n] {
        char buf[40];
        // n is raised first, so GUIDs end in 1, 2, 3…. Each step gets its own, and nothing counts
        // as a resend until the second loop.
        std::snprintf(buf, sizeof buf, "{0000AAAA-0000-4000-8000-%012d}", ++n);
        return std::string(buf);
    };

    struct Step
    {
        json record;
        std::vector<std::string> says;    // words the secretary must read in the answer
        std::vector<std::string> notSays; // words that would tell him something false
    };
    std::vector<Step> steps;
    auto add = [&](json record, std::vector<std::string> says = {}, std::vector<std::string> notSays = {}) {
        steps.push_back({std::move(record), std::move(says), std::move(notSays)});
    };

    add(CommonEventRecord(ModeStart, game.R, guid()), {"<b>"});
    EventSelection s = Sel(ekTime, 0);
    s.MatchEvent = 0; // "Начало матча" puts the game in play
    add(Build(s, guid()), {"Начало матча"});

    s = Sel(ekGoals, 5, sideA);
    s.GoalAuthor = a6;
    s.GoalAssistant = a1;
    s.GoalWording = 2;
    add(Build(s, guid()), {a6.Name.Get(), "1:0"});
    s = Sel(ekGoals, 7, sideB);
    s.GoalAuthor = b9;
    s.UnrealisedWording = UnrealisedWordings[1];
    // An unrealised attempt leaves the score at 1:0.
    add(Build(s, guid()), {b9.Name.Get(), "1:0"});
    s = Sel(ekGoals, 9, sideB);
    s.GoalAuthor = b9;
    s.GoalWording = OwnGoalWording;
    // An own goal by a team B player moves the score to 2:0, so it counts for team A.
    add(Build(s, guid()), {b9.Name.Get(), "2:0"});

    // Yellow is a warning only, also with the team-penalty flag: the game removes nobody.
    s = Sel(ekPenalties, 10, sideA);
    s.Wording = InfringementWordings[0].Text;
    s.TeamPenalty = true;
    add(Build(s, guid()), {"Предупреждение"}, {"Удаление"});
    s = Sel(ekPenalties, 11, sideB);
    s.Card = CardNames[ckWhite];
    s.Wording = InfringementWordings[3].Text;
    s.PenalisedPlayer = b9;
    add(Build(s, guid()), {b9.Name.Get(), "05:00"});
    s = Sel(ekPenalties, 12, sideA);
    s.Card = CardNames[ckBlue];
    s.Wording = InfringementWordings[9].Text;
    s.PenalisedPlayer = a1;
    s.TeamPenalty = true;
    s.NoEarlyReturn = true;
    add(Build(s, guid()), {a1.Name.Get(), "командный штраф", "10:00"});
    s = Sel(ekPenalties, 13, sideB);
    s.Card = CardNames[ckRed];
    s.Wording = InfringementWordings[28].Text;
    add(Build(s, guid()), {"Красная карточка"});

    s = Sel(ekGameEvents, 14, sideA);
    s.Case = GameEventCases[0].Text;
    add(Build(s, guid()), {GameEventCases[0].Text});
    s = Sel(ekGameEvents, 15);
    s.Case = "Спорный мяч";
    add(Build(s, guid()), {"Спорный мяч"});

    s = Sel(ekTime, 16);
    s.TimeoutSide = TimeoutSides[1];
    // Timeout side [1] must name team B in the answer.
    add(Build(s, guid()), {game.R.Team_b.Name.Get()});
    s = Sel(ekTime, 17);
    s.CompensatedTime = true;
    s.CompensatedEntry = "01:30";
    add(Build(s, guid()), {"01:30"});

    s = Sel(ekSubstitution, 18, sideB);
    s.Goalkeeper = b1;
    add(Build(s, guid()), {b1.Name.Get()});
    add(Build(Sel(ekSubstitution, 19), guid())); // nothing chosen: only "playing" is checked

    s = Sel(ekPenaltyShots, 20, sideA);
    s.Shooter = a6;
    s.Result = ResultScored;
    add(Build(s, guid()), {a6.Name.Get(), "3:0"});
    s = Sel(ekPenaltyShots, 21, sideB);
    s.Shooter = b9;
    s.Result = ResultMissed;
    s.UnrealisedWording = UnrealisedWordings[0];
    add(Build(s, guid()), {"Не забит"});

    s = Sel(ekFreeMessage, 22);
    // The line break and "|" test the check that no answered message holds "|", "\r" or "\n".
    s.FreeText = "Первая строка\nвторая | строка";
    add(Build(s, guid()), {"Первая строка"});
    add(Build(Sel(ekFreeMessage, 23), guid())); // an empty message

    s = Sel(ekTime, 45);
    s.MatchEvent = 1; // "Окончание 1-го тайма"
    add(Build(s, guid()), {"Окончание 1-го тайма", "3:0"});
    add(PlayerReturnRecord(game.R, game.R.Team_b, b9, guid()), {b9.Name.Get()});
    add(CommonEventRecord(ModeEnd, game.R, guid()), {"3:0"});

    // The protocol may already hold rows before this test, so counting starts from whatever is
    // there.
    size_t rows = StatsRows();
    std::vector<json> answers;
    for (const auto &step : steps) {
        const Answer a = Send(step.record);
        ASSERT_EQ(a.status, 200) << step.record.dump() << "\n" << a.body;
        const json messages = a.parsed();
        ASSERT_TRUE(messages.is_array());
        ASSERT_FALSE(messages.empty()) << step.record.dump(); // an empty answer leaves the row undelivered
        for (const auto &m : messages) {
            ASSERT_TRUE(m.is_string());
            EXPECT_EQ(m.get<std::string>().find_first_of("|\r\n"), std::string::npos) << m;
        }
        const std::string said = Joined(messages);
        for (const auto &w : step.says)
            EXPECT_NE(said.find(w), std::string::npos) << "'" << w << "' in " << said << "for " << step.record.dump();
        for (const auto &w : step.notSays)
            EXPECT_EQ(said.find(w), std::string::npos) << "'" << w << "' in " << said << "for " << step.record.dump();
        // Each new GUID adds exactly one row.
        EXPECT_EQ(StatsRows(), ++rows) << step.record.dump();
        answers.push_back(messages);
    }

    // The program resends what it holds undelivered: nothing is stored twice, the answers repeat.
    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ(Send(steps[i].record).parsed(), answers[i]) << steps[i].record.dump();
    // The resends added none.
    EXPECT_EQ(StatsRows(), rows);

    const json printable = api.Get("/hockey-match/protocol/" + protocol["_ID"].get<std::string>()).parsed();
    EXPECT_EQ(printable["period_1_score"], "3:0");
    // events_count covers all of this protocol's rows, including any present before the test.
    EXPECT_EQ(printable["events_count"], static_cast<long long>(rows));
    // Set once the end record was taken.
    EXPECT_TRUE(api.Read("protocols", protocol["_ID"])["completed"].get<bool>());
}

TEST_F(ProgramEvents, ACardsMessageStatesTheRemovalTheGameCounts)
{
    // The secretary enforces the removal the answer states; it must be the one the game's clock
    // counts down, also for a white or red card given as a team penalty.
    const TPlayer b9 = game.R.Team_b.Players[8];
    // The two rule durations differ, so a message quoting the other one cannot pass by chance.
    ASSERT_NE(game.R.Rules.deletes_w_dur, game.R.Rules.deletes_b_dur);
    int n = 0;
    for (const TCardKind card : {ckYellow, ckWhite, ckBlue, ckRed}) {
        for (const bool teamPenalty : {false, true}) {
            // A copy of the set-up game per case, so a removal from an earlier case is not still
            // active in Team_b.Deletions.
            TGameLogic fresh{nullptr};
            fresh.R = game.R;
            EventSelection s = Sel(ekPenalties, 10, sideB);
            s.Card = CardNames[card];
            s.Wording = InfringementWordings[3].Text;
            s.PenalisedPlayer = b9;
            s.TeamPenalty = teamPenalty;
            char guid[40];
            std::snprintf(guid, sizeof guid, "{0000BBBB-0000-4000-8000-%012d}", ++n);
            NullSnapshot snapshot;
            const json record = BuildEventRecord(s, fresh, snapshot, guid, clock);
            // Holds the last active removal's seconds, or stays empty when the card removed
            // nobody.
            std::optional<std::uint32_t> counted;
            for (const TDeletion &d : fresh.R.Team_b.Deletions)
                if (d.Active)
                    counted = d.DeleteSeconds;

            const Answer a = Send(record);
            ASSERT_EQ(a.status, 200) << a.body;
            const std::string said = Joined(a.parsed());
            const std::string what = std::string(CardNames[card]) + (teamPenalty ? ", team penalty" : "");
            // Whatever the game counts down must be stated in bold, written by SecondsToMinSec.
            if (counted) {
                EXPECT_NE(said.find("Удаление на <b>" + TGameLogic::SecondsToMinSec(*counted) + "</b>"),
                          std::string::npos)
                    << what << ": " << said;
            } else {
                // With nothing counted, no duration may be stated. A red card must say removal to
                // the end of the match, and any other card a warning.
                EXPECT_EQ(said.find("Удаление на"), std::string::npos) << what << ": " << said;
                EXPECT_NE(said.find(card == ckRed ? "Удаление до конца матча" : "Предупреждение"), std::string::npos)
                    << what << ": " << said;
            }
        }
    }
}

TEST_F(ProgramEvents, ARecordWithoutGuidIsStoredEveryTimeItComes)
{
    // The dialog sends its record with an empty GUID when it could not make one.
    EventSelection s = Sel(ekFreeMessage, 1);
    s.FreeText = "без идентификатора";
    // The empty GUID gives the server nothing to recognise a resend by. So each send is stored,
    // and two sends add two rows.
    const json record = Build(s, "");
    const size_t before = StatsRows();
    ASSERT_EQ(Send(record).status, 200);
    ASSERT_EQ(Send(record).status, 200);
    EXPECT_EQ(StatsRows(), before + 2);
}

} // namespace
