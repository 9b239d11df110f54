/*
 * Turns a stored game event into viewer rows, one per member, with the control chosen by the
 * member's JSON kind; an event that is not an object gives no rows.
 */
#include "protocols/EventViewerRows.h"

TViewerRow EventViewerRow(const std::string &key, const TJSON &value)
{
    TViewerRow row;
    row.Caption = key + ":";
    if (value.is_string()) {
        row.Control = TViewerControl::Text;
        row.Text = value.get<std::string>();
    } else if (value.is_boolean()) {
        row.Control = TViewerControl::Check;
        row.Checked = value.get<bool>();
    } else if (value.is_number()) {
        row.Control = TViewerControl::Number;
        row.Text = JSONValueText(value);
    } else if (value.is_object()) {
        row.Control = TViewerControl::Reference;
        // Text is set only when "_ID" is present, not null and not empty text. It is then "name"
        // if that is present and not null, else the id in angle brackets, e.g. {"_ID":"7"} with no
        // name gives "<7>". Otherwise the reference shows empty.
        const TJSON *id = JSONFindMember(value, "_ID");
        const TJSON *name = JSONFindMember(value, "name");
        if (id && !id->is_null() && !JSONValueText(*id).empty())
            row.Text = name && !name->is_null() ? JSONValueText(*name) : "<" + JSONValueText(*id) + ">";
    } else if (value.is_null()) {
        row.Control = TViewerControl::Null;
        row.Text = "<NULL>";
    } else {
        row.Control = TViewerControl::Array;
        row.Text = JSONCompact(value);
    }
    return row;
}

std::vector<TViewerRow> EventViewerRows(const TJSON &event)
{
    std::vector<TViewerRow> rows;
    if (!event.is_object())
        return rows;
    for (const auto &[key, value] : event.items())
        rows.push_back(EventViewerRow(key, value));
    return rows;
}
