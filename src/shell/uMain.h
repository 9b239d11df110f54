#pragma once

// TfMain: the program's one top-level window. It opens the settings key, reads the backend
// address, owns the one HTTP client of the run (showing the loading window while it works and the
// API error window when a request fails), keeps the descriptors of every collection it lists and
// switches between its pages by the navigation tree on its left:
//   0 "Основное окно"  the recent games          (shell/uRecentGamesPage.h)
//   1 "Справочники"    the reference collections (shell/uReferencesPage.h), with the one open
//                      collection as its child  (shell/uReferenceListPage.h)
//   2 "Турниры"        the tournaments, with the seasons as children, fetched on every expansion
//                      (shell/uTournamentsPage.h)
// It is also the program-wide main window reference (shell/MainForm.h).
//
// Object names for tests: "navigation" (tree), "pages" (stack), "pageTitle", "backButton",
// "settingsButton", "statusLine"; the pages' own names are in their headers.

#include <QMainWindow>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "shell/MainForm.h"
#include "shell/MessageService.h"

class QLabel;
class QStackedWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class QtHttpTransport;
class TEntryFormClass;
class TEntryFormFactory;
class TEntryRecordClass;
class TColumnList;
class TfLoading;
class TRecentGamesPage;
class TReferenceListPage;
class TReferencesPage;
class TSettingsStore;
class TTournamentsPage;

class TfMain : public QMainWindow, public TMainForm
{
    Q_OBJECT

  public:
    // Messages: the message service (tests pass a scripted one); none: the program's own boxes.
    explicit TfMain(std::unique_ptr<TMessageService> Messages = nullptr, QWidget *parent = nullptr);
    ~TfMain() override;

    THttpClient &MainHTTP() override { return *FHttp; }
    void ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) override;
    void PrintProtocol(const std::string &ProtocolID) override;
    void DefaultMapData(int Index, const TJSON &Input, std::string &Result) override;
    TMessageService &Messages() override { return *FMessages; }
    TRegSettings &Settings() override { return *FSettings; }
    QWidget *Window() override { return this; }
    // Date and time conversion errors are ignored; a lost connection is closed first; every other
    // error shows its message (a refused request with the server's explanation).
    void ShowException(const std::exception &Error) override;

    const TEntryRecordClass *CurrentEntryRec() const { return FCurrentEntryRec; }
    // The loading window while it exists.
    TfLoading *LoadingForm() const;

    // Opens a collection of the references page (a double click on its tile).
    void SelectReference(const TEntryRecordClass *Descriptor);

    // The record actions of the pages and of the record picker (shell/uMainRecords.cpp). Without a
    // collection name they act on the collection shown (CurrentEntryRec).
    bool AddToReference(QTreeWidget *Target, QWidget *Owner = nullptr, QTreeWidget *Full = nullptr,
                        const std::string &CollectionName = {}) override;
    bool EditReference(QTreeWidgetItem *Row, QWidget *Owner = nullptr, QTreeWidget *Full = nullptr,
                       const std::string &CollectionName = {}) override;
    // Opens the editor on a copy of Row's record; saving creates a new record, added to List.
    bool CopyReference(QTreeWidget *List, QTreeWidgetItem *Row);
    // The search filter from a full list into its visible list.
    void Filter(QTreeWidget *Full, QTreeWidget *Visible, const QString &Search);
    // The editor class of a collection the main window lists ("persons", ..., "tournaments").
    void SetEditorClass(const std::string &CollectionName, std::shared_ptr<const TEntryFormClass> EditorClass);

  protected:
    void showEvent(QShowEvent *Event) override;

  private:
    void BuildWindow();
    void DefineTournaments();
    void DefineReferences();
    void AddReference(const std::string &CollectionName, const std::string &Caption, const std::string &Subcaption,
                      std::shared_ptr<const TEntryFormClass> EntryFormClass, std::shared_ptr<TColumnList> Columns);
    void DefineProtocols();

    void NodeChanged(QTreeWidgetItem *Node);
    void NodeExpanded(QTreeWidgetItem *Node);
    void LoadSeasons(QTreeWidgetItem *Node);
    void GoBack();
    void OpenSettings();
    void WorkBegins(bool Quiet);
    void WorkEnds(bool Quiet);
    void CloseLoadingForm();

    void ResumeGame();
    void OpenProtocol(const QString &ProtocolID, const QString &Group);
    void OpenApplication(QTreeWidgetItem *Row);
    void WireRecordActions();
    // The descriptor named by CollectionName (a references page collection), or CurrentEntryRec.
    const TEntryRecordClass *DescriptorFor(const std::string &CollectionName) const;
    // Its editor factory, or nullptr after saying that the collection has no editor yet.
    const TEntryFormFactory *EditorOf(const TEntryRecordClass &Descriptor);
    // A page action, one at a time (another asked for meanwhile is ignored): a failure it does not
    // handle goes to ShowException, the program goes on.
    template <class F> void Guarded(F &&Action);

    std::unique_ptr<TEntryRecordClass> FProtocolEntryRec;
    std::unique_ptr<TEntryRecordClass> FTournamentsRec;
    std::vector<std::unique_ptr<TEntryRecordClass>> FReferenceRecs;
    std::shared_ptr<TColumnList> FOneFieldColumns;
    const TEntryRecordClass *FCurrentEntryRec = nullptr;
    QPointer<TfLoading> FLoadingForm;

    std::unique_ptr<QtHttpTransport> FTransport;
    std::unique_ptr<THttpClient> FHttp;
    std::unique_ptr<TMessageService> FMessages;
    std::unique_ptr<TSettingsStore> FStore;
    std::unique_ptr<TRegSettings> FSettings;

    QTreeWidget *FTree = nullptr;
    QStackedWidget *FPages = nullptr;
    std::vector<std::string> FPageCaptions;
    QLabel *FTitle = nullptr;
    QToolButton *FBack = nullptr;
    QToolButton *FSettingsButton = nullptr;
    QLabel *FStatus = nullptr;
    TRecentGamesPage *FRecentGames = nullptr;
    TReferencesPage *FReferences = nullptr;
    TReferenceListPage *FReferenceList = nullptr;
    TTournamentsPage *FTournaments = nullptr;
    bool FShown = false;
    bool FActing = false;
};
