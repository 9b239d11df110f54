// The main window's record actions: adding, editing and copying a record of a list through its
// collection's editor, the search filter, and the application of a tournament.

#include <QPointer>
#include <QTreeWidget>

#include <optional>
#include <QTreeWidget>

#include "backend/kestalAPI.h"
#include "framework/EntryForm.h"
#include "framework/MemoryTargets.h"
#include "framework/QtListTargets.h"
#include "shell/ListFilter.h"
#include "shell/ListViewEx.h"
#include "shell/MainNavigation.h"
#include "shell/PageWidgets.h"
#include "shell/uMain.h"
#include "protocols/uProtocol.h"
#include "tournaments/uApplyForTournament.h"
#include "tournaments/uTournament.h"
#include "shell/uRecentGamesPage.h"
#include "shell/uReferenceListPage.h"
#include "shell/uReferencesPage.h"
#include "shell/uTournamentsPage.h"

namespace {
QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// Runs its action when it goes out of scope, whatever way that is.
template <class F> class TAtExit
{
  public:
    explicit TAtExit(F Action) : FAction(std::move(Action)) {}
    ~TAtExit() { FAction(); }
    TAtExit(const TAtExit &) = delete;
    TAtExit &operator=(const TAtExit &) = delete;

  private:
    F FAction;
};

// Reads the saved record into Row by the descriptor's columns and formats.
void RefreshRow(TKeyedTreeItem *Row, const TEntryRecordClass &Descriptor, const std::string &ID)
{
    TQtListRow target(Row);
    RequestEntryInto(MainForm().MainHTTP(), target, Descriptor.CollectionName(), MapBy(&Descriptor),
                     Descriptor.GetFieldList(), ID);
}

void SelectOnly(QTreeWidget *List, QTreeWidgetItem *Row)
{
    List->clearSelection();
    List->setCurrentItem(Row);
    Row->setSelected(true);
    List->scrollToItem(Row);
}
} // namespace

template <class F> void TfMain::Guarded(F &&Action)
{
    // One page action at a time: while an editor loads its record the window still takes keys and
    // clicks, and a second Enter must not open the same record twice.
    if (FActing)
        return;
    FActing = true;
    QPointer<TfMain> self(this);
    try {
        Action();
    } catch (const std::exception &error) {
        if (self)
            ShowException(error);
    }
    if (self)
        FActing = false;
}

void TfMain::WireRecordActions()
{
    // The actions of a page act on the collection that page shows.
    auto shown = [this] {
        if (FReferenceList->Descriptor())
            FCurrentEntryRec = FReferenceList->Descriptor();
    };
    connect(FReferenceList, &TReferenceListPage::AddRequested, this, [this, shown] {
        shown();
        Guarded([this] {
            AddToReference(FReferenceList->List(), nullptr, FReferenceList->FullList());
        });
        FReferenceList->UpdateActions();
    });
    connect(FReferenceList, &TReferenceListPage::EditRequested, this, [this, shown](QTreeWidgetItem *Row) {
        shown();
        Guarded([this, Row] { EditReference(Row, nullptr, FReferenceList->FullList()); });
        FReferenceList->UpdateActions();
    });
    auto tournaments = [this] { FCurrentEntryRec = FTournamentsRec.get(); };
    connect(FTournaments, &TTournamentsPage::AddRequested, this, [this, tournaments] {
        tournaments();
        Guarded([this] { AddToReference(FTournaments->List()); });
    });
    connect(FTournaments, &TTournamentsPage::CopyRequested, this, [this, tournaments](QTreeWidgetItem *Row) {
        tournaments();
        Guarded([this, Row] { CopyReference(FTournaments->List(), Row); });
    });
    connect(FTournaments, &TTournamentsPage::EditRequested, this, [this, tournaments](QTreeWidgetItem *Row) {
        tournaments();
        Guarded([this, Row] { EditReference(Row); });
    });
    connect(FTournaments, &TTournamentsPage::ApplicationRequested, this,
            [this](QTreeWidgetItem *Row) { Guarded([this, Row] { OpenApplication(Row); }); });
}

void TfMain::SetEditorClass(const std::string &CollectionName, std::shared_ptr<const TEntryFormClass> EditorClass)
{
    if (CollectionName == FTournamentsRec->CollectionName())
        FTournamentsRec->EntryClass = EditorClass;
    for (const auto &descriptor : FReferenceRecs)
        if (descriptor->CollectionName() == CollectionName)
            descriptor->EntryClass = EditorClass;
}

const TEntryRecordClass *TfMain::DescriptorFor(const std::string &CollectionName) const
{
    return CollectionName.empty() ? FCurrentEntryRec : FReferences->DescriptorOf(CollectionName);
}

const TEntryFormFactory *TfMain::EditorOf(const TEntryRecordClass &Descriptor)
{
    if (const TEntryFormFactory *factory = EditorFactoryOf(Descriptor))
        return factory;
    Messages().Inform(this, QStringLiteral("Редактор записей «%1» пока не подключён к программе.")
                                .arg(Text(Descriptor.Description())));
    return nullptr;
}

bool TfMain::AddToReference(QTreeWidget *Target, QWidget *Owner, QTreeWidget *Full, const std::string &CollectionName)
{
    const TEntryRecordClass *descriptor = DescriptorFor(CollectionName);
    if (!descriptor || !Target)
        return false;
    const TEntryFormFactory *factory = EditorOf(*descriptor);
    if (!factory)
        return false;
    std::unique_ptr<TEntryForm> editor(factory->Create(Owner ? Owner : this, {}, descriptor->CollectionName()));

    // A new tournament goes into the season selected in the tree.
    QTreeWidgetItem *node = FTree->currentItem();
    if (descriptor == FTournamentsRec.get() && node && node->parent() &&
        FTree->indexOfTopLevelItem(node->parent()) == nodeTournaments)
        if (const TEntryKey *season = EntryKeyOf(node)) {
            const std::string name = node->text(0).toStdString();
            if (auto *tournament = dynamic_cast<TfTournament *>(editor.get()))
                tournament->SetSeason(season->ID(), name);
            else // another editor of tournaments: its "season" binding takes the link
                for (const TFormDefinition &binding : editor->JsonDef())
                    if (binding.Name == "season" && binding.Object)
                        binding.Object->SetFromJSON(TJSON{{"_ID", season->ID()}, {"name", name}});
        }

    if (editor->exec() != QDialog::Accepted)
        return false;
    auto *row = new TKeyedTreeItem(Target);
    SelectOnly(Target, row);
    RefreshRow(row, *descriptor, editor->JsonID());
    if (Full) {
        auto *copy = new TKeyedTreeItem(Full);
        CopyListItem(row, copy);
        copy->SetOwnedKey(std::make_unique<TEntryKey>(row->EnsureKey().ID()));
        row->ReferToKey(copy->Key());
        if (Full == FReferenceList->FullList())
            FReferenceList->FullListChanged();
    }
    return true;
}

bool TfMain::EditReference(QTreeWidgetItem *Row, QWidget *Owner, QTreeWidget *Full, const std::string &CollectionName)
{
    auto *row = dynamic_cast<TKeyedTreeItem *>(Row);
    if (!row || !row->Key())
        return false;
    QTreeWidgetItem *twin = Full && Full->topLevelItemCount() > 0 ? FindTwin(Full, row) : nullptr;
    const TEntryRecordClass *descriptor = DescriptorFor(CollectionName);
    if (!descriptor)
        return false;
    const TEntryFormFactory *factory = EditorOf(*descriptor);
    if (!factory)
        return false;

    TQtListRow place(row); // tells afterwards whether the row is still in its list
    QPointer<QTreeWidget> list = row->treeWidget();
    QPointer<QTreeWidget> full = Full;
    std::unique_ptr<TEntryForm> editor;
    // The list stays still while its row is edited; whatever happens, it is enabled again and the
    // twin shows what the row shows.
    if (list)
        list->setEnabled(false);
    TAtExit restore([&] {
        if (!place.IsGone() && twin && full && full->indexOfTopLevelItem(twin) >= 0) {
            CopyListItem(row, twin);
            if (full == FReferenceList->FullList())
                FReferenceList->FullListChanged();
        }
        if (list)
            list->setEnabled(true);
    });
    editor.reset(factory->Create(Owner ? Owner : this, row->Key()->ID(), descriptor->CollectionName()));
    if (editor->exec() != QDialog::Accepted)
        return false;
    if (!place.IsGone())
        RefreshRow(row, *descriptor, editor->JsonID());
    return true;
}

bool TfMain::CopyReference(QTreeWidget *List, QTreeWidgetItem *Row)
{
    const TEntryKey *key = EntryKeyOf(Row);
    if (!List || !key || !FCurrentEntryRec)
        return false;
    const TEntryRecordClass &descriptor = *FCurrentEntryRec;
    const TEntryFormFactory *factory = EditorOf(descriptor);
    if (!factory)
        return false;
    // The editor shows the record's data; without its _ID, saving creates a new record.
    std::unique_ptr<TEntryForm> editor(factory->Create(this, key->ID(), descriptor.CollectionName()));
    editor->SetJsonID({});
    if (editor->exec() != QDialog::Accepted)
        return false;
    auto *row = new TKeyedTreeItem(List);
    SelectOnly(List, row);
    RefreshRow(row, descriptor, editor->JsonID());
    return true;
}

void TfMain::Filter(QTreeWidget *Full, QTreeWidget *Visible, const QString &Search)
{
    TListFilter filter;
    filter.Apply(Full, Visible, Search);
}

void TfMain::OpenProtocol(const QString &ProtocolID, const QString &Group)
{
    // The protocol editor, prepared with the protocol's tournament, that tournament's application
    // and the group's header; the list holds still meanwhile.
    QTreeWidget *list = FRecentGames->List();
    list->setEnabled(false);
    QPointer<QTreeWidget> guard(list);
    TAtExit enable([guard] {
        if (guard)
            guard->setEnabled(true);
    });
    Guarded([&] { OpenProtocolFromRecentGames(this, ProtocolID.toStdString(), Group.toStdString()); });
}

void TfMain::OpenApplication(QTreeWidgetItem *Row)
{
    const TEntryKey *tournament = EntryKeyOf(Row);
    if (!tournament)
        return;
    TMemoryPointerList applications;
    RequestList(*FHttp, applications, "applies-for-tournament", 1, "_ID", "tournament=" + tournament->ID());
    if (!applications.Keys.empty()) {
        TfApplyForTournament editor(this, applications.Keys.front()->ID(), "applies-for-tournament");
        editor.exec();
        return;
    }
    if (!Messages().AskTitled(this, QStringLiteral("Заявка на турнир"),
                              QStringLiteral("Заявки на турнир не существует. Создать ?")))
        return;
    const std::string id = tournament->ID();
    auto *row = dynamic_cast<TKeyedTreeItem *>(Row);
    std::optional<TQtListRow> place;
    if (row)
        place.emplace(row); // tells afterwards whether the row is still in its list
    TfApplyForTournament editor(this, {}, "applies-for-tournament");
    editor.SetTournament(id, Row->text(0).toStdString());
    // The list shows whether a tournament has its application.
    if (editor.exec() == QDialog::Accepted && place && !place->IsGone())
        RefreshRow(row, *FTournamentsRec, id);
}
