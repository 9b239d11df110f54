/*
 * Builds one flat JSON object of print-ready members for a game protocol, for filling the official
 * protocol's template. PrintableProtocol reads the stored protocol, its tournament, its first
 * stats result, its stats events and its stored actions, then expands the references through one
 * shared NameCache. Helpers write families of numbered members such as team_a_player_3_name, each
 * with a matching _count member, so a template can loop over them. AddPrintExtras runs last
 * because it reads the line-up counts, the marks and the referee members that earlier steps
 * already put into the output.
 */
#include "server/Printable.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>
#include <tuple>

#include "server/EventText.h"
#include "server/ListQuery.h"
#include "server/Records.h"
#include "server/Schema.h"

namespace hockeys::server {

namespace {

// Turns the value at a path into display text: missing or null gives "", strings stay as they are,
// booleans become the two fixed words, numbers use their JSON form, and objects or arrays give "".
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

// Only a ten-character ISO date (YYYY-MM-DD) is rearranged to DD.MM.YYYY by fixed positions; any
// other length comes back unchanged, so an empty date stays empty.
std::string Date(const std::string &iso)
{
    if (iso.size() != 10)
        return iso;
    return iso.substr(8, 2) + "." + iso.substr(5, 2) + "." + iso.substr(0, 4);
}

// A missing or non-numeric member counts as 0, so events without a time sort first and add nothing
// to totals.
long long Number(const json &doc, const char *key)
{
    const json *v = ValueAt(doc, key);
    return v && v->is_number() ? v->get<long long>() : 0;
}

// One referee slot: the protocol member that holds the person, and the role label printed under
// the three-judge or the two-judge system.
struct RefereeRole
{
    const char *member;
    const char *triple;
    const char *twofold;
};

// Iterated in this order both when the members are written and when referee_N lines are numbered,
// so this order sets the printed order.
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

// Numbers the protocol's players that belong to teamId from 1, in stored order, and writes for
// each a combined line plus its _num, _name, _marks and _score parts. With an empty teamId no
// entry matches, so only <side>_players_count = 0 is written.
void AddLineUp(json &out, const char *side, const json &protocol, const std::string &teamId, const json *result)
{
    int n = 0;
    const json *players = ValueAt(protocol, "players");
    if (players && players->is_array()) {
        for (const auto &entry : *players) {
            // The team test must stay the same as in AddPrintExtras' per-player goal loop, because
            // that loop rebuilds these same numbers to reach the matching members.
            if (!entry.is_object() || teamId.empty() || RefId(entry.value("team", json())) != teamId)
                continue;
            ++n;
            const std::string prefix = std::string(side) + "_player_" + std::to_string(n);
            const std::string num = Text(entry, "player_num");
            const std::string name = RefName(entry, "player");
            std::string marks;
            // Captain and the is_vr mark are joined with ", " when both are set; AddPrintExtras
            // later searches _marks for the captain letter.
            if (entry.value("is_captain", false))
                marks = "К";
            if (entry.value("is_vr", false))
                marks += marks.empty() ? "В" : ", В";
            out[prefix] = num + " " + name + (marks.empty() ? "" : " (" + marks + ")");
            out[prefix + "_num"] = num;
            out[prefix + "_name"] = name;
            out[prefix + "_marks"] = marks;
            std::string score;
            // If several result marks match the same player and team, the last one wins; a player
            // without a mark gets an empty score.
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

// ---- Members for the official protocol's tables: the line-up side by side, referees as numbered
// lines, the events in parts, goals, penalties and their totals. Read from the stored events; they
// were checked when they arrived, so a member missing here only leaves its text empty.
namespace {

// Uses the name embedded in the event's reference when it is non-empty; otherwise asks the cache
// for the person, and falls back to "<_ID>" when the person has no name or no longer exists. A
// reference without _ID gives "".
std::string PersonName(const json &event, const char *member, NameCache &names)
{
    const json *v = ValueAt(event, member);
    if (!v || !v->is_object())
        return {};
    if (v->contains("name") && (*v)["name"].is_string() && !(*v)["name"].get<std::string>().empty())
        return PlainText((*v)["name"].get<std::string>());
    const std::string id = RefId(*v);
    if (id.empty())
        return {};
    const auto name = names.Name("persons", id);
    return PlainText(name && !name->empty() ? *name : "<" + id + ">");
}

// "1 - С игры" → "С игры"; "9. Подножка" → "Подножка".
std::string WithoutNumber(const std::string &wording)
{
    size_t i = 0;
    while (i < wording.size() && std::isdigit(static_cast<unsigned char>(wording[i])))
        ++i;
    // Only one to three leading digits count as a number, so text starting with four digits, or
    // text without digits, is kept whole.
    if (i == 0 || i > 3)
        return PlainText(wording);
    // The digits must be followed directly by " - " or ". "; for example "12x" has no separator
    // and is returned whole.
    for (const char *sep : {" - ", ". "})
        if (wording.compare(i, std::strlen(sep), sep) == 0)
            return PlainText(wording.substr(i + std::strlen(sep)));
    return PlainText(wording);
}

// What the stats row's action code means, as a column of the protocol prints it.
std::string EventKind(const std::string &type)
{
    // Keyed by the first two characters, so "1. …" maps to its word, while "10. …" finds no key
    // and goes through WithoutNumber instead.
    static const std::map<std::string, std::string> kinds = {
        {"0.", "Игра"},           {"1.", "Гол"},         {"2.", "Штраф"}, {"3.", "Игровое событие"}, {"4.", "Время"},
        {"5.", "Замена вратаря"}, {"6.", "12-метровый"},
    };
    const auto it = kinds.find(type.substr(0, 2));
    return it != kinds.end() ? it->second : WithoutNumber(type);
}

// The event line in parts, for a table with a column each.
void AddEventParts(json &out, const std::string &key, const json &row)
{
    // Produces <key>_time, <key>_kind and <key>_text from the stats row's eventTime, eventType and
    // eventText.
    out[key + "_time"] = MinSec(Number(row, "eventTime"));
    out[key + "_kind"] = EventKind(Text(row, "eventType"));
    out[key + "_text"] = Text(row, "eventText");
}

// The two teams' _IDs and printed names, used to map an event's team reference to side a or b.
struct PrintSides
{
    std::string teamA, teamB; // _ID
    std::string nameA, nameB;
};

// The team's side ("a", "b" or "") of a team reference in an event.
std::string SideOf(const json &event, const char *member, const PrintSides &sides)
{
    // An empty or unknown team id gives "", so the event is still listed but shows no team name.
    const json *v = ValueAt(event, member);
    const std::string id = v ? RefId(*v) : std::string();
    if (!id.empty() && id == sides.teamA)
        return "a";
    if (!id.empty() && id == sides.teamB)
        return "b";
    return {};
}

// The shirt number of a player in the protocol's line-up, on that team when it is known.
std::string ShirtNumber(const json &protocol, const std::string &playerId, const std::string &teamId)
{
    const json *players = ValueAt(protocol, "players");
    if (playerId.empty() || !players || !players->is_array())
        return {};
    // A number the player has on another team is kept only as a fallback; with an empty teamId the
    // first entry for the player wins.
    std::string any;
    for (const auto &entry : *players) {
        if (!entry.is_object() || RefId(entry.value("player", json())) != playerId)
            continue;
        const std::string num = Text(entry, "player_num");
        if (teamId.empty() || RefId(entry.value("team", json())) == teamId)
            return num;
        if (any.empty())
            any = num;
    }
    return any;
}

// The removal a card gives, as the game counts it: a yellow card warns only (also with the team
// penalty flag); a team penalty or a blue card removes for the blue length, a white card for the
// white one, a red card for the rest of the match. Seconds, or -1 for no timed removal.
long long RemovalSeconds(const json &event)
{
    const std::string card = Text(event, "card");
    const bool teamPenalty = event.value("team_penalty", false);
    // A yellow card with the team penalty flag falls through both tests and yields -1, a warning
    // only.
    if (card != "Желтая карточка" && (teamPenalty || card == "Синяя карточка"))
        return Number(event, "deletes_b_dur");
    if (card == "Белая карточка")
        return Number(event, "deletes_w_dur");
    return -1;
}

void AddPrintExtras(json &out, Database &db, const json &protocol, const std::string &protocolId,
                    const PrintSides &sides, NameCache &names)
{
    // These counts come from AddLineUp, so AddLineUp must run on both sides before this function.
    const long long rowsA = out.value("team_a_players_count", 0LL), rowsB = out.value("team_b_players_count", 0LL);
    out["lineup_rows"] = std::max(rowsA, rowsB);
    for (const char *side : {"team_a", "team_b"}) {
        std::string captain;
        for (long long n = 1; n <= (std::string(side) == "team_a" ? rowsA : rowsB); ++n) {
            const std::string prefix = std::string(side) + "_player_" + std::to_string(n);
            // The captain is the first numbered row whose marks contain the captain letter;
            // without one the member is "".
            if (out.value(prefix + "_marks", std::string()).find("К") != std::string::npos && captain.empty())
                captain = out.value(prefix + "_name", std::string());
        }
        out[std::string(side) + "_captain"] = captain;
    }

    int referees = 0;
    for (const auto &ref : Referees) {
        // Reads the referee names PrintableProtocol wrote under each member name. Empty slots are
        // skipped, so the numbering has no gaps: with only primary_judge and play_inspector set,
        // they become referee_1 and referee_2.
        const std::string name = out.value(ref.member, std::string());
        if (name.empty())
            continue;
        ++referees;
        out["referee_" + std::to_string(referees)] = name;
        out["referee_" + std::to_string(referees) + "_role"] = out.value(std::string(ref.member) + "_role", "");
    }
    out["referees_count"] = referees;

    // Goals and penalties from the events themselves, in the order of the game.
    std::vector<json> actions;
    for (const auto &action : db.ActionsOfProtocol(protocolId))
        actions.push_back(action.event);
    // The stable sort keeps the stored order of actions with equal times; an action without "time"
    // counts as 0 and comes first.
    std::stable_sort(actions.begin(), actions.end(),
                     [](const json &a, const json &b) { return Number(a, "time") < Number(b, "time"); });
    std::map<std::string, int> playerGoals; // "a:<person _ID>"
    long long penaltySeconds[2] = {0, 0};
    int goals = 0, penalties = 0;
    for (const json &e : actions) {
        const std::string action = Text(e, "action");
        const std::string code = action.substr(0, 2);
        // A goal needs action code "1." and a non-empty goal_notify; a shootout-style shot ("6.")
        // counts only with the scored result. Each adds one goal_N family.
        const bool goal = code == "1." && !Text(e, "goal_notify").empty();
        const bool shot = code == "6." && Text(e, "result") == "Забит";
        if (goal || shot) {
            const char *teamMember = goal ? "goal_team" : "team";
            const char *authorMember = goal ? "goal_author" : "player";
            const std::string side = SideOf(e, teamMember, sides);
            const std::string author = RefId(e.value(authorMember, json()));
            const std::string prefix = "goal_" + std::to_string(++goals);
            out[prefix + "_time"] = MinSec(Number(e, "time"));
            out[prefix + "_team"] = side == "a" ? sides.nameA : side == "b" ? sides.nameB : "";
            out[prefix + "_num"] = ShirtNumber(protocol, author, side == "a" ? sides.teamA : sides.teamB);
            out[prefix + "_player"] = PersonName(e, authorMember, names);
            out[prefix + "_assistant"] = goal ? PersonName(e, "goal_assistant", names) : "";
            out[prefix + "_kind"] = goal ? WithoutNumber(Text(e, "goal_notify")) : "12-метровый удар";
            // The score after the event comes from the event's own afterevt fields, not from a
            // running count here.
            out[prefix + "_score"] = Text(e, "afterevt_team_a_score") + ":" + Text(e, "afterevt_team_b_score");
            // An own goal counts for the other team, not for the player who put it in.
            if (!side.empty() && !author.empty() && Text(e, "goal_notify").rfind("5 ", 0) != 0)
                ++playerGoals[side + ":" + author];
        } else if (code == "2.") {
            const std::string side = SideOf(e, "team", sides);
            const std::string player = RefId(e.value("player", json()));
            const std::string prefix = "penalty_" + std::to_string(++penalties);
            // -1 means no timed removal; the duration text then depends on the card, with a red
            // card printing the rest-of-match wording.
            const long long seconds = RemovalSeconds(e);
            const std::string card = Text(e, "card");
            out[prefix + "_time"] = MinSec(Number(e, "time"));
            out[prefix + "_team"] = side == "a" ? sides.nameA : side == "b" ? sides.nameB : "";
            out[prefix + "_num"] = ShirtNumber(protocol, player, side == "a" ? sides.teamA : sides.teamB);
            out[prefix + "_player"] = PersonName(e, "player", names);
            out[prefix + "_card"] = card;
            out[prefix + "_duration"] = seconds >= 0                 ? MinSec(seconds)
                                        : card == "Красная карточка" ? "до конца матча"
                                                                     : "предупреждение";
            out[prefix + "_reason"] =
                (e.value("team_penalty", false) ? "Командный штраф. " : "") + WithoutNumber(Text(e, "form"));
            // Only positive removals of a known side add to the team's penalty total, so warnings
            // and unknown teams leave the totals unchanged.
            if (seconds > 0 && !side.empty())
                penaltySeconds[side == "a" ? 0 : 1] += seconds;
        }
    }
    out["goals_count"] = goals;
    out["penalties_count"] = penalties;
    out["team_a_penalty_time"] = MinSec(penaltySeconds[0]);
    out["team_b_penalty_time"] = MinSec(penaltySeconds[1]);

    // Writes a _goals member for each numbered line-up row, blank when the player scored none.
    // Rows beyond the line-up count are skipped.
    for (const auto &[side, team, rows] : {std::tuple{"a", "team_a", rowsA}, std::tuple{"b", "team_b", rowsB}}) {
        const json *players = ValueAt(protocol, "players");
        const std::string teamId = std::string(side) == "a" ? sides.teamA : sides.teamB;
        long long n = 0;
        if (!players || !players->is_array() || teamId.empty())
            continue;
        for (const auto &entry : *players) {
            // The ++n is reached only for entries of this team, the same ones AddLineUp counted,
            // so n names the same row there.
            if (!entry.is_object() || RefId(entry.value("team", json())) != teamId || ++n > rows)
                continue;
            const auto it = playerGoals.find(std::string(side) + ":" + RefId(entry.value("player", json())));
            out[std::string(team) + "_player_" + std::to_string(n) + "_goals"] =
                it == playerGoals.end() ? std::string() : std::to_string(it->second);
        }
    }
}

} // namespace

// Returns nullopt only when the protocol itself is missing. A missing tournament or result just
// leaves its members empty or marked absent.
std::optional<json> PrintableProtocol(Database &db, const std::string &protocolId)
{
    const auto stored = db.Find("protocols", protocolId);
    if (!stored)
        return std::nullopt;
    NameCache names(db);
    const json p = ExpandRecord(*FindCollection("protocols"), protocolId, *stored, names);
    json tournament = json::object();
    const std::string tournamentId = RefId(p.value("tournament", json()));
    // An unknown or empty tournament id leaves tournament as an empty object, so every member read
    // from it becomes "".
    if (auto t = db.Find("tournaments", tournamentId))
        tournament = ExpandRecord(*FindCollection("tournaments"), tournamentId, *t, names);
    std::optional<json> result;
    // Only the first stats result that Referring returns is used; any others are ignored.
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
    // Keeps the first five characters, for example HH:MM from HH:MM:SS; a shorter string stays as
    // it is.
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
    // The city is read from the stored team record, not the expanded reference; a missing team
    // gives "".
    out["team_a_city"] = teamA.empty() ? "" : Text(db.Find("teams", teamA).value_or(json::object()), "city");
    out["coach_a"] = RefName(p, "coach_a");
    out["team_b"] = RefName(p, "team_b");
    out["team_b_city"] = teamB.empty() ? "" : Text(db.Find("teams", teamB).value_or(json::object()), "city");
    out["coach_b"] = RefName(p, "coach_b");
    const json *resultPtr = result ? &*result : nullptr;
    AddLineUp(out, "team_a", p, teamA, resultPtr);
    AddLineUp(out, "team_b", p, teamB, resultPtr);

    // The protocol's judgement text selects the two-judge role labels; any other value uses the
    // three-judge ones.
    const bool twofold = Text(p, "judgement") == "Двойное";
    for (const auto &ref : Referees) {
        out[ref.member] = RefName(p, ref.member);
        out[std::string(ref.member) + "_role"] = twofold ? ref.twofold : ref.triple;
    }

    // Score by period: the highest score any event reported at the end of each round.
    std::map<int, std::pair<long long, long long>> roundEnd;
    // Per round, each side keeps the highest score any action reported, so events out of order or
    // repeated ones cannot lower it. Actions without a score or with a round of 0 or less are
    // skipped.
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
    // Walks the rounds in playing order, so each round shows only its own goals. For example,
    // period 1 ending 2:1 and period 2 ending 3:1 print "2:1" and "1:0".
    for (const auto &[round, prefix] : Rounds) {
        std::string a, b;
        if (roundEnd.count(round)) {
            const auto end = roundEnd[round];
            // Taking the maximum with the previous total keeps a round's difference from going
            // negative when that round reported a lower score.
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
    // The final score comes from ProtocolScore, not from the round totals above, so the two can
    // differ.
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
        // The sort key is the event time first, then the storage timestamp; missing values count
        // as 0.
        const auto ka = std::pair{Number(a, "eventTime"), Number(a, "timestamp")};
        const auto kb = std::pair{Number(b, "eventTime"), Number(b, "timestamp")};
        return ka < kb;
    });
    out["events_count"] = static_cast<long long>(events.size());
    for (size_t i = 0; i < events.size(); ++i) {
        out["event_" + std::to_string(i + 1)] =
            MinSec(Number(events[i], "eventTime")) + " " + Text(events[i], "eventText");
        AddEventParts(out, "event_" + std::to_string(i + 1), events[i]);
    }
    // Must come last: it reads the line-up counts, marks and referee members written above.
    AddPrintExtras(out, db, p, protocolId, {teamA, teamB, RefName(p, "team_a"), RefName(p, "team_b")}, names);
    return out;
}

} // namespace hockeys::server
