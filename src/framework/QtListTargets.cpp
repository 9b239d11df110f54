#include "framework/QtListTargets.h"

#include <QComboBox>
#include <QHeaderView>
#include <QTreeWidget>

// What a widget's loads share, kept as a small child object of the widget: the number of its
// latest load and the descriptor last applied. A plain member read per row, where a dynamic
// property would be looked up by name and wrapped in a QVariant every time.
class TLoadState : public QObject
{
  public:
    using QObject::QObject;
    unsigned Latest = 0;
    const TEntryRecordClass *Descriptor = nullptr;
};

namespace {
QString Text(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

Qt::Alignment Align(int flags)
{
    return Qt::Alignment(QFlag(flags));
}

TLoadState *LoadStateOf(const QObject *Widget, bool create)
{
    if (!Widget)
        return nullptr;
    for (QObject *child : Widget->children())
        if (auto *state = dynamic_cast<TLoadState *>(child))
            return state;
    return create ? new TLoadState(const_cast<QObject *>(Widget)) : nullptr;
}

unsigned LatestLoadOf(const QObject *Widget)
{
    const TLoadState *state = LoadStateOf(Widget, false);
    return state ? state->Latest : 0;
}

unsigned BeginLoadOn(QObject *Widget)
{
    TLoadState *state = LoadStateOf(Widget, true);
    return state ? ++state->Latest : 0;
}

constexpr Qt::Alignment DefaultAlignment = Qt::AlignLeft | Qt::AlignVCenter;

Qt::Alignment AlignmentOf(TAlignment a)
{
    switch (a) {
    case taRightJustify:
        return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter:
        return Qt::AlignCenter;
    default:
        return DefaultAlignment;
    }
}
} // namespace

TEntryKey &TKeyedTreeItem::EnsureKey()
{
    if (!FKey) {
        FInlineKey.emplace(); // held in the item itself: one allocation less per row
        FKey = &*FInlineKey;
    }
    return *FKey;
}

void TKeyedTreeItem::SetOwnedKey(std::unique_ptr<TEntryKey> Key)
{
    FOwned = std::move(Key);
    FInlineKey.reset();
    FKey = FOwned.get();
}

void TKeyedTreeItem::ReferToKey(TEntryKey *Key)
{
    FOwned.reset();
    FInlineKey.reset();
    FKey = Key;
}

TKeyedTreeItem *TKeyedTreeItem::CopyReferring() const
{
    // Qt's own copy takes every column's values at once (shared, not copied one by one): a search
    // that keeps 10,000 rows copies them all.
    auto *copy = new TKeyedTreeItem(static_cast<const QTreeWidgetItem &>(*this));
    copy->ReferToKey(FKey);
    return copy;
}

TEntryKey *EntryKeyOf(const QTreeWidgetItem *Item)
{
    const auto *keyed = dynamic_cast<const TKeyedTreeItem *>(Item);
    return keyed ? keyed->Key() : nullptr;
}

TQtListRow::TQtListRow(TKeyedTreeItem *Item) : FItem(Item), FView(Item->treeWidget()), FInView(!FView.isNull()) {}

TQtListRow::TQtListRow(TKeyedTreeItem *Item, QTreeWidget *View, bool Aligned)
    : FItem(Item), FView(View), FInView(View != nullptr), FAligned(Aligned), FFresh(Aligned)
{
}

bool TQtListRow::IsGone() const
{
    // Compares pointers only: the item may already be deleted.
    return FInView && (!FView || FView->indexOfTopLevelItem(FItem) < 0);
}

void TQtListRow::SetCaption(const std::string &Text_)
{
    FFresh = false;
    FItem->setText(0, Text(Text_));
}

void TQtListRow::ClearSubItems()
{
    if (FFresh) { // a row just made has no texts to clear
        FSubItems = 0;
        return;
    }
    for (int c = FItem->columnCount() - 1; c >= 1; --c)
        FItem->setText(c, QString());
    FSubItems = 0;
}

void TQtListRow::AddSubItem(const std::string &Text_)
{
    FFresh = false;
    ++FSubItems;
    FItem->setText(FSubItems, Text(Text_));
    if (FAligned)
        return; // its list set every column's alignment when it made the row
    if (QTreeWidget *view = FItem->treeWidget())
        if (const QTreeWidgetItem *header = view->headerItem(); FSubItems < view->columnCount())
            FItem->setTextAlignment(FSubItems, Align(header->textAlignment(FSubItems)));
}

TQtListView::TQtListView(QTreeWidget *View) : FView(View) {}

TQtListView::~TQtListView()
{
    EndRows();
}

TLoadState *TQtListView::State() const
{
    if (!FState && FView)
        FState = LoadStateOf(FView.data(), true);
    return FState.data();
}

unsigned TQtListView::BeginLoad()
{
    TLoadState *state = State();
    return state ? ++state->Latest : 0;
}

unsigned TQtListView::LatestLoad() const
{
    const TLoadState *state = State();
    return state ? state->Latest : 0;
}

void TQtListView::SetDescriptor(const TEntryRecordClass *Descriptor)
{
    if (TLoadState *state = State())
        state->Descriptor = Descriptor;
}

const TEntryRecordClass *TQtListView::DescriptorOf(const QTreeWidget *View)
{
    const TLoadState *state = LoadStateOf(View, false);
    return state ? state->Descriptor : nullptr;
}

void TQtListView::ClearColumns()
{
    FAlignments.clear();
    if (!FView)
        return;
    FView->setColumnCount(0);
    FView->setHeaderLabels({});
}

void TQtListView::ClearRows()
{
    FRows.clear();
    FPending.clear();
    if (FView)
        FView->clear();
}

void TQtListView::AddColumn(const TColumnDef &Def)
{
    if (!FView)
        return;
    const int column = FView->columnCount();
    FView->setColumnCount(column + 1);
    QTreeWidgetItem *header = FView->headerItem();
    header->setText(column, Text(Def.Caption));
    header->setTextAlignment(column, AlignmentOf(Def.Alignment));
    FView->setColumnWidth(column, Def.Width);
    FView->setColumnHidden(column, Def.Width == 0 && !Def.AutoSize);
    FView->header()->setSectionResizeMode(column, Def.AutoSize ? QHeaderView::Stretch : QHeaderView::Interactive);
    FView->header()->setStretchLastSection(false);
    FAlignments.clear(); // read again from the header with the next row
}

TListRow &TQtListView::AddRow()
{
    if (!FView) { // the view is gone: the row goes nowhere, but must not leak
        auto *item = new TKeyedTreeItem();
        FOrphans.emplace_back(item);
        return FRows.emplace_back(item);
    }
    // Rows are filled before they join the view, and join it a batch at a time: changing an item
    // the view shows signals the view for every cell, and each insertion is a signal of its own.
    if (FPending.size() >= PendingBatch || (!FPending.empty() && LatestLoad() != FPendingLoad))
        EndRows();
    // The columns' alignment is read from the header once per load, not once per cell.
    const int columns = FView->columnCount();
    if (FAlignments.size() != static_cast<std::size_t>(columns)) {
        FAlignments.clear();
        for (int c = 0; c < columns; ++c)
            FAlignments.push_back(Align(FView->headerItem()->textAlignment(c)));
    }
    auto item = std::make_unique<TKeyedTreeItem>();
    // Left and centred vertically is how a cell without an alignment of its own is drawn anyway.
    for (int c = 0; c < columns; ++c)
        if (const Qt::Alignment a = FAlignments[static_cast<std::size_t>(c)]; a != DefaultAlignment)
            item->setTextAlignment(c, a);
    FPendingLoad = LatestLoad();
    TQtListRow &row = FRows.emplace_back(item.get(), FView.data(), true);
    FPending.push_back(std::move(item));
    return row;
}

void TQtListView::EndRows()
{
    if (FPending.empty())
        return;
    // A load begun meanwhile (while events were processed) owns the view now: the rows are dropped.
    if (FView && LatestLoad() == FPendingLoad) {
        QList<QTreeWidgetItem *> items;
        items.reserve(static_cast<qsizetype>(FPending.size()));
        for (auto &item : FPending)
            items.append(item.release());
        FView->addTopLevelItems(items);
    } else {
        for (auto &item : FPending)
            FOrphans.push_back(std::move(item));
    }
    FPending.clear();
}

TQtTreeNode::TQtTreeNode(QTreeWidgetItem *Node) : FNode(Node), FTree(Node->treeWidget()) {}

unsigned TQtTreeNode::BeginLoad()
{
    if (IsGone())
        return 0;
    const unsigned load = LatestLoad() + 1;
    FNode->setData(0, LoadNumberRole, load);
    return load;
}

unsigned TQtTreeNode::LatestLoad() const
{
    return IsGone() ? 0 : FNode->data(0, LoadNumberRole).toUInt();
}

void TQtTreeNode::ClearChildren()
{
    // Deleting a child item releases its key with it.
    for (QTreeWidgetItem *child : FNode->takeChildren())
        delete child;
}

void TQtTreeNode::AddChild(const std::string &Text_, std::unique_ptr<TEntryKey> Key)
{
    auto *child = new TKeyedTreeItem(FNode);
    child->setText(0, Text(Text_));
    child->SetOwnedKey(std::move(Key));
}

TQtComboNames::TQtComboNames(QComboBox *Combo) : FCombo(Combo) {}

unsigned TQtComboNames::BeginLoad()
{
    return BeginLoadOn(FCombo.data());
}

unsigned TQtComboNames::LatestLoad() const
{
    return LatestLoadOf(FCombo.data());
}

void TQtComboNames::AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key)
{
    if (!FCombo)
        return;
    FCombo->addItem(Text(Name), Text(Key ? Key->ID() : std::string()));
    FCombo->setItemData(FCombo->count() - 1, Text(Key ? Key->Code() : std::string()), EntryCodeRole);
}
