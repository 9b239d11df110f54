/*
 * Builds a fixed set of values of a finished game and hands them to a TReportDataset. It builds
 * one TJSON object, with keys in patterns a template can loop over: line-ups as team_a_player_N
 * and team_b_player_N with _num, _name, _marks, _score and _goals, events as event_N, goals as
 * goal_N, penalties as penalty_N and referees as referee_N. Each list has a *_count value beside
 * it for a {{#repeat}} block. AddLineUp fills both sides from 14-player tables, and goal counts
 * are then written over chosen player keys so the line-ups, the events and the goal table agree.
 * Nothing is read from outside: every value is literal.
 */
#include "shell/ReportSample.h"

#include <array>

namespace {

// Marks is a short tag printed in brackets after the name; an empty string means none.
struct TSamplePlayer
{
    int Num;
    const char *Name;
    const char *Marks;
};

// The array size is part of the type, so AddLineUp accepts only 14-player tables.
const std::array<TSamplePlayer, 14> TeamA = {{
    {1, "Иванов Александр Александрович", "В"},
    {2, "Смирнов Иван Николаевич", ""},
    {3, "Кузнецов Никита Петрович", ""},
    {5, "Попов Павел Игоревич", ""},
    {7, "Васильев Сергей Юрьевич", ""},
    {8, "Петров Кирилл Николаевич", "К"},
    {9, "Соколов Андрей Викторович", ""},
    {10, "Михайлов Роман Дмитриевич", ""},
    {11, "Новиков Илья Сергеевич", ""},
    {13, "Фёдоров Максим Андреевич", ""},
    {14, "Морозов Артём Евгеньевич", ""},
    {17, "Волков Дмитрий Иванович", ""},
    {19, "Алексеев Михаил Павлович", ""},
    {30, "Лебедев Юрий Алексеевич", "В"},
}};
const std::array<TSamplePlayer, 14> TeamB = {{
    {1, "Семёнов Виктор Михайлович", "В"},
    {2, "Егоров Антон Владимирович", ""},
    {3, "Павлов Евгений Петрович", ""},
    {5, "Козлов Игорь Сергеевич", ""},
    {7, "Степанов Василий Юрьевич", ""},
    {8, "Николаев Алексей Андреевич", ""},
    {9, "Орлов Кирилл Дмитриевич", "К"},
    {10, "Андреев Никита Иванович", ""},
    {11, "Макаров Роман Павлович", ""},
    {13, "Никитин Максим Игоревич", ""},
    {14, "Захаров Илья Николаевич", ""},
    {17, "Зайцев Сергей Викторович", ""},
    {19, "Соловьёв Артём Алексеевич", ""},
    {30, "Борисов Павел Евгеньевич", "В"},
}};

// Time and Kind are stored separately, and Text is the event's whole line without the time.
struct TSampleEvent
{
    const char *Time, *Kind, *Text;
};
const std::array<TSampleEvent, 9> Events = {{
    {"00:00", "Игра", "Начало игры: Полярная звезда - Ангара"},
    {"07:12", "Гол", "Гол! Петров Кирилл Николаевич (Полярная звезда), С игры. Счёт 1:0"},
    {"18:40", "Штраф", "Синяя карточка: Орлов Кирилл Дмитриевич (Ангара), удаление на 10:00. Подножка"},
    {"31:05", "Гол", "Гол! Соколов Андрей Викторович (Полярная звезда), С углового удара. Счёт 2:0"},
    {"45:00", "Время", "Окончание 1-го тайма. Счёт 2:0"},
    {"52:30", "Гол", "Гол! Орлов Кирилл Дмитриевич (Ангара), С игры. Счёт 2:1"},
    {"64:10", "Штраф", "Белая карточка: Попов Павел Игоревич (Полярная звезда), удаление на 05:00. Задержка игры"},
    {"77:45", "Гол", "Гол! Новиков Илья Сергеевич (Полярная звезда), Со свободного удара. Счёт 3:1"},
    {"90:00", "Игра", "Игра завершена. Итоговый счёт 3:1"},
}};

// N is the table position plus one, not the shirt number: the sixth entry, shirt 8, becomes
// team_a_player_6 with the combined line "8 <name> (К)". The score cycles 3, 4, 5 by position:
// positions 0, 1, 2, 3 give 3, 4, 5, 3. Goals start empty and are filled later.
void AddLineUp(TJSON &Out, const char *Side, const std::array<TSamplePlayer, 14> &Players)
{
    const std::string side = Side;
    for (std::size_t i = 0; i < Players.size(); ++i) {
        const TSamplePlayer &p = Players[i];
        const std::string prefix = side + "_player_" + std::to_string(i + 1);
        const std::string marks = p.Marks;
        Out[prefix] = std::to_string(p.Num) + " " + p.Name + (marks.empty() ? "" : " (" + marks + ")");
        Out[prefix + "_num"] = std::to_string(p.Num);
        Out[prefix + "_name"] = p.Name;
        Out[prefix + "_marks"] = marks;
        Out[prefix + "_score"] = std::to_string(3 + static_cast<int>(i % 3));
        Out[prefix + "_goals"] = "";
    }
    // The player count is stored as a number, not as text.
    Out[side + "_players_count"] = Players.size();
}

} // namespace

TReportDataset SampleProtocolDataset()
{
    TJSON p = TJSON::object();
    p["protocol_id"] = "sample";
    p["protocol_num"] = "1";
    p["game_name"] = "Полярная звезда - Ангара";
    p["tournament"] = "Чемпионат по хоккею с мячом";
    p["league"] = "СУПЕРЛИГА";
    p["organizer"] = "Федерация хоккея с мячом";
    p["competition_type"] = "Чемпионат";
    p["season"] = "2026/2027";
    p["date"] = "10.01.2027";
    p["time"] = "14:00";
    p["city"] = "Архангельск";
    p["stadium"] = "Стадион «Труд»";
    p["weather"] = "Небольшой снег";
    p["spectators"] = "1000";
    p["temperature"] = "-12";
    p["sex"] = "М";
    p["judgement"] = "Тройное";
    p["completed"] = "да";
    p["team_a"] = "Полярная звезда";
    p["team_a_city"] = "Архангельск";
    p["coach_a"] = "Тарасов Виктор Петрович";
    p["team_b"] = "Ангара";
    p["team_b_city"] = "Иркутск";
    p["coach_b"] = "Жуков Игорь Сергеевич";
    AddLineUp(p, "team_a", TeamA);
    AddLineUp(p, "team_b", TeamB);
    // Player 6 (shirt 8), 7 (shirt 9) and 9 (shirt 11) are the home scorers, and away player 7
    // (shirt 9) the away scorer, matching the events and the goal table.
    p["team_a_player_6_goals"] = "1";
    p["team_a_player_7_goals"] = "1";
    p["team_a_player_9_goals"] = "1";
    p["team_b_player_7_goals"] = "1";

    // Each row is a key, a role caption and a name; the key gets the name and key_role the
    // caption.
    const std::array<std::array<const char *, 3>, 8> referees = {{
        {"primary_judge", "Главный судья", "Баранов Сергей Иванович"},
        {"judge_assistant_1", "Помощник судьи 1", "Филиппов Андрей Юрьевич"},
        {"judge_assistant_2", "Помощник судьи 2", "Комаров Дмитрий Павлович"},
        {"secondary_judge", "Резервный судья", "Давыдов Максим Игоревич"},
        {"play_inspector", "Инспектор матча", "Беляев Николай Петрович"},
        {"judge_secretary_1", "Секретарь протокола", "Герасимов Юрий Андреевич"},
        {"judge_secretary_2", "Судья-секретарь", "Богданов Илья Викторович"},
        {"judge_informator", "Судья-информатор", "Осипов Роман Сергеевич"},
    }};
    for (const auto &[member, role, name] : referees) {
        p[member] = name;
        p[std::string(member) + "_role"] = role;
    }
    // An empty first score leaves the combined score empty; otherwise it reads "a:b", so period_1
    // gives "2:0".
    const std::array<std::array<const char *, 3>, 6> periods = {{
        {"period_1", "2", "0"},
        {"period_2", "1", "1"},
        {"period_3", "", ""},
        {"overtime_1", "", ""},
        {"overtime_2", "", ""},
        {"shootout", "", ""},
    }};
    for (const auto &[prefix, a, b] : periods) {
        p[std::string(prefix) + "_score_a"] = a;
        p[std::string(prefix) + "_score_b"] = b;
        p[std::string(prefix) + "_score"] = *a ? std::string(a) + ":" + b : "";
    }
    // The totals are stored as numbers, and the combined score as text.
    p["score_a"] = 3;
    p["score_b"] = 1;
    p["score"] = "3:1";
    p["result_exists"] = "да";
    p["game_time"] = "90:00";
    p["events_count"] = Events.size();
    for (std::size_t i = 0; i < Events.size(); ++i) {
        const std::string key = "event_" + std::to_string(i + 1);
        p[key] = std::string(Events[i].Time) + " " + Events[i].Text;
        p[key + "_time"] = Events[i].Time;
        p[key + "_kind"] = Events[i].Kind;
        p[key + "_text"] = Events[i].Text;
    }
    // The line-up has as many rows as each table has players.
    p["lineup_rows"] = 14;
    // The captains are the two entries marked "К": the sixth entry of the home table and the
    // seventh of the away table.
    p["team_a_captain"] = TeamA[5].Name;
    p["team_b_captain"] = TeamB[6].Name;
    // The same referees again, numbered in table order, so a repeat block can list them with
    // referee_#.
    for (std::size_t i = 0; i < referees.size(); ++i) {
        p["referee_" + std::to_string(i + 1)] = referees[i][2];
        p["referee_" + std::to_string(i + 1) + "_role"] = referees[i][1];
    }
    p["referees_count"] = referees.size();

    // The seven columns follow the order of the suffixes below; the assistant column is empty
    // where no assist is given.
    const std::array<std::array<const char *, 7>, 4> goals = {{
        {"07:12", "Полярная звезда", "8", "Петров Кирилл Николаевич", "", "С игры", "1:0"},
        {"31:05", "Полярная звезда", "9", "Соколов Андрей Викторович", "Петров Кирилл Николаевич", "С углового удара",
         "2:0"},
        {"52:30", "Ангара", "9", "Орлов Кирилл Дмитриевич", "", "С игры", "2:1"},
        {"77:45", "Полярная звезда", "11", "Новиков Илья Сергеевич", "", "Со свободного удара", "3:1"},
    }};
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const std::string prefix = "goal_" + std::to_string(i + 1);
        const char *parts[] = {"_time", "_team", "_num", "_player", "_assistant", "_kind", "_score"};
        for (std::size_t k = 0; k < 7; ++k)
            p[prefix + parts[k]] = goals[i][k];
    }
    // Each count is the table's size, stored as a number.
    p["goals_count"] = goals.size();
    const std::array<std::array<const char *, 7>, 2> penalties = {{
        {"18:40", "Ангара", "9", "Орлов Кирилл Дмитриевич", "Синяя карточка", "10:00", "Подножка"},
        {"64:10", "Полярная звезда", "5", "Попов Павел Игоревич", "Белая карточка", "05:00", "Задержка игры"},
    }};
    for (std::size_t i = 0; i < penalties.size(); ++i) {
        const std::string prefix = "penalty_" + std::to_string(i + 1);
        const char *parts[] = {"_time", "_team", "_num", "_player", "_card", "_duration", "_reason"};
        for (std::size_t k = 0; k < 7; ++k)
            p[prefix + parts[k]] = penalties[i][k];
    }
    p["penalties_count"] = penalties.size();
    // Each team's penalty time equals the duration of its single penalty.
    p["team_a_penalty_time"] = "05:00";
    p["team_b_penalty_time"] = "10:00";

    TReportDataset data;
    data.AddMembers(p);
    return data;
}
