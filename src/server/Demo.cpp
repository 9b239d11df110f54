/*
 * Fills an empty league with sample records, then plays one game through the server's own event
 * handling. FillDemoLeague builds seasons, stadiums, weathers, competition types, four teams with
 * rosters, coaches, referees, a tournament with its application, and four protocols in one
 * transaction. Builder gives each record a fresh storage identifier. Only when that transaction
 * found the league empty does FillDemoLeague pass the last protocol, as a PlayedGame, to
 * PlayDemoGame. GameScript then sends each event to HandleAction and tracks the running score,
 * penalty and corner figures that later events report. Last, it inserts the result record in a
 * transaction of its own.
 */
#include "server/Demo.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "server/MatchActions.h"

namespace hockeys::server {

namespace {

// People are counted by one index: 72 players, 4 coaches and 10 referees make 86. There are 88
// surnames, so the index modulo this size never wraps during the fill.
const std::vector<std::string> Surnames = {
    "Иванов",   "Смирнов",   "Кузнецов",  "Попов",    "Васильев", "Петров",    "Соколов", "Михайлов", "Новиков",
    "Фёдоров",  "Морозов",   "Волков",    "Алексеев", "Лебедев",  "Семёнов",   "Егоров",  "Павлов",   "Козлов",
    "Степанов", "Николаев",  "Орлов",     "Андреев",  "Макаров",  "Никитин",   "Захаров", "Зайцев",   "Соловьёв",
    "Борисов",  "Яковлев",   "Григорьев", "Романов",  "Воробьёв", "Сергеев",   "Кузьмин", "Фролов",   "Александров",
    "Дмитриев", "Королёв",   "Гусев",     "Киселёв",  "Ильин",    "Максимов",  "Поляков", "Сорокин",  "Виноградов",
    "Ковалёв",  "Белов",     "Медведев",  "Антонов",  "Тарасов",  "Жуков",     "Баранов", "Филиппов", "Комаров",
    "Давыдов",  "Беляев",    "Герасимов", "Богданов", "Осипов",   "Сидоров",   "Матвеев", "Титов",    "Марков",
    "Миронов",  "Крылов",    "Куликов",   "Карпов",   "Власов",   "Мельников", "Денисов", "Гаврилов", "Тихонов",
    "Казаков",  "Афанасьев", "Данилов",   "Савельев", "Тимофеев", "Фомин",     "Чернов",  "Абрамов",  "Мартынов",
    "Ефимов",   "Федотов",   "Щербаков",  "Назаров",  "Калинин",  "Исаев",     "Быков",
};
const std::vector<std::string> GivenNames = {"Александр", "Алексей",  "Андрей",  "Антон",   "Артём",  "Василий",
                                             "Виктор",    "Владимир", "Дмитрий", "Евгений", "Иван",   "Игорь",
                                             "Илья",      "Кирилл",   "Максим",  "Михаил",  "Никита", "Николай",
                                             "Павел",     "Роман",    "Сергей",  "Юрий"};
const std::vector<std::string> Patronymics = {"Александрович", "Алексеевич", "Андреевич", "Викторович", "Владимирович",
                                              "Дмитриевич",    "Евгеньевич", "Иванович",  "Игоревич",   "Михайлович",
                                              "Николаевич",    "Павлович",   "Петрович",  "Сергеевич",  "Юрьевич"};

struct DemoTeam
{
    const char *name;
    const char *city;
};
const std::array<DemoTeam, 4> Teams = {{{"Полярная звезда", "Архангельск"},
                                        {"Ангара", "Иркутск"},
                                        {"Сибирские медведи", "Красноярск"},
                                        {"Уральский буран", "Екатеринбург"}}};

// Rosters, the application and ShirtNumbers all rely on this count. Each line-up takes 14 of the
// 18 roster positions.
constexpr int PlayersPerTeam = 18;
// Shirt numbers in roster order: the first and the last are the goalkeepers.
const std::array<int, PlayersPerTeam> ShirtNumbers = {1, 2, 3, 5, 7, 8, 9, 10, 11, 13, 14, 17, 19, 21, 22, 23, 27, 30};

// Zero-pads the birthday's month and day to two digits: 7 gives "07", while 12 stays "12".
std::string Two(int v)
{
    std::string s = std::to_string(v);
    if (s.size() < 2)
        s.insert(0, 1, '0');
    return s;
}

// A reference as this file writes it into records: an object holding only the target's _ID.
json Ref(const std::string &id)
{
    return json{{"_ID", id}};
}

class Builder
{
  public:
    explicit Builder(Database &db) : FDb(db) {}

    // The identifier comes from the storage before the insert, so callers can refer to the record
    // straight away. Insert is a change, so this must run inside a Transaction.
    std::string Add(const std::string &collection, const json &doc)
    {
        const std::string id = FDb.NewId();
        FDb.Insert(collection, id, doc);
        return id;
    }

    // Person number `i` of the league: every person gets a surname of their own.
    std::string Person(int i, bool player, bool trainer, bool judge, const std::string &category,
                       const std::string &city)
    {
        const std::string &family = Surnames[static_cast<size_t>(i) % Surnames.size()];
        // Different strides through each list (1, 7 and 4) vary the name parts from one person to
        // the next.
        const std::string &given = GivenNames[static_cast<size_t>(i * 7) % GivenNames.size()];
        const std::string &patronymic = Patronymics[static_cast<size_t>(i * 4) % Patronymics.size()];
        // Trainers and judges are born between 1965 and 1984, players between 1990 and 2005. For
        // example, player 5 gets 1990 + 25 % 16 = 1999.
        const int year = trainer || judge ? 1965 + (i * 3) % 20 : 1990 + (i * 5) % 16;
        json p;
        p["image"] = "";
        p["name"] = family + " " + given + " " + patronymic;
        p["first_name"] = family;
        p["last_name"] = given;
        p["sur_name"] = patronymic;
        // Player 5 gets month 1 + 35 % 12 = 12 and day 1 + 65 % 28 = 10, which gives "1999-12-10".
        p["birthday"] = std::to_string(year) + "-" + Two(1 + (i * 7) % 12) + "-" + Two(1 + (i * 13) % 28);
        p["is_player"] = player;
        p["is_trainer"] = trainer;
        p["is_judge"] = judge;
        p["judge_category"] = category;
        p["city"] = city;
        return Add("persons", p);
    }

  private:
    Database &FDb;
};

// What the played game needs from the league once it is filled.
struct PlayedGame
{
    std::string protocol, tournament, teamA, teamB;
    std::vector<std::string> rosterA, rosterB; // the line-ups, in the protocol's order
    json players;                              // the protocol's roster entries
};

// The played game's events, sent as the live game sends them: what the server stores of them (the
// events list, the score, the protocol's completion) comes from the server's own handling.
class GameScript
{
  public:
    // The script keeps references to the storage and the game, so both must outlive it. FA and FB
    // start at zero and change only through the events sent here.
    GameScript(Database &db, const PlayedGame &g) : FDb(db), FGame(g) {}

    // PlayDemoGame opens the game with mode "start" and closes it with "end", each with round 0.
    void Common(const char *mode, unsigned time)
    {
        json e = Head("0. Common", time);
        e["round"] = 0;
        e["mode"] = mode;
        Send(e);
    }

    // A match event of the time page; `round` is the period the game is in when it is registered.
    void Time(const char *matchEvent, unsigned time, const char *clock)
    {
        json e = Head("4. Время", time);
        e["team_a_str"] = TeamName(true);
        e["team_b_str"] = TeamName(false);
        e["current_time"] = clock;
        // game_time is the time of the previous time event, because FTotal is updated only after
        // sending. "Окончание 1-го тайма" at 2700 therefore reports game_time 0.
        e["game_time"] = FTotal;
        e["team_a_score"] = FA.score;
        e["team_b_score"] = FB.score;
        e["stats"] = json{{"team_a", FA.Stats()}, {"team_b", FB.Stats()}};
        e["match_event"] = matchEvent;
        Send(e);
        // The round changes after the event is sent. So "Начало 2-го тайма" still goes out with
        // round 1, and only the events after it carry round 2.
        const std::string m = matchEvent;
        if (m == "Начало матча")
            FRound = 1;
        else if (m == "Начало 2-го тайма")
            FRound = 2;
        FTotal = time;
    }

    void Corner(bool teamA, const char *which, unsigned time)
    {
        json e = Head("3. Игровые события", time);
        e["team"] = Team(teamA);
        e["case"] = which;
        Send(e);
        // The corner count is raised after sending, so it first shows in the _grad of the next
        // Time event.
        ++Side(teamA).grad;
    }

    void Goal(bool teamA, size_t author, const char *wording, unsigned time, size_t assistant = 0)
    {
        json e = Head("1. Голы", time);
        e["goal_team"] = Team(teamA);
        e["goal_author"] = Player(teamA, author);
        // Position 0 is the goalkeeper, so 0 doubles as "no assistant".
        if (assistant)
            e["goal_assistant"] = Player(teamA, assistant);
        e["goal_notify"] = wording;
        // The score is raised before the after-event scores are written, so they include this
        // goal: the first goal reports 1:0.
        ++Side(teamA).score;
        e["afterevt_team_a_score"] = FA.score;
        e["afterevt_team_b_score"] = FB.score;
        Send(e);
    }

    void BlueCard(bool teamA, size_t player, const char *form, int formNumber, unsigned time)
    {
        json e = Head("2. Штрафы", time);
        e["card"] = "Синяя карточка";
        e["team"] = Team(teamA);
        e["mutually_deletion"] = false;
        e["team_penalty"] = false;
        e["player"] = Player(teamA, player);
        e["deletes_w_dur"] = 300;
        e["deletes_b_dur"] = 600;
        e["form"] = form;
        e["delete_form"] = formNumber;
        Send(e);
        // The side's penalty grows by the same 600 sent as deletes_b_dur and appears as
        // _pen_time_person in later Time events.
        Side(teamA).penalty += 600;
    }

    // The final protocol's result, stored before the end event as the program stores it: every
    // player of the line-ups with a mark.
    void Result(unsigned gameTime, const std::vector<int> &marksA, const std::vector<int> &marksB)
    {
        json players = json::array();
        size_t a = 0, b = 0;
        // Marks are handed out in the order of the protocol's entries, with a and b walking marksA
        // and marksB separately. at() throws if a side has more entries than marks.
        for (const auto &entry : FGame.players) {
            const bool teamA = entry["team"]["_ID"] == FGame.teamA;
            players.push_back(json{{"team", entry["team"]},
                                   {"player_num", entry["player_num"]},
                                   {"player", entry["player"]},
                                   {"score", teamA ? marksA.at(a++) : marksB.at(b++)}});
        }
        json r;
        r["tournament"] = Ref(FGame.tournament);
        r["protocol"] = Ref(FGame.protocol);
        r["game_time"] = gameTime;
        r["score_a"] = FA.score;
        r["score_b"] = FB.score;
        r["team_a"] = Ref(FGame.teamA);
        r["team_b"] = Ref(FGame.teamB);
        r["players"] = players;
        const std::string id = FDb.NewId();
        // The result is not produced by HandleAction, so it gets its own transaction. The
        // identifier is drawn before it.
        FDb.Transaction([&] { FDb.Insert("stats_results", id, r); });
    }

  private:
    struct Figures
    {
        // grad counts the corners sent. Stats reports the counters the script never changes as 0.
        int score = 0, penalty = 0, grad = 0;
        json Stats() const
        {
            return json{{"score", score},
                        {"_pen_time_person", penalty},
                        {"_pen_time_command", 0},
                        {"_grad", grad},
                        {"_free", 0},
                        {"_12m", 0},
                        {"_out_game", 0},
                        {"_timeouts", 0}};
        }
    };

    json Head(const char *action, unsigned time)
    {
        // Fixed GUIDs keep the demo the same from one database to the next.
        char guid[40];
        // FSent is raised first, so events are numbered from 1 and no two GUIDs repeat. The server
        // keys stored events by this GUID, so a repeated number would make it see a resend.
        std::snprintf(guid, sizeof guid, "{5DE30B1A-2026-4C05-8D00-%012X}", ++FSent);
        return json{{"GUID", guid},
                    {"action", action},
                    {"time", time},
                    {"tournament", Ref(FGame.tournament)},
                    {"protocol", Ref(FGame.protocol)},
                    {"round", FRound}};
    }

    void Send(const json &event) { HandleAction(FDb, event); }

    Figures &Side(bool teamA) { return teamA ? FA : FB; }

    std::string NameOf(const std::string &collection, const std::string &id)
    {
        // value_or("") treats a missing record and a nameless one alike.
        return FDb.NameOf(collection, id).value_or("");
    }
    std::string TeamName(bool teamA) { return NameOf("teams", teamA ? FGame.teamA : FGame.teamB); }
    json Team(bool teamA) { return json{{"_ID", teamA ? FGame.teamA : FGame.teamB}, {"name", TeamName(teamA)}}; }
    json Player(bool teamA, size_t position)
    {
        // at() throws for a position past the 14-player line-up. PlayDemoGame uses positions 3 to
        // 10.
        const std::string &id = (teamA ? FGame.rosterA : FGame.rosterB).at(position);
        return json{{"_ID", id}, {"name", NameOf("persons", id)}};
    }

    Database &FDb;
    const PlayedGame &FGame;
    Figures FA, FB;
    // FTotal holds the time of the last Time event. FRound starts at 1, matching the first period.
    unsigned FSent = 0, FTotal = 0;
    int FRound = 1;
};

// Two halves, 3:1 for the hosts: goals of both teams (the first one assisted), a blue card, corners,
// and the final protocol with marks, so the league opens with a finished game to look at and print.
void PlayDemoGame(Database &db, const PlayedGame &g)
{
    GameScript s(db, g);
    // Line-up positions: 0 the goalkeeper, 5 the captain.
    s.Common("start", 0);
    s.Time("Начало матча", 0, "13:00:04");
    s.Corner(true, "Угловой слева", 312);
    s.Goal(true, 8, "1 - С игры", 540, 5);
    s.BlueCard(false, 3, "9. Подножка", 9, 1205);
    s.Corner(false, "Угловой справа", 1630);
    s.Goal(false, 10, "3 - С углового удара", 1642);
    s.Time("Окончание 1-го тайма", 2700, "13:47:31");
    s.Time("Начало 2-го тайма", 2700, "14:03:12");
    s.Goal(true, 7, "4 - Со свободного удара", 3420);
    s.Goal(true, 8, "1 - С игры", 4810);
    s.Time("Окончание 2-го тайма", 5400, "14:51:40");
    s.Time("Матч окончен", 5400, "14:51:52");
    // Each side has 14 marks, one per line-up entry in protocol order.
    s.Result(5400, {7, 6, 6, 7, 6, 8, 6, 7, 9, 6, 6, 5, 6, 6}, {5, 6, 5, 4, 6, 6, 5, 6, 5, 5, 7, 5, 5, 5});
    s.Common("end", 5400);
}

} // namespace

bool FillDemoLeague(Database &db)
{
    bool filled = false;
    PlayedGame played;
    db.Transaction([&] {
        // The emptiness check runs inside the transaction, so two processes starting on one new
        // database cannot both fill it.
        if (!db.Empty())
            return;
        Builder b(db);
        std::vector<std::string> seasons, stadiums, weathers, types;
        for (const char *n : {"2025/2026", "2026/2027"})
            seasons.push_back(b.Add("seasons", json{{"name", n}}));
        for (const char *n : {"Стадион «Труд»", "Стадион «Энергия»", "Стадион «Локомотив»", "Ледовый стадион «Север»"})
            stadiums.push_back(b.Add("stadiums", json{{"name", n}}));
        for (const char *n : {"Ясно", "Облачно", "Небольшой снег", "Снегопад", "Метель", "Оттепель"})
            weathers.push_back(b.Add("weathers", json{{"name", n}}));
        for (const char *n : {"Чемпионат", "Кубок", "Товарищеский матч"})
            types.push_back(b.Add("competition_types", json{{"name", n}}));

        // One counter runs across all people: players take 0 to 71, coaches 72 to 75, and referees
        // 76 to 85. Each index is distinct.
        int person = 0;
        std::vector<std::string> teams, coaches;
        std::vector<std::vector<std::string>> rosters;
        for (const auto &t : Teams) {
            teams.push_back(b.Add("teams", json{{"name", t.name}, {"city", t.city}}));
            rosters.emplace_back();
            for (int k = 0; k < PlayersPerTeam; ++k)
                rosters.back().push_back(b.Person(person++, true, false, false, "", t.city));
        }
        for (const auto &t : Teams)
            coaches.push_back(b.Person(person++, false, true, false, "", t.city));
        const std::array<const char *, 5> categories = {"ВК", "1К", "ВК", "2К", "3К"};
        std::vector<std::string> referees;
        // Referee k gets categories[k % 5], so the five-entry cycle repeats twice over the ten
        // referees.
        for (int k = 0; k < 10; ++k)
            referees.push_back(b.Person(person++, false, false, true, categories[k % 5], "Москва"));

        json tournament;
        tournament["name"] = "Чемпионат России по хоккею с мячом 2026/2027";
        tournament["begin_date"] = "2026-11-01";
        tournament["end_date"] = "2027-03-31";
        tournament["has_apply_for_tournament"] = true;
        // The period count is stored as the text "2", and durations as "HH:MM:SS" texts, as
        // opposed to the numeric score members below.
        tournament["period_cnt"] = "2";
        tournament["period_1_dur"] = "00:45:00";
        tournament["period_2_dur"] = "00:45:00";
        tournament["period_3_dur"] = "00:00:00";
        tournament["overtime"] = true;
        tournament["overtime_1_dur"] = "00:15:00";
        tournament["overtime_2_dur"] = "00:15:00";
        tournament["timeout_dur"] = "00:01:00";
        tournament["compensate_timeout_dur"] = "00:01:00";
        tournament["timeouts"] = 1;
        tournament["defeat_score"] = 0;
        tournament["draw_score"] = 1;
        tournament["win_score"] = 3;
        tournament["deletes_w_dur"] = "00:05:00";
        tournament["deletes_b_dur"] = "00:10:00";
        tournament["countdown_on_third_delete"] = false;
        tournament["exit_deleted_on_goal"] = true;
        tournament["play_league"] = "СУПЕРЛИГА";
        tournament["organizator"] = "Федерация хоккея с мячом России";
        tournament["competition_type"] = Ref(types[0]);
        tournament["season"] = Ref(seasons[1]);
        const std::string tournamentId = b.Add("tournaments", tournament);

        json application;
        application["name"] = "";
        application["tournament"] = Ref(tournamentId);
        application["teams"] = json::array();
        application["players"] = json::array();
        // The result is four team entries and 72 player entries. num runs from 1 to 18 within each
        // team, and player_num comes from ShirtNumbers.
        for (size_t t = 0; t < teams.size(); ++t) {
            application["teams"].push_back(json{{"team", Ref(teams[t])}});
            for (int k = 0; k < PlayersPerTeam; ++k)
                application["players"].push_back(json{{"team", Ref(teams[t])},
                                                      {"num", k + 1},
                                                      {"player_num", ShirtNumbers[static_cast<size_t>(k)]},
                                                      {"player", Ref(rosters[t][static_cast<size_t>(k)])}});
        }
        b.Add("applies-for-tournament", application);

        // Three games ready to play and, last, one played a week ago (its events come after the fill):
        // 14 players a side, both goalkeepers marked, one captain.
        struct Game
        {
            // a, b, stadium and weather are indices into teams, stadiums and weathers.
            size_t a, b, stadium, weather;
            const char *date, *time;
            int spectators, temp;
        };
        // Spectators stay within the protocol editor's range (0 to 1000), or opening and saving
        // a protocol there would change them.
        const std::array<Game, 4> games = {{{0, 1, 0, 2, "2027-01-10", "14:00:00", 1000, -12},
                                            {2, 3, 1, 0, "2027-01-11", "13:00:00", 950, -18},
                                            {1, 2, 2, 1, "2027-01-17", "15:30:00", 700, -7},
                                            {3, 0, 3, 1, "2026-12-05", "13:00:00", 850, -15}}};
        int num = 1;
        for (const auto &g : games) {
            json players = json::array();
            std::vector<std::string> lineA, lineB;
            for (size_t side : {g.a, g.b}) {
                int pos = 0;
                // Roster positions 0 to 12 plus 17 take both goalkeepers and 12 others. lineA and
                // lineB list player ids in entry order, and GameScript's positions index into
                // them.
                for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 17}) {
                    (side == g.a ? lineA : lineB).push_back(rosters[side][static_cast<size_t>(k)]);
                    players.push_back(json{{"team", Ref(teams[side])},
                                           {"num", ++pos},
                                           {"player_num", ShirtNumbers[static_cast<size_t>(k)]},
                                           {"player", Ref(rosters[side][static_cast<size_t>(k)])},
                                           {"is_captain", k == 5},
                                           {"is_vr", k == 0 || k == 17}});
                }
            }
            // Each game shifts the referees by three: game 1 uses 0 to 7, game 3 uses 6 to 9 and
            // then 0 to 3, and game 4 starts at 9.
            const size_t r = static_cast<size_t>(num - 1) * 3;
            json p;
            p["completed"] = false;
            p["num"] = num++;
            p["players"] = players;
            p["coach_a"] = Ref(coaches[g.a]);
            p["coach_b"] = Ref(coaches[g.b]);
            p["tournament"] = Ref(tournamentId);
            p["play_city"] = Teams[g.a].city;
            // The host team (a) gives both the city and the first half of "A - B".
            p["name"] = std::string(Teams[g.a].name) + " - " + Teams[g.b].name;
            p["play_area"] = Ref(stadiums[g.stadium]);
            p["play_weather"] = Ref(weathers[g.weather]);
            p["sex"] = "М";
            p["play_date"] = g.date;
            p["play_time"] = g.time;
            p["team_a"] = Ref(teams[g.a]);
            p["team_b"] = Ref(teams[g.b]);
            p["primary_judge"] = Ref(referees[r % 10]);
            p["judge_assistant_1"] = Ref(referees[(r + 1) % 10]);
            p["judge_assistant_2"] = Ref(referees[(r + 2) % 10]);
            p["secondary_judge"] = Ref(referees[(r + 3) % 10]);
            p["play_inspector"] = Ref(referees[(r + 4) % 10]);
            p["judge_secretary_1"] = Ref(referees[(r + 5) % 10]);
            p["judge_secretary_2"] = Ref(referees[(r + 6) % 10]);
            p["judge_informator"] = Ref(referees[(r + 7) % 10]);
            p["play_spectators_cnt"] = g.spectators;
            p["play_temp"] = g.temp;
            p["judgement"] = "Тройное";
            const std::string id = b.Add("protocols", p);
            // This is overwritten on every pass, so after the loop it describes the last game in
            // the array, the one already played.
            played = {id, tournamentId, teams[g.a], teams[g.b], lineA, lineB, players};
        }
        // Reached only when the league was empty. An existing league gets neither records nor
        // events, and the answer tells the caller whether the demo was added.
        filled = true;
    });
    // The events go through the server as the live game's would, each in its own transaction.
    if (filled)
        PlayDemoGame(db, played);
    return filled;
}

} // namespace hockeys::server
