/*
 * Turns one game event, a JSON record, into the short statistics line and the secretary's
 * messages. DescribeEvent wraps the event in an EventReader, and Describe picks a describer from
 * the first two characters of "action". Each describer reads the members its kind needs and throws
 * an HttpError 400 at the first one that is missing or of the wrong type. Team and player names
 * come from the event, or else from the database. The score helpers let the final score join the
 * stored result with the scores that earlier events reported.
 */
#include "server/EventText.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "server/HttpError.h"
#include "server/Records.h"

namespace hockeys::server {

namespace {

// Reads the members of one event, refusing it with the member's name when one is missing or of
// another kind.
class EventReader
{
  public:
    // Holds references only, so the database and the event must outlive the reader; DescribeEvent
    // keeps it for one call.
    EventReader(Database &db, const json &event) : FDb(db), FEv(event) {}

    const json &Event() const { return FEv; }

    // A member set to null counts as absent, so optional members may be sent either way.
    bool Has(const char *key) const { return FEv.contains(key) && !FEv[key].is_null(); }

    std::string String(const char *key) const
    {
        if (!FEv.contains(key) || !FEv[key].is_string())
            throw BadRequest(std::string("Событие: поле \"") + key + "\" должно быть строкой");
        return FEv[key].get<std::string>();
    }
    // Empty when the member is absent or null, but a present non-string value still throws through
    // String.
    std::string OptString(const char *key) const { return Has(key) ? String(key) : std::string(); }

    // Any value that EventCount rejects is refused here, with the member's name in the message.
    long long Number(const char *key) const
    {
        const auto n = FEv.contains(key) ? EventCount(FEv[key]) : std::nullopt;
        if (!n)
            throw NotACount(key);
        return *n;
    }

    bool Boolean(const char *key) const
    {
        if (!FEv.contains(key) || !FEv[key].is_boolean())
            throw BadRequest(std::string("Событие: поле \"") + key + "\" должно быть true или false");
        return FEv[key].get<bool>();
    }

    // The "_ID" of a team or player object; throws when absent.
    std::string RefId(const char *key) const
    {
        if (!FEv.contains(key) || !FEv[key].is_object() || !FEv[key].contains("_ID") || !FEv[key]["_ID"].is_string())
            throw BadRequest(std::string("Событие: поле \"") + key + "\" должно быть объектом с \"_ID\"");
        return FEv[key]["_ID"].get<std::string>();
    }

    // The display name of a team or player object: as sent, else from the league's records.
    std::string Name(const char *key, const char *collection) const
    {
        if (!Has(key))
            return {};
        // A non-empty "name" sent with the reference wins, and the database is not consulted.
        const json &obj = FEv[key];
        if (obj.is_object() && obj.contains("name") && obj["name"].is_string() &&
            !obj["name"].get<std::string>().empty())
            return PlainText(obj["name"].get<std::string>());
        // RefId throws here when the member is present but is not an object carrying an "_ID"
        // string.
        const std::string id = RefId(key);
        auto name = FDb.NameOf(collection, id);
        return PlainText(name && !name->empty() ? *name : "<" + id + ">");
    }

  private:
    Database &FDb;
    const json &FEv;
};

std::string Bold(const std::string &text)
{
    return "<b>" + text + "</b>";
}

std::string Score(long long a, long long b)
{
    return std::to_string(a) + ":" + std::to_string(b);
}

// The wording without its leading number: "1 - С игры" → "С игры".
std::string Wording(const std::string &text)
{
    // Only a dash that starts within the first four characters counts as the end of a number, so
    // "12 - Вне игры" gives "Вне игры" while a longer label ending in " - x" is kept whole.
    const auto dash = text.find(" - ");
    return PlainText(dash != std::string::npos && dash <= 3 ? text.substr(dash + 3) : text);
}

// Either part may be empty: ("", "A") gives "A", ("P", "") gives "P", and ("P", "A") gives "P
// (A)".
std::string WithTeam(const std::string &who, const std::string &team)
{
    if (who.empty())
        return team;
    return team.empty() ? who : who + " (" + team + ")";
}

Described DescribeGoal(const EventReader &r)
{
    // The RefId calls only check the data: Name returns an empty string for an absent member, so
    // without them a goal with no scorer would be accepted.
    r.RefId("goal_team");
    r.RefId("goal_author");
    const std::string team = r.Name("goal_team", "teams");
    const std::string author = r.Name("goal_author", "persons");
    const long long a = r.Number("afterevt_team_a_score"), b = r.Number("afterevt_team_b_score");
    const std::string notify = r.OptString("goal_notify");
    const std::string missed = r.OptString("goal_unrealized_12m_goal");
    Described d{"1. Голы", {}, {}};
    // A missed 12-metre shot is recognised only when no goal note came with it; if both are
    // present, the event is described as a goal.
    if (notify.empty() && !missed.empty()) {
        d.text = "Нереализованный 12-метровый: " + WithTeam(author, team) + " - " + Wording(missed);
        d.messages = {"Нереализованный 12-метровый: " + Bold(author) + " (" + team + ")", Wording(missed),
                      "Счёт не изменился: " + Bold(Score(a, b))};
        return d;
    }
    d.text = "Гол! " + WithTeam(author, team);
    if (!notify.empty())
        d.text += ", " + Wording(notify);
    if (r.Has("goal_assistant"))
        d.text += ", передача: " + r.Name("goal_assistant", "persons");
    d.text += ". Счёт " + Score(a, b);
    d.messages = {"Гол! Забил " + Bold(author) + " (" + team + ")", "Счёт: " + Bold(Score(a, b))};
    // The goal's wording goes between the scorer line and the score, giving three messages, for
    // example scorer, "С игры", score.
    if (!notify.empty())
        d.messages.insert(d.messages.begin() + 1, Wording(notify));
    return d;
}

Described DescribeCard(const EventReader &r)
{
    static const std::vector<std::string> cards = {"Желтая карточка", "Белая карточка", "Синяя карточка",
                                                   "Красная карточка"};
    // The card name is checked against the four known names before anything else, so an unknown
    // card is refused even if other members are fine.
    const std::string card = r.String("card");
    if (std::find(cards.begin(), cards.end(), card) == cards.end())
        throw BadRequest("Событие: неизвестная карточка \"" + card + "\"");
    r.RefId("team");
    const std::string team = r.Name("team", "teams");
    const bool teamPenalty = r.Boolean("team_penalty");
    // mutually_deletion and delete_form are only checked to be present and valid; their values do
    // not affect the text.
    r.Boolean("mutually_deletion");
    const long long white = r.Number("deletes_w_dur"), blue = r.Number("deletes_b_dur");
    const std::string form = PlainText(r.String("form"));
    r.Number("delete_form");
    const std::string player = r.Has("player") ? r.Name("player", "persons") : std::string();
    // A team penalty still names the player chosen to serve it.
    std::string who = player.empty() ? "команда " + team : player + " (" + team + ")";
    if (teamPenalty)
        who += ", командный штраф";

    // The removal the secretary must enforce, as the game counts it: yellow is a warning only (also
    // with the team-penalty flag); otherwise the blue length for a team penalty, the card's own
    // length for white and blue, the rest of the match for red.
    const bool yellow = card == "Желтая карточка";
    long long seconds = -1;
    // Traced: a blue card with deletes_b_dur 120 gives "удаление на 02:00"; a white card with a
    // team penalty also takes the blue length; a red card with a team penalty takes the blue
    // length, and without one it is for the rest of the match.
    if (!yellow && (teamPenalty || card == "Синяя карточка"))
        seconds = blue;
    else if (card == "Белая карточка")
        seconds = white;
    std::string removal, removalMessage;
    if (seconds >= 0) {
        removal = "удаление на " + MinSec(seconds);
        removalMessage = "Удаление на " + Bold(MinSec(seconds));
    } else if (card == "Красная карточка") {
        removal = "удаление до конца матча";
        removalMessage = Bold("Удаление до конца матча");
    } else {
        removal = "предупреждение";
        removalMessage = "Предупреждение";
    }
    Described d{"2. Штрафы", card + ": " + who + ", " + removal + ". " + form, {}};
    d.messages = {Bold(card) + ": " + who, "Нарушение: " + form, removalMessage};
    return d;
}

Described DescribeGameEvent(const EventReader &r)
{
    // Names are cleaned with PlainText and then wrapped in Bold, so text from the event cannot
    // bring in tags of its own.
    const std::string c = PlainText(r.String("case"));
    const std::string team = r.Has("team") ? r.Name("team", "teams") : std::string();
    const std::string player = r.Has("player") ? r.Name("player", "persons") : std::string();
    Described d{"3. Игровые события", {}, {}};
    if (c == "Выход игрока") {
        d.text = "Выход игрока после удаления: " + WithTeam(player, team);
        d.messages = {"Игрок " + Bold(player.empty() ? team : player) + " возвращается после удаления"};
        return d;
    }
    d.text = c + (team.empty() ? "" : " (" + team + ")");
    d.messages = {Bold(c) + (team.empty() ? "" : ": " + team)};
    return d;
}

Described DescribeTime(const EventReader &r, Database &db, const std::string &protocolId)
{
    const std::string a = PlainText(r.String("team_a_str")), b = PlainText(r.String("team_b_str"));
    r.Number("game_time");
    const long long sa = r.Number("team_a_score"), sb = r.Number("team_b_score");
    // stats is required to be an object, but its contents are not read here.
    if (!r.Has("stats") || !r.Event()["stats"].is_object())
        throw BadRequest("Событие: поле \"stats\" должно быть объектом");
    Described d{"4. Время", {}, {}};
    // match_event takes precedence over timeout, and timeout over compensate_time; an event with
    // none of them is a plain time mark.
    if (r.Has("match_event")) {
        const std::string e = PlainText(r.String("match_event"));
        d.text = e + ". Счёт " + Score(sa, sb);
        d.messages = {Bold(e), a + " - " + b + ", счёт " + Bold(Score(sa, sb))};
        if (e == "Матч окончен") {
            // At the end of the match, each side's final score is the larger of the stored or
            // highest reported score and the one this event sends. With a stored 3:2 and an event
            // reporting 3:4, the final score is 3:4.
            const auto [fa, fb] = ProtocolScore(db, protocolId);
            d.messages.back() =
                "Итоговый счёт: " + a + " - " + b + " " + Bold(Score(std::max(fa, sa), std::max(fb, sb)));
        }
    } else if (r.Has("timeout")) {
        const std::string side = r.String("timeout");
        // The home and away sides map to the team names this event sends; any other value is shown
        // as given.
        const std::string team = side == "Хозяева" ? a : (side == "Гости" ? b : PlainText(side));
        d.text = "Тайм-аут: " + team;
        d.messages = {"Тайм-аут берёт " + Bold(team)};
    } else if (r.Has("compensate_time")) {
        const std::string t = PlainText(r.String("compensate_time"));
        d.text = "Компенсированное время " + t;
        d.messages = {"Компенсированное время: " + Bold(t)};
    } else {
        d.text = "Отметка времени. Счёт " + Score(sa, sb);
        d.messages = {"Время отмечено, счёт " + Bold(Score(sa, sb))};
    }
    return d;
}

Described DescribeSubstitution(const EventReader &r)
{
    const std::string team = r.Has("team") ? r.Name("team", "teams") : std::string();
    const std::string player = r.Has("player") ? r.Name("player", "persons") : std::string();
    // With no player named, the generic word for goalkeeper stands in, so the text still reads as
    // a sentence.
    Described d{"5. Замена", "Замена вратаря: " + WithTeam(player.empty() ? "вратарь" : player, team), {}};
    d.messages = {"Замена вратаря: " + Bold(player.empty() ? "вратарь" : player) +
                  (team.empty() ? "" : " (" + team + ")")};
    return d;
}

Described DescribeShot(const EventReader &r)
{
    r.RefId("team");
    r.RefId("player");
    const std::string team = r.Name("team", "teams"), player = r.Name("player", "persons");
    const std::string result = r.String("result");
    // Only the two exact result strings are accepted; any other value is refused before the score
    // is read.
    if (result != "Забит" && result != "Не забит")
        throw BadRequest("Событие: поле \"result\" должно быть \"Забит\" или \"Не забит\"");
    const long long a = r.Number("afterevt_team_a_score"), b = r.Number("afterevt_team_b_score");
    Described d{"6. 12-метровые", "12-метровый: " + WithTeam(player, team) + " - " + result, {}};
    if (result == "Не забит" && r.Has("goal_unrealized_12m_goal"))
        d.text += " (" + Wording(r.String("goal_unrealized_12m_goal")) + ")";
    d.text += ". Счёт " + Score(a, b);
    d.messages = {"12-метровый бьёт " + Bold(player) + " (" + team + "): " + Bold(result),
                  "Счёт: " + Bold(Score(a, b))};
    return d;
}

Described DescribeCommon(const EventReader &r, Database &db, const std::string &protocolId, const json &protocol)
{
    const std::string mode = r.String("mode");
    // The protocol's "name" is optional; when it is missing, the messages show the protocol id
    // instead.
    const std::string game = PlainText(protocol.value("name", std::string()));
    Described d{"0. Common", {}, {}};
    if (mode == "start") {
        d.text = "Начало игры" + (game.empty() ? "" : ": " + game);
        d.messages = {"Добро пожаловать! Игра " + Bold(game.empty() ? protocolId : game) + " начата", "Удачной игры!"};
    } else if (mode == "end") {
        const auto [a, b] = ProtocolScore(db, protocolId);
        d.text = "Игра завершена. Итоговый счёт " + Score(a, b);
        d.messages = {"Игра " + Bold(game.empty() ? protocolId : game) + " завершена",
                      "Итоговый счёт: " + Bold(Score(a, b)), "Спасибо за работу!"};
    } else if (mode == "custom") {
        std::string text = r.String("text");
        d.text = "Сообщение: " + PlainText(text);
        // The reply quotes only the first line of the text; with no line break, find_first_of
        // returns npos and substr keeps the whole text.
        d.messages = {"Сообщение принято: " + PlainText(text.substr(0, text.find_first_of("\r\n")))};
    } else {
        throw BadRequest("Событие: неизвестный режим \"" + mode + "\"");
    }
    return d;
}

Described Describe(const EventReader &r, Database &db, const std::string &protocolId, const json &protocol)
{
    const std::string action = r.String("action");
    // An action shorter than two characters yields itself, matches no code and is refused below.
    const std::string code = action.substr(0, 2);
    if (code == "1.")
        return DescribeGoal(r);
    if (code == "2.")
        return DescribeCard(r);
    if (code == "3.")
        return DescribeGameEvent(r);
    if (code == "4.")
        return DescribeTime(r, db, protocolId);
    if (code == "5.")
        return DescribeSubstitution(r);
    if (code == "6.")
        return DescribeShot(r);
    if (code == "0.")
        return DescribeCommon(r, db, protocolId, protocol);
    throw BadRequest("Событие: неизвестное действие \"" + action + "\"");
}

} // namespace

Described DescribeEvent(Database &db, const json &event, const std::string &protocolId, const json &protocol)
{
    const EventReader reader(db, event);
    return Describe(reader, db, protocolId, protocol);
}

std::optional<std::pair<long long, long long>> ReportedScore(const json &event)
{
    // The after-event pair is preferred, with the before-event pair as the fallback, and both
    // members of a pair must be valid counts. One valid member alone does not count.
    for (const auto &[ka, kb] :
         {std::pair{"afterevt_team_a_score", "afterevt_team_b_score"}, std::pair{"team_a_score", "team_b_score"}}) {
        const auto a = event.contains(ka) ? EventCount(event[ka]) : std::nullopt;
        const auto b = event.contains(kb) ? EventCount(event[kb]) : std::nullopt;
        if (a && b)
            return std::pair{*a, *b};
    }
    return std::nullopt;
}

std::pair<long long, long long> ProtocolScore(Database &db, const std::string &protocolId)
{
    // The first stats_results row with a numeric score_a decides the score, and score_b defaults
    // to 0 when absent.
    for (const auto &r : db.Referring("stats_results", RefIndex::Protocol, protocolId))
        if (r.doc.value("score_a", json()).is_number())
            return {r.doc["score_a"].get<long long>(), r.doc.value("score_b", json(0)).get<long long>()};
    long long a = 0, b = 0;
    // Without a saved result, each side takes its own maximum over all reported scores. Reports of
    // 2:0 and 1:3 give 2:3.
    for (const auto &action : db.ActionsOfProtocol(protocolId))
        if (const auto score = ReportedScore(action.event)) {
            a = std::max(a, score->first);
            b = std::max(b, score->second);
        }
    return {a, b};
}

std::optional<long long> EventCount(const json &value)
{
    constexpr long long Max = 4294967295LL;
    long long n = -1;
    // Unsigned values above the 32-bit maximum become -1 and are refused below. Signed negatives
    // are refused by the same range check.
    if (value.is_number_unsigned())
        n = value.get<unsigned long long>() <= static_cast<unsigned long long>(Max) ? value.get<long long>() : -1;
    else if (value.is_number_integer())
        n = value.get<long long>();
    else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Whole floats in range are accepted: 3.0 gives 3, while 3.5, -1.0 and 1e300 give nothing.
        if (d >= 0 && d <= static_cast<double>(Max) && d == std::floor(d))
            n = static_cast<long long>(d);
    }
    if (n < 0 || n > Max)
        return std::nullopt;
    return n;
}

HttpError NotACount(const std::string &member)
{
    return BadRequest("Событие: поле \"" + member + "\" должно быть целым числом от 0 до 4294967295");
}

std::string MinSec(long long seconds)
{
    // A negative duration is shown as "00:00".
    if (seconds < 0)
        seconds = 0;
    auto two = [](long long v) {
        std::string s = std::to_string(v);
        if (s.size() < 2)
            s.insert(0, 1, '0');
        return s;
    };
    // Only a single digit is padded, so minutes can grow past two digits: 6000 gives "100:00".
    return two(seconds / 60) + ":" + two(seconds % 60);
}

std::string PlainText(const std::string &text)
{
    std::string out;
    for (char c : text) {
        // Angle brackets are dropped, "|" becomes "/", and CR or LF become spaces, so "a|b\nc"
        // gives "a/b c".
        if (c == '<' || c == '>')
            continue;
        if (c == '|')
            out += '/';
        else if (c == '\r' || c == '\n')
            out += ' ';
        else
            out += c;
    }
    return out;
}

} // namespace hockeys::server
