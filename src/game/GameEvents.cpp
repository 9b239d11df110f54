/*
 * Holds the fixed wording tables of the registration dialog and the text parsers built on them,
 * makes event GUIDs, and builds the JSON records of events. BuildEventRecord first has the
 * snapshot sink store the game record unchanged. It then writes the record's common head, adds the
 * members of the selected kind, and applies that kind's effects to TGameLogic, so any value
 * written after an effect already includes it. BuildEvent turns the record into text.
 * CommonEventRecord and PlayerReturnRecord build the window's own records and leave the game
 * unchanged.
 */
#include "game/GameEvents.h"

#include "game/GameFile.h"

#include <cctype>
#include <cstdio>
#include <random>

using nlohmann::ordered_json;

const std::array<const char *, 5> GoalWordings = {
    "1 - С игры",        "2 - С 12-метрового штрафного удара", "3 - С углового удара", "4 - Со свободного удара",
    "5 - В свои ворота",
};

const std::array<const char *, 5> UnrealisedWordings = {
    "6 - Мяч отразил вратарь",      "7 - Мяч пробит мимо",      "8 - Мяч пробит в штангу",
    "8 - Мяч пробит в перекладину", "9 - 12-метровый разыгран",
};

const std::array<const char *, 4> CardNames = {
    "Желтая карточка",
    "Белая карточка",
    "Синяя карточка",
    "Красная карточка",
};

// The card kind is the name's position in CardNames cast to TCardKind, so the table's order maps
// names to kinds. An unlisted name gives none.
std::optional<TCardKind> CardKindByName(const std::string &name)
{
    for (std::size_t i = 0; i < CardNames.size(); ++i)
        if (name == CardNames[i])
            return static_cast<TCardKind>(i);
    return std::nullopt;
}

// WordingNumber reads the leading number of these wordings; the first one has none and reads as 0.
const std::array<TWording, 29> InfringementWordings = {{
    {ckYellow, "Командное предупреждение"},
    {ckWhite, "1. Выход команды на лёд с опозданием (КШ-5мин)"},
    {ckWhite, "2. Несоблюдение игрового расстояния, неправильное выполнение углового"},
    {ckWhite, "3. Задержка игры"},
    {ckWhite, "4. Блокировка или откидка мяча"},
    {ckWhite, "5. Игра сломанной клюшкой, игра без клюшки"},
    {ckWhite, "6. Умышленная персональная опека"},
    {ckWhite, "7. Нарушение правил экипировки"},
    {ckBlue, "8. Нарушение численного состава"},
    {ckBlue, "9. Подножка"},
    {ckBlue, "10. Задержка, зацеп (клюшкой, рукой)"},
    {ckBlue, "11. Опасное, грубое применение силового приема, блокировка, атака игрока, не владеющего мячом"},
    {ckBlue, "12. Удар соперника клюшкой по конькам или телу, удар по клюшке"},
    {ckBlue, "13. Участие в игре незаявленного на матч игрока (КШ-10мин)"},
    {ckBlue, "14. Бросок клюшки, экипировки в соперника или в мяч"},
    {ckBlue, "15. Остановка мяча неразрешенным способом (рукой, головой, лёжа, высоко поднятой клюшкой"},
    {ckBlue, "16. Неспортивное поведение, несогласие с решением судьи"},
    {ckBlue, "17. Вмешательство в действия судей представителей команд или запасного игрока (КШ-10мин)"},
    {ckRed, "18. *Третье удаление в ходе матча (КШ - 5/10 мин.)"},
    {ckRed, "19. *Несогласие с решением арбитра после удаления на 5, 10 минут или при его отбывании"},
    {ckRed, "20. *Повторное нарушение правил экипировки"},
    {ckRed, "21. *Вмешательство в действия судей, неспортивное поведение представителей команд или запасных "
            "игроков, умышленный автогол"},
    {ckRed, "22. *Нарушение правил последним обороняющимся игроком в ситуации, связанной с явной возможностью "
            "взятия ворот"},
    {ckRed, "23. *Умышленный выход на поле удалённого игрока без разрешения судьи-секретаря"},
    {ckRed, "24. Бросок клюшки, перчатки в игрока, судью, зрителей, официальных лиц"},
    {ckRed, "25. Оскорбительные выражения, жесты, физическое воздействие в отношении игроков, тренеров,  "
            "зрителей судей, официальных лиц"},
    {ckRed, "26. Неспортивное поведение игрока, отбывающим 10-мин. удаление за неспортивное поведение"},
    {ckRed, "27. Атака соперника грубым способом: удар или удары клюшкой, рукой, ногой, головой по любой части "
            "тела"},
    {ckRed, "28. Обоюдная драка"},
}};

const std::array<TGameEventCase, 16> GameEventCases = {{
    {"Угловой слева", false, ccGrad},
    {"Угловой справа", false, ccGrad},
    {"12-ти метровый", false, cc12m},
    {"Свободный слева", false, ccFree},
    {"Свободный справа", false, ccFree},
    {"Положение вне игры", false, ccOutGame},
    {"Перекладина", false, ccNone},
    {"Штанга", false, ccNone},
    {"+", false, ccNone},
    {"1 на 1", false, ccNone},
    {"Голевой", false, ccNone},
    {"Сейв", false, ccNone},
    {"!", false, ccNone},
    {"Игра проходит на взаимных контратаках", true, ccNone},
    {"Игра проходит преемущественно в центре поля", true, ccNone},
    {"Спорный мяч", true, ccNone},
}};

// Matches GameEventCases exactly, case included. The returned pointer points into the static
// table; the result is null when no case has this text.
const TGameEventCase *FindGameEventCase(const std::string &text)
{
    for (const auto &c : GameEventCases)
        if (text == c.Text)
            return &c;
    return nullptr;
}

const std::array<const char *, 2> TimeoutSides = {"Хозяева", "Гости"};

const std::array<const char *, 10> CompensatedTimes = {
    "00:30", "01:00", "01:30", "02:00", "02:30", "03:00", "03:30", "04:00", "04:30", "05:00",
};

std::uint32_t CompensatedSeconds(const std::string &entry)
{
    unsigned m = 0, s = 0;
    char tail = 0;
    // sscanf returns 2 only when nothing follows the seconds, because a trailing character fills
    // tail and makes the count 3. "01:30" gives 90, while "01:30s", "1:75" and "" give 0.
    if (std::sscanf(entry.c_str(), "%u:%u%c", &m, &s, &tail) != 2 || s > 59)
        return 0;
    return m * 60 + s;
}

int WordingNumber(const std::string &wording)
{
    const auto point = wording.find('.');
    // A number is read only when a point falls within the first nine characters and only digits
    // come before it. "13. Участие..." gives 13; "Командное предупреждение" and "1 - С игры" give
    // 0 because they have no point.
    if (point == std::string::npos || point == 0 || point > 9)
        return 0;
    int n = 0;
    for (std::size_t i = 0; i < point; ++i) {
        const unsigned char c = static_cast<unsigned char>(wording[i]);
        if (!std::isdigit(c))
            return 0;
        n = n * 10 + (c - '0');
    }
    return n;
}

std::string NewGUID()
{
    try {
        // Four 32-bit draws fill the 16 bytes, each written low byte first.
        std::random_device rd;
        std::uint8_t b[16];
        for (std::size_t i = 0; i < 16; i += 4) {
            const std::uint32_t v = rd();
            for (std::size_t k = 0; k < 4; ++k)
                b[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
        }
        b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40); // version 4
        b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80); // RFC 4122 variant
        char buf[39];
        // Braces around upper-case hex in 8-4-4-4-12 groups: 38 characters plus the terminator
        // fill buf.
        std::snprintf(buf, sizeof buf, "{%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X}", b[0],
                      b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14], b[15]);
        return buf;
    } catch (const std::exception &) {
        return {};
    }
}

std::string EventText(const ordered_json &record)
{
    // Invalid UTF-8 in a typed message must not lose the event: it is replaced, not refused.
    return record.dump(0, ' ', false, ordered_json::error_handler_t::replace);
}

void TGameFileSnapshot::WriteSnapshot(const std::string &GUID, const TGameRecord &r)
{
    // Flushed with the event's action block, which always follows it: the event counts as
    // registered only once that block is on the disk, and one flush then covers both.
    FFile.WriteGameRecordToStream(0, GUID, r, TGameFile::TFlush::WithNextBlock);
}

// In a record, teams and players appear only as their _ID and name.
ordered_json TeamObject(const TTeam &team)
{
    ordered_json o = ordered_json::object();
    o["_ID"] = team.ID.Get();
    o["name"] = team.Name.Get();
    return o;
}

ordered_json PlayerObject(const TPlayer &player)
{
    ordered_json o = ordered_json::object();
    o["_ID"] = player.ID.Get();
    o["name"] = player.Name.Get();
    return o;
}

namespace {

// Tournament and protocol appear as objects holding only an _ID.
ordered_json IdObject(const std::string &id)
{
    ordered_json o = ordered_json::object();
    o["_ID"] = id;
    return o;
}

// The statistics block of a time record: the score and every counter of one team.
ordered_json Counters(const TScore &s)
{
    ordered_json o = ordered_json::object();
    o["score"] = s.Score;
    o["_pen_time_person"] = s._pen_time_person;
    o["_pen_time_command"] = s._pen_time_command;
    o["_grad"] = s._grad;
    o["_free"] = s._free;
    o["_12m"] = s._12m;
    o["_out_game"] = s._out_game;
    o["_timeouts"] = s._timeouts;
    return o;
}

// The free message's lines are sent separated by CR LF, whatever the text box gave.
std::string CrLfLines(const std::string &text)
{
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A lone CR, a lone LF and a CR LF each become one CR LF: "a\rb", "a\nb" and "a\r\nb" all
        // give "a\r\nb".
        if (c == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

void AfterScores(ordered_json &rec, const TGameRecord &r)
{
    rec["afterevt_team_a_score"] = r.Team_a.Score.Score;
    rec["afterevt_team_b_score"] = r.Team_b.Score.Score;
}

} // namespace

ordered_json BuildEventRecord(const EventSelection &sel, TGameLogic &game, IEventSnapshotSink &snapshot,
                              const std::string &GUID, const IClock &clock)
{
    TGameRecord &r = game.R;
    // The snapshot holds the state before the event: nothing has changed yet.
    snapshot.WriteSnapshot(GUID, r);

    // Indexed by sel.Kind, so the codes follow TEventKind order; the free message (index 6) is
    // sent as a common action.
    static constexpr const char *PageCodes[] = {ActionCode::Goals, ActionCode::Penalties,    ActionCode::GameEvents,
                                                ActionCode::Time,  ActionCode::Substitution, ActionCode::PenaltyShots,
                                                ActionCode::Common};
    const std::uint32_t T = sel.EventTime();

    // ordered_json keeps members in insertion order, so the head comes first in the text: GUID,
    // action, time, tournament, protocol, round.
    ordered_json rec = ordered_json::object();
    rec["GUID"] = GUID;
    rec["action"] = PageCodes[sel.Kind];
    rec["time"] = T;
    rec["tournament"] = IdObject(r.Tournament.Get());
    rec["protocol"] = IdObject(r.Protocol.Get());
    // round is the period index at the moment of the event, before any match event changes it.
    rec["round"] = r.period_index;

    const std::optional<TSide> S = sel.Team;
    auto team = [&](TSide s) -> TTeam & { return game.Team(s); };

    switch (sel.Kind) {
    case ekGoals: {
        if (S)
            rec["goal_team"] = TeamObject(team(*S));
        if (sel.GoalAuthor)
            rec["goal_author"] = PlayerObject(*sel.GoalAuthor);
        if (sel.GoalAssistant)
            rec["goal_assistant"] = PlayerObject(*sel.GoalAssistant);
        // The effect needs both a wording in range and a team. Without them the record is still
        // built, but the score does not change.
        const bool wording =
            sel.GoalWording && *sel.GoalWording >= 0 && *sel.GoalWording < static_cast<int>(GoalWordings.size());
        if (wording)
            rec["goal_notify"] = GoalWordings[static_cast<std::size_t>(*sel.GoalWording)];
        if (!sel.UnrealisedWording.empty())
            rec["goal_unrealized_12m_goal"] = sel.UnrealisedWording;
        if (wording && S)
            game.ApplyGoal(*S, *sel.GoalWording == OwnGoalWording);
        // Written after ApplyGoal, so the record's scores already include this goal.
        AfterScores(rec, r);
        break;
    }
    case ekPenalties: {
        rec["card"] = sel.Card;
        if (S)
            rec["team"] = TeamObject(team(*S));
        rec["mutually_deletion"] = sel.NoEarlyReturn;
        rec["team_penalty"] = sel.TeamPenalty;
        if (sel.PenalisedPlayer)
            rec["player"] = PlayerObject(*sel.PenalisedPlayer);
        rec["deletes_w_dur"] = r.Rules.deletes_w_dur;
        rec["deletes_b_dur"] = r.Rules.deletes_b_dur;
        rec["form"] = sel.Wording;
        // delete_form is the wording's leading number, or 0 when it has none.
        rec["delete_form"] = WordingNumber(sel.Wording);
        const auto card = CardKindByName(sel.Card);
        // An unknown card name or a missing team leaves the game unchanged; the record still lists
        // what was chosen.
        if (S && card)
            game.ApplyCard(*S, *card, sel.PenalisedPlayer ? sel.PenalisedPlayer->ID.Get() : std::string(),
                           sel.TeamPenalty, sel.NoEarlyReturn, T);
        break;
    }
    case ekGameEvents:
        if (S)
            rec["team"] = TeamObject(team(*S));
        rec["case"] = sel.Case;
        if (S)
            game.ApplyGameEventCase(*S, sel.Case);
        break;
    case ekTime: {
        // Names, game time, scores and statistics are written before the time effects below, so
        // they show the state before this event.
        rec["team_a_str"] = r.Team_a.Name.Get();
        rec["team_b_str"] = r.Team_b.Name.Get();
        rec["current_time"] = clock.LongTimeText(clock.Now());
        rec["game_time"] = r.TotalGameTime;
        rec["team_a_score"] = r.Team_a.Score.Score;
        rec["team_b_score"] = r.Team_b.Score.Score;
        ordered_json stats = ordered_json::object();
        stats["team_a"] = Counters(r.Team_a.Score);
        stats["team_b"] = Counters(r.Team_b.Score);
        rec["stats"] = std::move(stats);
        // Only indexes 0 to 13 name a match event; outside that range neither the member nor the
        // effect is added.
        const bool matchEvent = sel.MatchEvent && *sel.MatchEvent >= 0 && *sel.MatchEvent < 14;
        if (matchEvent)
            rec["match_event"] = MatchEvents[*sel.MatchEvent];
        std::optional<TSide> timeout;
        // The timeout side is matched by its text in TimeoutSides: the first entry means side A
        // and the second side B. Any other text means no timeout.
        if (sel.TimeoutSide == TimeoutSides[0])
            timeout = sideA;
        else if (sel.TimeoutSide == TimeoutSides[1])
            timeout = sideB;
        if (timeout)
            rec["timeout"] = sel.TimeoutSide;
        // Compensated time needs both the box and an entry. An entry that CompensatedSeconds
        // cannot read applies 0 seconds and changes nothing.
        const bool compensated = sel.CompensatedTime && !sel.CompensatedEntry.empty();
        if (compensated)
            rec["compensate_time"] = sel.CompensatedEntry;

        // The match event is applied first, so compensated time sees the state the match event
        // leaves; ApplyCompensatedTime acts only while the game is playing.
        if (matchEvent)
            game.ApplyMatchEvent(*sel.MatchEvent, T, ElapsedSeconds(sel.OpenedAt, clock.Now()));
        if (compensated)
            game.ApplyCompensatedTime(CompensatedSeconds(sel.CompensatedEntry));
        if (timeout)
            game.ApplyTimeout(*timeout);
        break;
    }
    // A substitution records the goalkeeper and changes nothing in the game.
    case ekSubstitution:
        if (S)
            rec["team"] = TeamObject(team(*S));
        if (sel.Goalkeeper)
            rec["player"] = PlayerObject(*sel.Goalkeeper);
        break;
    case ekPenaltyShots: {
        if (S)
            rec["team"] = TeamObject(team(*S));
        if (sel.Shooter)
            rec["player"] = PlayerObject(*sel.Shooter);
        rec["result"] = sel.Result;
        // The unrealised wording is kept only for a missed shot, and only ResultScored changes the
        // score.
        const bool missed = sel.Result == ResultMissed;
        if (missed && !sel.UnrealisedWording.empty())
            rec["goal_unrealized_12m_goal"] = sel.UnrealisedWording;
        if (S && sel.Result == ResultScored)
            game.ApplyPenaltyShot(*S, true);
        AfterScores(rec, r);
        break;
    }
    case ekFreeMessage:
        // The action member moves to the end of the head.
        rec.erase("action");
        rec["action"] = ActionCode::Common;
        rec["mode"] = ModeCustom;
        rec["text"] = CrLfLines(sel.FreeText);
        break;
    }
    return rec;
}

// The same record as text. The snapshot write and the effects also happen in this call, so it must
// be called only once per event.
std::string BuildEvent(const EventSelection &sel, TGameLogic &game, IEventSnapshotSink &snapshot,
                       const std::string &GUID, const IClock &clock)
{
    return EventText(BuildEventRecord(sel, game, snapshot, GUID, clock));
}

ordered_json CommonEventRecord(const std::string &mode, const TGameRecord &r, const std::string &GUID)
{
    // Uses the current game time and round 0, and lists protocol before tournament; the game
    // record is not changed.
    ordered_json rec = ordered_json::object();
    rec["GUID"] = GUID;
    rec["action"] = ActionCode::Common;
    rec["mode"] = mode;
    rec["time"] = r.TotalGameTime;
    rec["round"] = 0;
    rec["protocol"] = IdObject(r.Protocol.Get());
    rec["tournament"] = IdObject(r.Tournament.Get());
    return rec;
}

ordered_json PlayerReturnRecord(const TGameRecord &r, const TTeam &team, const TPlayer &player, const std::string &GUID)
{
    ordered_json rec = ordered_json::object();
    rec["GUID"] = GUID;
    rec["action"] = ActionCode::GameEvents;
    rec["time"] = r.TotalGameTime;
    rec["round"] = 0;
    rec["protocol"] = IdObject(r.Protocol.Get());
    rec["tournament"] = IdObject(r.Tournament.Get());
    // A player's return is sent as a game-events record whose case is PlayerReturnCase, together
    // with the team and player it concerns.
    rec["case"] = PlayerReturnCase;
    rec["team"] = TeamObject(team);
    rec["player"] = PlayerObject(player);
    return rec;
}
