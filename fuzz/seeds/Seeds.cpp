// Writes the first corpus of every fuzz target from what the program and its tests really make:
// the hand-made game file of the game-file tests and files the engine writes, event records of
// every kind with the answers the real server gives them, the item lists of the list requests,
// and the requests the program sends to a league holding the demo data.
//
//   fuzz_seeds <folder>     writes <folder>/<target>/<n> for every target

#include "game/EngineTestKit.h"
#include "game/HandMadeGameFile.h"

#include "backend/kestalJSON.h"
#include "game/EventList.h"
#include "game/GameEvents.h"
#include "game/GameFile.h"
#include "server/Api.h"
#include "server/Database.h"
#include "server/Demo.h"
#include "server/HttpError.h"
#include "server/MatchActions.h"
#include "server/Schema.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

namespace fs = std::filesystem;
namespace srv = hockeys::server;

namespace {

// Writes each seed of one fuzz target as its own file in folder/target, named "seed-1", "seed-2"
// and so on in the order the seeds are added.
class TSeeds
{
  public:
    // create_directories also makes the parent folder, and a folder left by an earlier run is
    // reused rather than treated as an error.
    TSeeds(const fs::path &folder, const std::string &target) : FFolder(folder / target)
    {
        fs::create_directories(FFolder);
    }
    void Add(const std::string &bytes)
    {
        // The counter is raised before the name is built, so the first seed is "seed-1", and trunc
        // overwrites a seed of the same number left from an earlier run.
        std::ofstream out(FFolder / ("seed-" + std::to_string(++FCount)), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    std::size_t Count() const { return FCount; }

  private:
    fs::path FFolder;
    std::size_t FCount = 0;
};

// Reads in binary mode so the game file's bytes come back exactly as written, with no newline
// translation.
std::string ReadAll(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One fixed GUID for every event built from Selections, so repeated runs produce the same seed
// bytes.
const std::string Guid = "{11111111-2222-3333-4444-555555555555}";

// A snapshot sink that discards what it is given, so BuildEvent can run with no game file behind
// it.
class TNoSnapshot : public IEventSnapshotSink
{
  public:
    void WriteSnapshot(const std::string &, const TGameRecord &) override {}
};

// One selection of every kind, filled the way the registration dialog fills it.
std::vector<EventSelection> Selections(TEngineKit &k)
{
    // Sets only the kind and the minute; each caller below fills in the fields its kind needs and
    // leaves the rest at their defaults.
    const auto sel = [](TEventKind kind, std::uint32_t minutes) {
        EventSelection s;
        s.Kind = kind;
        s.TimeMinutes = minutes;
        return s;
    };
    // The player indices below take players from the rosters of the game the kit holds.
    const TGameRecord &r = k.Game.R;
    std::vector<EventSelection> all;
    auto goal = sel(ekGoals, 10);
    goal.Team = sideA;
    goal.GoalAuthor = r.Team_a.Players[1];
    goal.GoalAssistant = r.Team_a.Players[2];
    goal.GoalWording = 0;
    all.push_back(goal);
    auto own = sel(ekGoals, 12);
    own.Team = sideB;
    own.GoalAuthor = r.Team_b.Players[0];
    own.GoalWording = OwnGoalWording;
    all.push_back(own);
    auto card = sel(ekPenalties, 20);
    card.Team = sideB;
    card.Card = CardNames[ckBlue];
    card.Wording = InfringementWordings[3].Text;
    card.PenalisedPlayer = r.Team_b.Players[1];
    all.push_back(card);
    auto team = sel(ekPenalties, 21);
    team.Team = sideA;
    team.Card = CardNames[ckYellow];
    team.TeamPenalty = true;
    all.push_back(team);
    auto corner = sel(ekGameEvents, 22);
    corner.Team = sideA;
    corner.Case = GameEventCases[0].Text;
    all.push_back(corner);
    auto timeout = sel(ekTime, 30);
    timeout.TimeoutSide = TimeoutSides[1];
    all.push_back(timeout);
    auto compensated = sel(ekTime, 44);
    compensated.CompensatedTime = true;
    compensated.CompensatedEntry = CompensatedTimes[2];
    all.push_back(compensated);
    auto keeper = sel(ekSubstitution, 50);
    keeper.Team = sideB;
    keeper.Goalkeeper = r.Team_b.Players[1];
    all.push_back(keeper);
    auto shot = sel(ekPenaltyShots, 95);
    shot.Team = sideB;
    shot.Shooter = r.Team_b.Players[0];
    shot.Result = ResultScored;
    all.push_back(shot);
    auto message = sel(ekFreeMessage, 60);
    // Markup and Cyrillic text give the tag-stripping and UTF-8 paths something to work on.
    message.FreeText = "Перерыв <b>на уборку</b> льда";
    all.push_back(message);
    return all;
}

// Event texts of every kind, built by the program's own builder, for the protocol given.
std::vector<std::string> EventTexts(const std::string &tournament, const std::string &protocol)
{
    // Each call starts from a fresh kit, so the texts depend only on the tournament and protocol
    // passed in.
    TEngineKit k;
    k.Game.R.Tournament.Set(tournament);
    k.Game.R.Protocol.Set(protocol);
    k.Play(1, 600, 600);
    std::vector<std::string> texts;
    TNoSnapshot snapshot;
    for (const EventSelection &s : Selections(k))
        texts.push_back(BuildEvent(s, k.Game, snapshot, Guid));
    // Start, end and player-return records are built directly because Selections has no entry for
    // them.
    texts.push_back(EventText(CommonEventRecord(ModeStart, k.Game.R, Guid)));
    texts.push_back(EventText(CommonEventRecord(ModeEnd, k.Game.R, Guid)));
    texts.push_back(EventText(PlayerReturnRecord(k.Game.R, k.Game.R.Team_a, k.Game.R.Team_a.Players[0], Guid)));
    return texts;
}

// Lines are joined with a bare "\n", not CRLF. For example, Request("GET /x", {"a: b"}) gives "GET
// /x\na: b\n\n", with an empty body after the blank line.
std::string Request(const std::string &line, const std::vector<std::string> &headers = {}, const std::string &body = {})
{
    std::string r = line + "\n";
    for (const std::string &h : headers)
        r += h + "\n";
    return r + "\n" + body;
}

void GameFiles(const fs::path &folder, const fs::path &scratch)
{
    TSeeds seeds(folder, "game_file");
    const std::string handmade = handmade::File();
    seeds.Add(handmade);
    seeds.Add(handmade.substr(0, handmade.size() - 7));         // a tail cut by a crash
    seeds.Add(handmade.substr(0, handmade::ActionAt + 85 + 3)); // a header whole, its text cut
    seeds.Add(handmade.substr(0, FirstBlockOffset));            // a record and no block
    seeds.Add("GAME" + std::string(100, '\0'));                 // shorter than the record

    // A game as the engine writes it: snapshots, events, answers, a delivered and a removed one.
    TEngineKit k;
    k.Game.R.Protocol.Set("p-1");
    k.Play(1, 600, 600);
    const fs::path path = scratch / "seed.bin";
    // Removed first so that Create starts a new file instead of meeting one from an earlier run.
    fs::remove(path);
    {
        // The inner scope closes the game file before ReadAll reads it back.
        auto file = TGameFile::Create(path.string(), k.Game.R);
        TGameFileSnapshot snapshot(*file);
        std::uint32_t n = 0;
        for (const EventSelection &s : Selections(k)) {
            // For n = 0 this gives "{11111111-2222-3333-4444-000000000000}": eleven zeros followed
            // by the last digit of n.
            const std::string guid = "{11111111-2222-3333-4444-" + std::string(11, '0') + std::to_string(n % 10) + "}";
            const std::uint32_t at =
                file->WriteActionToStream(0, guid, btAction, BuildEvent(s, k.Game, snapshot, guid));
            // n = 0 is answered and delivered, n = 1 answered and removed, n = 2 left as an
            // unanswered action, and n = 3 delivered; the loop stops after four events.
            if (n % 3 != 2) {
                file->WriteActionToStream(at, guid, btAnswer, std::to_string(n + 1) + "|10:00\r\nПринято");
                file->SetBlockType(at, n % 3 == 0 ? btDelivered : btRemoved);
            }
            if (++n == 4)
                break;
        }
        // The game record is written again after the event blocks, so the seed reflects the game
        // as it stood at the end.
        file->WriteGameToStream(k.Game.R);
    }
    const std::string written = ReadAll(path);
    seeds.Add(written);
    // Dropping the last 40 bytes cuts into the tail of the file the engine wrote.
    seeds.Add(written.substr(0, written.size() - 40));
}

void EventAndAnswers(const fs::path &folder, srv::Database &db)
{
    TSeeds seeds(folder, "event_texts");
    // Only the first protocol is used. With no protocols, "p-1" and "t-1" are used instead.
    const auto protocols = db.Select({"protocols", {}, {}, 1});
    const std::string protocol = protocols.empty() ? "p-1" : protocols.front().id;
    const auto tournament = protocols.empty() ? srv::json() : srv::json::parse(protocols.front().body)["tournament"];
    const std::string tournamentId =
        tournament.is_object() && tournament.contains("_ID") ? tournament["_ID"].get<std::string>() : "t-1";
    for (const std::string &text : EventTexts(tournamentId, protocol)) {
        // The default answer lets a refused event still yield a seed made of a text, a NUL byte
        // and an answer.
        std::string answer = R"(["Принято"])";
        try {
            answer = srv::HandleAction(db, srv::json::parse(text)).dump();
        } catch (const srv::HttpError &e) {
            std::cerr << "fuzz_seeds: the server refused an event (" << e.what() << ")\n";
        }
        seeds.Add(text + std::string(1, '\0') + answer);
    }
    // The explicit length keeps the NUL and the answer after it, which a constructor reading up to
    // the first NUL would drop. The event text repeats the "time" key.
    seeds.Add(std::string("{\"time\": 5, \"action\": \"2. Штрафы\", \"time\": 7}\0[\"a|b\", 12, null]", 60));
    seeds.Add(std::string("[1, 2]\0{\"res\": true}", 21));
}

void Items(const fs::path &folder)
{
    TSeeds seeds(folder, "items");
    // The first byte picks the separator: 0 ",", 1 "=", 2 ".", 3 ";", 4 " ", 5 "&".
    const std::pair<char, std::string> lists[] = {
        {1, "completed=1"},
        {0, "play_date=desc,play_time=desc"},
        {0, "_ID,name"},
        {0, "is_player=1,\"team=a,b\"=2"},
        {2, "applies-for-tournament.players.player;player_num"},
        {3, "player;player_num"},
        {0, "\"a,b\",c"},
        {0, "a=1,b=2"},
        {4, "Иванов Иван Иванович"},
        {0, "\\\"a,b\\\\\",c"},
        {5, "&filters[protocol]=p-1&orderBy[name]=asc&"},
        {0, "2021-03-04"},
        {0, "19:30:00"},
        {0, "2021-03-04 19:30:00"},
        {0, "1800-01-01T12:00"},
    };
    // The first byte is the separator's number from the table above, not the separator character
    // itself.
    for (const auto &[sep, text] : lists)
        seeds.Add(std::string(1, sep) + text);
}

void ServerRequests(const fs::path &folder, srv::Database &db)
{
    TSeeds seeds(folder, "server_request");
    // The Api keeps uploads under folder/storage; main removes that folder at the end.
    srv::Api api(db, (folder / "storage").string());
    // Sends a GET straight to the Api without a network. Only these requests are executed; the
    // seeds added below are just written to disk.
    const auto get = [&](const std::string &target) {
        httplib::Request req;
        req.method = "GET";
        req.target = req.path = target;
        return api.Handle(req);
    };
    const std::string columns = "columns: _ID,name";
    std::string protocol, person;
    for (const srv::CollectionSchema &c : srv::Collections()) {
        // One list request per collection, carrying columns, array and limit as header lines.
        seeds.Add(Request("GET /apiv1/" + c.name + "?&", {columns, "array: _ID,name", "limit: 50"}));
        const srv::Reply list = get("/apiv1/" + c.name);
        // Parsing without exceptions turns a body that is not JSON into a non-array, so that
        // collection is skipped instead of aborting the run.
        const srv::json rows = srv::json::parse(list.body, nullptr, false);
        if (!rows.is_array() || rows.empty())
            continue;
        // The first row serves as the sample for the GET, PUT and DELETE seeds of its collection.
        srv::json record = rows.front();
        const std::string id = record.value("_ID", std::string());
        if (c.name == "protocols")
            protocol = id;
        if (c.name == "persons")
            person = id;
        seeds.Add(Request("GET /apiv1/" + c.name + "/" + id));
        // Without _ID the record becomes a body for creation; the same body is also sent
        // pretty-printed to the id's own path.
        record.erase("_ID");
        seeds.Add(Request("PUT /apiv1/" + c.name, {"Content-Type: application/json; charset=utf-8"}, record.dump()));
        seeds.Add(Request("PUT /apiv1/" + c.name + "/" + id, {}, record.dump(4)));
        seeds.Add(Request("DELETE /apiv1/" + c.name + "/" + id));
    }
    seeds.Add(Request("GET /apiv1/persons?&filters[is_player]=1&orderBy[last_name]=asc&orderBy[first_name]=desc&",
                      {"columns: _ID,last_name,first_name,birth_date,team.name", "limit: 10"}));
    seeds.Add(Request("GET /apiv1/protocols?&filters[completed]=0&orderBy[play_date]=desc&orderBy[play_time]=desc&",
                      {"columns: _ID,name,play_date,team_a.name"}));
    seeds.Add(Request("GET /apiv1/applies-for-tournament.teams?&filters[_ID]=x&", {columns}));
    seeds.Add(Request("GET /apiv1/persons?filters%5Blast_name%5D=%D0%98%D0%B2%D0%B0%D0%BD%D0%BE%D0%B2"));
    // If no protocol row was found, protocol is empty and these paths end at the slash.
    seeds.Add(Request("GET /hockey-match/protocol/" + protocol));
    seeds.Add(Request("GET /hockey-match/remove-protocol-events/" + protocol));
    seeds.Add(Request("GET /hockey-match/remove-event/11111111-2222-3333-4444-555555555555"));
    seeds.Add(Request("POST /storage", {"Content-Type: multipart/form-data; boundary=x"}, "\xFF\xD8\xFF\xE0 photo"));
    seeds.Add(Request("GET /storage/0123456789abcdef01234567"));
    seeds.Add(Request("GET /apiv1/stats_results?&filters[protocol]=" + protocol + "&", {columns}));
    (void)person;
    // Reads the protocol back to find its tournament, falling back to "t-1" when the body has
    // none.
    const auto tournament = srv::json::parse(get("/apiv1/protocols/" + protocol).body, nullptr, false);
    const std::string tournamentId =
        tournament.is_object() && tournament.contains("tournament") && tournament["tournament"].is_object()
            ? tournament["tournament"].value("_ID", std::string("t-1"))
            : "t-1";
    for (const std::string &text : EventTexts(tournamentId, protocol))
        seeds.Add(Request("PUT /hockey-match/action", {"Content-Type: application/json; charset=utf-8"}, text));
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: fuzz_seeds <folder>\n";
        return 2;
    }
    const fs::path folder = argv[1];
    const fs::path scratch = folder / "scratch";
    // Clears files left over from an earlier run before the new databases and game file are made.
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    try {
        GameFiles(folder, scratch);
        Items(folder);
        {
            // The scope closes this database before the second league is opened.
            srv::Database db((scratch / "seed-league.db").string());
            srv::FillDemoLeague(db);
            ServerRequests(folder, db);
        }
        {
            // A league of its own: the events sent above are stored there and would only be
            // answered again.
            srv::Database db((scratch / "seed-events.db").string());
            srv::FillDemoLeague(db);
            EventAndAnswers(folder, db);
        }
    } catch (const std::exception &e) {
        std::cerr << "fuzz_seeds: " << e.what() << "\n";
        return 1;
    }
    fs::remove_all(scratch);
    // Removes the storage folder the Api wrote to, so only target folders remain.
    fs::remove_all(folder / "storage");
    return 0;
}
