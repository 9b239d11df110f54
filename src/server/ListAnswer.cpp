#include "server/ListAnswer.h"

#include <optional>

#include "server/Records.h"

namespace hockeys::server {

namespace {

// Keys of letters, digits and "_" only: such a path reads the same in SQLite as in ValueAt.
bool PlainPath(const std::string &path)
{
    bool keyEmpty = true;
    for (char c : path) {
        if (c == '.') {
            if (keyEmpty)
                return false;
            keyEmpty = true;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') {
            keyEmpty = false;
        } else {
            return false;
        }
    }
    return !keyEmpty;
}

std::pair<std::string, std::string> HeadAndRest(const std::string &path)
{
    const auto dot = path.find('.');
    if (dot == std::string::npos)
        return {path, {}};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

// The storage's form of a filter, when it has one.
std::optional<StoredFilter> StoredForm(const CollectionSchema &schema, const std::string &path,
                                       const std::string &wanted)
{
    using On = StoredFilter::On;
    // A text no stored value can hold (a NUL, broken UTF-8) matches nothing; it is left to the long
    // way, which says so without asking the storage to compare it.
    if (!StorableText(wanted))
        return std::nullopt;
    if (path == "_ID")
        return StoredFilter{On::Id, {}, wanted};
    const auto [head, rest] = HeadAndRest(path);
    const MemberRule *rule = schema.find(head);
    if (!rule)
        return std::nullopt;
    if (rest.empty()) {
        switch (rule->kind) {
        case Kind::String:
        case Kind::Date:
        case Kind::Time:
        case Kind::Duration:
            return StoredFilter{On::Text, head, wanted};
        case Kind::Number:
            // A fraction matches by its written form, which only the long way knows.
            if (!WholeNumber(wanted))
                return std::nullopt;
            return StoredFilter{On::Number, head, wanted};
        case Kind::Boolean:
            return StoredFilter{On::Boolean, head, wanted};
        case Kind::Reference:
            return StoredFilter{On::Reference, head, wanted};
        case Kind::Array:
            return std::nullopt;
        }
    }
    if (rule->kind == Kind::Reference && rest == "_ID")
        return StoredFilter{On::RefId, head, wanted};
    return std::nullopt;
}

std::optional<StoredOrder> StoredForm(const CollectionSchema &schema, const std::string &path, bool descending)
{
    using By = StoredOrder::By;
    if (path == "_ID")
        return StoredOrder{By::Id, {}, {}, descending};
    const MemberRule *rule = schema.find(path);
    if (!rule)
        return std::nullopt;
    switch (rule->kind) {
    case Kind::String:
    case Kind::Date:
    case Kind::Time:
    case Kind::Duration:
        return StoredOrder{By::Text, path, {}, descending};
    case Kind::Number:
        return StoredOrder{By::Number, path, {}, descending};
    case Kind::Boolean:
        return StoredOrder{By::Boolean, path, {}, descending};
    default:
        break;
    }
    if (rule->kind == Kind::Reference)
        return StoredOrder{By::Reference, path, rule->target, descending};
    return std::nullopt;
}

std::optional<StoredColumn> StoredForm(const CollectionSchema &schema, const std::string &path)
{
    using Show = StoredColumn::Show;
    if (path == "_ID")
        return StoredColumn{Show::Id, {}, {}};
    if (!PlainPath(path))
        return std::nullopt;
    const auto [head, rest] = HeadAndRest(path);
    const MemberRule *rule = schema.find(head);
    if (!rule) // a member the server does not know is stored and read as sent
        return StoredColumn{Show::Value, path, {}};
    switch (rule->kind) {
    case Kind::Reference:
        // An expanded reference holds "_ID" and "name" only.
        if (rest.empty())
            return StoredColumn{Show::Reference, head, rule->target};
        if (rest == "_ID")
            return StoredColumn{Show::Value, path, {}};
        if (rest == "name")
            return StoredColumn{Show::RefName, head, rule->target};
        return StoredColumn{Show::Null, {}, {}};
    case Kind::Array:
        return std::nullopt;
    default:
        return rest.empty() ? StoredColumn{Show::Value, path, {}} : StoredColumn{Show::Null, {}, {}};
    }
}

std::string Dump(const json &value)
{
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

// The records passing every filter, expanded, in order of creation: the storage applies the filters it
// can, the rest are applied here.
std::vector<json> Passing(Database &db, const CollectionSchema &schema,
                          const std::vector<std::pair<std::string, std::string>> &filters, NameCache &names)
{
    Selection selection{schema.name, {}, {}, 0};
    ListRequest rest;
    for (const auto &[path, wanted] : filters) {
        if (auto stored = StoredForm(schema, path, wanted))
            selection.filters.push_back(std::move(*stored));
        else
            rest.filters.emplace_back(path, wanted);
    }
    std::vector<json> docs;
    for (const auto &r : db.Select(selection))
        docs.push_back(ExpandRecord(schema, r.id, json::parse(r.body), names));
    if (rest.filters.empty())
        return docs;
    std::vector<json> kept;
    for (auto &row : SelectRows(std::move(docs), rest, &schema))
        kept.push_back(std::move(row));
    return kept;
}

} // namespace

std::string ListAnswer(Database &db, const CollectionSchema &schema, const ListRequest &request)
{
    NameCache names(db);
    Selection selection{schema.name, {}, {}, request.limit};
    bool whole = true; // filters and ordering all answered by the storage
    for (const auto &[path, wanted] : request.filters) {
        auto stored = StoredForm(schema, path, wanted);
        whole = whole && stored;
        if (stored)
            selection.filters.push_back(std::move(*stored));
    }
    for (const auto &[path, descending] : request.order) {
        auto stored = StoredForm(schema, path, descending);
        whole = whole && stored;
        if (stored)
            selection.order.push_back(std::move(*stored));
    }
    if (!whole) {
        ListRequest rest = request;
        rest.filters.clear();
        return Dump(SelectRows(Passing(db, schema, request.filters, names), rest, &schema));
    }

    if (request.columns.empty()) {
        std::string out = "[";
        for (const auto &r : db.Select(selection)) {
            if (out.size() > 1)
                out += ',';
            out += RecordAnswer(schema, r.id, r.body, names);
        }
        return out + "]";
    }
    std::vector<StoredColumn> columns;
    for (const auto &path : request.columns) {
        auto stored = StoredForm(schema, path);
        if (!stored)
            break;
        columns.push_back(std::move(*stored));
    }
    if (columns.size() == request.columns.size())
        return db.SelectColumns(selection, columns);
    // A column the storage cannot give (inside an array) is read from the expanded records.
    std::vector<json> docs;
    for (const auto &r : db.Select(selection))
        docs.push_back(ExpandRecord(schema, r.id, json::parse(r.body), names));
    ListRequest shape;
    shape.columns = request.columns;
    return Dump(SelectRows(std::move(docs), shape, &schema));
}

std::string ElementListAnswer(Database &db, const CollectionSchema &schema, const std::string &member,
                              const ListRequest &request)
{
    NameCache names(db);
    std::vector<std::pair<std::string, std::string>> filters;
    // A picker given the record's _ID as its whole filter list sends it as a key without value
    // ("filters[<_ID>]="); no member has such a name, so it selects that record.
    for (const auto &[key, value] : request.filters)
        if (value.empty() && !schema.find(key) && key != "_ID" && key.find('.') == std::string::npos)
            filters.emplace_back("_ID", key);
        else
            filters.emplace_back(key, value);
    std::vector<json> elements;
    for (auto &p : Passing(db, schema, filters, names))
        if (p.contains(member) && p[member].is_array())
            for (auto &e : p[member])
                elements.push_back(std::move(e));
    ListRequest rows = request;
    rows.filters.clear();
    return Dump(SelectRows(std::move(elements), rows, nullptr, true));
}

} // namespace hockeys::server
