#pragma once

// The rows the record picker offers, without the picker: a plain collection's list, or a
// collection path such as "applies-for-tournament.players.player;player_num" (the collection of one
// record, its array member, the ";"-separated fields of each element) read from one record.

#include <functional>
#include <string>
#include <vector>

#include "backend/kestalAPI.h"

// The caller's row test for the path form: an element becomes a row only when it returns true.
using TFilterDataMethod = std::function<bool(const TJSON &Input)>;

// A collection argument of three or more "."-separated items is a path; fewer is a collection name,
// even with a "." in it ("applies-for-tournament.teams").
bool IsCollectionPath(const std::string &CollectionName);

// The row array of one element: for each field, in order, an object's "_ID" and "name" (empty when
// absent), any other value's text. A missing field raises EJSONError naming it.
TJSON NestedRow(const TJSON &Element, const std::string &Fields);

// Reads the record ID of the path's collection and adds one row per element of its array member
// (skipping those the row test refuses) to Rows: key the first value, caption the second, further
// texts the rest. Raises when the record cannot be read, the member is missing or no array, or an
// element lacks a field; rows added before stay.
void ReadNestedList(THttpClient &http, TListViewTarget &Rows, const std::string &CollectionName,
                    const TFilterDataMethod &FilterDataMethod, const std::string &ID);
