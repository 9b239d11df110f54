/*
 * Holds the load and save rule of each bound control kind, reading and writing only through the
 * pure virtual accessors the window adapters supply, so the rules hold without any widget; it also
 * puts the unsaved mark on a title or takes it off.
 */
#include "framework/EntryFormBindings.h"

std::string TitleWithModifyMark(const std::string &Title, bool Modify)
{
    // Only the first occurrence counts: "Игрок" with Modify becomes "Игрок *", and "Игрок *
    // (копия)" without Modify becomes "Игрок", everything from the mark on being dropped.
    const std::size_t mark = Title.find(ModifyMark);
    if (Modify)
        return mark == std::string::npos ? Title + ModifyMark : Title;
    return mark == std::string::npos ? Title : Title.substr(0, mark);
}

namespace {

// The text of a value that a text kind can show: anything but an object or an array.
std::string ShowableText(const TJSON &Value)
{
    // Every text-based kind loads through this check, so an object or array throws before the
    // control is touched.
    if (Value.is_object() || Value.is_array())
        throw EJSONConversionError("A " + JSONKindName(Value) + " has no text to show");
    return JSONValueText(Value);
}

} // namespace

void TBoundText::SetFromJSON(const TJSON &Value)
{
    SetText(ShowableText(Value));
}

std::optional<TJSON> TBoundText::GetToJSON() const
{
    return TJSON(Text());
}

void TBoundDateTime::SetFromJSON(const TJSON &Value)
{
    SetValue(JSONToDateTime(ShowableText(Value)));
}

std::optional<TJSON> TBoundDateTime::GetToJSON() const
{
    // Value() may carry both a date and a time; the kind decides which single part is written.
    return TJSON(FKind == dtkDate ? DateToJSON(Value()) : TimeToJSON(Value()));
}

void TBoundCheck::SetFromJSON(const TJSON &Value)
{
    SetChecked(JSONAsBoolean(Value));
}

std::optional<TJSON> TBoundCheck::GetToJSON() const
{
    return TJSON(Checked());
}

void TBoundInteger::SetFromJSON(const TJSON &Value)
{
    SetValue(JSONAsInteger(Value));
}

std::optional<TJSON> TBoundInteger::GetToJSON() const
{
    return TJSON(Value());
}

void TBoundDecimal::SetFromJSON(const TJSON &Value)
{
    SetValue(JSONAsNumber(Value));
}

std::optional<TJSON> TBoundDecimal::GetToJSON() const
{
    return TJSON(Value());
}

void TBoundChoice::SetFromJSON(const TJSON &Value)
{
    const std::string text = ShowableText(Value);
    const std::vector<std::string> items = Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] == text) {
            SetItemIndex(static_cast<int>(i));
            return;
        }
    }
}

std::optional<TJSON> TBoundChoice::GetToJSON() const
{
    const std::vector<std::string> items = Items();
    // An index of -1, or one past the current items, falls through to the no-selection rule.
    const int index = ItemIndex();
    if (index >= 0 && index < static_cast<int>(items.size()))
        return TJSON(items[static_cast<std::size_t>(index)]);
    if (FNoneSelected == nsNoMember)
        return std::nullopt;
    return TJSON(ShownText());
}

void TBoundReference::SetFromJSON(const TJSON &Value)
{
    Link().SetFromJSON(Value);
    SetText(Link().Name());
}

std::optional<TJSON> TBoundReference::GetToJSON() const
{
    return Link().GetToJSON();
}
