/*
 * Builds the record picker's rows for a collection path. ReadNestedList splits the path into a
 * collection, an array member and a field list, then reads one record. Each element that passes
 * the caller's filter is turned into a row by NestedRow and added to the list target.
 * IsCollectionPath tells callers which of the two argument forms they hold.
 */
#include "framework/uSelectReferenceRows.h"

bool IsCollectionPath(const std::string &CollectionName)
{
    // The header's example "applies-for-tournament.players.player;player_num" has three items and
    // is a path; "applies-for-tournament.teams" has two and is not.
    return CountItems(CollectionName, '.') >= 3;
}

TJSON NestedRow(const TJSON &Element, const std::string &Fields)
{
    TJSON row = TJSON::array();
    const int count = CountItems(Fields, ';');
    for (int i = 1; i <= count; ++i) {
        const std::string field = GetItem(Fields, i, ';');
        const TJSON &value = JSONMember(JSONAsObject(Element), field);
        // An object field fills two columns, so a row's length depends on the values. With fields
        // "player;player_num" and an object under player, the row holds three entries: id, name
        // and number.
        if (value.is_object()) {
            const TJSON *id = JSONFindMember(value, "_ID");
            const TJSON *name = JSONFindMember(value, "name");
            row.push_back(id ? JSONValueText(*id) : std::string());
            row.push_back(name ? JSONValueText(*name) : std::string());
        } else {
            row.push_back(JSONValueText(value));
        }
    }
    return row;
}

void ReadNestedList(THttpClient &http, TListViewTarget &Rows, const std::string &CollectionName,
                    const TFilterDataMethod &FilterDataMethod, const std::string &ID)
{
    const std::string collection = GetItem(CollectionName, 1, '.');
    const std::string member = GetItem(CollectionName, 2, '.');
    const std::string fields = GetItem(CollectionName, 3, '.');
    const TJSON record = RequestObject(http, "apiv1/" + collection, ID);
    const TJSON &elements = JSONAsArray(JSONMember(record, member));
    // Rows a target holds back are shown however the reading ends.
    struct TEndRows
    {
        TListViewTarget &Target;
        ~TEndRows() { Target.EndRows(); }
    } endRows{Rows};
    for (const TJSON &element : elements) {
        // Once the target is gone the loop returns quietly, and the guard above still calls
        // EndRows.
        if (Rows.IsGone())
            return;
        if (FilterDataMethod && !FilterDataMethod(element))
            continue;
        AssignJSONValue(NestedRow(element, fields), Rows.AddRow(), {}, {});
    }
}
