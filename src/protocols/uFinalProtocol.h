#pragma once

// The final protocol: after a game the secretary gives every player a mark, and the result (the
// score, the playing time and the marks) is stored as one "stats_results" record. The window shows
// the two teams with their scores and the playing time, one team's players at a time with a marks
// column, and the game's events as the backend has processed them. What it decides without a window
// is in protocols/FinalProtocolRecord.h.
//
// Two ways in:
//   FinalGame(owner, protocolID, game_time, Score_a, Score_b);   // the live game, at its end: true
//                                                                // when the result was saved
//   TfFinalProtocol editor(owner, resultID);                     // an existing result (the protocol
//   editor.exec();                                               // editor's link), to view or change
//
// Keyboard: the marks column is typed into, Enter goes to the next player; Alt+1 / Alt+2 show team
// A / team B; "Оценка всем ..." (or a click on the header "Очки") gives every player shown one mark.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/EntryForm.h"
#include "protocols/FinalProtocolRecord.h"
#include "protocols/ProtocolRecord.h"
#include "tournaments/RefPlayerList.h"

class QLabel;
class QSpinBox;
class QTabBar;
class QTabWidget;
class QTreeWidget;
class TRosterGrid;

class TfFinalProtocol : public TEntryForm
{
    Q_OBJECT

  public:
    // A record editor on "stats_results": an existing result by its _ID ("" makes an empty new one).
    TfFinalProtocol(QWidget *Owner, const std::string &ID,
                    const std::string &CollectionName = finalprotocol::Collection);
    // FinalGame: a new result for the protocol from the finished game's figures. Raises when the
    // protocol cannot be read (nothing to give marks to).
    TfFinalProtocol(QWidget *Owner, const std::string &ProtocolID, const finalprotocol::TGameFigures &Figures);
    ~TfFinalProtocol() override;

    TRosterGrid *Grid() const { return FGrid; }
    QTabBar *TeamTabs() const { return FTeamTabs; }
    QTabWidget *Pages() const { return FPages; }
    QTreeWidget *Events() const { return FEvents; }
    // The roster of team A (0) or team B (1).
    TTeamWithPlayersClass &Roster(int Team) { return FTeams.Roster(Team); }
    // Shows team A (0) or team B (1) in the grid.
    void ShowTeam(int Team);
    // The "Оценки" prompt for the team shown.
    void AskMarkForAll();

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void Button1Click() override;
    void showEvent(QShowEvent *Event) override;

  private:
    void BuildForm();
    // DefineForm: the grid's columns, once, before anything is loaded.
    void DefineForm();
    void FillShown();
    void LoadEvents();

    TLinkReference FTournament;
    TLinkReference FProtocol;
    TLinkReference FTeam_a;
    TLinkReference FTeam_b;
    TKestalArray FPlayers;
    TBoundValue FGameTime{0};
    TPlainTeamList FTeams;
    std::unique_ptr<TEntryRecordClass> FEventsEntryRec;
    bool FDefinedForm = false;
    bool FShown = false;

    QLabel *FTeamAName;
    QLabel *FTeamBName;
    QSpinBox *FScoreA;
    QSpinBox *FScoreB;
    QLabel *FPlayingTime;
    QTabWidget *FPages;
    QTabBar *FTeamTabs;
    QLabel *FTeamStrip;
    TRosterGrid *FGrid;
    QTreeWidget *FEvents;
};

// The final protocol of a finished game, modal: true when the result was saved. A protocol that
// cannot be read is reported (the API error window for a backend refusal) and gives false.
bool FinalGame(QWidget *Owner, const std::string &ProtocolID, std::uint32_t game_time, std::uint32_t Score_a,
               std::uint32_t Score_b);
