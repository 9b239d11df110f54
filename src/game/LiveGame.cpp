/*
 * Turns a league protocol into a running game and carries it to its end. Create reads the
 * tournament and protocol over HTTP, sorts the protocol's players into the two rosters and creates
 * the game file; Pickup reopens an existing one. Both then open the event list over that file, and
 * its upload callbacks report to the host. Rows waiting to be uploaded are queued by row id in
 * FPending and sent one at a time by UploadPending while no other upload is in progress. Finishing
 * and closing go through the host's questions and end in WriteGame, while the free functions build
 * the texts and rosters the window shows.
 */
#include "game/LiveGame.h"

#include "framework/MemoryTargets.h"
#include "game/EventRegistration.h"
#include "game/GameFilePlatform.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace {

// Only the first "%s" is replaced; a format without one comes back unchanged, and any later "%s"
// stays as written.
std::string Format1(const char *format, const std::string &a)
{
    std::string out = format;
    if (const auto at = out.find("%s"); at != std::string::npos)
        out.replace(at, 2, a);
    return out;
}

std::string YesNo(TBoolean b)
{
    return b ? "Да" : "Нет";
}

std::string MinSec(std::uint32_t seconds)
{
    return TGameLogic::SecondsToMinSec(seconds);
}

// An absent member leaves the link default-constructed; a present one is read from its "_ID" and
// "name" fields.
TLinkReference ReadLink(const TJSON &protocol, const char *member)
{
    TLinkReference link;
    if (const TJSON *value = JSONFindMember(protocol, member))
        ReadLinkReference(*value, link, "_ID", "name");
    return link;
}

// True only for a JSON boolean true; a missing member, the string "true" or the number 1 all give
// false.
bool BoolMember(const TJSON &object, const char *member)
{
    const TJSON *value = JSONFindMember(object, member);
    return value && value->is_boolean() && value->get<bool>();
}

// Empty when the member, its "_ID" or a non-null value is missing, so an absent reference reads
// the same as an empty identifier.
std::string IdOf(const TJSON &object, const char *member)
{
    const TJSON *ref = JSONFindMember(object, member);
    if (!ref)
        return {};
    const TJSON *id = JSONFindMember(*ref, "_ID");
    return id && !id->is_null() ? JSONValueText(*id) : std::string();
}

std::string NameOf(const TJSON &object, const char *member)
{
    const TJSON *ref = JSONFindMember(object, member);
    if (!ref)
        return {};
    const TJSON *name = JSONFindMember(*ref, "name");
    return name && !name->is_null() ? JSONValueText(*name) : std::string();
}

// An entry whose ID equals an existing player's overwrites that slot; otherwise it takes the next
// slot, cleared to defaults first. A full team drops the entry, even one that would only have
// updated an existing player.
void AddEntry(const TRosterEntry &e, TTeam &t)
{
    if (t.PlayersCount >= MaxPlayers)
        return;
    // The ID is compared in the same short-string form it will be stored in, not as the raw text.
    TShortString<36> id{};
    id.Set(e.ID);
    TPlayer *p = nullptr;
    for (std::uint32_t i = 0; i < t.PlayersCount; ++i)
        if (t.Players[i].ID.Equals(id))
            p = &t.Players[i];
    if (!p) {
        p = &t.Players[t.PlayersCount++];
        *p = TPlayer{};
    }
    p->ID = id;
    p->Name.Set(e.Name);
    p->is_Captain = e.Captain ? 1 : 0;
    p->Num = NumberOrZero(e.Num);
    p->is_goalkeeper = e.Goalkeeper ? 1 : 0;
}

std::uint32_t UsedPlayers(const TTeam &t)
{
    return std::min<std::uint32_t>(t.PlayersCount, MaxPlayers);
}

} // namespace

std::string NumberText(const TJSON &value)
{
    return JSONValueText(value);
}

// Example: "+7" gives 7 and "-3" gives -3, while "", "+", " 7", "7a" and "99999999999" all give 0.
// The plus sign is skipped by hand because from_chars does not accept it. The end check rejects
// trailing characters, and the error code rejects overflow.
std::int32_t NumberOrZero(const std::string &text)
{
    const char *first = text.data();
    const char *last = first + text.size();
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last)
        return 0;
    return value;
}

void FillPlayers(const std::vector<TRosterEntry> &pl, TTeam &t)
{
    // Every slot is reset, not only the used ones, so nothing from an earlier fill remains.
    t.PlayersCount = 0;
    for (TPlayer &p : t.Players)
        p = TPlayer{};
    // Only the first goalkeeper is moved to the front; any later goalkeeper keeps its protocol
    // position.
    const auto keeper = std::find_if(pl.begin(), pl.end(), [](const TRosterEntry &e) { return e.Goalkeeper; });
    if (keeper != pl.end())
        AddEntry(*keeper, t);
    // The keeper is skipped by iterator, not by ID, so a second entry of the same person still
    // reaches AddEntry and overwrites the keeper's slot.
    for (auto it = pl.begin(); it != pl.end(); ++it)
        if (it != keeper)
            AddEntry(*it, t);
}

void SortProtocolPlayers(const TJSON &players, const std::string &teamA, const std::string &teamB,
                         std::vector<TRosterEntry> &a, std::vector<TRosterEntry> &b)
{
    a.clear();
    b.clear();
    // A non-array list leaves both rosters empty, which Create then reports as too few players.
    if (!players.is_array())
        return;
    for (const TJSON &element : players) {
        if (!element.is_object())
            continue;
        TRosterEntry e;
        e.ID = IdOf(element, "player");
        e.Name = NameOf(element, "player");
        e.Captain = BoolMember(element, "is_captain");
        if (const TJSON *num = JSONFindMember(element, "player_num"))
            e.Num = NumberText(*num);
        e.Goalkeeper = BoolMember(element, "is_vr");
        const std::string team = IdOf(element, "team");
        // Entries without a team are dropped before the comparison, so an empty team ID never
        // collects team-less players.
        if (team.empty())
            continue;
        if (team == teamA)
            a.push_back(std::move(e));
        else if (team == teamB)
            b.push_back(std::move(e));
    }
}

std::string RulesSummaryText(const TGameRules &r)
{
    // Only the periods that period_cnt says exist are listed, up to three; the overtime, timeout
    // and deletion lines always appear. Example: with period_cnt 2, only the first and second
    // period durations are listed.
    std::string s = "Количество таймов: " + std::to_string(r.period_cnt);
    if (r.period_cnt >= 1)
        s += "\nПродолжительность 1-го тайма: " + MinSec(r.period_1_dur);
    if (r.period_cnt >= 2)
        s += "\nПродолжительность 2-го тайма: " + MinSec(r.period_2_dur);
    if (r.period_cnt >= 3)
        s += "\nПродолжительность 3-го тайма: " + MinSec(r.period_3_dur);
    s += "\n";
    s += "\nВозможно назначение овертайма: " + YesNo(r.overtime);
    s += "\nПродолжительность 1-го овертайма: " + MinSec(r.overtime_1_dur);
    s += "\nПродолжительность 2-го овертайма : " + MinSec(r.overtime_2_dur);
    s += "\n";
    s += "\nПродолжительность тайм-аута: " + MinSec(r.timeout_dur);
    s += "\nКомпенсируемое время по тайм-ауту: " + MinSec(r.compensate_timeout_dur);
    s += "\nКоличество возможных тайм-аутов: " + std::to_string(r.timeouts);
    s += "\n";
    s += "\nПродолжительность удалений";
    s += "\nБелая карточка: " + MinSec(r.deletes_w_dur);
    s += "\nСиняя карточка: " + MinSec(r.deletes_b_dur);
    s += "\n";
    s += "\nОтсчет штрафного времени при третьем удалении: " + YesNo(r.countdown_on_third_delete);
    s += "\nПри забитом мяче выход удаленного по умолчанию: " + YesNo(r.exit_deleted_on_goal);
    return s;
}

std::string GameTitle(const TGameRecord &r)
{
    std::string title = LiveGameText::TitleFormat;
    const auto first = title.find("%s");
    title.replace(first, 2, r.Team_a.Name.Get());
    // The second search starts after the first team's name, so a "%s" inside that name is not
    // taken for the second placeholder.
    const auto second = title.find("%s", first + r.Team_a.Name.Get().size());
    title.replace(second, 2, r.Team_b.Name.Get());
    return title;
}

std::string RosterGroupHeader(const TGameRecord &r, TSide side)
{
    return side == sideA ? Format1(LiveGameText::GroupA, r.Team_a.Name.Get())
                         : Format1(LiveGameText::GroupB, r.Team_b.Name.Get());
}

std::string RosterGroupFooter(const TGameRecord &r, TSide side)
{
    const TTeam &t = side == sideA ? r.Team_a : r.Team_b;
    return Format1(LiveGameText::TrainerFooter, t.PrimaryTrainer.Name.Get());
}

std::string AddPlayerMenuCaption(const TGameRecord &r, TSide side)
{
    return Format1(LiveGameText::AddPlayerCaption, RosterGroupHeader(r, side));
}

std::string ReplacePlayerTitle(const TPlayer &player)
{
    return Format1(LiveGameText::ReplacePlayerCaption, player.Name.Get());
}

std::vector<TExtraPenalty> ExtraPenalties(const TTeam &team)
{
    std::vector<TExtraPenalty> extra;
    // Only the slots from ScoreboardPenaltyRows up to MaxDeletions are examined, because the lower
    // ones are shown on the bench rows.
    for (int i = ScoreboardPenaltyRows; i < static_cast<int>(MaxDeletions); ++i) {
        const TDeletion &d = team.Deletions[i];
        if (!d.Active)
            continue;
        // The time left is clamped into 0..DeleteSeconds before it is formatted. A negative count
        // therefore shows as zero, and an overlong one as the full penalty.
        const std::int64_t left = std::max<std::int64_t>(0, std::min<std::int64_t>(d.SecondsLeft, d.DeleteSeconds));
        extra.push_back(
            {i, d.TeamPenalty ? "КШ" : std::to_string(d.Player.Num), MinSec(static_cast<std::uint32_t>(left))});
    }
    return extra;
}

// A row of another team is refused first. Then the person is refused when any used slot already
// holds the same ID.
bool TeamFilterAccepts(const TJSON &row, const TTeam &team)
{
    if (IdOf(row, "team") != team.ID.Get())
        return false;
    const std::string person = IdOf(row, "player");
    for (std::uint32_t i = 0; i < UsedPlayers(team); ++i)
        if (team.Players[i].ID.Get() == person)
            return false;
    return true;
}

void OfferMatchEvents(const TGameLogic &game, IMatchEventChoices &choices)
{
    game.EnableMatchEvents(choices);
    const TGameRecord &R = game.R;
    // The event is offered only when the game is paused after its last regular period, overtime is
    // allowed and the rules have one or two periods. Example: period_cnt 2 with period_index 2
    // enables it, while period_cnt 3 is left to the engine's own table.
    constexpr int FirstOvertimeStart = 6;
    if (R.State == gsPaused && R.Rules.overtime && R.Rules.period_cnt >= 1 && R.Rules.period_cnt < 3 &&
        R.period_index == R.Rules.period_cnt)
        choices.SetEnabled(FirstOvertimeStart, true);
}

std::string UndeliveredOnCloseQuestion(std::size_t count)
{
    return "Не доставлено на сервер событий: " + std::to_string(count) +
           ".\nЗавершённую игру нельзя будет открыть снова, чтобы отправить их. Закрыть игру?";
}

std::string NoConnectionNotice(const std::string &Reason)
{
    return "Событие сохранено в игре и ждёт отправки: «Отправить на сервер недоставленные данные ...» (Ctrl+R)"
           " (" +
           Reason + ")";
}

std::string NoConnectionMessage(const std::string &Reason)
{
    return std::string(LiveGameText::NoConnectionTitle) + " (" + Reason +
           ").\nВсё зарегистрированное сохранено в игре; недоставленные события отправит кнопка «Отправить "
           "на сервер недоставленные данные ...» (Ctrl+R), когда связь вернётся.";
}

std::size_t UndeliveredCount(const TEventList &list)
{
    // Every status other than rsSent counts, so rows still waiting and rows that failed are both
    // undelivered.
    return static_cast<std::size_t>(
        std::count_if(list.Rows().begin(), list.Rows().end(), [](const TEventRow &r) { return r.Status != rsSent; }));
}

// ---- TLiveGame -------------------------------------------------------------------------------------

TLiveGame::TLiveGame(THttpClient &http, ILiveGameHost &host, IScoreboardSink *scoreboard)
    : Game(scoreboard), FHttp(http), FHost(host)
{
    // The engine's callback is routed to the member NotifyFn, which shows the notice and may send
    // a returning player's events. Game is a member, so the captured this outlives every call of
    // the callback.
    Game.NotifyFn = [this](const std::string &Title, const std::string &Message, const std::string &PlayerID,
                           std::uint8_t FRM) { NotifyFn(Title, Message, PlayerID, FRM); };
}

TLiveGame::~TLiveGame() = default;

void TLiveGame::OpenEventList()
{
    // The list is built over the game file, so it can only be opened after MainGameStream exists.
    // Create and Pickup both call it after the file is created or opened.
    Events = std::make_unique<TEventList>(*MainGameStream, FHttp);
    Events->OnUploadStarted = [this](std::uint64_t) { FHost.UploadStarted(); };
    // Rows queued while this upload ran are not sent from inside its callback; the host runs them
    // later.
    Events->OnUploadFinished = [this](std::uint64_t) {
        FHost.UploadFinished();
        if (!FPending.empty())
            FHost.UploadPendingSoon();
    };
}

bool TLiveGame::Create(const std::string &TournamentID, const std::string &ProtocolID, const std::string &FileName)
{
    HasEvents = false;
    TGameRecord &R = Game.R;

    // Opened from a protocol alone, the game takes its tournament from the protocol.
    std::string tournamentID = TournamentID;
    // The protocol has to be read first when it is the only source of the tournament ID.
    if (tournamentID.empty()) {
        Protocol = RequestObject(FHttp, "apiv1/protocols", ProtocolID);
        tournamentID = IdOf(Protocol, "tournament");
        Tournament = RequestObject(FHttp, "apiv1/tournaments", tournamentID);
    } else {
        Tournament = RequestObject(FHttp, "apiv1/tournaments", tournamentID);
        Protocol = RequestObject(FHttp, "apiv1/protocols", ProtocolID);
    }
    R.Tournament.Set(tournamentID);
    R.Protocol.Set(ProtocolID);

    team_a = ReadLink(Protocol, "team_a");
    team_b = ReadLink(Protocol, "team_b");
    coach_a = ReadLink(Protocol, "coach_a");
    coach_b = ReadLink(Protocol, "coach_b");
    R.Team_a.PrimaryTrainer.ID.Set(coach_a.ID());
    R.Team_a.PrimaryTrainer.Name.Set(coach_a.Name());
    R.Team_b.PrimaryTrainer.ID.Set(coach_b.ID());
    R.Team_b.PrimaryTrainer.Name.Set(coach_b.Name());

    // A completed protocol stops the creation before any file is opened or created.
    if (BoolMember(Protocol, "completed")) {
        R.State = gsFinished;
        R.period_index = PeriodCompleted;
        FHost.Inform(LiveGameText::AlreadyFinished);
        return false;
    }

    // A game file held open by a game still running stops the creation here, before the league's
    // events of this protocol could be removed for a game that cannot start.
    try {
        // A missing file is the normal case for a new game and is swallowed; every other exception
        // of the exclusive open leaves Create.
        TPlatformFile::Open(FileName, TPlatformFile::TMode::OpenExclusive);
    } catch (const EGameFileMissing &) {
    }

    TMemoryPointerList events;
    RequestList(FHttp, events, "stats_events", 0, "_ID", "protocol=" + ProtocolID, "timestamp=asc");
    if (!events.Keys.empty()) {
        HasEvents = true;
        if (FHost.Ask(LiveGameText::EventsExist, TAskIcon::Information)) {
            const TJSON answer = RequestObject(FHttp, "hockey-match/remove-protocol-events", ProtocolID);
            const TJSON *res = JSONFindMember(answer, "res");
            // Only a boolean true "res" counts as a removal. Otherwise HasEvents stays set, the
            // instability warning is shown and no start event is sent at the end.
            if (res && res->is_boolean() && res->get<bool>())
                HasEvents = false;
        }
        if (HasEvents)
            FHost.Inform(LiveGameText::Unstable);
    }

    if (const TJSON *players = JSONFindMember(Protocol, "players"))
        SortProtocolPlayers(*players, team_a.ID(), team_b.ID(), players_a, players_b);

    // FillTeamsAndPlayers
    TGameLogic::ReadGameRules(Tournament, R.Rules);
    R.Team_a.ID.Set(team_a.ID());
    R.Team_b.ID.Set(team_b.ID());
    R.Team_a.Name.Set(team_a.Name());
    R.Team_b.Name.Set(team_b.Name());
    FillPlayers(players_a, R.Team_a);
    FillPlayers(players_b, R.Team_b);
    // The sorted entries only serve to fill the teams, so they are dropped once that is done.
    players_a.clear();
    players_b.clear();

    // Checked after the fill, so a team whose entries all carried another team's ID counts as
    // empty; no file exists yet here.
    if (R.Team_a.PlayersCount == 0 || R.Team_b.PlayersCount == 0) {
        FHost.Inform(LiveGameText::NotEnoughPlayers);
        return false;
    }

    MainGameStream = TGameFile::Create(FileName, R);
    OpenEventList();
    // The start event goes out only when the server holds no earlier events for this protocol.
    if (!HasEvents)
        SendCommonEvent(ModeStart);
    return true;
}

bool TLiveGame::Pickup(const std::string &FileName)
{
    MainGameStream = TGameFile::Open(FileName, Game.R);
    // A complete game closes its file again and is refused. A game that is finished but not
    // complete may still be opened to give its final protocol.
    if (Game.R.State == gsFinished && Game.R.period_index == PeriodCompleted) {
        MainGameStream.reset();
        FHost.Inform(LiveGameText::AlreadyFinished);
        return false;
    }
    OpenEventList();
    Events->LoadJournal(MainGameStream->ReadTextBlocks()); // the list shows texts only: no snapshot read
    return true;
}

void TLiveGame::SetUp()
{
    TMemoryPointerList apply;
    RequestList(FHttp, apply, "applies-for-tournament", 0, "_ID", "tournament=" + Game.R.Tournament.Get());
    // The first application returned is used; when there is none, the ID stays empty.
    ApplyForTournamentID = apply.Keys.empty() ? std::string() : apply.Keys.front()->ID();
}

void TLiveGame::NotifyFn(const std::string &Title, const std::string &Message, const std::string &PlayerID,
                         std::uint8_t FRM)
{
    FHost.ShowNotice(Title, Message);
    // Events are registered only for a player's return, and only once the event list exists;
    // otherwise the notice is only shown.
    if (FRM != FrmPlayerReturn || !Events)
        return;
    // When events were appended, the last row is queued and the host's one-shot timer uploads it.
    if (ReleasePlayerEvents(PlayerID, Game.R, *Events, NewGuid)) {
        MarkLastForUpload();
        FHost.StartUploadLast();
    }
}

bool TLiveGame::BeforeRegistration()
{
    // Once the marks are saved, offering them again would store a second result of the game.
    if (Game.R.State == gsFinished && !Complete() && FHost.Ask(LiveGameText::FinishQuestion, TAskIcon::Question)) {
        MakeFinalGame();
        return false;
    }
    return true;
}

void TLiveGame::AfterRegistration(bool Ok)
{
    if (!Ok)
        return;
    WriteGame();
    if (Game.R.State == gsFinished && !Complete() &&
        FHost.Ask(LiveGameText::FinishAfterEndQuestion, TAskIcon::Question))
        MakeFinalGame();
}

// Returning false lets CloseQuery pass the result on and keep the window open after finishing.
// Only a socket failure of the end event is absorbed; any other exception leaves the method after
// the game is marked complete.
bool TLiveGame::MakeFinalGame()
{
    const TGameRecord &R = Game.R;
    if (FHost.FinalGame(R.Protocol.Get(), R.TotalGameTime, R.Team_a.Score.Score, R.Team_b.Score.Score)) {
        // The result is stored: the game is complete whatever becomes of the end event's upload, or
        // a second final protocol would be offered (and a second result stored) at the next close.
        Game.R.period_index = PeriodCompleted;
        try {
            SendCommonEvent(ModeEnd);
        } catch (const ESocketError &e) {
            ConnectionLost(e);
        }
        WriteGame();
    }
    return false;
}

bool TLiveGame::CloseQuery()
{
    const TGameRecord &R = Game.R;
    // A running game asks whether to close at all. Declining the final protocol of a finished game
    // lets closing go on, while accepting it keeps the window open because MakeFinalGame returns
    // false.
    if (R.State != gsFinished) {
        if (!FHost.Ask(LiveGameText::CloseRunningQuestion, TAskIcon::Question))
            return false;
    } else if (R.period_index != PeriodCompleted) {
        if (FHost.Ask(LiveGameText::FinishQuestion, TAskIcon::Question))
            return MakeFinalGame();
    }
    // A complete game cannot be resumed, so this window is the last place its undelivered events
    // can be resent from.
    if (R.period_index == PeriodCompleted && Events) {
        if (const std::size_t n = UndeliveredCount(*Events);
            n > 0 && !FHost.Ask(UndeliveredOnCloseQuestion(n), TAskIcon::Warning))
            return false;
    }
    WriteGame();
    return true;
}

std::optional<std::uint32_t> TLiveGame::ClockClicked() const
{
    if (Game.GetGameTime().empty())
        return std::nullopt;
    return Game.R.TotalGameTime;
}

void TLiveGame::CorrectTime(std::uint32_t minutes, std::uint32_t seconds)
{
    // Example: 12 minutes and 5 seconds set 725 seconds; seconds above 59 are simply added.
    Game.R.TotalGameTime = minutes * 60 + seconds;
}

bool TLiveGame::CanAddPlayer(TSide side)
{
    // The person is refused with a message at 25 players. AddPlayer guards on its own against
    // MaxPlayers, without a message.
    if (Game.Team(side).PlayersCount >= 25) {
        FHost.Inform(LiveGameText::TooManyPlayers);
        return false;
    }
    return true;
}

void TLiveGame::AddPlayer(TSide side, const TPickedPlayer &picked)
{
    TTeam &t = Game.Team(side);
    if (t.PlayersCount >= MaxPlayers)
        return;
    // The slot is appended without a search for the same person in the team; the picker's
    // TeamFilterAccepts is what keeps duplicates out.
    TPlayer &p = t.Players[t.PlayersCount++];
    p = TPlayer{};
    p.ID.Set(picked.ID);
    p.Name.Set(picked.Name);
    p.Num = NumberOrZero(picked.Num);
}

void TLiveGame::ReplacePlayer(TSide side, std::size_t index, const TPickedPlayer &picked)
{
    TTeam &t = Game.Team(side);
    // An index past the used players is ignored. Only the identity, name and number change, so the
    // captain and goalkeeper marks are kept.
    if (index >= UsedPlayers(t))
        return;
    TPlayer &p = t.Players[index];
    p.ID.Set(picked.ID);
    p.Name.Set(picked.Name);
    p.Num = NumberOrZero(picked.Num);
}

void TLiveGame::QueueRow(std::uint64_t rowId)
{
    // A row that is already queued keeps its first place and is not added twice.
    if (std::find(FPending.begin(), FPending.end(), rowId) == FPending.end())
        FPending.push_back(rowId);
}

void TLiveGame::MarkLastForUpload()
{
    if (Events && Events->Count() > 0)
        QueueRow(Events->Rows().back().Id);
}

void TLiveGame::UploadLast()
{
    if (!Events || Events->Count() == 0)
        return;
    // With nothing marked, the last row is sent; with rows marked, only those are sent, even when
    // the last row is newer.
    if (FPending.empty())
        QueueRow(Events->Rows().back().Id);
    // An event registered while another upload waits goes out right after it, not at the next resend.
    if (!Events->InUpload)
        UploadPending();
}

void TLiveGame::UploadPending()
{
    try {
        // Each row leaves the queue before its upload, so this loop never retries it. The loop
        // stops while an upload is in progress, and the rest waits for the finished callback's
        // UploadPendingSoon.
        while (Events && !Events->InUpload && !FPending.empty()) {
            const std::uint64_t id = FPending.front();
            FPending.erase(FPending.begin());
            const std::size_t at = Events->IndexOf(id);
            // A row removed from the list meanwhile gives an index at or past Count and is
            // skipped.
            if (at < Events->Count())
                Events->UIUploadEvent(at);
        }
    } catch (const ESocketError &e) {
        ConnectionLost(e);
    }
}

void TLiveGame::ConnectionLost(const ESocketError &e)
{
    // The rest would only fail the same way, each after its own wait.
    FPending.clear();
    FHttp.CloseConnection();
    FHost.ShowNotice(LiveGameText::NoConnectionTitle, NoConnectionNotice(e.what()));
}

void TLiveGame::ResendUndelivered()
{
    if (!Events)
        return;
    // One pass visits the rows as counted when it began: answers inserted meanwhile push the last
    // events beyond that count. The command goes on while a pass still delivers something, so one
    // press sends everything the league can take.
    for (std::size_t before = UndeliveredCount(*Events); before > 0;) {
        Events->ResendUndelivered();
        const std::size_t after = UndeliveredCount(*Events);
        // A pass that delivers nothing ends the loop, so a lost connection costs one pass instead
        // of an endless one. Example: 5 undelivered rows, a pass leaves 2, a second pass leaves 0
        // and the loop ends.
        if (after >= before)
            break;
        before = after;
    }
}

void TLiveGame::RemoveEvents(const std::vector<std::size_t> &rows)
{
    if (!Events || rows.empty())
        return;
    // Nothing is removed unless the person confirms.
    if (!FHost.Ask(RemoveEventsQuestion, TAskIcon::Warning))
        return;
    Events->RemoveEvents(rows);
}

bool TLiveGame::SendCommonEvent(const std::string &mode)
{
    if (!Events)
        return false;
    // With no upload waiting, the event is appended and sent at once through CommonEvents.
    // Otherwise it is only appended and marked, and it goes out after the current upload finishes.
    if (!Events->InUpload)
        return CommonEvents(mode, Game.R, *Events, NewGuid);
    const std::string guid = NewGuid();
    // A generator that yields no GUID gives false and appends nothing.
    if (guid.empty())
        return false;
    Events->AppendEvent(guid, EventText(CommonEventRecord(mode, Game.R, guid)));
    MarkLastForUpload();
    return true;
}

void TLiveGame::WriteGame()
{
    // Before Create or Pickup has opened a file, nothing is written.
    if (MainGameStream)
        MainGameStream->WriteGameToStream(Game.R);
}
