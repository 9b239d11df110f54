#include "protocols/uProtocol.h"

#include "backend/kestalAPI.h"
#include "framework/MemoryTargets.h"
#include "shell/MainForm.h"
#include "shell/MessageService.h"
#include "tournaments/ApplicationRecord.h"

// The ways into the protocol editor, and the picker over the application's players it chooses from.

using namespace protocol;

bool OpenProtocolEditor(QWidget *Owner, const std::string &ProtocolID, const std::string &TournamentID,
                        const std::string &TournamentName, const std::string &ApplicationID, std::string &SavedID)
{
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    editor->Prepare(TournamentName, TournamentID, ApplicationID);
    const bool saved = editor->exec() == QDialog::Accepted;
    SavedID = editor->JsonID();
    return saved;
}

bool OpenProtocolFromRecentGames(QWidget *Owner, const std::string &ProtocolID, const std::string &GroupCaption)
{
    auto editor = std::make_unique<TfProtocol>(Owner, ProtocolID);
    const TLinkReference tournament = editor->TournamentLink();
    std::string applicationID;
    if (!tournament.ID().empty()) {
        TMemoryListView applications;
        RequestList(MainForm().MainHTTP(), applications, application::Collection, 0, "_ID",
                    "tournament=" + tournament.ID());
        if (!applications.Rows.empty()) {
            const TMemoryListRow &first = *applications.Rows.front();
            applicationID = first.Key ? first.Key->ID() : first.Caption;
        }
    }
    editor->Prepare(GroupCaption, tournament.ID(), applicationID);
    editor->TournamentLink().SetName(tournament.Name());
    return editor->exec() == QDialog::Accepted;
}

std::vector<TApplicationPlayer> SelectApplicationPlayers(QWidget *Owner, const std::string &, const std::string &, bool,
                                                         const std::string &)
{
    MainForm().Messages().Inform(Owner,
                                 QStringLiteral("Выбор игроков из заявки пока недоступен в этой версии программы"),
                                 TMessageIcon::Information);
    return {};
}
