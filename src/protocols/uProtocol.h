#pragma once

// The protocol editor: one game's protocol before it is played (number, place, date and time, the
// two teams with their coaches and line-ups, the referees, the weather and the spectators). A record
// editor on "protocols"; the line-ups come from the tournament's application and are checked before
// saving; the toolbar prints the protocol and starts the live game. What it decides without a window
// is in protocols/ProtocolRecord.h.
//
// Its openers prepare it before showing it (both ways are below, ready to call):
//   auto editor = std::make_unique<TfProtocol>(owner, protocolID);    // "" for a new protocol
//   editor->Prepare(tournamentName, tournamentID, applicationID);      // caption, links, team pickers
//   if (editor->exec() == QDialog::Accepted) ... editor->JsonID() ...  // saved
//
// Keyboard: the form's captions carry Alt letters; Alt+1 / Alt+2 show team A / team B; in the grid,
// Ctrl+Insert (or Down on the last row) opens the application's players, Enter in the last cell
// starts a new row to type a name into (completed from the team's players), Space ticks
// "Капитан" / "Вратарь", Ctrl+Delete removes the row, Ctrl+Up/Down move it; Ctrl+P prints, F9 plays.

#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "framework/EntryForm.h"
#include "protocols/ProtocolRecord.h"
#include "tournaments/RefPlayerList.h"

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class QTabWidget;
class QTimeEdit;
class TRosterGrid;

class TfProtocol : public TEntryForm
{
    Q_OBJECT

  public:
    TfProtocol(QWidget *Owner, const std::string &ID, const std::string &CollectionName = protocol::Collection);
    ~TfProtocol() override;

    // What an opener sets before showing: the caption line (the tournament's name), the tournament
    // link, the application the teams and players come from; both team pickers then offer that
    // application's teams and may not edit the list.
    void Prepare(const std::string &TournamentName, const std::string &TournamentID, const std::string &ApplicationID);

    TLinkReference &TournamentLink() { return FTournamentLink; }
    TLinkReference &ApplyForTournament() { return FApplyForTournament; }
    QLabel *CaptionLine() const { return FCaptionLine; }
    QLineEdit *TeamPicker(int Team) const { return Team == 0 ? FTeamA : FTeamB; }
    TRosterGrid *Grid() const { return FGrid; }
    QTabBar *TeamTabs() const { return FTeamTabs; }
    QLineEdit *CoachField() const { return FCoach; }
    TTeamWithPlayersClass &Roster(int Team) { return FTeams.Roster(Team); }
    int CurrentTeam() const { return FCurrentTeam; }
    const protocol::TApplicationPlayers &PlayersReferences() const { return FPlayersReferences; }

    // The team tab Team (0: A, 1: B) becomes current.
    void ShowTeam(int Team);
    // "Добавить игроков ...": the chosen players of the application (person, name, shirt number)
    // appended to the current team.
    void AddPlayers();
    void AddPlayerRows(const std::vector<protocol::TApplicationPlayer> &Chosen);
    void RemovePlayer();
    void PrintProtocolClick();
    void PlayClick();

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void Button1Click() override;
    void showEvent(QShowEvent *Event) override;

  private:
    QWidget *BuildGeneral();
    QWidget *BuildReferees();
    QWidget *BuildLineUps();
    void SetTabOrder();
    void FillShown();
    void LoadPlayersReferences();
    void LookUpResult();
    void OpenResult(const QString &ResultID);
    void TeamPicked(int Team);
    void CoachPicked();
    void ShowJudgeLabels();
    void ShowStatistics();
    void RosterChanged();
    void UpdateGridVisibility();
    // Names typed that are nobody of the application's stand out in red.
    void MarkUnknownNames();
    void ResolveName(int Row);
    void PickPlayerForCell(int Row, const QString &Text);
    std::string TeamText(int Team) const;

    // The bound members no control holds.
    TLinkReference FTournamentLink;
    TLinkReference FApplyForTournament;
    TLinkReference FCoach_a;
    TLinkReference FCoach_b;
    TKestalArray FPlayers;
    TBoundValue FName{""};

    TPlainTeamList FTeams; // team A, team B
    int FCurrentTeam = 0;
    protocol::TApplicationPlayers FPlayersReferences;
    bool FShown = false;
    bool FStatisticsShown = false;
    std::vector<QPointer<QWidget>> FGames;

    QLabel *FCaptionLine;
    QLabel *FResultStrip;
    QAction *FPrint;
    QAction *FPlay;
    QTabWidget *FPages;
    QLabel *FStatistics;
    QCheckBox *FCompleted;
    QSpinBox *FNum;
    QLineEdit *FCity;
    QLineEdit *FStadium;
    QLineEdit *FWeather;
    TRadioGroup *FSex;
    QDateEdit *FDate;
    QTimeEdit *FTime;
    QLineEdit *FTeamA;
    QLineEdit *FTeamB;
    TRadioGroup *FJudgement;
    QLineEdit *FJudges[8];
    QLabel *FJudgeLabels[8];
    QSpinBox *FSpectators;
    QSpinBox *FTemp;
    QTabBar *FTeamTabs;
    QLineEdit *FCoach;
    QPushButton *FAddPlayers;
    QPushButton *FRemovePlayer;
    QStackedWidget *FGridPlace;
    QLabel *FEmptyRoster;
    TRosterGrid *FGrid;
};

// The tournament editor's way in: the editor on the protocol ("" for a new one) prepared with the
// tournament and its application, modal. True when it closed with OK; SavedID is then the
// protocol's _ID.
bool OpenProtocolEditor(QWidget *Owner, const std::string &ProtocolID, const std::string &TournamentID,
                        const std::string &TournamentName, const std::string &ApplicationID, std::string &SavedID);

// The recent games page's way in (a double click on a row): the editor on the protocol, prepared with
// the protocol's tournament, the first application of that tournament and, as its caption line, the
// header of the row's group. True when it closed with OK.
bool OpenProtocolFromRecentGames(QWidget *Owner, const std::string &ProtocolID, const std::string &GroupCaption);

// The record picker over the application's players, for "Добавить игроков ..." (several rows, one
// team, with their shirt numbers) and for the "ФИО" cell's button (one row, every team, the typed
// name marked). The players chosen, in list order; none when cancelled.
std::vector<protocol::TApplicationPlayer> SelectApplicationPlayers(QWidget *Owner, const std::string &ApplicationID,
                                                                   const std::string &TeamID, bool Multi,
                                                                   const std::string &MarkedName);
