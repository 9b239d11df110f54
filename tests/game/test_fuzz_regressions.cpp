// What fuzzing (fuzz/, `make fuzz`) found in the game file, the event texts and the item lists:
// each fault as a case that shows it, and every input a fuzz target once failed on (kept in
// fuzz/regressions/<target>/) replayed through the same target, whose promises are checked here
// too, with a few inputs of our own so the promises are tried even where nothing was found.
#include "HandMadeGameFile.h"

#include "backend/kestalAPI.h"
#include "game/EventList.h"
#include "game/GameFile.h"
#include "targets/FuzzTarget.h"

#include <gtest/gtest.h>

#include <filesystem>
#ifndef _WIN32
#include <sys/wait.h>
#endif

using namespace std::string_literals;

int FuzzGameFile(const std::uint8_t *data, std::size_t size);
int FuzzEventTexts(const std::uint8_t *data, std::size_t size);
int FuzzItems(const std::uint8_t *data, std::size_t size);

namespace {

using FuzzTarget = int (*)(const std::uint8_t *, std::size_t);

void RunTarget(FuzzTarget target, const std::string &input)
{
    try {
        target(reinterpret_cast<const std::uint8_t *>(input.data()), input.size());
    } catch (const fuzz::EBrokenPromise &e) {
        ADD_FAILURE() << "broken promise: " << e.what();
    } catch (const std::exception &e) {
        ADD_FAILURE() << "escaped: " << e.what();
    }
}

// Every file kept for the target.
void Replay(const std::string &name, FuzzTarget target)
{
    const char *source = std::getenv("HOCKEYS_SOURCE_DIR");
    const std::filesystem::path folder = std::filesystem::path(source ? source : ".") / "fuzz" / "regressions" / name;
    if (!std::filesystem::is_directory(folder))
        return;
    for (const auto &entry : std::filesystem::directory_iterator(folder)) {
        SCOPED_TRACE(entry.path().string());
        RunTarget(target, handmade::Read(entry.path()));
    }
}

class TNoBackend : public HttpTransport
{
  public:
    THttpResponse send(const THttpRequest &) override { return {200, "OK", R"(["принято"])"}; }
};

} // namespace

// ---- the faults ----

// A number beyond what a double holds made the JSON parser throw an error of its own kind, past
// every reader that catches JSON errors: hockeys-journal died on such a game file instead of
// listing the event as unreadable, and the resend reported the library's message.
TEST(FuzzFaults, ANumberBeyondADoubleIsAJSONErrorLikeAnyOther)
{
    for (const char *text : {"[1e999]", R"({"time": -7e9166156})", "1E400"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(ParseJSON(text), EJSONParseError);
        EXPECT_THROW(ParseJSONLimited(text), EJSONParseError);
    }

    handmade::TTempDir dir("fuzz-number");
    const std::string path = dir / "game.bin";
    const std::string event = R"({"GUID": "x", "action": "0. Common", "time": 1e999})";
    {
        auto file = TGameFile::Create(path, TGameRecord{});
        TNoBackend backend;
        THttpClient http(backend);
        TEventList list(*file, http);
        list.AppendEvent(handmade::Guid1, event);
        EXPECT_THROW(list.UploadLast(), EJSONParseError);
        EXPECT_EQ(list.Row(0).Status, rsNotSent);
        EXPECT_FALSE(list.InUpload);
    }
    const char *tool = std::getenv("HOCKEYS_JOURNAL");
    ASSERT_NE(tool, nullptr);
    const std::string out = dir / "out.txt", err = dir / "err.txt";
    int status = std::system(
        ("\"" + std::string(tool) + "\" pending \"" + path + "\" >\"" + out + "\" 2>\"" + err + "\"").c_str());
#ifndef _WIN32
    status = WIFEXITED(status) ? WEXITSTATUS(status) : -1; // -1: it died
#endif
    EXPECT_EQ(status, 0) << handmade::Read(err);
    EXPECT_EQ(nlohmann::ordered_json::parse(handmade::Read(out)), nlohmann::ordered_json::array({event}));
    EXPECT_NE(handmade::Read(err).find("holds no readable JSON record"), std::string::npos);
}

// ---- the targets' promises, over kept crashers and inputs of our own ----

TEST(FuzzRegressions, GameFile)
{
    Replay("game_file", FuzzGameFile);
    const std::string file = handmade::File();
    for (const std::string &input :
         {file, file.substr(0, file.size() - 5), file.substr(0, 11396 + 40), std::string("GAME"), std::string()}) {
        SCOPED_TRACE(input.size());
        RunTarget(FuzzGameFile, input);
    }
}

TEST(FuzzRegressions, EventTexts)
{
    Replay("event_texts", FuzzEventTexts);
    for (const std::string &input :
         {"{\"time\": 600, \"action\": \"1. Голы\"}\0[\"Гол! <b>1:0</b>\", \"2|a\\r\\nb\"]"s,
          "{\"time\": 1, \"action\": \"x\", \"time\": \"a\"}\0[]"s, "[1e999]"s, "{\"time\": 5}\0<html>"s}) {
        SCOPED_TRACE(input);
        RunTarget(FuzzEventTexts, input);
    }
}

TEST(FuzzRegressions, Items)
{
    Replay("items", FuzzItems);
    for (const std::string &input : {"\0play_date=desc,play_time=desc"s, "\1a=1"s, "\0\"a,b\",c"s, "\4Иванов Иван"s,
                                     "\0002021-03-04"s, "\0001800-01-01 12:00:00"s}) {
        SCOPED_TRACE(input);
        RunTarget(FuzzItems, input);
    }
}
