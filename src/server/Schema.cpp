/*
 * Holds the fixed schema of every collection, built once and kept for the program's life. The
 * one-letter helpers each make a rule of one kind, Build lists the collections with their members
 * in order, and Collections fills each schema's name index the first time it is called. The index
 * keys are string_views into the rules' names and its values point at the rules. They stay valid
 * because the built vector is moved into place, which keeps its elements where they are, and is
 * not changed afterwards. FindCollection and CollectionSchema::find both read that one list.
 */
#include "server/Schema.h"

namespace hockeys::server {

namespace {

// The plain-kind helpers leave target and element empty; only R sets a target and only A sets
// element rules.
MemberRule S(const char *n)
{
    return {n, Kind::String, {}, {}};
}
MemberRule D(const char *n)
{
    return {n, Kind::Date, {}, {}};
}
MemberRule T(const char *n)
{
    return {n, Kind::Time, {}, {}};
}
MemberRule L(const char *n)
{
    return {n, Kind::Duration, {}, {}};
}
MemberRule N(const char *n)
{
    return {n, Kind::Number, {}, {}};
}
MemberRule B(const char *n)
{
    return {n, Kind::Boolean, {}, {}};
}
MemberRule R(const char *n, const char *target)
{
    return {n, Kind::Reference, target, {}};
}
// The element rules give the members of each object in the array, including references with their
// own target collections.
MemberRule A(const char *n, std::vector<MemberRule> element)
{
    return {n, Kind::Array, {}, std::move(element)};
}

std::vector<CollectionSchema> Build()
{
    std::vector<CollectionSchema> all;
    all.push_back({"persons",
                   {S("image"), S("name"), S("first_name"), S("last_name"), S("sur_name"), D("birthday"),
                    B("is_player"), B("is_trainer"), B("is_judge"), S("judge_category"), S("city")}});
    all.push_back({"teams", {S("name"), S("city")}});
    // Four collections whose only known member is name; each literal becomes a collection's name.
    for (const char *one : {"weathers", "stadiums", "competition_types", "seasons"})
        all.push_back({one, {S("name")}});
    all.push_back({"tournaments",
                   {S("name"),
                    D("begin_date"),
                    D("end_date"),
                    B("has_apply_for_tournament"),
                    S("period_cnt"),
                    L("period_1_dur"),
                    L("period_2_dur"),
                    L("period_3_dur"),
                    B("overtime"),
                    L("overtime_1_dur"),
                    L("overtime_2_dur"),
                    L("timeout_dur"),
                    L("compensate_timeout_dur"),
                    N("timeouts"),
                    N("defeat_score"),
                    N("draw_score"),
                    N("win_score"),
                    L("deletes_w_dur"),
                    L("deletes_b_dur"),
                    B("countdown_on_third_delete"),
                    B("exit_deleted_on_goal"),
                    S("play_league"),
                    S("organizator"),
                    R("competition_type", "competition_types"),
                    R("season", "seasons")}});
    // This name uses hyphens where the others use underscores, and FindCollection matches it only
    // in this exact form.
    all.push_back({"applies-for-tournament",
                   {S("name"), R("tournament", "tournaments"), A("teams", {R("team", "teams")}),
                    A("players", {R("team", "teams"), N("num"), N("player_num"), R("player", "persons")})}});
    all.push_back({"protocols",
                   {B("completed"),
                    N("num"),
                    A("players", {R("team", "teams"), N("num"), N("player_num"), R("player", "persons"),
                                  B("is_captain"), B("is_vr")}),
                    R("coach_a", "persons"),
                    R("coach_b", "persons"),
                    R("tournament", "tournaments"),
                    S("play_city"),
                    S("name"),
                    R("play_area", "stadiums"),
                    R("play_weather", "weathers"),
                    S("sex"),
                    D("play_date"),
                    T("play_time"),
                    R("team_a", "teams"),
                    R("team_b", "teams"),
                    R("primary_judge", "persons"),
                    R("judge_assistant_1", "persons"),
                    R("judge_assistant_2", "persons"),
                    R("secondary_judge", "persons"),
                    R("play_inspector", "persons"),
                    R("judge_secretary_1", "persons"),
                    R("judge_secretary_2", "persons"),
                    R("judge_informator", "persons"),
                    N("play_spectators_cnt"),
                    N("play_temp"),
                    S("judgement")}});
    all.push_back({"stats_results",
                   {R("tournament", "tournaments"), R("protocol", "protocols"), N("game_time"), N("score_a"),
                    N("score_b"), R("team_a", "teams"), R("team_b", "teams"),
                    A("players", {R("team", "teams"), N("player_num"), R("player", "persons"), N("score")})}});
    all.push_back(
        {"stats_events", {R("protocol", "protocols"), N("timestamp"), N("eventTime"), S("eventType"), S("eventText")}});
    return all;
}

} // namespace

// Reads only the index, so it finds nothing in a schema whose index Collections has not filled; an
// unknown member gives nullptr.
const MemberRule *CollectionSchema::find(std::string_view member) const
{
    const auto it = index.find(member);
    return it == index.end() ? nullptr : it->second;
}

const std::vector<CollectionSchema> &Collections()
{
    // A function-local static is initialized once, even when several threads make the first call
    // together, so the index is filled exactly once.
    static const std::vector<CollectionSchema> all = [] {
        std::vector<CollectionSchema> built = Build();
        for (auto &c : built)
            for (const auto &m : c.members)
                c.index.emplace(m.name, &m);
        return built;
    }();
    return all;
}

const CollectionSchema *FindCollection(const std::string &name)
{
    // A linear walk over the collections; the first one with exactly that name is returned.
    for (const auto &c : Collections())
        if (c.name == name)
            return &c;
    return nullptr;
}

} // namespace hockeys::server
