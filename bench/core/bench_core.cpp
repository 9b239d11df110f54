// What the secretary waits for: pouring a long list answer into a list, one tick of the game
// clock, and reading back the journal of a long game when it is resumed.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "backend/kestalJSON.h"
#include "framework/EntryRecordClass.h"
#include "framework/MemoryTargets.h"
#include "game/GameFile.h"
#include "game/GameLogic.h"

namespace {

TJSON PersonRows(int Count)
{
    TJSON rows = TJSON::array();
    for (int i = 0; i < Count; ++i)
        rows.push_back({std::to_string(i), "Петров Кирилл Николаевич " + std::to_string(i), "1999-04-0" +
                        std::to_string(1 + i % 9), "Архангельск", true, false, i % 7 == 0});
    return rows;
}

void PourPersonList(benchmark::State &state)
{
    const TJSON rows = PersonRows(static_cast<int>(state.range(0)));
    TEntryRecordClass persons(true);
    persons.Columns->AddField("_ID");
    persons.Columns->AddColumn(MakeColumn("name", "Имя", 250, taLeftJustify));
    persons.Columns->AddColumn(MakeColumn("birthday", "День рождения", 150, taCenter, "Date"));
    persons.Columns->AddColumn(MakeColumn("city", "Город", 180, taLeftJustify));
    persons.Columns->AddColumn(MakeColumn("is_player", "Игрок", 60, taCenter, "PrettyBool"));
    persons.Columns->AddColumn(MakeColumn("is_trainer", "Тренер", 60, taCenter, "PrettyBool"));
    persons.Columns->AddColumn(MakeColumn("is_judge", "Судья", 60, taCenter, "PrettyBool"));
    const std::string columns = persons.GetFieldList();
    const TMapMethod format = [&persons](int Index, const TJSON &Input, std::string &Result) {
        persons.FormatValue(Index, Input, Result);
    };
    for (auto _ : state) {
        TMemoryListView list;
        FillFromJSONArray(rows, list, columns, format);
        benchmark::DoNotOptimize(list.Rows.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(PourPersonList)->Arg(10000)->Unit(benchmark::kMillisecond);

class TNullScoreboard : public IScoreboardSink
{
  public:
    void SetText(const std::string &, const std::string &Text) override { benchmark::DoNotOptimize(Text.data()); }
};

void GameTick(benchmark::State &state)
{
    TNullScoreboard board;
    TGameLogic game(&board);
    game.NotifyFn = [](const std::string &, const std::string &, const std::string &, std::uint8_t) {};
    game.R.Team_a.Name.Set("Водник");
    game.R.Team_b.Name.Set("Енисей");
    game.R.State = gsPlaying;
    game.R.Rules.period_1_dur = 2700;
    for (auto _ : state)
        game.Update();
}
BENCHMARK(GameTick);

void ResumeLongJournal(benchmark::State &state)
{
    const auto path = std::filesystem::temp_directory_path() / "hockeys-bench-game.bin";
    TGameRecord record{};
    {
        auto file = TGameFile::Create(path.string(), record);
        const std::string guid = "{0F8FAD5B-D9CB-469F-A165-70867728950E}";
        const std::string event = "{\n\"GUID\": \"" + guid + "\",\n\"action\": \"1. Голы\",\n\"time\": 1234\n}";
        for (int i = 0; i < state.range(0); ++i) {
            file->WriteGameRecordToStream(0, guid, record);
            const auto offset = file->WriteActionToStream(0, guid, btAction, event);
            file->WriteActionToStream(offset, guid, btAnswer, "3|20:34\r\nГол! Счёт 1:0");
        }
    }
    for (auto _ : state) {
        auto file = TGameFile::Open(path.string(), record);
        benchmark::DoNotOptimize(file->ReadBlocks().Blocks.size());
    }
    std::filesystem::remove(path);
}
BENCHMARK(ResumeLongJournal)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
