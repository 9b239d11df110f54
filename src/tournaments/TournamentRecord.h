#pragma once

// What the tournament editor decides, without a window: the "tournaments" record's members in the
// order they are written, the choices its fields offer, when the period and overtime lengths may be
// edited, the application line, the protocol list, and every text the editor shows.
//
// The rule members are written exactly as the live game reads them back (TGameLogic::ReadGameRules):
// "period_cnt" as the text "1", "2" or "3", durations as "hh:nn:ss" (at most 23:59:59), counts as
// JSON numbers and switches as JSON booleans.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "backend/kestalJSON.h"
#include "framework/EntryRecordClass.h"

namespace tournament {

inline constexpr const char *Collection = "tournaments";
inline constexpr const char *ProtocolsCollection = "protocols";
inline constexpr const char *ApplicationsCollection = "applies-for-tournament";
inline constexpr const char *CompetitionTypesCollection = "competition_types";
inline constexpr const char *SeasonsCollection = "seasons";
inline constexpr const char *RemoveProtocolEventsPath = "hockey-match/remove-protocol-events";

// The members in the order the editor binds and writes them.
inline constexpr std::array<const char *, 25> Members = {
    "name",           "begin_date",     "end_date",         "has_apply_for_tournament",
    "period_cnt",     "period_1_dur",   "period_2_dur",     "period_3_dur",
    "overtime",       "overtime_1_dur", "overtime_2_dur",   "timeout_dur",
    "compensate_timeout_dur",           "timeouts",         "defeat_score",
    "draw_score",     "win_score",      "deletes_w_dur",    "deletes_b_dur",
    "countdown_on_third_delete",        "exit_deleted_on_goal",
    "play_league",    "organizator",    "competition_type", "season"};

inline constexpr std::array<const char *, 3> PeriodCounts = {"1", "2", "3"};
inline constexpr std::array<const char *, 11> PlayLeagues = {
    "СУПЕРЛИГА", "ВЫСШАЯ",   "ЛЮБИТЕЛИ", "ЮНИОРЫ",  "ЮНОШИ",   "СТ.МАЛЬЧ.",
    "МАЛЬЧИКИ",  "МЛ.МАЛЬЧ", "ДЕВУШКИ",  "ДЕВОЧКИ", "ВЕТЕРАНЫ"};

// Counts and points: whole numbers from 0 to 100.
inline constexpr int CountMinimum = 0;
inline constexpr int CountMaximum = 100;
// Durations are times of day on the wire: at most 23:59:59.
inline constexpr std::uint32_t DurationMaximum = 23 * 3600 + 59 * 60 + 59;

// Which period length fields may be edited for a period count ("" when none is chosen).
struct TPeriodLengths
{
    bool Period1 = false;
    bool Period2 = false;
    bool Period3 = false;
    bool operator==(const TPeriodLengths &) const = default;
};
TPeriodLengths PeriodRule(const std::string &PeriodCount);
// The two overtime lengths (and their captions) may be edited exactly when overtime is allowed.
inline bool OvertimeRule(bool Overtime) { return Overtime; }

// A duration as written: "hh:nn:ss"; seconds beyond 23:59:59 are written as 23:59:59.
std::string DurationText(std::uint32_t Seconds);
// A duration as read: "hh:nn:ss" (one or two digits each) of a valid time of day gives its
// seconds; anything else 0, as the live game reads it.
std::uint32_t DurationSeconds(const std::string &Text);

// Captions and messages of the editor.
inline constexpr const char *NewCaption = "Создание турнира *";
inline constexpr const char *Caption = "Турнир";
inline constexpr const char *NoApplicationLine = "Не найдено заявки на турнир, <A>создать?</A>";
inline constexpr const char *SaveTournamentFirst = "Для создания заявки из турнира необходимо сначала сохранить турнир";
inline constexpr const char *NoApplication = "Нет заявки на турнир!";
inline constexpr const char *SaveChangesFirst = "Данные турнира были изменены, сохраните сначала данные";
inline constexpr const char *AskDeleteProtocol =
    "Действительно удалить данный протокол (также будет удалена статистика к этой игре)? Изменения необратимы";
inline constexpr const char *NoPeriodCount = "Не выбрано количество таймов";
inline constexpr const char *ProtocolEditorMissing = "Редактор протокола пока не подключен к программе";
// The application line when the application exists: its link carries the application's "_ID".
std::string ApplicationLine(const std::string &ApplicationID);

// The filter of every list of records that belong to this tournament: "tournament=<_ID>".
std::string ForTournament(const std::string &TournamentID);
// A tournament that was never saved has no "_ID": nothing belongs to it, and nothing is asked for
// (a filter with an empty identifier must never pick up records without a tournament).
inline bool HasOwnRecords(const std::string &TournamentID) { return !TournamentID.empty(); }

// The protocol list's descriptor: "protocols", "Протоколы", no editor, columns "_ID" and five more.
std::unique_ptr<TEntryRecordClass> MakeProtocolEntryRec();
inline constexpr const char *ProtocolOrder = "num=asc";

// What following the application line's link does.
enum TApplicationLinkAction
{
    alaSaveFirst,    // the tournament was never saved: say so, open nothing
    alaOpenExisting, // open the application whose "_ID" the link carries
    alaCreate,       // open a new application preset with this tournament
};
TApplicationLinkAction ApplicationLinkAction(const std::string &TournamentID, const std::string &LinkTarget);

// The answer of "hockey-match/remove-protocol-events": only {"res": true} lets the protocol go.
bool EventsRemoved(const TJSON &Answer);

// What "Игра" does.
enum TGameStartAction
{
    gsaNothing,          // no protocol selected
    gsaSaveChangesFirst, // the tournament has unsaved changes: say so
    gsaStart,
};
TGameStartAction GameStartAction(bool Modified, bool ProtocolSelected);

// The problem that keeps a tournament from being saved, or "" when it may be saved.
std::string SaveProblem(const std::string &PeriodCount);

// The statistics page: the site's host, "/hockey/stats.php?r=tournament/" and the "_ID"; empty
// without a host or for a tournament never saved.
std::string StatisticsAddress(const std::string &Host, const std::string &TournamentID);

} // namespace tournament
