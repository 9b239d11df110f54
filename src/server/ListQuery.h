#pragma once
// The list part of a request: filters[k]=v and orderBy[k]=asc|desc from the address, the headers
// "columns" (or "array"), naming and ordering the row values, and "limit".

#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/Schema.h"

namespace hockeys::server {

struct ListRequest
{
    std::vector<std::pair<std::string, std::string>> filters; // member path, wanted text
    std::vector<std::pair<std::string, bool>> order;          // member path, descending
    std::vector<std::string> columns;                         // empty: rows are whole objects
    size_t limit = 0;                                         // 0: all rows
};

// Throws HttpError 400 for an ordering other than asc/desc or a limit that is no number.
ListRequest ParseListRequest(const std::vector<std::pair<std::string, std::string>> &query,
                             const std::string &columnsHeader, const std::string &limitHeader);

// The value at a "."-separated member path, or nullptr.
const json *ValueAt(const json &doc, const std::string &path);

// Whether the value matches a filter text: strings by text, numbers by value, booleans given as
// 1/0/true/false, references by their "_ID"; null matches the empty text, except on a reference
// member (`reference`): there the empty text is a record never saved, which nothing refers to.
bool FilterMatches(const json *value, const std::string &wanted, bool reference = false);

// Filters, orders, caps and shapes expanded records of the collection `schema` (nullptr: the
// elements of an array) into the answer rows. With `lookInsideRef`, a column missing on the row is
// looked up in the row's only reference member (the rows of an array inside a record, such as
// {"team": {...}}, answer "_ID,name" from the team).
json SelectRows(std::vector<json> docs, const ListRequest &request, const CollectionSchema *schema,
                bool lookInsideRef = false);

} // namespace hockeys::server
