#pragma once

// Row targets over Qt item widgets, so list loads pour straight into the windows.
//   - TQtListView: a QTreeWidget used as a report list (column 0 is the caption).
//   - TQtTreeNode: the children of one QTreeWidgetItem (the navigation tree).
//   - TQtComboNames: the items of a QComboBox (the key's ID and Code kept as item data).
// Adapters are cheap, made on the stack around a load; the widgets own what they show.
// A QTreeWidget that is destroyed while events are processed between rows ends the load; so does
// another load begun meanwhile into the same widget or node (its number is kept on the widget).

#include <QPointer>
#include <QTreeWidgetItem>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "framework/EntryRecordClass.h"

class QComboBox;
class QTreeWidget;

// An item that carries a row key: items of the full list own theirs, items of a visible copy
// refer to the full list's.
class TKeyedTreeItem : public QTreeWidgetItem
{
  public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // Other's columns (texts, alignments, colours, icons) without its key or children.
    explicit TKeyedTreeItem(const QTreeWidgetItem &Other) : QTreeWidgetItem(Other) {}

    TEntryKey *Key() const { return FKey; }
    TEntryKey &EnsureKey();
    void SetOwnedKey(std::unique_ptr<TEntryKey> Key);
    void ReferToKey(TEntryKey *Key);
    // A copy showing the same texts and referring to this item's key.
    TKeyedTreeItem *CopyReferring() const;

  private:
    std::unique_ptr<TEntryKey> FOwned;
    std::optional<TEntryKey> FInlineKey;
    TEntryKey *FKey = nullptr;
};

// The key of an item filled by a load, or nullptr.
TEntryKey *EntryKeyOf(const QTreeWidgetItem *Item);

// One row of a report list; usable alone to refresh an existing row (RequestEntryInto). Made on
// an item of a list, it is gone once the item is no longer in that list.
class TQtListRow : public TListRow
{
  public:
    explicit TQtListRow(TKeyedTreeItem *Item);
    // A row its list just made in View, every column already aligned as the header says.
    TQtListRow(TKeyedTreeItem *Item, QTreeWidget *View, bool Aligned);
    bool IsGone() const override;
    void SetCaption(const std::string &Text) override;
    void ClearSubItems() override;
    void AddSubItem(const std::string &Text) override;
    TEntryKey &EnsureKey() override { return FItem->EnsureKey(); }

  private:
    TKeyedTreeItem *FItem;
    QPointer<QTreeWidget> FView;
    bool FInView;
    bool FAligned = false;
    bool FFresh = false; // made by its list and given no text yet
    int FSubItems = 0;
};

class TLoadState;

class TQtListView : public TListViewTarget
{
  public:
    explicit TQtListView(QTreeWidget *View);
    ~TQtListView() override;

    bool IsGone() const override { return FView.isNull(); }
    unsigned BeginLoad() override;
    unsigned LatestLoad() const override;
    void SetDescriptor(const TEntryRecordClass *Descriptor) override;
    void ClearColumns() override;
    void ClearRows() override;
    void AddColumn(const TColumnDef &Def) override;
    TListRow &AddRow() override;
    void EndRows() override;

    // The descriptor last applied to the view by FillListColumns, or nullptr.
    static const TEntryRecordClass *DescriptorOf(const QTreeWidget *View);

  private:
    TLoadState *State() const;

    QPointer<QTreeWidget> FView;
    mutable QPointer<TLoadState> FState;    // found or made on the view at first use
    std::vector<Qt::Alignment> FAlignments; // of the view's columns, read once per load
    std::deque<TQtListRow> FRows;           // a deque: the references AddRow gave stay valid
    static constexpr std::size_t PendingBatch = 64;
    std::vector<std::unique_ptr<TKeyedTreeItem>> FPending; // the latest rows, joining the view together
    unsigned FPendingLoad = 0;                             // the load they belong to
    std::vector<std::unique_ptr<TKeyedTreeItem>> FOrphans;
};

class TQtTreeNode : public TTreeNodeTarget
{
  public:
    explicit TQtTreeNode(QTreeWidgetItem *Node);
    bool IsGone() const override { return FTree.isNull(); }
    unsigned BeginLoad() override;
    unsigned LatestLoad() const override;
    void ClearChildren() override;
    void AddChild(const std::string &Text, std::unique_ptr<TEntryKey> Key) override;

  private:
    QTreeWidgetItem *FNode;
    QPointer<QTreeWidget> FTree;
};

inline constexpr int EntryCodeRole = Qt::UserRole + 1;
// The number of the latest load into a tree node, kept in the node's column 0.
inline constexpr int LoadNumberRole = Qt::UserRole + 2;

// Names with the key's ID as Qt::UserRole data and its Code as EntryCodeRole data.
class TQtComboNames : public TNameListTarget
{
  public:
    explicit TQtComboNames(QComboBox *Combo);
    bool IsGone() const override { return FCombo.isNull(); }
    unsigned BeginLoad() override;
    unsigned LatestLoad() const override;
    void AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key) override;

  private:
    QPointer<QComboBox> FCombo;
};
