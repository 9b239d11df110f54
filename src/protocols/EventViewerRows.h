#pragma once

// The rows of the event viewer: one per member of a stored game event, in member order, each with
// the kind of control that shows it and what that control shows. Any member of any event kind is
// shown by the same rule, so new kinds of events need nothing here.

#include "backend/kestalJSON.h"

#include <string>
#include <vector>

enum class TViewerControl
{
    Text,      // one-line text field
    Check,     // check box without caption
    Number,    // whole-number field
    Reference, // reference field: the record's name, or "<_ID>"
    Null,      // framed panel reading "<NULL>"
    Array      // the array's compact JSON text (no event carries one today)
};

struct TViewerRow
{
    std::string Caption; // "key:"
    TViewerControl Control = TViewerControl::Text;
    std::string Text;     // what the field shows
    bool Checked = false; // for Check
};

std::vector<TViewerRow> EventViewerRows(const TJSON &event);
TViewerRow EventViewerRow(const std::string &key, const TJSON &value);
