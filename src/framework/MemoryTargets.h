/*
 * Provides row targets that simply store whatever a pouring hands them in public vectors, so code
 * and tests can read the result directly. Each class overrides just the calls its interface needs
 * and keeps the base class's load numbering. The Gone flags let a test make a list or a row report
 * itself gone, which stops a pouring.
 */
#pragma once

// Plain in-memory row targets: what a list load fills when no window is involved (tests, and
// loads whose rows are only read by code).

#include <memory>
#include <string>
#include <vector>

#include "framework/EntryRecordClass.h"

class TMemoryListRow : public TListRow
{
  public:
    std::string Caption;
    std::vector<std::string> SubItems;
    std::unique_ptr<TEntryKey> Key;
    // Set from outside; nothing here changes it.
    bool Gone = false;

    bool IsGone() const override { return Gone; }
    void SetCaption(const std::string &Text) override { Caption = Text; }
    void ClearSubItems() override { SubItems.clear(); }
    void AddSubItem(const std::string &Text) override { SubItems.push_back(Text); }
    TEntryKey &EnsureKey() override;
};

class TMemoryListView : public TListViewTarget
{
  public:
    const TEntryRecordClass *Descriptor = nullptr;
    std::vector<TColumnDef> Columns;
    // The rows are held through unique_ptr, so the reference AddRow returns stays valid as the
    // vector grows, until ClearRows runs.
    std::vector<std::unique_ptr<TMemoryListRow>> Rows;
    bool Gone = false;

    bool IsGone() const override { return Gone; }
    void SetDescriptor(const TEntryRecordClass *Value) override { Descriptor = Value; }
    void ClearColumns() override { Columns.clear(); }
    void ClearRows() override { Rows.clear(); }
    void AddColumn(const TColumnDef &Def) override { Columns.push_back(Def); }
    TListRow &AddRow() override;
};

class TMemoryTreeNode : public TTreeNodeTarget
{
  public:
    struct TChild
    {
        std::string Text;
        std::unique_ptr<TEntryKey> Key;
    };
    // Each child owns its key, and ClearChildren releases the keys along with the children.
    std::vector<TChild> Children;

    void ClearChildren() override { Children.clear(); }
    void AddChild(const std::string &Text, std::unique_ptr<TEntryKey> Key) override;
};

class TMemoryPointerList : public TPointerListTarget
{
  public:
    // Keys accumulate across loads, because nothing here clears them.
    std::vector<std::unique_ptr<TEntryKey>> Keys;
    void AddKey(std::unique_ptr<TEntryKey> Key) override { Keys.push_back(std::move(Key)); }
};

class TMemoryNameList : public TNameListTarget
{
  public:
    struct TEntry
    {
        std::string Name;
        std::unique_ptr<TEntryKey> Key;
    };
    std::vector<TEntry> Entries;
    void AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key) override;
};
