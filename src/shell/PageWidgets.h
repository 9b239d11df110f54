#pragma once

// Small pieces the main window's pages share: their buttons, the formatting of a load by one
// descriptor, and a list load that tells whether it is still the latest into its list.

#include <QString>

#include <string>

#include "framework/EntryRecordClass.h"

class QPushButton;
class QTreeWidget;
class QWidget;

// A page button: its caption exactly as given, its object name, and a tool tip naming its
// shortcut when it has one (the caption is also its accessible name). Enter presses it.
QPushButton *PageButton(QWidget *Parent, const QString &Caption, const QString &Name, const QString &Hint = {});

// Formats the values of a load by this descriptor's columns. The descriptor is bound when the load
// starts: a load still pouring when another list's load begins keeps its own formats.
TMapMethod MapBy(const TEntryRecordClass *Descriptor);

// RequestList on the main window's client into Target; true when, on return, this load is still
// the latest into Target (no other load into the same list began while it waited or poured).
bool LoadList(TRowTarget &Target, const std::string &CollectionName, int Limit, const std::string &Columns,
              const std::string &Filters, const std::string &OrderBy, const TMapMethod &MapMethod);

// Widens every visible column whose header caption would be cut off, room for the sort arrow
// included: the described widths were chosen for a smaller font.
void FitColumnsToHeaders(QTreeWidget *List);

// The number of selected rows (group rows cannot be selected).
int SelectedCount(const QTreeWidget *List);
