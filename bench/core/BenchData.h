#pragma once

// What the benchmarks pour and read: a persons answer as the backend gives it (rows of values when
// the request names its columns, whole records when it does not), the persons descriptor of the
// main window, and a game of 3,000 events written by the event builder itself.

#include <filesystem>
#include <memory>
#include <string>

#include "backend/kestalJSON.h"
#include "framework/EntryRecordClass.h"
#include "game/EventList.h"
#include "game/GameEvents.h"
#include "game/GameFile.h"
#include "game/GameLogic.h"

namespace bench {

inline TEntryRecordClass &Persons()
{
    static TEntryRecordClass persons = [] {
        TEntryRecordClass d(true);
        d.SetCollectionName("persons");
        d.Columns->AddField("_ID");
        d.Columns->AddColumn(MakeColumn("name", "Имя", 250, taLeftJustify));
        d.Columns->AddColumn(MakeColumn("birthday", "День рождения", 150, taCenter, "Date"));
        d.Columns->AddColumn(MakeColumn("city", "Город", 180, taLeftJustify));
        d.Columns->AddColumn(MakeColumn("is_player", "Игрок", 60, taCenter, "PrettyBool"));
        d.Columns->AddColumn(MakeColumn("is_trainer", "Тренер", 60, taCenter, "PrettyBool"));
        d.Columns->AddColumn(MakeColumn("is_judge", "Судья", 60, taCenter, "PrettyBool"));
        return d;
    }();
    return persons;
}

inline std::string PersonName(int i)
{
    return "Петров Кирилл Николаевич " + std::to_string(i);
}

// Rows of values in the order of the descriptor's field list ("columns" header sent).
inline std::string PersonRowsText(int count)
{
    TJSON rows = TJSON::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({"6f1c" + std::to_string(100000 + i), PersonName(i), "1999-04-0" + std::to_string(1 + i % 9),
                        "Архангельск", i % 3 != 0, i % 5 == 0, i % 7 == 0});
    return rows.dump();
}

// Whole records ("columns" header not sent): the fields the list shows and the rest of the record.
inline std::string PersonObjectsText(int count)
{
    TJSON rows = TJSON::array();
    for (int i = 0; i < count; ++i)
        rows.push_back({{"_ID", "6f1c" + std::to_string(100000 + i)},
                        {"name", PersonName(i)},
                        {"first_name", "Кирилл"},
                        {"middle_name", "Николаевич"},
                        {"birthday", "1999-04-0" + std::to_string(1 + i % 9)},
                        {"city", "Архангельск"},
                        {"is_player", i % 3 != 0},
                        {"is_trainer", i % 5 == 0},
                        {"is_judge", i % 7 == 0},
                        {"photo", nullptr}});
    return rows.dump();
}

inline TMapMethod PersonsMap()
{
    const TEntryRecordClass *d = &Persons();
    return [d](int Index, const TJSON &Input, std::string &Result) { d->MapValue(Index, Input, Result); };
}

class TNullScoreboard : public IScoreboardSink
{
  public:
    void SetText(const std::string &, const std::string &) override {}
};

inline void AddPlayer(TTeam &team, const std::string &id, const std::string &name, int num)
{
    TPlayer &p = team.Players[team.PlayersCount++];
    p.ID.Set(id);
    p.Name.Set(name);
    p.Num = num;
}

// A game in its first period with two full rosters.
inline void StartGame(TGameLogic &game)
{
    game.NotifyFn = [](const std::string &, const std::string &, const std::string &, std::uint8_t) {};
    TGameRecord &r = game.R;
    r.Tournament.Set("5f2b9c1e-tournament");
    r.Protocol.Set("5f2b9c1e-protocol");
    r.Team_a.ID.Set("team-a");
    r.Team_a.Name.Set("Водник");
    r.Team_b.ID.Set("team-b");
    r.Team_b.Name.Set("Енисей");
    for (int i = 0; i < 16; ++i) {
        AddPlayer(r.Team_a, "pa" + std::to_string(i), "Иванов Иван Иванович " + std::to_string(i), i + 1);
        AddPlayer(r.Team_b, "pb" + std::to_string(i), "Смирнов Олег Петрович " + std::to_string(i), i + 1);
    }
    r.Rules.period_cnt = 2;
    r.Rules.period_1_dur = 2700;
    r.Rules.period_2_dur = 2700;
    r.Rules.deletes_w_dur = 300;
    r.Rules.deletes_b_dur = 600;
    r.State = gsPlaying;
    r.period_index = 1;
}

inline std::string Guid(int n)
{
    char text[40];
    std::snprintf(text, sizeof text, "{BE000000-0000-0000-0000-%012d}", n);
    return text;
}

// One event of a long game, chosen by its number: goals, corners and free strokes, messages.
inline EventSelection GameEvent(const TGameLogic &game, int n, const IClock &clock)
{
    EventSelection sel;
    sel.OpenedAt = clock.Now();
    sel.TimeMinutes = static_cast<std::uint32_t>(n % 90);
    sel.TimeSeconds = static_cast<std::uint32_t>(n % 60);
    const TSide side = n % 2 ? sideA : sideB;
    const TTeam &team = side == sideA ? game.R.Team_a : game.R.Team_b;
    switch (n % 3) {
    case 0:
        sel.Kind = ekGoals;
        sel.Team = side;
        sel.GoalAuthor = team.Players[n % 16];
        sel.GoalAssistant = team.Players[(n + 1) % 16];
        sel.GoalWording = n % 4;
        break;
    case 1:
        sel.Kind = ekGameEvents;
        sel.Team = side;
        sel.Case = GameEventCases[static_cast<std::size_t>(n % 5)].Text;
        break;
    default:
        sel.Kind = ekFreeMessage;
        sel.FreeText = "Замечание судьи: игра остановлена для осмотра поля у ворот хозяев";
        break;
    }
    return sel;
}

// A game of `events` registered events, as the live game window leaves it: a snapshot and the
// record of each, one or two answers for those delivered, every third still waiting to be sent.
inline void WriteLongGame(const std::string &path, int events)
{
    TNullScoreboard board;
    TGameLogic game(&board);
    StartGame(game);
    auto file = TGameFile::Create(path, game.R);
    TGameFileSnapshot snapshot(*file);
    for (int n = 1; n <= events; ++n) {
        const std::string guid = Guid(n);
        const std::string text = BuildEvent(GameEvent(game, n, SystemClock()), game, snapshot, guid);
        const std::uint32_t at = file->WriteActionToStream(0, guid, btAction, text);
        if (n % 3 == 0)
            continue;
        file->WriteActionToStream(at, guid, btAnswer, std::to_string(n) + "|12:34\r\nСобытие записано в протокол");
        if (n % 3 == 1)
            file->WriteActionToStream(at, guid, btAnswer, std::to_string(n) + "|12:34\r\nСчёт матча: Водник - Енисей");
        file->SetBlockType(at, btDelivered);
    }
    file->WriteGameToStream(game.R);
}

// Writes long files where flushing costs nothing when the machine has a memory file system.
inline std::filesystem::path ScratchFolder()
{
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace bench
