// hockeys-journal run as a program, on files the engine wrote and on files made by hand.

#include "game/EngineTestKit.h"
#include "game/GameFile.h"
#include "game/HandMadeGameFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <functional>
#ifndef _WIN32
#include <sys/wait.h>
#endif

using nlohmann::ordered_json;
using namespace handmade;

namespace {

// The outcome of one run of the journal tool: Code is its exit status, or -1 when the process did
// not exit normally, and Out and Err hold everything it wrote to standard output and standard
// error.
struct TRun
{
    int Code;
    std::string Out, Err;
};

// Runs the tool named by HOCKEYS_JOURNAL with args pasted in unquoted, so callers quote paths
// themselves. Both output streams are redirected into files inside dir and read back after the
// tool exits. This keeps them apart, so a test can require an empty stdout alongside a message on
// stderr.
TRun Journal(const TTempDir &dir, const std::string &args)
{
    const char *tool = std::getenv("HOCKEYS_JOURNAL");
    // Without the variable there is no program to run, so the test stops with an exception instead
    // of reporting a misleading exit code.
    if (!tool)
        throw std::runtime_error("HOCKEYS_JOURNAL is not set");
    const std::string out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string command = "\"" + std::string(tool) + "\" " + args + " >\"" + out + "\" 2>\"" + err + "\"";
    int status = std::system(command.c_str());
#ifndef _WIN32
    // On POSIX, std::system returns a wait status, not the exit code. The macros extract the code,
    // and a run ended by a signal becomes -1 so it can never pass as 0, 1 or 2.
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return {status, Read(out), Read(err)};
}

// Member names in stored order. ordered_json keeps the order in which the tool printed them, so
// comparing these lists checks the output layout as well as its content.
std::vector<std::string> Keys(const ordered_json &obj)
{
    std::vector<std::string> keys;
    for (const auto &[k, v] : obj.items())
        keys.push_back(k);
    return keys;
}

} // namespace

TEST(Journal, DumpsAHandMadeFile)
{
    TTempDir dir("journal-dump");
    Write(dir / "game.bin", File());
    const TRun run = Journal(dir, "dump \"" + (dir / "game.bin") + "\"");
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Err, "");
    const ordered_json j = ordered_json::parse(run.Out);
    // An intact file reports exactly these three top-level members, and "damaged" is null rather
    // than absent.
    EXPECT_EQ(Keys(j), (std::vector<std::string>{"record", "blocks", "damaged"}));
    EXPECT_TRUE(j["damaged"].is_null());

    const ordered_json &r = j["record"];
    EXPECT_EQ(Keys(r),
              (std::vector<std::string>{"Tournament", "Protocol", "Team_a", "Team_b", "Rules", "State", "period_index",
                                        "TotalGameTime", "PeriodTime", "PausedTime", "NotifiesPassed"}));
    EXPECT_EQ(r["Tournament"], "t1");
    EXPECT_EQ(r["Protocol"], "p42");
    EXPECT_EQ(r["State"], 2);
    EXPECT_EQ(r["period_index"], 101);
    EXPECT_EQ(r["TotalGameTime"], 5000);
    EXPECT_EQ(r["PeriodTime"], 123);
    EXPECT_EQ(r["PausedTime"], 45);
    EXPECT_EQ(r["NotifiesPassed"], 7);

    const ordered_json &a = r["Team_a"];
    EXPECT_EQ(Keys(a), (std::vector<std::string>{"ID", "Name", "PrimaryTrainer", "Score", "PlayersCount", "Players",
                                                 "Deletions"}));
    EXPECT_EQ(a["Name"], "Енисей");
    EXPECT_EQ(a["PrimaryTrainer"], (ordered_json{{"ID", "c1"}, {"Name", "Тренер"}}));
    // Comparing the dumped text checks the names, the order and the values of every score member
    // in one assertion.
    EXPECT_EQ(a["Score"].dump(), R"({"Score":3,"_pen_time_person":270,"_pen_time_command":120,"_grad":4,)"
                                 R"("_free":0,"_12m":0,"_out_game":0,"_timeouts":1})");
    EXPECT_EQ(a["PlayersCount"], 2);
    ASSERT_EQ(a["Players"].size(), 2u);
    EXPECT_EQ(a["Players"][0].dump(), R"({"ID":"pa7","Name":"Игрок","Num":7,"is_Captain":true,"is_goalkeeper":false})");
    EXPECT_EQ(a["Players"][1]["Num"], -1);
    EXPECT_EQ(a["Players"][1]["is_goalkeeper"], true);
    ASSERT_EQ(a["Deletions"].size(), 9u);
    const ordered_json &d = a["Deletions"][1];
    EXPECT_EQ(Keys(d), (std::vector<std::string>{"Active", "Player", "TeamPenalty", "SecondsLeft", "DeleteSeconds",
                                                 "DisableReleasePlayerAfterGoal"}));
    EXPECT_EQ(d["Active"], true);
    EXPECT_EQ(d["Player"]["ID"], "pa7");
    EXPECT_EQ(d["SecondsLeft"], -5);
    EXPECT_EQ(d["DeleteSeconds"], 300);
    EXPECT_EQ(d["DisableReleasePlayerAfterGoal"], true);
    EXPECT_EQ(a["Deletions"][0]["Active"], false);
    EXPECT_EQ(r["Team_b"]["Name"], "Динамо");
    EXPECT_EQ(r["Team_b"]["Players"], ordered_json::array());

    EXPECT_EQ(
        r["Rules"].dump(),
        R"({"period_cnt":3,"period_1_dur":2700,"period_2_dur":0,"period_3_dur":0,"overtime":true,)"
        R"("overtime_1_dur":0,"overtime_2_dur":600,"timeout_dur":0,"compensate_timeout_dur":0,"timeouts":-1,)"
        R"("deletes_w_dur":0,"deletes_b_dur":600,"countdown_on_third_delete":false,"exit_deleted_on_goal":true})");

    const ordered_json &b = j["blocks"];
    ASSERT_EQ(b.size(), 3u);
    // The text member is shown as JSON-escaped text, so the quotes inside it appear as \" and the
    // ё passes through unchanged.
    EXPECT_EQ(b[0].dump(), R"({"offset":11396,"length":103,"parent":0,"guid":")" + Guid1 +
                               R"(","type":160,"text":"{\"a\":\"ё\"}"})");
    EXPECT_EQ(Keys(b[1]), (std::vector<std::string>{"offset", "length", "parent", "guid", "type", "record"}));
    EXPECT_EQ(b[1]["record"]["TotalGameTime"], 4000);
    EXPECT_EQ(b[1]["record"]["Team_a"]["Name"], "Енисей");
    // The third block's parent is the offset of the first action, which is how an answer is tied
    // to the event it answers.
    EXPECT_EQ(b[2]["parent"], ActionAt);
    EXPECT_EQ(b[2]["text"], "1|00:10\r\nПринято");
}

namespace {

// A game written by the engine: the start of the match, a goal, a removed event, an undelivered one.
void WriteEngineGame(const std::string &path)
{
    // The lambda keeps the order the engine uses: the record is written before the effects run, so
    // each snapshot holds the state before its event. The action is first written as btAction and
    // only then given its final type, and its offset is returned so an answer can point to it.
    TEngineKit kit;
    auto f = TGameFile::Create(path, kit.Game.R);
    // As the event builder does: the snapshot, then the effects, then the record.
    const auto event = [&](const std::string &guid, const std::string &text, std::uint8_t finalType,
                           const std::function<void()> &effects = {}) {
        f->WriteGameRecordToStream(0, guid, kit.Game.R);
        if (effects)
            effects();
        const std::uint32_t at = f->WriteActionToStream(0, guid, btAction, text);
        if (finalType != btAction)
            f->SetBlockType(at, finalType);
        return at;
    };
    const std::uint32_t start =
        event("{00000000-0000-0000-0000-000000000001}",
              "{\n\"GUID\":\"{00000000-0000-0000-0000-000000000001}\",\n\"action\":\"4. Время\",\n"
              "\"match_event\":\"Начало матча\"\n}",
              btDelivered, [&] { kit.Game.ApplyMatchEvent(0, 0, 3); });
    // The answer's parent is the start event's offset, so it is linked to that block.
    f->WriteActionToStream(start, "{00000000-0000-0000-0000-000000000001}", btAnswer, "1|00:03\r\nМатч начат");
    kit.Ticks(60);
    event("{00000000-0000-0000-0000-000000000002}",
          "{\n\"GUID\":\"{00000000-0000-0000-0000-000000000002}\",\n\"action\":\"1. Голы\",\n\"time\":63\n}", btAction,
          [&] { kit.Game.ApplyGoal(sideA, false); });
    // A removed event and the undelivered one after it. Only btAction blocks count as pending, so
    // of the four events only the goal and this last one should be listed.
    event("{00000000-0000-0000-0000-000000000003}", "{\"action\":\"0. Common\",\"mode\":\"custom\"}", btRemoved);
    event("{00000000-0000-0000-0000-000000000004}", "{\"zeta\":1,\"alpha\":2}", btAction);
    // The final record goes into the file's main record, so the dump's "record" shows the state
    // after the goal while the per-event snapshots keep earlier states.
    f->WriteGameToStream(kit.Game.R);
}

} // namespace

TEST(Journal, DumpsAndListsPendingEventsOfAnEngineWrittenGame)
{
    TTempDir dir("journal-engine");
    const std::string path = dir / "game.bin";
    WriteEngineGame(path);

    const TRun dump = Journal(dir, "dump \"" + path + "\"");
    ASSERT_EQ(dump.Code, 0) << dump.Err;
    const ordered_json j = ordered_json::parse(dump.Out);
    EXPECT_EQ(j["record"]["State"], 1);
    EXPECT_EQ(j["record"]["TotalGameTime"], 63);
    EXPECT_EQ(j["record"]["Team_a"]["Score"]["Score"], 1);
    EXPECT_EQ(j["record"]["Team_a"]["Players"].size(), 3u);
    std::vector<int> types;
    for (const auto &b : j["blocks"])
        types.push_back(b["type"]);
    // One entry per write, in file order. The start event gives snapshot, action and answer, and
    // each later event gives a snapshot followed by its action. That makes nine blocks, and 208
    // sits at every position where a record was written.
    EXPECT_EQ(types, (std::vector<int>{208, 161, 176, 208, 160, 208, 192, 208, 160}));
    EXPECT_EQ(j["blocks"][3]["record"]["Team_a"]["Score"]["Score"], 0) << "the snapshot before the goal";

    const TRun pending = Journal(dir, "pending \"" + path + "\"");
    ASSERT_EQ(pending.Code, 0) << pending.Err;
    const ordered_json events = ordered_json::parse(pending.Out);
    // The delivered start event and the removed event are left out, which leaves the goal and the
    // last event.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["action"], "1. Голы");
    EXPECT_EQ(events[0]["time"], 63);
    EXPECT_EQ(events[1].dump(), R"({"zeta":1,"alpha":2})") << "member order kept";
}

TEST(Journal, DamagedTailIsReportedWithExitOne)
{
    TTempDir dir("journal-damaged");
    const std::string path = dir / "game.bin";
    std::string bytes = File();
    // Rewrites one byte of the first action block's header to btAction, so that event becomes
    // pending. The pending branch below then expects it.
    bytes[ActionAt + 84] = static_cast<char>(btAction);
    // Cutting five bytes leaves the answer block incomplete. The tool keeps the two whole blocks
    // before it and exits with 1.
    bytes.resize(bytes.size() - 5); // the answer block cut by a crash
    Write(path, bytes);
    for (const char *command : {"dump", "pending"}) {
        const TRun run = Journal(dir, std::string(command) + " \"" + path + "\"");
        EXPECT_EQ(run.Code, 1) << command;
        EXPECT_NE(run.Err.find("bytes ignored"), std::string::npos) << run.Err;
        const ordered_json j = ordered_json::parse(run.Out);
        if (std::string(command) == "dump") {
            EXPECT_EQ(j["blocks"].size(), 2u);
            EXPECT_EQ(Keys(j["damaged"]), (std::vector<std::string>{"offset", "ignored_bytes", "reason"}));
            EXPECT_EQ(j["damaged"]["offset"], AnswerAt);
            // The count covers everything from the answer block to the end of the already
            // shortened file.
            EXPECT_EQ(j["damaged"]["ignored_bytes"], bytes.size() - AnswerAt);
        } else {
            EXPECT_EQ(j, ordered_json::parse(R"([{"a":"ё"}])"));
        }
    }
}

TEST(Journal, UnparsableActionTextIsListedAsText)
{
    TTempDir dir("journal-text");
    const std::string path = dir / "game.bin";
    {
        TGameRecord r{};
        auto f = TGameFile::Create(path, r);
        f->WriteActionToStream(0, Guid1, btAction, "не JSON");
    }
    const TRun run = Journal(dir, "pending \"" + path + "\"");
    // Text that is not JSON is not an error: the exit code stays 0, the text is listed as a
    // string, and stderr names the block's offset. That offset is the same one the hand-made
    // file's first block sits at.
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(ordered_json::parse(run.Out), ordered_json::parse(R"(["не JSON"])"));
    EXPECT_NE(run.Err.find("11396"), std::string::npos) << run.Err;
}

TEST(Journal, FilesThatAreNoGameAndWrongCommandLinesExitTwo)
{
    TTempDir dir("journal-bad");
    // Three kinds of bad input: an eight-byte file too short to hold a record, a large file with
    // the wrong signature, and a path that does not exist. The command-line errors are no
    // arguments, a command without a path and an unknown command. Every case must exit with 2,
    // write nothing to stdout and name its cause on stderr.
    Write(dir / "short.bin", "GAME1234");
    Write(dir / "text.txt", std::string(20000, 'x'));
    struct Case
    {
        std::string args, err;
    };
    const Case cases[] = {
        {"dump \"" + (dir / "missing.bin") + "\"", "missing.bin"},
        {"pending \"" + (dir / "short.bin") + "\"", "short.bin"},
        {"dump \"" + (dir / "text.txt") + "\"", "signature"},
        {"", "usage"},
        {"dump", "usage"},
        {"verify \"" + (dir / "short.bin") + "\"", "usage"},
    };
    for (const Case &c : cases) {
        const TRun run = Journal(dir, c.args);
        EXPECT_EQ(run.Code, 2) << c.args;
        EXPECT_EQ(run.Out, "") << c.args;
        EXPECT_NE(run.Err.find(c.err), std::string::npos) << c.args << ": " << run.Err;
    }
}

TEST(Journal, BlocksPassedOverAreShownAndTheEventsBehindThemStayPending)
{
    TTempDir dir("journal-skip");
    const std::string path = dir / "game.bin";
    const std::string event = Utf16(u"{\"time\":5,\"action\":\"ok\"}");
    // Each header is 85 bytes. The unknown block ends 91 bytes after ActionAt (85 + 6 payload),
    // and the snapshot block ends 95 bytes after that (85 + 10).
    const std::uint32_t unknownAt = ActionAt, snapshotAt = unknownAt + 85 + 6, eventAt = snapshotAt + 85 + 10;
    Write(path, "GAME" + Record(5000) + BlockHeader(85 + 6, 0, Guid2, 0x11) + "abcdef" +
                    BlockHeader(85 + 10, 0, Guid2, 208) + std::string(10, '\0') +
                    BlockHeader(85 + static_cast<std::uint32_t>(event.size()), 0, Guid1, 160) + event);

    const TRun dump = Journal(dir, "dump \"" + path + "\"");
    ASSERT_EQ(dump.Code, 0) << dump.Err;
    const ordered_json j = ordered_json::parse(dump.Out);
    EXPECT_TRUE(j["damaged"].is_null());
    ASSERT_EQ(j["blocks"].size(), 3u);
    EXPECT_EQ(Keys(j["blocks"][0]), (std::vector<std::string>{"offset", "length", "parent", "guid", "type", "note"}));
    EXPECT_EQ(j["blocks"][0]["type"], 0x11);
    EXPECT_EQ(j["blocks"][0]["offset"], unknownAt);
    EXPECT_EQ(j["blocks"][1]["type"], 208);
    // A ten-byte payload is too short for a record, so the block gets a note instead of a "record"
    // member.
    EXPECT_FALSE(j["blocks"][1].contains("record")) << "ten bytes are no game record";
    EXPECT_NE(j["blocks"][1]["note"].get<std::string>().find("snapshot of 10 bytes"), std::string::npos);
    EXPECT_EQ(j["blocks"][2]["offset"], eventAt);
    EXPECT_EQ(j["blocks"][2]["text"], R"({"time":5,"action":"ok"})");
    EXPECT_NE(dump.Err.find("offset " + std::to_string(unknownAt) + " passed over"), std::string::npos) << dump.Err;

    const TRun pending = Journal(dir, "pending \"" + path + "\"");
    ASSERT_EQ(pending.Code, 0) << pending.Err;
    // Blocks the tool passes over do not hide the valid event that follows them.
    EXPECT_EQ(ordered_json::parse(pending.Out), ordered_json::parse(R"([{"time":5,"action":"ok"}])"));
}

TEST(Journal, AnEventNestedTooDeepIsListedAsTextNotFollowed)
{
    // 50,000 levels would exhaust the stack of any recursive reader or writer.
    TTempDir dir("journal-deep");
    const std::string path = dir / "game.bin";
    {
        TGameRecord r{};
        auto f = TGameFile::Create(path, r);
        // Both events are given the btAction type, so the deep one is listed too. It is listed as
        // its raw 100,000 characters, and the event after it is still parsed.
        f->WriteActionToStream(0, Guid1, btAction, std::string(50000, '[') + std::string(50000, ']'));
        f->WriteActionToStream(0, Guid2, btAction, R"({"time":5})");
    }
    const TRun run = Journal(dir, "pending \"" + path + "\"");
    ASSERT_EQ(run.Code, 0) << run.Err;
    const ordered_json events = ordered_json::parse(run.Out);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_TRUE(events[0].is_string());
    EXPECT_EQ(events[0].get<std::string>().size(), 100000u);
    EXPECT_EQ(events[1], ordered_json::parse(R"({"time":5})"));
    EXPECT_NE(run.Err.find("offset 11396"), std::string::npos) << run.Err;
    // The message gives the limit the nesting exceeded, as well as the block's offset.
    EXPECT_NE(run.Err.find("deeper than 64"), std::string::npos) << run.Err;
}
