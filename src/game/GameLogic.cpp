/*
 * Keeps one game's state in the record R and drives the scoreboard from it. Update advances the
 * clocks by one tick, sends team names, scores, penalty rows, state texts and statistics to the
 * sink by element name, and raises rule notices when a period runs over or reaches its last
 * minute. Deletions live in fixed slots per team: AddDeletion fills a free slot, AdvanceClock
 * counts it down, ReleaseDeletedPlayers zeroes it early, and UpdatePenaltyRows frees it with a
 * notice once it reaches zero. ReadGameRules builds the rules from a tournament JSON object, and
 * EnableMatchEvents decides from the state and period which match events may be registered next.
 */
#include "game/GameLogic.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

const char *const MatchEvents[MatchEventCount] = {
    "Начало матча",
    "Окончание 1-го тайма",
    "Начало 2-го тайма",
    "Окончание 2-го тайма",
    "Начало 3-го тайма",
    "Окончание 3-го тайма",
    "Начало 1-го доп. тайма",
    "Окончание 1-го доп. тайма",
    "Начало 2-го доп. тайма",
    "Окончание 2-го доп. тайма",
    "Начало послематчевой серии 12-метровых",
    "Матч окончен",
    "Матч прерван",
    "Матч возобновлен",
};

namespace {

constexpr const char *TeamPenaltyMark = "КШ";

// Member lookups with the errors of the JSON layer: the member is named, and for a kind mismatch
// both kinds are.
const char *KindName(const nlohmann::ordered_json &v)
{
    // All three JSON number kinds are reported as one "number", so an error message does not
    // depend on how the value was stored.
    switch (v.type()) {
    case nlohmann::json::value_t::string:
        return "string";
    case nlohmann::json::value_t::boolean:
        return "boolean";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
        return "number";
    case nlohmann::json::value_t::object:
        return "object";
    case nlohmann::json::value_t::array:
        return "array";
    case nlohmann::json::value_t::null:
        return "null";
    default:
        return "other";
    }
}

const nlohmann::ordered_json &Member(const nlohmann::ordered_json &obj, const char *name)
{
    // This is checked first, because find on a value that is not an object returns end and the
    // error would wrongly claim the member is missing.
    if (!obj.is_object())
        throw std::runtime_error(std::string("Tournament record is not a JSON object (reading \"") + name + "\")");
    const auto it = obj.find(name);
    if (it == obj.end())
        throw std::runtime_error(std::string("JSON member \"") + name + "\" not found");
    return *it;
}

[[noreturn]] void WrongKind(const char *name, const char *wanted, const nlohmann::ordered_json &v)
{
    throw std::runtime_error(std::string("JSON member \"") + name + "\": cannot convert " + KindName(v) + " to " +
                             wanted);
}

std::string MemberString(const nlohmann::ordered_json &obj, const char *name)
{
    const auto &v = Member(obj, name);
    if (!v.is_string())
        WrongKind(name, "string", v);
    return v.get<std::string>();
}

bool MemberBool(const nlohmann::ordered_json &obj, const char *name)
{
    const auto &v = Member(obj, name);
    if (!v.is_boolean())
        WrongKind(name, "boolean", v);
    return v.get<bool>();
}

// Parses a whole decimal integer, optionally signed; false on anything else.
bool ParseInteger(const std::string &text, long long &out)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // An empty text, or a sign with no digits after it, is refused.
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + (text[i] - '0');
        // Magnitudes above 0xFFFFFFFF are refused, which also keeps value * 10 far from
        // overflowing long long; "4294967296", for example, fails on its last digit.
        if (value > 0xFFFFFFFFLL)
            return false;
    }
    out = negative ? -value : value;
    return true;
}

// The text form of a JSON value: a string's content, a number's digits, the literal words.
std::string ValueText(const nlohmann::ordered_json &v)
{
    if (v.is_string())
        return v.get<std::string>();
    // Containers have no text form; ReadGameRules refuses them before it asks.
    if (v.is_object() || v.is_array())
        return {};
    // Numbers, booleans and null use their JSON text, so the float 3.0 becomes "3.0" and true
    // becomes "true", and ParseInteger then refuses both.
    return v.dump();
}

std::uint32_t RegulationLength(const TGameRecord &r, std::uint8_t &bit)
{
    // Maps the current period to its rule duration and to the NotifiesPassed bit of its overrun
    // notice; any other period gives bit 0, which Update takes to mean no limit.
    switch (r.period_index) {
    case 1:
        bit = 1;
        return r.Rules.period_1_dur;
    case 2:
        bit = 2;
        return r.Rules.period_2_dur;
    case 3:
        bit = 4;
        return r.Rules.period_3_dur;
    case PeriodOvertime1:
        bit = 8;
        return r.Rules.overtime_1_dur;
    case PeriodOvertime2:
        bit = 16;
        return r.Rules.overtime_2_dur;
    default:
        bit = 0;
        return 0;
    }
}

std::string SlotNumberText(const TDeletion &d)
{
    // A team penalty slot has no player, so the mark is shown in place of a number.
    return d.TeamPenalty ? std::string(TeamPenaltyMark) : std::to_string(d.Player.Num);
}

std::string RowElement(char side, const char *what, int row)
{
    // Builds scoreboard element names; side 'a' with what "time" and row 2 gives
    // fleft_l_pn_a_time[2].
    return std::string("fleft_l_pn_") + side + "_" + what + "[" + std::to_string(row) + "]";
}

} // namespace

TPlayerClass::TPlayerClass(const TPlayer &LD_Player)
{
    // The whole record is zeroed first, so bytes past each copied length stay zero.
    std::memset(static_cast<void *>(&Player), 0, sizeof Player);
    // Raw() is already cut to the maximum length, so a bad length byte cannot spill over.
    const auto copy = [](auto &to, const auto &from) {
        const std::string_view raw = from.Raw();
        to.len = static_cast<std::uint8_t>(raw.size());
        std::memcpy(to.chars, raw.data(), raw.size());
    };
    copy(Player.ID, LD_Player.ID);
    copy(Player.Name, LD_Player.Name);
    Player.Num = LD_Player.Num;
    Player.is_Captain = LD_Player.is_Captain;
    Player.is_goalkeeper = LD_Player.is_goalkeeper;
}

TGameLogic::TGameLogic(IScoreboardSink *GameUIInstance) : FGameUIInstance(GameUIInstance)
{
    // R is zeroed as raw storage, so scores, clocks, deletions and notice bits all start at zero
    // before the first state is set.
    std::memset(static_cast<void *>(&R), 0, sizeof R);
    R.State = gsPrestart;
    R.period_index = 1;
}

void TGameLogic::ReadGameRules(const nlohmann::ordered_json &tournament, TGameRules &rules)
{
    TGameRules out{};
    {
        const auto &v = Member(tournament, "period_cnt");
        long long n = 0;
        // Objects and arrays are refused by their kind; any other value is tried as text, so both
        // the string "3" and the number 3 give 3.
        if (v.is_object() || v.is_array())
            WrongKind("period_cnt", "integer", v);
        if (!ParseInteger(ValueText(v), n))
            throw std::runtime_error("JSON member \"period_cnt\": '" + ValueText(v) + "' is not a valid integer value");
        out.period_cnt = static_cast<std::uint8_t>(n);
    }
    // A duration that is not in hh:nn:ss form gives 0 instead of throwing.
    const auto duration = [&](const char *name) { return TimeTextToSeconds(MemberString(tournament, name)); };
    out.period_1_dur = duration("period_1_dur");
    out.period_2_dur = duration("period_2_dur");
    out.period_3_dur = duration("period_3_dur");
    out.overtime_1_dur = duration("overtime_1_dur");
    out.overtime_2_dur = duration("overtime_2_dur");
    out.timeout_dur = duration("timeout_dur");
    out.compensate_timeout_dur = duration("compensate_timeout_dur");
    out.deletes_w_dur = duration("deletes_w_dur");
    out.deletes_b_dur = duration("deletes_b_dur");
    out.overtime = MemberBool(tournament, "overtime");
    out.countdown_on_third_delete = MemberBool(tournament, "countdown_on_third_delete");
    out.exit_deleted_on_goal = MemberBool(tournament, "exit_deleted_on_goal");
    {
        const auto &v = Member(tournament, "timeouts");
        if (!v.is_number())
            WrongKind("timeouts", "number", v);
        // Converting a double beyond the 32-bit range is undefined, and a wider integer would wrap
        // into a nonsense count: both are refused like any other bad member.
        const double value = v.is_number_float()      ? v.get<double>()
                             : v.is_number_unsigned() ? static_cast<double>(v.get<std::uint64_t>())
                                                      : static_cast<double>(v.get<std::int64_t>());
        // The negated test also refuses NaN. For example, 2147483647.9 passes and truncates to
        // 2147483647, while 2147483648.0 throws.
        if (!(value > -2147483649.0 && value < 2147483648.0))
            throw std::runtime_error("JSON member \"timeouts\": " + v.dump() + " is not a valid integer value");
        out.timeouts = static_cast<std::int32_t>(value);
    }
    rules = out; // only a complete set of rules replaces the old one
}

void TGameLogic::SetText(const std::string &element, const std::string &text)
{
    if (FGameUIInstance)
        FGameUIInstance->SetText(element, text);
}

void TGameLogic::AdvanceClock()
{
    // Each call counts as one second: the game clock, the period clock and every active deletion
    // advance only while playing, and paused time only while paused.
    if (R.State == gsPlaying) {
        ++R.TotalGameTime;
        ++R.PeriodTime;
        for (TTeam *team : {&R.Team_a, &R.Team_b})
            for (TDeletion &d : team->Deletions)
                if (d.Active && d.SecondsLeft > 0)
                    --d.SecondsLeft;
    }
    if (R.State == gsPaused)
        ++R.PausedTime;
}

void TGameLogic::Update()
{
    // The clock moves before anything is shown, so every text below shows the new second.
    AdvanceClock();

    SetText("ftop_l_cmd_a_name", R.Team_a.Name.Get());
    SetText("fleft_l_pn_a_cmd", R.Team_a.Name.Get());
    SetText("ftop_l_cmd_a_count", std::to_string(R.Team_a.Score.Score));
    SetText("ftop_l_cmd_b_count", std::to_string(R.Team_b.Score.Score));
    SetText("ftop_l_cmd_b_name", R.Team_b.Name.Get());
    SetText("fleft_l_pn_b_cmd", R.Team_b.Name.Get());

    // A slot that reached zero on this tick is freed here, and its notice is raised, before the
    // state texts are sent.
    UpdatePenaltyRows(R.Team_a, 'a');
    UpdatePenaltyRows(R.Team_b, 'b');

    SetText("fgamehelper", GetGameState());
    SetText("fgamestate", GetGameTime());
    SetText("fgametime", GetGameStateSub());

    const TScore &a = R.Team_a.Score;
    const TScore &b = R.Team_b.Score;
    SetText("fgamestat_pen_time[1]", PenaltyTimeText(a._pen_time_person, a._pen_time_command));
    SetText("fgamestat_pen_time[2]", PenaltyTimeText(b._pen_time_person, b._pen_time_command));
    SetText("fgamestat_deg[1]", std::to_string(a._grad));
    SetText("fgamestat_deg[2]", std::to_string(b._grad));
    SetText("fgamestat_free[1]", std::to_string(a._free));
    SetText("fgamestat_free[2]", std::to_string(b._free));
    SetText("fgamestat_12m[1]", std::to_string(a._12m));
    SetText("fgamestat_12m[2]", std::to_string(b._12m));
    SetText("fgamestat_outgame[1]", std::to_string(a._out_game));
    SetText("fgamestat_outgame[2]", std::to_string(b._out_game));
    SetText("fgamestat_timeouts[1]", std::to_string(a._timeouts));
    SetText("fgamestat_timeouts[2]", std::to_string(b._timeouts));

    // Notices use the period time that was just advanced. With a 1200-second period, the
    // last-minute notice comes at 1140 and the overrun notice at 1201; the overrun notice comes
    // only once, because its bit is then marked.
    if (R.State == gsPlaying) {
        std::uint8_t bit = 0;
        const std::uint32_t d = RegulationLength(R, bit);
        if (bit != 0) {
            if (R.PeriodTime > d)
                MakeNtfy(bit, {}, {}, {}, FrmInfo);
            if (R.PeriodTime == d - 60u) // unsigned: a period under a minute never matches
                MakeNtfy(NtfyLastMinute, {}, {}, {}, FrmInfo);
        }
    }
}

void TGameLogic::UpdatePenaltyRows(TTeam &team, char side)
{
    for (int i = 0; i < static_cast<int>(MaxDeletions); ++i) {
        TDeletion &d = team.Deletions[i];
        // Every slot counts down and can be released, but only the first ScoreboardPenaltyRows
        // slots have scoreboard elements.
        const bool shown = i < ScoreboardPenaltyRows;
        // A slot at zero or below is freed with a return notice and its row is cleared; returns
        // are never marked as passed, so each one is announced.
        if (d.Active && d.SecondsLeft <= 0) {
            MakeNtfy(NtfyPlayerReturn, "Удаление игрока",
                     "Игрок " + SlotNumberText(d) + " из команды " + team.Name.Get() + " выходит после удаления",
                     d.Player.ID.Get(), FrmPlayerReturn);
            d.Active = 0;
            if (shown) {
                SetText(RowElement(side, "num", i), {});
                SetText(RowElement(side, "time", i), {});
            }
        }
        if (d.Active && shown) {
            // The shown time never exceeds the deletion's length. For example, it shows 120 when
            // SecondsLeft is 130 because the deletion started at a time ahead of the game clock.
            const std::int64_t left = std::min<std::int64_t>(d.SecondsLeft, d.DeleteSeconds);
            SetText(RowElement(side, "time", i), SecondsToMinSec(static_cast<std::uint32_t>(left)));
            SetText(RowElement(side, "num", i), SlotNumberText(d));
        }
    }
}

void TGameLogic::MakeNtfy(std::uint8_t ntfyIndex, const std::string &ntfyCaption, const std::string &ntfyText,
                          const std::string &PlayerID, std::uint8_t FRM)
{
    // Returns when every bit of the index is already marked, so each period notice goes out once
    // per game; an index of 0 always returns here.
    if ((ntfyIndex & R.NotifiesPassed) == ntfyIndex)
        return;
    // Player returns and the last minute are left unmarked, because they can happen again.
    if (ntfyIndex != NtfyPlayerReturn && ntfyIndex != NtfyLastMinute)
        R.NotifiesPassed |= ntfyIndex;

    std::string title = "Правила игры";
    std::string message;
    std::string player;
    std::uint8_t frm = FrmInfo;
    const auto ended = [](const char *what, std::uint32_t dur) {
        return std::string(what) + " вышел по времени, продолжительность по правилам " + SecondsToMinSec(dur);
    };
    switch (ntfyIndex) {
    case 1:
        message = ended("1 период", R.Rules.period_1_dur);
        break;
    case 2:
        message = ended("2 период", R.Rules.period_2_dur);
        break;
    case 4:
        message = ended("3 период", R.Rules.period_3_dur);
        break;
    case 8:
        message = ended("1 овертайм", R.Rules.overtime_1_dur);
        break;
    case 16:
        message = ended("2 овертайм", R.Rules.overtime_2_dur);
        break;
    case NtfyLastMinute:
        message = "Пошла последняя минута тайма";
        break;
    case NtfyPlayerReturn:
        title = ntfyCaption;
        message = ntfyText;
        player = PlayerID;
        frm = FRM;
        break;
    default:
        return; // other indexes only mark NotifiesPassed
    }
    // Without a handler, the notice's bit is still marked.
    if (NotifyFn)
        NotifyFn(title, message, player, frm);
}

TTeam *TGameLogic::FindTeam(const std::string &TeamID)
{
    // The non-const lookup reuses the const one; the pointer it returns points into R, which a
    // non-const caller may change.
    return const_cast<TTeam *>(static_cast<const TGameLogic *>(this)->FindTeam(TeamID));
}

const TTeam *TGameLogic::FindTeam(const std::string &TeamID) const
{
    // Team a is matched first. An unknown ID gives null, and then AddDeletion and CheckDeletion
    // return false and ReleaseDeletedPlayers does nothing.
    if (R.Team_a.ID.Get() == TeamID)
        return &R.Team_a;
    if (R.Team_b.ID.Get() == TeamID)
        return &R.Team_b;
    return nullptr;
}

TTeam &TGameLogic::Team(TSide s)
{
    return s == sideA ? R.Team_a : R.Team_b;
}

const TTeam &TGameLogic::Team(TSide s) const
{
    return s == sideA ? R.Team_a : R.Team_b;
}

bool TGameLogic::AddDeletion(const std::string &TeamID, const std::string &PlayerID, bool DisableReleasePlayerAfterGoal,
                             std::uint32_t DeleteSeconds, std::uint32_t DeleteTime)
{
    TTeam *team = FindTeam(TeamID);
    return team && AddDeletionTo(*team, PlayerID, DisableReleasePlayerAfterGoal, DeleteSeconds, DeleteTime);
}

bool TGameLogic::AddDeletionTo(TTeam &team, const std::string &PlayerID, bool DisableReleasePlayerAfterGoal,
                               std::uint32_t DeleteSeconds, std::uint32_t DeleteTime)
{
    // An empty player ID means a team penalty, which needs no player on the roster; a player ID
    // not on the roster is refused.
    const bool teamPenalty = PlayerID.empty();
    const TPlayer *player = nullptr;
    if (!teamPenalty) {
        for (const TPlayer &p : team.Players)
            if (p.ID.Get() == PlayerID) {
                player = &p;
                break;
            }
        if (!player)
            return false;
    }
    // Each player, and each team's penalty, can hold only one active deletion; a second one is
    // refused, not stacked.
    for (const TDeletion &d : team.Deletions) {
        if (!d.Active)
            continue;
        if (teamPenalty ? d.TeamPenalty != 0 : d.Player.ID.Equals(player->ID))
            return false;
    }
    for (TDeletion &d : team.Deletions) {
        if (d.Active)
            continue;
        // The free slot is zeroed so that fields from its earlier use do not carry over.
        std::memset(static_cast<void *>(&d), 0, sizeof d);
        d.Active = 1;
        if (teamPenalty)
            d.TeamPenalty = 1;
        else
            d.Player = *player;
        d.DisableReleasePlayerAfterGoal = DisableReleasePlayerAfterGoal ? 1 : 0;
        d.DeleteSeconds = DeleteSeconds;
        // DeleteTime is the game time at which the deletion started. For example, 120 seconds
        // given at 300 with the clock at 310 leaves 110. When the deletion would already be over,
        // the unsigned difference wraps and the value comes out at zero or below, so the next
        // Update releases the slot.
        d.SecondsLeft = static_cast<std::int32_t>(DeleteSeconds + DeleteTime - R.TotalGameTime);
        return true;
    }
    // When no slot is free, the deletion is refused.
    return false;
}

bool TGameLogic::CheckDeletion(const std::string &TeamID, const std::string &PlayerID) const
{
    const TTeam *team = FindTeam(TeamID);
    if (!team)
        return false;
    const TPlayer *player = nullptr;
    for (const TPlayer &p : team->Players)
        if (p.ID.Get() == PlayerID) {
            player = &p;
            break;
        }
    // A player not on the roster counts as not deleted and gives true, while an unknown team gives
    // false.
    if (!player)
        return true;
    for (const TDeletion &d : team->Deletions)
        if (d.Active && d.Player.ID.Equals(player->ID))
            return false;
    return true;
}

void TGameLogic::ReleaseDeletedPlayers(const std::string &TeamID, bool OnlyOnePlayer)
{
    if (TTeam *team = FindTeam(TeamID))
        ReleaseIn(*team, OnlyOnePlayer);
}

void TGameLogic::ReleaseIn(TTeam &team, bool OnlyOnePlayer)
{
    TDeletion *chosen = nullptr;
    for (TDeletion &d : team.Deletions) {
        // Slots that stay deleted after goals are never released here.
        if (!d.Active || d.DisableReleasePlayerAfterGoal)
            continue;
        // Without OnlyOnePlayer, every releasable slot is zeroed. With it, only the slot closest
        // to its end is zeroed, and on a tie the first such slot wins. Either way, the freeing and
        // the notice are left to the next UpdatePenaltyRows.
        if (!OnlyOnePlayer)
            d.SecondsLeft = 0;
        else if (!chosen || d.SecondsLeft < chosen->SecondsLeft)
            chosen = &d;
    }
    if (chosen)
        chosen->SecondsLeft = 0;
}

std::string TGameLogic::GetGameState() const
{
    switch (R.State) {
    case gsPrestart:
        return "Матч не начат";
    case gsPlaying:
        return "Идет игра";
    case gsPaused:
        return "Матч остановлен";
    case gsFinished:
        return R.period_index == PeriodCompleted ? "Проставлены оценки" : "Матч окончен";
    }
    return {};
}

std::string TGameLogic::GetGameTime() const
{
    // While paused, the pause clock is shown in place of the game clock.
    switch (R.State) {
    case gsPlaying:
        return SecondsToMinSec(R.TotalGameTime);
    case gsPaused:
        return SecondsToMinSec(R.PausedTime);
    default:
        return {};
    }
}

std::string TGameLogic::GetGameStateSub() const
{
    if (R.State == gsPlaying || R.State == gsPaused)
        return std::to_string(R.period_index);
    return {};
}

std::string TGameLogic::SecondsToMinSec(std::uint32_t seconds)
{
    // Minutes are not limited to two digits: 3725 gives "62:05".
    const auto twoDigits = [](std::uint32_t v) {
        std::string s = std::to_string(v);
        return s.size() == 1 ? "0" + s : s;
    };
    return twoDigits(seconds / 60) + ":" + twoDigits(seconds % 60);
}

std::string TGameLogic::PenaltyTimeText(std::uint16_t personal, std::uint16_t team)
{
    // Only whole minutes are shown, and team time only when it is above zero. For example,
    // personal 650 and team 120 give "10+2к".
    const int p = personal / 60;
    const int t = team / 60;
    if (team > 0)
        return std::to_string(p) + "+" + std::to_string(t) + "к";
    return std::to_string(p);
}

std::uint32_t TGameLogic::TimeTextToSeconds(const std::string &text)
{
    // "hh:nn:ss", one or two digits per field, a valid time of day; anything else is 0.
    std::uint32_t parts[3] = {};
    std::size_t i = 0;
    // Each field takes one or two digits, so "1:30:05" gives 5405. "01:02" gives 0 because a field
    // is missing, and "123:00:00" gives 0 because a colon is expected after "12".
    for (int k = 0; k < 3; ++k) {
        if (k > 0) {
            if (i >= text.size() || text[i] != ':')
                return 0;
            ++i;
        }
        std::size_t digits = 0;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9' && digits < 2) {
            parts[k] = parts[k] * 10 + static_cast<std::uint32_t>(text[i] - '0');
            ++i;
            ++digits;
        }
        if (digits == 0)
            return 0;
    }
    // Trailing text is refused, and so is any time past 23:59:59.
    if (i != text.size() || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return 0;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

int TGameLogic::MatchEventIndex(const std::string &name)
{
    // Matches the exact text against MatchEvents and returns -1 when nothing matches.
    for (int i = 0; i < MatchEventCount; ++i)
        if (name == MatchEvents[i])
            return i;
    return -1;
}

void TGameLogic::EnableMatchEvents(IMatchEventChoices &choices) const
{
    // For a finished game SetEnabled is never called, so the choices keep whatever settings they
    // last had.
    if (R.State == gsFinished)
        return;
    // These are indexes into MatchEvents, all off unless a case below allows them.
    bool allowed[MatchEventCount] = {};
    const std::uint32_t p = R.period_index;
    switch (R.State) {
    case gsPrestart:
        allowed[0] = true;
        break;
    case gsPlaying:
        // While playing, only the end event of the current period is open, along with indexes 11
        // and 12 in any period.
        allowed[1] = p == 1;
        allowed[3] = p == 2;
        allowed[5] = p == 3;
        allowed[7] = p == PeriodOvertime1;
        allowed[9] = p == PeriodOvertime2;
        allowed[11] = allowed[12] = true;
        break;
    case gsPaused:
        // While paused, the next period may start only if the rules provide for it: a second or
        // third period depends on period_cnt, and the overtimes on overtime. Indexes 10 to 13 are
        // always open.
        allowed[2] = R.Rules.period_cnt > 1 && p == 1;
        allowed[4] = R.Rules.period_cnt > 2 && p == 2;
        allowed[6] = R.Rules.overtime && p == 3;
        allowed[8] = R.Rules.overtime && p == PeriodOvertime1;
        allowed[10] = allowed[11] = allowed[12] = allowed[13] = true;
        break;
    default:
        break; // a state byte no build writes: nothing may be registered
    }
    // Every index is set, so a choice allowed in an earlier state is turned off again.
    for (int i = 0; i < MatchEventCount; ++i)
        choices.SetEnabled(i, allowed[i]);
}
