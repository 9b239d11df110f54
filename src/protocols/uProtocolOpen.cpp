/*
 * Opens the protocol editor and supplies its choices. OpenProtocolEditor runs it for a known
 * tournament and application and reports the saved record's ID. OpenProtocolFromRecentGames works
 * out the application from the protocol's own tournament before it runs. SelectApplicationPlayers
 * opens a reference picker over an application's players, filtered by team if one is given, and
 * turns the selected rows into TApplicationPlayer values.
 */
#include "protocols/uProtocol.h"

#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "framework/uSelectReference.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/ApplicationRecord.h"

// The ways into the protocol editor, and the picker over the application's players it chooses from.

using namespace protocol;

bool OpenProtocolEditor(QWidget *Owner, const std::string &ProtocolID, const std::string &TournamentID,
                        const std::string &TournamentName, const std::string &ApplicationID, std::string &SavedID)
{
    // The editor is owned here and destroyed when the function returns; Prepare must run before
    // exec.
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    editor->Prepare(TournamentName, TournamentID, ApplicationID);
    const bool saved = editor->exec() == QDialog::Accepted;
    // Read after exec whether or not the dialog was accepted.
    SavedID = editor->JsonID();
    return saved;
}

bool OpenProtocolFromRecentGames(QWidget *Owner, const std::string &ProtocolID, const std::string &GroupCaption)
{
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    const TLinkReference tournament = editor->TournamentLink();
    std::string applicationID;
    // A protocol without a tournament gets an empty application ID.
    if (!tournament.ID().empty()) {
        TMemoryListView applications;
        // Only the first application of the tournament is used. Its key's ID is taken when the row
        // has a key, and its caption otherwise.
        RequestList(MainForm().MainHTTP(), applications, application::Collection, 0, "_ID",
                    "tournament=" + tournament.ID());
        if (!applications.Rows.empty()) {
            const TMemoryListRow &first = *applications.Rows.front();
            applicationID = first.Key ? first.Key->ID() : first.Caption;
        }
    }
    editor->Prepare(GroupCaption, tournament.ID(), applicationID);
    // The tournament link is given the name that was read from it before Prepare ran.
    editor->TournamentLink().SetName(tournament.Name());
    return editor->exec() == QDialog::Accepted;
}

std::vector<TApplicationPlayer> SelectApplicationPlayers(QWidget *Owner, const std::string &ApplicationID,
                                                         const std::string &TeamID, bool Multi,
                                                         const std::string &MarkedName)
{
    // Several players of one team with their shirt numbers, or one player of any team.
    const std::string path = Multi ? application::PlayersPath : application::PlayerNamesPath;
    // With an empty TeamID the filter stays empty and players of every team are listed. Otherwise
    // a row passes only when its team member's "_ID" text equals TeamID.
    TFilterDataMethod ofTeam;
    if (!TeamID.empty())
        ofTeam = [TeamID](const TJSON &Input) {
            const TJSON *team = JSONFindMember(Input, "team");
            const TJSON *id = team ? JSONFindMember(*team, "_ID") : nullptr;
            return id && JSONValueText(*id) == TeamID;
        };
    std::vector<TSelectedRow> rows;
    // Any failure, whether in building the picker or in its exec, is reported through the main
    // form and leaves rows empty, so the caller gets an empty vector.
    try {
        TfSelectReference picker(Owner, path, Multi, false, ApplicationID, ofTeam);
        if (!MarkedName.empty())
            picker.MarkSelected({}, MarkedName);
        if (picker.exec() == QDialog::Accepted)
            rows = picker.Selected();
    } catch (const EProtocolError &e) {
        MainForm().ParseErrors(e.Body, {});
    } catch (const std::exception &e) {
        MainForm().ShowException(e);
    }
    std::vector<TApplicationPlayer> chosen;
    for (const TSelectedRow &row : rows)
        chosen.push_back({row.ID, row.Name, row.Further.empty() ? std::string() : row.Further.front(), TeamID});
    return chosen;
}
