// What the secretary waits for in the logic: a long list answer poured into rows, resuming a long
// game, registering one event; each against the least the same job needs (make bench).

#include <cstdio>
#include <filesystem>
#include <string>

#include "BenchData.h"
#include "PairedRuns.h"
#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "game/EventRegistration.h"
#include "game/GameFilePlatform.h"

using namespace bench;

namespace {

// Each figure takes fifteen measured pairs after RunPairs' one unmeasured warm-up pair. The count
// is odd, so each median is one middle run and not the mean of two.
constexpr int Pairs = 15;

void PourObjectRows()
{
    // The answer text and its parse are both built once, before any pair. The project side
    // therefore times only pouring records that are already parsed into rows, and the baseline
    // times parsing that same text, so the ratio compares pouring against a bare parse.
    const std::string text = PersonObjectsText(10000);
    const TJSON rows = ParseJSON(text);
    const std::string columns = Persons().GetFieldList();
    // PersonsMap captures a pointer to the function-static descriptor, which outlives every run
    // that calls the mapper.
    const TMapMethod map = PersonsMap();
    const TPairedFigure f = RunPairs(
        Pairs,
        [&] {
            // Each run gets a fresh list, so rows never pile up across pairs. Building the list
            // stays outside the stopwatch.
            TMemoryListView list;
            TStopwatch w;
            Persons().FillListColumns(list);
            FillFromJSONArray(rows, list, columns, map);
            const double s = w.Seconds();
            // This check runs after the time is taken, so a wrong pour is only reported on stderr
            // and never changes the figure.
            if (list.Rows.size() != 10000 || list.Rows.back()->SubItems.size() != 5)
                std::fprintf(stderr, "object rows poured wrongly\n");
            return s;
        },
        [&] {
            TStopwatch w;
            const TJSON parsed = TJSON::parse(text);
            const double s = w.Seconds();
            if (parsed.size() != 10000)
                std::fprintf(stderr, "parse went wrong\n");
            return s;
        });
    PrintFigure("10,000 object rows into the memory list", "ordered_json::parse of the answer", f, 1.3);
}

class TNoTransport : public HttpTransport
{
  public:
    // Every request throws ESocketError, so the resumed list and the registration below never get
    // an answer from a backend.
    THttpResponse send(const THttpRequest &) override { throw ESocketError("no backend in the benchmark"); }
};

void ResumeLongGame()
{
    // Where /dev/shm exists, the file sits in memory and the figure is dominated by reading and
    // listing the blocks rather than the disk.
    const auto path = ScratchFolder() / "hockeys-bench-resume.bin";
    WriteLongGame(path.string(), 3000);
    TNoTransport transport;
    THttpClient http(transport);
    std::size_t rows = 0;
    const TPairedFigure f = RunPairs(
        Pairs,
        [&] {
            TStopwatch w;
            TGameRecord r;
            // Opening the file and loading its whole event list both fall inside the stopwatch.
            // The resume figure covers both steps.
            auto file = TGameFile::Open(path.string(), r);
            TEventList list(*file, http);
            list.LoadFromFile();
            // WriteLongGame gives 3,000 event rows. The 1,000 events with n % 3 == 1 carry a
            // second answer, which adds 1,000 rows, for 4,000 in all.
            rows = list.Count();
            return w.Seconds();
        },
        [&] {
            TStopwatch w;
            // The baseline makes one ReadAt of the whole file into a buffer sized from Size().
            auto file = TPlatformFile::Open(path.string(), TPlatformFile::TMode::OpenShared);
            std::string bytes(file->Size(), '\0');
            file->ReadAt(0, bytes.data(), bytes.size());
            return w.Seconds();
        });
    if (rows != 4000) // a first answer takes its event's row, a second one adds a row
        std::fprintf(stderr, "resume listed %zu rows\n", rows);
    char name[96];
    std::snprintf(name, sizeof name, "resume of a 3,000-event game.bin (%.1f MB)",
                  static_cast<double>(std::filesystem::file_size(path)) / 1e6);
    PrintFigure(name, "read() of the whole file", f, 2.0);
    std::filesystem::remove(path);
}

void RegisterEvent()
{
    // On the disk the program writes to: what is measured here is mostly the disk's flush.
    const auto folder = std::filesystem::temp_directory_path();
    const auto gamePath = folder / "hockeys-bench-register.bin", plainPath = folder / "hockeys-bench-plain.bin";
    TNullScoreboard board;
    TGameLogic game(&board);
    StartGame(game);
    // The same game file grows across all sixteen registrations (warm-up plus fifteen pairs), so
    // later ones append to a longer file.
    auto file = TGameFile::Create(gamePath.string(), game.R);
    TNoTransport transport;
    THttpClient http(transport);
    TEventList list(*file, http);
    auto plain = TPlatformFile::Open(plainPath.string(), TPlatformFile::TMode::CreateExclusive);
    std::string bytes;
    int n = 0;
    const TPairedFigure f = RunPairs(
        Pairs,
        [&] {
            // n counts project calls, including the warm-up. Guid(n) is therefore new each time,
            // and 3 * n always takes GameEvent's goal branch. For example, n = 4 gives event 12:
            // side B because 12 is even, author Players[12], assistant Players[13].
            ++n;
            const std::uint64_t before = file->EndOffset();
            const EventSelection sel = GameEvent(game, 3 * n, SystemClock()); // a goal
            TStopwatch w;
            TEventRegistration reg(game, *file, list, 600, SystemClock(), [&] { return Guid(n); });
            reg.Send(sel);
            const double s = w.Seconds();
            // The bytes are sized to how far the game file grew. The baseline thus writes and
            // flushes as many bytes as a registration added. When the baseline runs first in a
            // pair, it uses the previous registration's size, and the warm-up pair sets a size
            // before any measured baseline.
            bytes.assign(file->EndOffset() - before, 'x');
            return s;
        },
        [&] {
            TStopwatch w;
            // The baseline appends at the plain file's current end, so the file grows like the
            // game file does.
            plain->WriteAt(plain->Size(), bytes.data(), bytes.size());
            plain->Flush();
            return w.Seconds();
        });
    PrintFigure("registration: build + both blocks durable", "one write + flush of the same bytes", f, 2.0);
    // Both files are closed before they are removed.
    file.reset();
    plain.reset();
    std::filesystem::remove(gamePath);
    std::filesystem::remove(plainPath);
}

void GameTick()
{
    TNullScoreboard board;
    TGameLogic game(&board);
    StartGame(game);
    constexpr int ticks = 100000;
    TStopwatch w;
    for (int i = 0; i < ticks; ++i)
        game.Update();
    // Total seconds over 100,000 ticks, scaled to microseconds. For example, 0.25 s prints 2.500
    // us per tick.
    std::printf("%-52s %8.3f us  (no baseline: a tick is the engine's own work)\n", "one game clock tick",
                w.Seconds() / ticks * 1e6);
}

} // namespace

int main()
{
    PrintHeader("hockeys core");
    PourObjectRows();
    ResumeLongGame();
    RegisterEvent();
    GameTick();
    return 0;
}
