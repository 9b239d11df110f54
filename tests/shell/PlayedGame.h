/*
 * Reads the protocol with the lowest num from the server, copies team, coach, judge and four
 * player names out of it into a TPlayedGame, then builds twelve match events and PUTs them one by
 * one to /hockey-match/action. The event lambdas all share the counter n through head, so each
 * event gets a distinct GUID in the order it is built, not the order it is sent. Any answer other
 * than 200 stops the run with std::runtime_error, after the earlier events have already been sent.
 */
#pragma once
// PlayedGame: plays the first demo protocol on a real server, as the live game window would send
// it (start, goals, cards, a corner, a time-out, the end of each half, a 12-metre shot, the end).
//
//   hockeys::test::ServerProcess server({.demo = true});
//   const TPlayedGame game = PlayGame(server);   // game.ProtocolID, names to look for in prints
//
// The final score is 3:1 (2:0 after the first half); the blue card goes to team B's no. 9.

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/ApiClient.h"

struct TPlayedGame
{
    // Also used as the Ref target that ties every sent event to this protocol.
    std::string ProtocolID;
    std::string TeamA, TeamB, CoachA, CoachB;
    std::string CaptainA, KeeperA, NineB, TenA; // player names
    std::string PrimaryJudge, SecretaryJudge;
};

inline TPlayedGame PlayGame(hockeys::test::ServerProcess &Server)
{
    using hockeys::test::json;
    using hockeys::test::Ref;
    hockeys::test::ApiClient api(Server);
    // Lists protocols sorted by num ascending with only the _ID field, so at(0).at(0) is the _ID
    // of the lowest-numbered protocol.
    const json list = api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed();
    const json protocol = api.Read("protocols", list.at(0).at(0));
    TPlayedGame game;
    game.ProtocolID = protocol["_ID"];
    const json teamA = protocol["team_a"], teamB = protocol["team_b"];
    game.TeamA = teamA["name"];
    game.TeamB = teamB["name"];
    game.CoachA = protocol["coach_a"]["name"];
    game.CoachB = protocol["coach_b"]["name"];
    game.PrimaryJudge = protocol["primary_judge"]["name"];
    game.SecretaryJudge = protocol["judge_secretary_1"]["name"];
    json captainA, keeperA, nineB, tenA;
    for (const auto &e : protocol["players"]) {
        // A player counts as team A only when its team _ID equals team_a's; every other entry is
        // treated as team B.
        const bool a = e["team"]["_ID"] == teamA["_ID"];
        // If several entries match a test, the last one in the list wins.
        if (a && e["is_captain"])
            captainA = e["player"];
        if (a && e["player_num"] == 1)
            keeperA = e["player"];
        if (a && e["player_num"] == 10)
            tenA = e["player"];
        if (!a && e["player_num"] == 9)
            nineB = e["player"];
    }
    // A slot no player matched keeps its default-constructed json before its name is read.
    game.CaptainA = captainA["name"];
    game.KeeperA = keeperA["name"];
    game.NineB = nineB["name"];
    game.TenA = tenA["name"];

    // Shared by every event builder: the first call to head makes n 1, so the GUID ends in
    // 000000000001.
    int n = 0;
    auto head = [&](const std::string &action, int time, int round) {
        char guid[40];
        // The prefix has 25 characters, the padded counter 12 and the brace 1, so 38 characters
        // plus the terminator fit in 40.
        std::snprintf(guid, sizeof guid, "{6F9619FF-8B86-D011-B42D-%012X}", ++n);
        return json{{"GUID", guid},
                    {"action", action},
                    {"time", time},
                    {"tournament", protocol["tournament"]},
                    {"protocol", Ref(game.ProtocolID)},
                    {"round", round}};
    };
    // Start and end events carry round 0, outside either half.
    auto common = [&](const std::string &mode, int time) {
        json e = head("0. Common", time, 0);
        e["mode"] = mode;
        return e;
    };
    // a and b are the score after this goal, e.g. 1 and 0 for the first goal.
    auto goal = [&](int time, int round, const json &team, const json &author, const char *wording, int a, int b) {
        json e = head("1. Голы", time, round);
        e["goal_team"] = team;
        e["goal_author"] = author;
        e["goal_notify"] = wording;
        e["afterevt_team_a_score"] = a;
        e["afterevt_team_b_score"] = b;
        return e;
    };
    auto card = [&](int time, const char *kind, const json &team, const json &player, const char *form) {
        json e = head("2. Штрафы", time, 1);
        e["card"] = kind;
        e["team"] = team;
        e["mutually_deletion"] = false;
        e["team_penalty"] = false;
        e["player"] = player;
        e["deletes_w_dur"] = 300;
        e["deletes_b_dur"] = 600;
        e["form"] = form;
        // atoi reads the leading number of the form text, so "9. Подножка" gives 9 and "3.
        // Задержка игры" gives 3.
        e["delete_form"] = std::atoi(form);
        return e;
    };
    // member names the one extra field that carries value, "match_event" for the end of a half or
    // "timeout" for a time-out; game_time repeats time.
    auto timeEvent = [&](int time, int round, const std::string &member, const std::string &value, int a, int b) {
        json e = head("4. Время", time, round);
        e["team_a_str"] = game.TeamA;
        e["team_b_str"] = game.TeamB;
        e["current_time"] = "15:00:00";
        e["game_time"] = time;
        e["team_a_score"] = a;
        e["team_b_score"] = b;
        e["stats"] = json::object();
        e[member] = value;
        return e;
    };

    // These three need fields the builders do not set, so they are built before the list and take
    // GUID numbers 1 to 3.
    json assisted = goal(1865, 1, teamA, tenA, "3 - С углового удара", 2, 0);
    assisted["goal_assistant"] = captainA;
    json corner = head("3. Игровые события", 1200, 1);
    corner["team"] = teamA;
    corner["case"] = "Угловой справа";
    json shot = head("6. 12-метровые", 4665, 2);
    shot["team"] = teamA;
    shot["player"] = captainA;
    shot["result"] = "Забит";
    shot["afterevt_team_a_score"] = 3;
    shot["afterevt_team_b_score"] = 1;
    // Sent in this order with times rising from 0 to 5400, and the scores after each event go 1:0,
    // 2:0, 2:1, 3:1.
    const std::vector<json> events = {
        common("start", 0),
        goal(432, 1, teamA, captainA, "1 - С игры", 1, 0),
        card(1120, "Синяя карточка", teamB, nineB, "9. Подножка"),
        corner,
        assisted,
        timeEvent(2700, 1, "match_event", "Окончание 1-го тайма", 2, 0),
        goal(3150, 2, teamB, nineB, "1 - С игры", 2, 1),
        card(3850, "Белая карточка", teamA, tenA, "3. Задержка игры"),
        timeEvent(4200, 2, "timeout", "Гости", 2, 1),
        shot,
        timeEvent(5400, 2, "match_event", "Окончание 2-го тайма", 3, 1),
        common("end", 5400),
    };
    // Stops at the first refused event, so later events are never sent.
    for (const json &e : events) {
        const auto answer = api.Put("/hockey-match/action", e);
        if (answer.status != 200)
            throw std::runtime_error("PlayGame: " + std::to_string(answer.status) + " " + answer.body);
    }
    return game;
}
