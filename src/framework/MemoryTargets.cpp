/*
 * Gives the in-memory targets the behaviour that does more than store a value.
 */
#include "framework/MemoryTargets.h"

// The key is made on the first call only; later calls return the same key.
TEntryKey &TMemoryListRow::EnsureKey()
{
    if (!Key)
        Key = std::make_unique<TEntryKey>();
    return *Key;
}

TListRow &TMemoryListView::AddRow()
{
    Rows.push_back(std::make_unique<TMemoryListRow>());
    return *Rows.back();
}

void TMemoryTreeNode::AddChild(const std::string &Text, std::unique_ptr<TEntryKey> Key)
{
    Children.push_back({Text, std::move(Key)});
}

void TMemoryNameList::AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key)
{
    Entries.push_back({Name, std::move(Key)});
}
