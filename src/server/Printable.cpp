#include "server/Printable.h"

#include <algorithm>
#include <array>
#include <map>

#include "server/EventText.h"
#include "server/ListQuery.h"
#include "server/Records.h"
#include "server/Schema.h"

namespace hockeys::server {

namespace {

std::string Text(const json &doc, const std::string &path)
{
    const json *v = ValueAt(doc, path);
    if (!v || v->is_null())
        return {};
    if (v->is_string())
        return v->get<std::string>();
    if (v->is_boolean())
        return v->get<bool>() ? "да" : "нет";
    if (v->is_number())
        return v->dump();
    return {};
}

// A reference's name, "<_ID>" when the record is gone, empty when nothing is referenced.
std::string RefName(const json &doc, const std::string &member)
{
    const json *v = ValueAt(doc, member);
    if (!v || !v->is_object())
        return {};
    if (v->contains("name") && (*v)["name"].is_string())
        return (*v)["name"].get<std::string>();
    const std::string id = RefId(*v);
    return id.empty() ? std::string() : "<" + id + ">";
}

std::string Date(const std::string &iso)
{
    if (iso.size() != 10)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

long long Number(const json &doc, const char *key)
{
    const json *v = ValueAt(doc, key);
    return v && v->is_number() ? v->get<long long>() : 0;
}

struct RefereeRole
{
    const char *member;
    const char *triple;
    const char *twofold;
};

const std::array<RefereeRole, 8> Referees = {{
    {"primary_judge", "Главный судья", "Судья в поле"},
    {"judge_assistant_1", "Помощник судьи 1", "Судья в поле"},
    {"judge_assistant_2", "Помощник судьи 2", "Судья у ворот"},
    {"secondary_judge", "Резервный судья", "Судья у ворот"},
    {"play_inspector", "Инспектор матча", "Инспектор матча"},
    {"judge_secretary_1", "Секретарь протокола", "Секретарь протокола"},
    {"judge_secretary_2", "Судья-секретарь", "Судья-секретарь"},
    {"judge_informator", "Судья-информатор", "Судья-информатор"},
}};

// Rounds of the game in playing order with the member prefix of their score.
const std::array<std::pair<int, const char *>, 6> Rounds = {{
    {1, "period_1"},
    {2, "period_2"},
    {3, "period_3"},
    {101, "overtime_1"},
    {102, "overtime_2"},
    {200, "shootout"},
}};

void AddLineUp(json &out, const char *side, const json &protocol, const std::string &teamId, const json *result)
{
    int n = 0;
    const json *players = ValueAt(protocol, "players");
    if (players && players->is_array()) {
        for (const auto &entry : *players) {
            if (!entry.is_object() || teamId.empty() || RefId(entry.value("team", json())) != teamId)
                continue;
            ++n;
            const std::string prefix = std::string(side) + "_player_" + std::to_string(n);
            const std::string num = Text(entry, "player_num");
            const std::string name = RefName(entry, "player");
            std::string marks;
            if (entry.value("is_captain", false))
                marks = "К";
            if (entry.value("is_vr", false))
                marks += marks.empty() ? "В" : ", В";
            out[prefix] = num + " " + name + (marks.empty() ? "" : " (" + marks + ")");
            out[prefix + "_num"] = num;
            out[prefix + "_name"] = name;
            out[prefix + "_marks"] = marks;
            std::string score;
            if (result && (*result).contains("players") && (*result)["players"].is_array()) {
                const std::string playerId = RefId(entry.value("player", json()));
                for (const auto &mark : (*result)["players"])
                    if (mark.is_object() && RefId(mark.value("player", json())) == playerId &&
                        RefId(mark.value("team", json())) == teamId)
                        score = Text(mark, "score");
            }
            out[prefix + "_score"] = score;
        }
    }
    out[std::string(side) + "_players_count"] = n;
}

} // namespace

std::optional<json> PrintableProtocol(Database &db, const std::string &protocolId)
{
    const auto stored = db.Find("protocols", protocolId);
    if (!stored)
        return std::nullopt;
    NameCache names(db);
    const json p = ExpandRecord(*FindCollection("protocols"), protocolId, *stored, names);
    json tournament = json::object();
    const std::string tournamentId = RefId(p.value("tournament", json()));
    if (auto t = db.Find("tournaments", tournamentId))
        tournament = ExpandRecord(*FindCollection("tournaments"), tournamentId, *t, names);
    std::optional<json> result;
    for (const auto &r : db.Referring("stats_results", RefIndex::Protocol, protocolId)) {
        result = ExpandRecord(*FindCollection("stats_results"), r.id, r.doc, names);
        break;
    }

    json out = json::object();
    out["protocol_id"] = protocolId;
    out["protocol_num"] = Text(p, "num");
    out["game_name"] = Text(p, "name");
    out["tournament"] = RefName(p, "tournament");
    out["league"] = Text(tournament, "play_league");
    out["organizer"] = Text(tournament, "organizator");
    out["competition_type"] = RefName(tournament, "competition_type");
    out["season"] = RefName(tournament, "season");
    out["date"] = Date(Text(p, "play_date"));
    out["time"] = Text(p, "play_time").substr(0, 5);
    out["city"] = Text(p, "play_city");
    out["stadium"] = RefName(p, "play_area");
    out["weather"] = RefName(p, "play_weather");
    out["spectators"] = Text(p, "play_spectators_cnt");
    out["temperature"] = Text(p, "play_temp");
    out["sex"] = Text(p, "sex");
    out["judgement"] = Text(p, "judgement");
    out["completed"] = p.value("completed", false) ? "да" : "нет";

    const std::string teamA = RefId(p.value("team_a", json())), teamB = RefId(p.value("team_b", json()));
    out["team_a"] = RefName(p, "team_a");
    out["team_a_city"] = teamA.empty() ? "" : Text(db.Find("teams", teamA).value_or(json::object()), "city");
    out["coach_a"] = RefName(p, "coach_a");
    out["team_b"] = RefName(p, "team_b");
    out["team_b_city"] = teamB.empty() ? "" : Text(db.Find("teams", teamB).value_or(json::object()), "city");
    out["coach_b"] = RefName(p, "coach_b");
    const json *resultPtr = result ? &*result : nullptr;
    AddLineUp(out, "team_a", p, teamA, resultPtr);
    AddLineUp(out, "team_b", p, teamB, resultPtr);

    const bool twofold = Text(p, "judgement") == "Двойное";
    for (const auto &ref : Referees) {
        out[ref.member] = RefName(p, ref.member);
        out[std::string(ref.member) + "_role"] = twofold ? ref.twofold : ref.triple;
    }

    // Score by period: the highest score any event reported at the end of each round.
    std::map<int, std::pair<long long, long long>> roundEnd;
    for (const auto &action : db.ActionsOfProtocol(protocolId)) {
        const int round = static_cast<int>(Number(action.event, "round"));
        const auto score = ReportedScore(action.event);
        if (!score || round <= 0)
            continue;
        auto &end = roundEnd[round];
        end.first = std::max(end.first, score->first);
        end.second = std::max(end.second, score->second);
    }
    std::pair<long long, long long> before{0, 0};
    for (const auto &[round, prefix] : Rounds) {
        std::string a, b;
        if (roundEnd.count(round)) {
            const auto end = roundEnd[round];
            const std::pair<long long, long long> now{std::max(before.first, end.first),
                                                      std::max(before.second, end.second)};
            a = std::to_string(now.first - before.first);
            b = std::to_string(now.second - before.second);
            before = now;
        } else if (round <= 3 && round <= std::max(1, std::atoi(Text(tournament, "period_cnt").c_str()))) {
            a = b = "0";
        }
        out[std::string(prefix) + "_score_a"] = a;
        out[std::string(prefix) + "_score_b"] = b;
        out[std::string(prefix) + "_score"] = a.empty() ? "" : a + ":" + b;
    }
    const auto [scoreA, scoreB] = ProtocolScore(db, protocolId);
    out["score_a"] = scoreA;
    out["score_b"] = scoreB;
    out["score"] = std::to_string(scoreA) + ":" + std::to_string(scoreB);
    out["result_exists"] = result ? "да" : "нет";
    out["game_time"] = result ? MinSec(Number(*result, "game_time")) : "";

    std::vector<json> events;
    for (auto &row : db.Referring("stats_events", RefIndex::Protocol, protocolId))
        events.push_back(std::move(row.doc));
    // In the order of the game: an event delivered late (resent after a lost connection) still
    // stands at its own game time; events of one second keep their order of arrival.
    std::stable_sort(events.begin(), events.end(), [](const json &a, const json &b) {
        const auto ka = std::pair{Number(a, "eventTime"), Number(a, "timestamp")};
        const auto kb = std::pair{Number(b, "eventTime"), Number(b, "timestamp")};
        return ka < kb;
    });
    out["events_count"] = static_cast<long long>(events.size());
    for (size_t i = 0; i < events.size(); ++i)
        out["event_" + std::to_string(i + 1)] =
            MinSec(Number(events[i], "eventTime")) + " " + Text(events[i], "eventText");
    return out;
}

} // namespace hockeys::server
