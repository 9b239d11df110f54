#pragma once

// The tournament editor: a tournament's name, dates, league and organiser, its competition type
// and season, and the game rules the live game clock follows; besides the record, the line that
// finds (or creates) the tournament's application, the list of its protocols with adding, editing,
// deleting, printing and starting a game, and the statistics page. A record editor on
// "tournaments"; what it decides without a window is in tournaments/TournamentRecord.h.
//
//   auto *editor = TournamentEditorFactory()->Create(owner, id, "tournaments");   // "" for a new one
//   static_cast<TfTournament *>(editor)->SetSeason(seasonID, seasonName);        // a new one, optional
//   editor->exec();
//
// The pages' descriptor of "tournaments" carries TournamentEditorClass() as its editor class.
//
// The protocol editor is a later window: its opener is a hook the program sets once it exists
// (SetProtocolEditorOpener); until then the list says so. "Игра" opens the live game
// (TfGame::CreateGame) unless a starter is set (SetGameStarter).

#include <QPointer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/EntryForm.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QSpinBox;
class QTabWidget;
class QTimeEdit;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class TStatisticsPage;

// What the protocol editor is prepared with when the tournament opens it.
struct TProtocolEditorRequest
{
    std::string ProtocolID;     // empty: a new protocol
    std::string TournamentID;   // its tournament link
    std::string TournamentName; // its tournament caption (linklabel1)
    std::string ApplicationID;  // its application link and both team pickers' filter (not editable)
};
// Opens the protocol editor modally; true when it closed with OK, with the saved protocol's _ID.
using TProtocolEditorOpener =
    std::function<bool(QWidget *Owner, const TProtocolEditorRequest &Request, std::string &SavedID)>;
void SetProtocolEditorOpener(TProtocolEditorOpener Opener);
// Starts the live game of a protocol without blocking; none set: TfGame::CreateGame.
using TGameStarter =
    std::function<void(QWidget *Owner, const std::string &TournamentID, const std::string &ProtocolID)>;
void SetGameStarter(TGameStarter Starter);

class TfTournament : public TEntryForm
{
    Q_OBJECT

  public:
    TfTournament(QWidget *Owner, const std::string &ID, const std::string &CollectionName);
    ~TfTournament() override;

    // The season a new tournament starts with (the one selected in the main window).
    void SetSeason(const std::string &ID, const std::string &Name);

    const std::string &ApplyForTournamentID() const { return FApplyForTournamentID; }
    // Looks the application up again and shows the line for it.
    void UpdateApplyForTournament();
    // The application line's link (the target is the application's _ID, or empty: create one).
    void ApplicationLinkClicked(const QString &Target);
    void AddProtocol();
    void EditProtocol();
    void DeleteProtocol();
    void PrintProtocol();
    void StartGame();

    QTreeWidget *ProtocolList() const { return FProtocols; }

  protected:
    void InitEntryForm(bool IsNew, std::string &CollectionName, TFormDefinitions &FormDefinitions) override;
    void Button1Click() override;
    void showEvent(QShowEvent *Event) override;

  private:
    void BuildControls();
    QWidget *BuildGeneral();
    QWidget *BuildTimekeeping();
    QWidget *BuildProtocols();
    void ApplyPeriodRule();
    void ApplyOvertimeRule();
    void LoadProtocols();
    void ProtocolSelectionChanged();
    void ShowStatistics();
    std::string SelectedProtocolID() const;
    // The list's row of that protocol, or nullptr.
    QTreeWidgetItem *ProtocolRow(const std::string &ID) const;
    void RefreshProtocolRow(QTreeWidgetItem *Item, const std::string &ID);
    void DefaultMapData(int Index, const TJSON &Input, std::string &Result) const;

    std::string FApplyForTournamentID;
    std::unique_ptr<TEntryRecordClass> FProtocolEntryRec;
    std::vector<QPointer<QWidget>> FGames;
    bool FShown = false;
    bool FDeleting = false;

    QLineEdit *FName = nullptr;
    QDateEdit *FBeginDate = nullptr;
    QDateEdit *FEndDate = nullptr;
    QCheckBox *FHasApplication = nullptr;
    QComboBox *FPeriodCount = nullptr;
    QTimeEdit *FPeriodDur[3] = {};
    QLabel *FPeriodCaption[3] = {};
    QCheckBox *FOvertime = nullptr;
    QTimeEdit *FOvertimeDur[2] = {};
    QLabel *FOvertimeCaption[2] = {};
    QTimeEdit *FTimeoutDur = nullptr;
    QTimeEdit *FCompensateTimeoutDur = nullptr;
    QSpinBox *FTimeouts = nullptr;
    QSpinBox *FDefeatScore = nullptr;
    QSpinBox *FDrawScore = nullptr;
    QSpinBox *FWinScore = nullptr;
    QTimeEdit *FDeletesW = nullptr;
    QTimeEdit *FDeletesB = nullptr;
    QCheckBox *FCountdownOnThirdDelete = nullptr;
    QCheckBox *FExitDeletedOnGoal = nullptr;
    QComboBox *FPlayLeague = nullptr;
    QLineEdit *FOrganizator = nullptr;
    QLineEdit *FCompetitionType = nullptr;
    QLineEdit *FSeason = nullptr;

    QLabel *FApplicationLine = nullptr;
    QTabWidget *FPages = nullptr;
    QTreeWidget *FProtocols = nullptr;
    QToolBar *FProtocolBar = nullptr;
    QAction *FAddProtocol = nullptr;
    QAction *FEditProtocol = nullptr;
    QAction *FDeleteProtocol = nullptr;
    QAction *FPrintProtocol = nullptr;
    QAction *FGame = nullptr;
    TStatisticsPage *FStatistics = nullptr;
};

// The editor class of "tournaments" for the pages' descriptor.
std::shared_ptr<const TEntryFormClass> TournamentEditorClass();
