/*
 * Cuts keys to a number of UTF-8 characters and finds or adds teams in an editor's team list by
 * key.
 */
#include "tournaments/RefPlayerList.h"

#include "game/Utf8.h"

std::string CutToCharacters(const std::string &Text, std::size_t MaxCharacters)
{
    std::size_t i = 0;
    // Each step moves i past one whole code point. For example, a 2-character cut of a Cyrillic
    // key stops after 4 bytes.
    for (std::size_t count = 0; i < Text.size() && count < MaxCharacters; ++count)
        NextUtf8(Text, i);
    return Text.substr(0, i);
}

int TTeamList::FindTeam(const std::string &ID)
{
    for (int i = 0; i < TeamCount(); ++i)
        if (Roster(i).IsTeam(ID))
            return i;
    return -1;
}

int AddTeamsToList(TTeamList &Teams, const std::vector<TTeamChoice> &Chosen)
{
    int added = 0;
    for (const TTeamChoice &team : Chosen) {
        // Teams already listed are skipped. Because each added team is found by later lookups, a
        // team chosen twice is added once.
        if (Teams.FindTeam(team.ID) >= 0)
            continue;
        Teams.AddTeam(team.Name, TeamImageIndex, std::make_unique<TTeamWithPlayersClass>(team.ID));
        ++added;
    }
    return added;
}
