#include "tournaments/TournamentRecord.h"

#include <cstdio>

#include "game/GameLogic.h"
#include "references/ReferenceRules.h"

namespace tournament {

TPeriodLengths PeriodRule(const std::string &PeriodCount)
{
    TPeriodLengths lengths;
    lengths.Period1 = PeriodCount == "1" || PeriodCount == "2" || PeriodCount == "3";
    lengths.Period2 = PeriodCount == "2" || PeriodCount == "3";
    lengths.Period3 = PeriodCount == "3";
    return lengths;
}

std::string DurationText(std::uint32_t Seconds)
{
    if (Seconds > DurationMaximum)
        Seconds = DurationMaximum;
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", Seconds / 3600, Seconds / 60 % 60, Seconds % 60);
    return text;
}

std::uint32_t DurationSeconds(const std::string &Text)
{
    // One reading for the editor and the game clock, so a length is never shown as one thing and
    // played as another.
    return TGameLogic::TimeTextToSeconds(Text);
}

std::string ApplicationLine(const std::string &ApplicationID)
{
    return "Существует <A HREF=\"" + ApplicationID + "\">заявка на турнир</A>";
}

std::string ForTournament(const std::string &TournamentID)
{
    return "tournament=" + TournamentID;
}

std::unique_ptr<TEntryRecordClass> MakeProtocolEntryRec()
{
    auto rec = std::make_unique<TEntryRecordClass>(true);
    rec->SetCollectionName(ProtocolsCollection);
    rec->SetDescription("Протоколы");
    rec->Columns->AddField("_ID");
    rec->Columns->AddColumn(MakeColumn("num", "Номер протокола", 100, taLeftJustify));
    rec->Columns->AddColumn(MakeColumn("name", "Наименование соревнований", 200, taLeftJustify, {}, true));
    rec->Columns->AddColumn(MakeColumn("play_date", "Дата игры", 80, taLeftJustify, "Date"));
    rec->Columns->AddColumn(MakeColumn("play_city", "Город игры", 200, taLeftJustify));
    rec->Columns->AddColumn(MakeColumn("completed", "Завершенная игра", 120, taCenter, "PrettyBool"));
    return rec;
}

TApplicationLinkAction ApplicationLinkAction(const std::string &TournamentID, const std::string &LinkTarget)
{
    if (!HasOwnRecords(TournamentID))
        return alaSaveFirst;
    return LinkTarget.empty() ? alaCreate : alaOpenExisting;
}

bool EventsRemoved(const TJSON &Answer)
{
    const TJSON *res = JSONFindMember(Answer, "res");
    return res && res->is_boolean() && res->get<bool>();
}

TGameStartAction GameStartAction(bool Modified, bool ProtocolSelected)
{
    if (Modified)
        return gsaSaveChangesFirst;
    return ProtocolSelected ? gsaStart : gsaNothing;
}

std::string SaveProblem(const std::string &PeriodCount)
{
    // Without a period count the live game cannot read the tournament's rules at all; the time to
    // say so is now, not at the secretary's table with the teams on the ice.
    if (!PeriodRule(PeriodCount).Period1)
        return NoPeriodCount;
    return {};
}

std::string StatisticsAddress(const std::string &Host, const std::string &TournamentID)
{
    // A tournament never saved has no page yet.
    return TournamentID.empty() ? std::string() : ::StatisticsAddress(Host, "tournament", TournamentID);
}

} // namespace tournament
