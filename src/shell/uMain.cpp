/*
 * Builds and runs the main window: a navigation tree on the left, a stack of pages under a header
 * (back button, title, settings) on the right, and a status line. Construction order matters. The
 * main form is registered first, and the settings key is opened before the backend address is
 * read. The tree and pages exist before the descriptors that attach to them. Each tree selection
 * goes through NodeChanged, which asks DecideNodeChange for the page, title and load. It also sets
 * FCurrentEntryRec, which DefaultMapData uses to format values. The HTTP client's hooks send its
 * work begin and end to the loading window and its errors to the error window.
 */
#include "shell/uMain.h"

#include <algorithm>

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "backend/uApplicationError.h"
#include "framework/QtListTargets.h"
#include "framework/QtSettingsStore.h"
#include "framework/RegSettings.h"
#include "framework/uSettings.h"
#include "game/uGame.h"
#include "protocols/uFinalProtocol.h"
#include "protocols/uProtocol.h"
#include "references/ReferenceEditors.h"
#include "tournaments/uTournament.h"
#include "shell/ErrorDisplay.h"
#include "shell/FontChoice.h"
#include "shell/MainNavigation.h"
#include "shell/MessageService.h"
#include "shell/ProtocolPrint.h"
#include "shell/RecentGames.h"
#include "shell/ScreenFit.h"
#include "shell/ShellIcons.h"
#include "shell/uLoading.h"
#include "shell/uRecentGamesPage.h"
#include "shell/uReferenceListPage.h"
#include "shell/uReferencesPage.h"
#include "shell/uTournamentsPage.h"

namespace {
// The item data role holding a descriptor pointer as a quintptr; SelectReference writes it on the
// one reference child and DescriptorOfNode reads it back.
constexpr int DescriptorRole = Qt::UserRole + 3;

// The length is passed explicitly, so the whole std::string is converted as UTF-8 rather than
// stopping at an embedded NUL byte.
QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A node without this role yields nullptr, since an empty QVariant converts to quintptr 0.
const TEntryRecordClass *DescriptorOfNode(const QTreeWidgetItem *Node)
{
    return reinterpret_cast<const TEntryRecordClass *>(Node->data(0, DescriptorRole).value<quintptr>());
}

// Both WindowText and ButtonText are set, so the same helper colours a label (FTitle) and a tool
// button (FSettingsButton).
void HighlightText(QWidget *Widget)
{
    QPalette palette = Widget->palette();
    const QColor highlight = palette.color(QPalette::Highlight);
    palette.setColor(QPalette::WindowText, highlight);
    palette.setColor(QPalette::ButtonText, highlight);
    Widget->setPalette(palette);
}
} // namespace

// The initializers follow the declaration order in the header: FTransport comes before FHttp and
// FStore before FSettings, so each exists when the next takes a reference to it.
TfMain::TfMain(std::unique_ptr<TMessageService> Messages, QWidget *parent)
    : QMainWindow(parent),
      FTransport(std::make_unique<QtHttpTransport>()),
      FHttp(std::make_unique<THttpClient>(*FTransport)),
      FMessages(Messages ? std::move(Messages) : std::make_unique<TQtMessageService>()),
      FStore(std::make_unique<TQtSettingsStore>()),
      FSettings(std::make_unique<TRegSettings>(*FStore))
{
    // Code running during the rest of the creation may already need the main window.
    SetMainForm(this);
    FLoadingForm = nullptr;
    // This must come before any setting is read; the backend address below depends on it.
    FSettings->OpenSettingsKey(SettingsRoot, SettingsKey);
    // The pages must exist before DefineReferences adds tiles to them and DefineProtocols defines
    // the recent games columns.
    BuildWindow();
    DefineTournaments();
    // With no saved backend_path, the client's base address is the empty string.
    FHttp->BaseAddress = FSettings->ReadStringSetting("backend_path", "");
    SetMainForm(this);
    // These lambdas capture this; the destructor clears all four hooks before the members are
    // destroyed.
    FHttp->OnParseErrors = [this](const std::string &Error, const std::string &Extra) { ParseErrors(Error, Extra); };
    FHttp->OnWorkBegin = [this](bool Quiet) { WorkBegins(Quiet); };
    FHttp->OnWorkEnd = [this](bool Quiet) { WorkEnds(Quiet); };
    // Whenever the client calls this hook, pending Qt events run, which is what lets the loading
    // window's timers and the rest of the interface advance meanwhile.
    FHttp->OnProcessMessages = [] { QCoreApplication::processEvents(); };

    // One column list for the four one-field collections.
    FOneFieldColumns = std::make_shared<TColumnList>();
    // "_ID" is added as a field, not a column, so it is carried with each row without being shown.
    // The same list is shared by the weathers, stadiums, competition_types and seasons
    // descriptors.
    FOneFieldColumns->AddField("_ID");
    FOneFieldColumns->AddColumn(MakeColumn("name", "Значение", 250, taLeftJustify, {}, true));

    // No protocols descriptor yet: selecting the first node loads nothing.
    FTree->setCurrentItem(FTree->topLevelItem(nodeMain));

    // The font is chosen first, and the title and tree sizes are derived from it: with a 9-point
    // base, the title is 19 points and the tree 11.
    ApplyFontChoice(this);
    QFont titleFont = FTitle->font();
    titleFont.setPointSizeF(font().pointSizeF() + 10);
    FTitle->setFont(titleFont);
    HighlightText(FTitle);
    QFont settingsFont = FSettingsButton->font();
    settingsFont.setUnderline(true);
    FSettingsButton->setFont(settingsFont);
    HighlightText(FSettingsButton);
    QFont treeFont = FTree->font();
    treeFont.setPointSizeF(font().pointSizeF() + 2);
    FTree->setFont(treeFont);

    // DefineReferences needs FOneFieldColumns, created above. DefineProtocols runs after the main
    // node was selected, so that selection found no protocols descriptor.
    DefineReferences();
    DefineProtocols();
    FTree->setFocus();

    // The windows that open each other through hooks, now that they all exist: the tournament's
    // protocols open the protocol editor, the finished game the final protocol.
    SetProtocolEditorOpener([](QWidget *Owner, const TProtocolEditorRequest &Request, std::string &SavedID) {
        // Adapts the request's fields to OpenProtocolEditor's argument list; SavedID is passed
        // through for the editor to fill.
        return OpenProtocolEditor(Owner, Request.ProtocolID, Request.TournamentID, Request.TournamentName,
                                  Request.ApplicationID, SavedID);
    });
    TfGame::FinalProtocolHook = FinalGame;
}

TfMain::~TfMain()
{
    // The QPointer is null once the form has deleted itself, so only a loading form still alive is
    // deleted here.
    if (FLoadingForm)
        delete FLoadingForm.data();
    FHttp->OnWorkBegin = nullptr;
    FHttp->OnWorkEnd = nullptr;
    FHttp->OnParseErrors = nullptr;
    FHttp->OnProcessMessages = nullptr;
    // The registration is cleared only if it still names this window, so a main form registered
    // later is left in place.
    if (HasMainForm() && &::MainForm() == this)
        SetMainForm(nullptr);
}

void TfMain::BuildWindow()
{
    setWindowTitle(QStringLiteral("hockeys — секретарь матча"));

    FTree = new QTreeWidget(this);
    FTree->setObjectName(QStringLiteral("navigation"));
    FTree->setAccessibleName(QStringLiteral("Разделы"));
    FTree->setHeaderHidden(true);
    FTree->setIconSize(QSize(24, 24));
    // The insertion order fixes the top-level indices that nodeMain, nodeReferences and
    // nodeTournaments are compared against through indexOfTopLevelItem.
    auto *main = new QTreeWidgetItem(FTree, {QString::fromUtf8(NodeMainText)});
    main->setIcon(0, ShellIcon(siMain));
    auto *references = new QTreeWidgetItem(FTree, {QString::fromUtf8(NodeReferencesText)});
    references->setIcon(0, ShellIcon(siReference));
    auto *tournaments = new QTreeWidgetItem(FTree, {QString::fromUtf8(NodeTournamentsText)});
    tournaments->setIcon(0, ShellIcon(siTournament));
    // Expandable before its seasons are known: they are fetched when it is expanded.
    tournaments->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);

    // The pages before the header: Tab goes from the tree into the page, the header comes last.
    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("pages"));
    FRecentGames = new TRecentGamesPage(FPages);
    auto *settingsPage = new QWidget(FPages); // never shown; kept so the pages keep their places
    FReferences = new TReferencesPage(FPages);
    FTournaments = new TTournamentsPage(FPages);
    FReferenceList = new TReferenceListPage(FPages);
    // FPageCaptions is indexed like the stack: caption i names page i, so the captions must follow
    // this order of the five pages.
    FPageCaptions = InitialPageCaptions();
    const QList<QWidget *> pages = {FRecentGames, settingsPage, FReferences, FTournaments, FReferenceList};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        pages[i]->setAccessibleName(Text(FPageCaptions[i]));
        FPages->addWidget(pages[i]);
    }

    FBack = new QToolButton(this);
    FBack->setObjectName(QStringLiteral("backButton"));
    FBack->setIcon(style()->standardIcon(QStyle::SP_ArrowBack));
    FBack->setAccessibleName(QStringLiteral("Назад"));
    FBack->setToolTip(QStringLiteral("Назад (Alt+←)"));
    FBack->setAutoRaise(true);
    // It stays hidden until a node change asks for ShowBack.
    FBack->hide();
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("pageTitle"));
    FTitle->setTextFormat(Qt::PlainText);
    FSettingsButton = new QToolButton(this);
    FSettingsButton->setObjectName(QStringLiteral("settingsButton"));
    FSettingsButton->setText(QStringLiteral("Настройки программы"));
    FSettingsButton->setAccessibleName(FSettingsButton->text());
    FSettingsButton->setIcon(ShellIcon(siSettings));
    FSettingsButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    FSettingsButton->setAutoRaise(true);
    FSettingsButton->setCursor(Qt::PointingHandCursor);

    auto *header = new QHBoxLayout;
    header->addWidget(FBack);
    header->addWidget(FTitle, 1);
    header->addWidget(FSettingsButton);
    auto *right = new QWidget(this);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(6, 0, 6, 0);
    rightLayout->addLayout(header);
    rightLayout->addWidget(FPages, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(FTree);
    splitter->addWidget(right);
    splitter->setStretchFactor(1, 1);
    // The initial widths are 230 and 970; the stretch factor gives any extra width to the pages,
    // not the tree.
    splitter->setSizes({230, 970});
    splitter->setChildrenCollapsible(false);
    setCentralWidget(splitter);

    FStatus = new QLabel(this);
    FStatus->setObjectName(QStringLiteral("statusLine"));
    statusBar()->addWidget(FStatus, 1);

    // Shown maximized by the program; this is its place when it is not.
    PlaceMainWindow(this);

    // The previous item passed by the signal is dropped; only the new current node matters.
    connect(FTree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *Node) { NodeChanged(Node); });
    connect(FTree, &QTreeWidget::itemExpanded, this, &TfMain::NodeExpanded);
    connect(FBack, &QToolButton::clicked, this, &TfMain::GoBack);
    auto *back = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_Left), this);
    connect(back, &QShortcut::activated, this, &TfMain::GoBack);
    auto *reload = new QShortcut(QKeySequence::Refresh, this);
    // The Refresh key reloads by rerunning NodeChanged on the current node, which repeats its
    // load.
    connect(reload, &QShortcut::activated, this, [this] { NodeChanged(FTree->currentItem()); });
    connect(FSettingsButton, &QToolButton::clicked, this, &TfMain::OpenSettings);

    connect(FRecentGames, &TRecentGamesPage::PrintRequested, this,
            [this](const QString &ID) { PrintProtocol(ID.toStdString()); });
    connect(FRecentGames, &TRecentGamesPage::ResumeRequested, this, &TfMain::ResumeGame);
    connect(FRecentGames, &TRecentGamesPage::OpenRequested, this, &TfMain::OpenProtocol);
    connect(FReferences, &TReferencesPage::OpenRequested, this, &TfMain::SelectReference);
    // Called last, once every page it connects exists.
    WireRecordActions();
}

void TfMain::DefineTournaments()
{
    FTournamentsRec = std::make_unique<TEntryRecordClass>(true);
    FTournamentsRec->SetCollectionName("tournaments");
    FTournamentsRec->SetDescription("Турниры");
    FTournamentsRec->EntryClass = TournamentEditorClass();
    TColumnList &columns = *FTournamentsRec->Columns;
    columns.AddField("_ID");
    columns.AddColumn(MakeColumn("name", {}, 0, taLeftJustify, {}, true));
    columns.AddColumn(MakeColumn("begin_date", {}, 0, taLeftJustify, "Date", true));
    columns.AddColumn(MakeColumn("end_date", {}, 0, taLeftJustify, "Date", true));
    columns.AddColumn(MakeColumn("play_league", {}, 0, taLeftJustify, {}, true));
    columns.AddColumn(MakeColumn("has_apply_for_tournament", {}, 0, taLeftJustify, "PrettyBool", true));
    columns.AddColumn(MakeColumn("season", {}, 0, taLeftJustify, "Reference", true));
}

void TfMain::DefineReferences()
{
    auto persons = std::make_shared<TColumnList>();
    persons->AddField("_ID");
    persons->AddColumn(MakeColumn("name", "Имя", 250, taLeftJustify));
    persons->AddColumn(MakeColumn("birthday", "День рождения", 150, taCenter, "Date"));
    persons->AddColumn(MakeColumn("city", "Город", 180, taLeftJustify));
    persons->AddColumn(MakeColumn("is_player", "Игрок", 60, taCenter, "PrettyBool"));
    persons->AddColumn(MakeColumn("is_trainer", "Тренер", 60, taCenter, "PrettyBool"));
    persons->AddColumn(MakeColumn("is_judge", "Судья", 60, taCenter, "PrettyBool"));
    AddReference("persons", "Люди",
                 "Справочник всех списков людей (игроков, трейнеров, ...), задействованных в играх",
                 ReferenceEditorClass("persons"), persons);

    auto teams = std::make_shared<TColumnList>();
    teams->AddField("_ID");
    teams->AddColumn(MakeColumn("name", "Команда", 250, taLeftJustify));
    teams->AddColumn(MakeColumn("city", "Город", 150, taLeftJustify));
    AddReference("teams", "Списки команд", "Команды, принимающие участие в играх", ReferenceEditorClass("teams"),
                 teams);

    AddReference("weathers", "Погодные условия", "Все возможные погодные условия во время игр",
                 ReferenceEditorClass("weathers"), FOneFieldColumns);
    AddReference("stadiums", "Стадионы", "Все стадионы", ReferenceEditorClass("stadiums"), FOneFieldColumns);
    AddReference("competition_types", "Виды соревнований", "Виды соревнований",
                 ReferenceEditorClass("competition_types"), FOneFieldColumns);
    AddReference("seasons", "Сезоны", "Сезоны", ReferenceEditorClass("seasons"), FOneFieldColumns);
}

void TfMain::AddReference(const std::string &CollectionName, const std::string &Caption,
                          const std::string &Subcaption, std::shared_ptr<const TEntryFormClass> EntryFormClass,
                          std::shared_ptr<TColumnList> Columns)
{
    // FReferenceRecs owns the descriptor while the tile, and later a tree item, hold its raw
    // pointer. A vector of unique_ptr keeps that address valid when the vector grows.
    auto descriptor = std::make_unique<TEntryRecordClass>(false);
    descriptor->EntryClass = std::move(EntryFormClass);
    descriptor->Columns = std::move(Columns);
    descriptor->SetCollectionName(CollectionName);
    descriptor->SetDescription(Caption);
    FReferences->AddTile(Caption, Subcaption, CollectionName, descriptor.get());
    FReferenceRecs.push_back(std::move(descriptor));
}

void TfMain::DefineProtocols()
{
    FProtocolEntryRec = std::make_unique<TEntryRecordClass>(true);
    FProtocolEntryRec->SetCollectionName("protocols");
    FProtocolEntryRec->SetDescription("Протоколы");
    TColumnList &columns = *FProtocolEntryRec->Columns;
    columns.AddField("_ID");
    columns.AddColumn(MakeColumn("num", "Номер протокола", 100, taLeftJustify));
    columns.AddColumn(MakeColumn("tournament", "Турнир", 0, taLeftJustify, "Reference")); // the group header
    columns.AddColumn(MakeColumn("name", "Наименование соревнований", 200, taLeftJustify, {}, true));
    columns.AddColumn(MakeColumn("play_date", "Дата игры", 80, taLeftJustify, "Date"));
    columns.AddColumn(MakeColumn("play_city", "Город игры", 200, taLeftJustify));
    columns.AddColumn(MakeColumn("completed", "Завершенная игра", 120, taCenter, "PrettyBool"));
    // The recent games page takes its columns from the protocol descriptor, so this follows the
    // column definitions above.
    FRecentGames->DefineColumns(*FProtocolEntryRec);
}

void TfMain::showEvent(QShowEvent *Event)
{
    QMainWindow::showEvent(Event);
    // FShown limits this to the first show; later shows (restoring, for example) load nothing.
    if (FShown)
        return;
    FShown = true;
    // On first show the recent games load exactly as when the user selects "Основное окно".
    // (Unless the user has already picked another node: then that node's page stays.)
    QTimer::singleShot(0, this, [this] {
        QTreeWidgetItem *first = FTree->topLevelItem(nodeMain);
        if (FTree->currentItem() == first)
            NodeChanged(first);
    });
}

void TfMain::NodeChanged(QTreeWidgetItem *Node)
{
    if (!Node)
        return;
    QTreeWidgetItem *parent = Node->parent();
    TNavigationNode node;
    // The node is described for DecideNodeChange: a season under Турниры gets the top-level index
    // of Турниры, IsChild true, and that node's text as ParentText.
    node.TopIndex = FTree->indexOfTopLevelItem(parent ? parent : Node);
    node.IsChild = parent != nullptr;
    node.Text = Node->text(0).toStdString();
    node.ParentText = parent ? parent->text(0).toStdString() : std::string();

    const TEntryRecordClass *collection = nullptr;
    // A reference child carries its descriptor. Its caption is updated before DecideNodeChange so
    // the title it returns names the collection; a child without a descriptor changes nothing.
    if (node.IsChild && node.TopIndex == nodeReferences) {
        collection = DescriptorOfNode(Node);
        if (!collection)
            return;
        FCurrentEntryRec = collection;
        FPageCaptions[pgReferenceList] = ReferenceListPageCaption(collection->Description());
        FReferenceList->setAccessibleName(Text(FPageCaptions[pgReferenceList]));
    }
    const TNodeChange change = DecideNodeChange(node, FPageCaptions);
    // The page shows before its list loads: should the user pick another node while this one
    // loads, that node's page is the one left showing.
    FBack->setVisible(change.ShowBack);
    // A negative page keeps the current page and an empty title keeps the current title.
    if (change.Page >= 0)
        FPages->setCurrentIndex(change.Page);
    if (!change.Title.empty())
        FTitle->setText(Text(change.Title));

    switch (change.Load) {
    case TPageLoad::RecentGames:
        // FProtocolEntryRec is null until DefineProtocols runs, so a selection made earlier loads
        // nothing.
        if (FProtocolEntryRec) {
            FCurrentEntryRec = FProtocolEntryRec.get();
            FRecentGames->Load(*FProtocolEntryRec);
        }
        break;
    case TPageLoad::Collection:
        FReferenceList->Load(*collection);
        break;
    case TPageLoad::AllTournaments:
        FCurrentEntryRec = FTournamentsRec.get();
        // An empty season ID loads the tournaments of every season.
        FTournaments->Load(*FTournamentsRec, {});
        break;
    case TPageLoad::SeasonTournaments:
        // A season node without an entry key loads nothing, though the page and title have already
        // changed.
        if (const TEntryKey *season = EntryKeyOf(Node)) {
            FCurrentEntryRec = FTournamentsRec.get();
            FTournaments->Load(*FTournamentsRec, season->ID());
        }
        break;
    case TPageLoad::None:
        break;
    }
}

void TfMain::NodeExpanded(QTreeWidgetItem *Node)
{
    // Only the top-level Турниры node refetches; expanding anything else does nothing.
    if (Node && !Node->parent() && FTree->indexOfTopLevelItem(Node) == nodeTournaments)
        LoadSeasons(Node);
}

void TfMain::LoadSeasons(QTreeWidgetItem *Node)
{
    // A selected season is replaced along with the others: the tree stays on "Турниры" meanwhile
    // without reloading anything, and returns to the season if it is still there.
    std::string selected;
    // Signals are blocked so moving the selection up to Турниры does not run NodeChanged and
    // reload the all-tournaments page.
    if (QTreeWidgetItem *current = FTree->currentItem(); current && current->parent() == Node) {
        if (const TEntryKey *key = EntryKeyOf(current))
            selected = key->ID();
        const QSignalBlocker quiet(FTree);
        FTree->setCurrentItem(Node);
    }
    TQtTreeNode target(Node);
    RequestList(*FHttp, target, "seasons", 1, "_ID,name", {}, "name=asc");
    // The client processes events while it waits, so the tree node can be deleted meanwhile; Node
    // must not be touched then.
    if (target.IsGone())
        return;
    for (int i = 0; i < Node->childCount(); ++i)
        Node->child(i)->setIcon(0, QIcon());
    // Nothing to restore if no season was selected, or if the user selected another node during
    // the request.
    if (selected.empty() || FTree->currentItem() != Node)
        return;
    for (int i = 0; i < Node->childCount(); ++i) {
        const TEntryKey *key = EntryKeyOf(Node->child(i));
        if (key && key->ID() == selected) {
            // The season's tournament page is still showing, since nothing was reloaded, so the
            // season is selected again quietly.
            const QSignalBlocker quiet(FTree);
            FTree->setCurrentItem(Node->child(i));
            return;
        }
    }
    NodeChanged(Node); // the season has gone: show every season's tournaments
}

void TfMain::SelectReference(const TEntryRecordClass *Descriptor)
{
    if (!Descriptor)
        return;
    FCurrentEntryRec = Descriptor;
    QTreeWidgetItem *references = FTree->topLevelItem(nodeReferences);
    {
        const QSignalBlocker quiet(FTree);
        if (FTree->currentItem() && FTree->currentItem()->parent() == references)
            FTree->setCurrentItem(references);
        for (QTreeWidgetItem *child : references->takeChildren())
            delete child;
    }
    auto *child = new QTreeWidgetItem(references, {Text(Descriptor->Description())});
    child->setIcon(0, ShellIcon(siReference));
    // The pointer stays valid for as long as FReferenceRecs holds the descriptor.
    child->setData(0, DescriptorRole, QVariant::fromValue(reinterpret_cast<quintptr>(Descriptor)));
    references->setExpanded(true);
    // Signals are not blocked here: the selection runs NodeChanged, which shows and loads the
    // collection.
    FTree->setCurrentItem(child);
    // Opened from its tile, the collection is searched first.
    if (FReferences->isAncestorOf(QApplication::focusWidget()))
        FReferenceList->SearchBox()->setFocus();
}

void TfMain::GoBack()
{
    // A top-level node has no parent, so Back does nothing there.
    if (QTreeWidgetItem *current = FTree->currentItem(); current && current->parent())
        FTree->setCurrentItem(current->parent());
}

void TfMain::OpenSettings()
{
    // exec makes the settings dialog modal; it is destroyed when this method returns.
    TfSettings settings(this);
    settings.exec();
}

TfLoading *TfMain::LoadingForm() const
{
    return FLoadingForm.data();
}

void TfMain::WorkBegins(bool Quiet)
{
    // At most one loading window exists: a WorkBegins while one exists is ignored, and the first
    // non-quiet WorkEnds closes it.
    if (Quiet || FLoadingForm)
        return;
    FLoadingForm = new TfLoading(*FHttp, this);
    FLoadingForm->ShowDelayed();
}

void TfMain::WorkEnds(bool Quiet)
{
    if (!Quiet)
        CloseLoadingForm();
}

void TfMain::CloseLoadingForm()
{
    if (FLoadingForm)
        FLoadingForm->Finish();
    // The pointer is cleared at once, even though Finish deletes the window later, so the next
    // WorkBegins creates a fresh one.
    FLoadingForm = nullptr;
}

void TfMain::ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo)
{
    // The loading window stays on top of everything: it must not hide the error.
    CloseLoadingForm();
    CreateHTTPError(this, ErrorMessage + "\n", ExtraErrorInfo, *FHttp);
}

void TfMain::ShowException(const std::exception &Error)
{
    // An ignored error returns before the loading window is touched, so it stays open.
    const TUncaughtAction action = ClassifyUncaught(Error);
    if (action == TUncaughtAction::Ignore)
        return;
    if (action == TUncaughtAction::CloseConnectionAndShow)
        FHttp->CloseConnection();
    CloseLoadingForm();
    Messages().Inform(this, QString::fromStdString(UncaughtMessage(Error)), TMessageIcon::Error);
}

void TfMain::PrintProtocol(const std::string &ProtocolID)
{
    // A print that fails shows nothing, but the status line says why.
    QString why;
    // PrintProtocolTo fills why when it fails; a success clears any earlier message.
    if (PrintProtocolTo(*FHttp, ProtocolID, this, why))
        FStatus->clear();
    else
        FStatus->setText(why);
}

void TfMain::DefaultMapData(int Index, const TJSON &Input, std::string &Result)
{
    // Values are formatted by the descriptor of the collection shown; without one, the plain text
    // of the JSON value is used.
    if (FCurrentEntryRec)
        FCurrentEntryRec->FormatValue(Index, Input, Result);
    else
        Result = JSONValueText(Input);
}

void TfMain::ResumeGame()
{
    // The live game lives on its own beside the main window.
    if (TfGame *game = TfGame::PickupGame(this, SavedGameFileName))
        game->show();
}
