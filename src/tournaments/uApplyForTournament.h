#pragma once

// The application for a tournament: the teams taking part and each team's roster (players with
// shirt numbers, in order). A record editor on "applies-for-tournament"; what it writes and the
// texts it shows are in tournaments/ApplicationRecord.h, the roster work in StringGridExtensions.h.
//
//   TfApplyForTournament editor(owner, applicationID, "applies-for-tournament");   // "" for a new one
//   editor.SetTournament(tournamentID, tournamentName);                           // a new one only
//   if (editor.exec() == QDialog::Accepted) ... editor.JsonID() ...
//
// Keyboard: Insert adds a player and starts typing his name (the names of every player in the
// league are completed as typed); Tab goes to the shirt number, Enter to the next row (a new one
// after the last); F4 picks the player from the list; Ctrl+Up/Down move a player; Ctrl+Delete
// removes him. A name nobody has is offered to be created as a new person.

#include <memory>
#include <string>

#include "backend/kestalRecords.h"
#include "framework/EntryForm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TRosterGrid;
class TQtTeamList;

class TfApplyForTournament : public TEntryForm
{
    Q_OBJECT

  public:
    TfApplyForTournament(QWidget *Owner, const std::string &ID, const std::string &CollectionName);
    ~TfApplyForTournament() override;

    // The tournament of a new application, set by its opener before showing it.
    void SetTournament(const std::string &ID, const std::string &Name);

    // Picks teams and adds those not listed yet.
    void AddTeam();
    void RemoveTeam();
    // Appends a roster row to the selected team and starts typing into it.
    void AddPlayer(bool FromStart = false);
    void RemovePlayer(int Row = 0);

    TRosterGrid *Grid() const { return FGrid; }
    QListWidget *TeamList() const { return FTeamList; }

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void Button1Click() override;

  private:
    void BuildControls();
    void LoadNames();
    void FillRosters();
    void TeamSelected();
    void UpdateRosterArea();
    void PlayerCommitted(int Col, int Row);
    void PickPlayer(int Col, int Row, const QString &Text);
    // Opens the person editor for a typed name; true with the new person's name and _ID.
    bool CreatePerson(const std::string &TypedName, std::string &Name, std::string &ID);
    void Changed() { SetModify(true); }

    QLineEdit *FName = nullptr;
    QLineEdit *FTournament = nullptr;
    TLinkReference *FTournamentLink = nullptr;
    QListWidget *FTeamList = nullptr;
    std::unique_ptr<TQtTeamList> FTeams;
    QPushButton *FAddTeams = nullptr;
    QPushButton *FRemoveTeam = nullptr;
    QGroupBox *FRosterGroup = nullptr;
    QStackedWidget *FRosterPages = nullptr;
    QLabel *FNoTeamHint = nullptr;
    QLabel *FEmptyRosterHint = nullptr;
    QWidget *FRosterPage = nullptr;
    QPushButton *FAddPlayer = nullptr;
    QPushButton *FRemovePlayer = nullptr;
    TRosterGrid *FGrid = nullptr;
    TKestalArray Teams;
    TKestalArray Players;
};
