// How fast the server answers what the program asks most: long lists, one record, a save, a game event.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "server/ApiClient.h"

using namespace hockeys::test;

namespace {

// One demo league for all benchmarks, with `Persons` extra players so lists are long.
ServerProcess &Server()
{
    static std::unique_ptr<ServerProcess> server = [] {
        ServerOptions o;
        o.demo = true;
        if (!std::getenv("HOCKEYS_SERVER"))
            o.binary = HOCKEYS_SERVER_BINARY;
        auto s = std::make_unique<ServerProcess>(o);
        ApiClient api(*s);
        for (int i = 0; i < 5000; ++i)
            api.Create("persons", json{{"name", "Игрок " + std::to_string(i)},
                                       {"first_name", "Игрок"},
                                       {"is_player", i % 3 != 0},
                                       {"city", "Город " + std::to_string(i % 40)}});
        return s;
    }();
    return *server;
}

void BM_ListPersonsOrdered(benchmark::State &state)
{
    ApiClient api(Server());
    size_t rows = 0;
    for (auto _ : state)
        rows = api.List("persons", "&filters[is_player]=1&&orderBy[name]=asc", "_ID,name").parsed().size();
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_ListPersonsOrdered)->Unit(benchmark::kMillisecond);

void BM_ReadProtocol(benchmark::State &state)
{
    ApiClient api(Server());
    const std::string id = api.List("protocols", "&&", "_ID").parsed()[0][0];
    for (auto _ : state)
        benchmark::DoNotOptimize(api.Read("protocols", id));
}
BENCHMARK(BM_ReadProtocol)->Unit(benchmark::kMillisecond);

void BM_CreateRecord(benchmark::State &state)
{
    ApiClient api(Server());
    for (auto _ : state)
        benchmark::DoNotOptimize(api.Create("stadiums", json{{"name", "Стадион"}}));
}
BENCHMARK(BM_CreateRecord)->Unit(benchmark::kMillisecond);

void BM_GameEvent(benchmark::State &state)
{
    ApiClient api(Server());
    const std::string protocol = api.List("protocols", "&&", "_ID").parsed()[1][0];
    long n = 0;
    for (auto _ : state) {
        char guid[40];
        std::snprintf(guid, sizeof guid, "{BE000000-0000-0000-0000-%012ld}", ++n);
        json e{{"GUID", guid},           {"action", "0. Common"},     {"time", n},
               {"tournament", Ref("t")}, {"protocol", Ref(protocol)}, {"round", 1},
               {"mode", "custom"},       {"text", "Сообщение"}};
        if (api.Put("/hockey-match/action", e).status != 200)
            state.SkipWithError("event refused");
    }
}
BENCHMARK(BM_GameEvent)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
