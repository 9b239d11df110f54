#include "server/ListQuery.h"

#include <algorithm>
#include <charconv>

#include "server/HttpError.h"
#include "server/Records.h"

namespace hockeys::server {

namespace {

std::string Trim(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    const auto e = s.find_last_not_of(" \t");
    std::string out = s.substr(b, e - b + 1);
    if (out.size() >= 2 && out.front() == '"' && out.back() == '"')
        out = out.substr(1, out.size() - 2);
    return out;
}

// "filters[key]" → key; empty when the name has another form.
std::string Bracketed(const std::string &name, const std::string &prefix)
{
    if (name.size() < prefix.size() + 2 || name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size()] != '[' ||
        name.back() != ']')
        return {};
    return name.substr(prefix.size() + 1, name.size() - prefix.size() - 2);
}

int KindRank(const json *v)
{
    if (!v || v->is_null())
        return 0;
    if (v->is_boolean())
        return 1;
    if (v->is_number())
        return 2;
    if (v->is_string())
        return 3;
    if (v->is_object())
        return 4;
    return 5;
}

// Orders two values of one column: nothing first, then by kind; references by name, then _ID.
int Compare(const json *a, const json *b)
{
    const int ka = KindRank(a), kb = KindRank(b);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case 1:
        return static_cast<int>(a->get<bool>()) - static_cast<int>(b->get<bool>());
    case 2: {
        const double x = a->get<double>(), y = b->get<double>();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 3:
        return a->get_ref<const std::string &>().compare(b->get_ref<const std::string &>());
    case 4: {
        const json *na = ValueAt(*a, "name");
        const json *nb = ValueAt(*b, "name");
        const int byName = Compare(na, nb);
        return byName != 0 ? byName : RefId(*a).compare(RefId(*b));
    }
    default:
        return 0;
    }
}

const json *ColumnValue(const json &doc, const std::string &path, bool lookInsideRef)
{
    const json *v = ValueAt(doc, path);
    if (v || !lookInsideRef || !doc.is_object())
        return v;
    const json *only = nullptr;
    for (const auto &[key, member] : doc.items()) {
        if (member.is_object() && member.contains("_ID")) {
            if (only)
                return nullptr;
            only = &member;
        }
    }
    return only ? ValueAt(*only, path) : nullptr;
}

} // namespace

ListRequest ParseListRequest(const std::vector<std::pair<std::string, std::string>> &query,
                             const std::string &columnsHeader, const std::string &limitHeader)
{
    ListRequest r;
    for (const auto &[name, value] : query) {
        std::string key = Bracketed(name, "filters");
        if (!key.empty()) {
            r.filters.emplace_back(key, value);
            continue;
        }
        key = Bracketed(name, "orderBy");
        if (!key.empty()) {
            if (value != "asc" && value != "desc" && !value.empty())
                throw BadRequest("Неверный порядок сортировки для " + key + ": " + value + " (ожидается asc или desc)");
            r.order.emplace_back(key, value == "desc");
        }
    }
    std::string::size_type start = 0;
    while (!columnsHeader.empty()) {
        const auto comma = columnsHeader.find(',', start);
        const std::string item = Trim(columnsHeader.substr(start, comma == std::string::npos ? comma : comma - start));
        if (!item.empty())
            r.columns.push_back(item);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    const std::string limit = Trim(limitHeader);
    if (!limit.empty()) {
        long long n = 0;
        auto [end, ec] = std::from_chars(limit.data(), limit.data() + limit.size(), n);
        if (ec != std::errc() || end != limit.data() + limit.size() || n < 0)
            throw BadRequest("Неверное значение заголовка limit: " + limit);
        r.limit = static_cast<size_t>(n);
    }
    return r;
}

const json *ValueAt(const json &doc, const std::string &path)
{
    const json *v = &doc;
    std::string::size_type start = 0;
    while (true) {
        const auto dot = path.find('.', start);
        const std::string key = path.substr(start, dot == std::string::npos ? dot : dot - start);
        if (!v->is_object())
            return nullptr;
        auto it = v->find(key);
        if (it == v->end())
            return nullptr;
        v = &*it;
        if (dot == std::string::npos)
            return v;
        start = dot + 1;
    }
}

bool FilterMatches(const json *value, const std::string &wanted, bool reference)
{
    if (!value || (reference && wanted.empty()))
        return false;
    if (value->is_null())
        return wanted.empty() || wanted == "null";
    if (value->is_boolean()) {
        const bool b = value->get<bool>();
        return b ? (wanted == "1" || wanted == "true") : (wanted == "0" || wanted == "false");
    }
    if (value->is_string())
        return value->get_ref<const std::string &>() == wanted;
    if (value->is_number_integer() || value->is_number_unsigned()) {
        long long n = 0;
        auto [end, ec] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), n);
        return ec == std::errc() && end == wanted.data() + wanted.size() && n == value->get<long long>();
    }
    if (value->is_number_float())
        return value->dump() == wanted;
    if (value->is_object())
        return value->contains("_ID") && !wanted.empty() && RefId(*value) == wanted;
    return false;
}

json SelectRows(std::vector<json> docs, const ListRequest &request, const CollectionSchema *schema,
                bool lookInsideRef)
{
    std::vector<bool> reference;
    for (const auto &[path, wanted] : request.filters) {
        const MemberRule *rule = schema ? schema->find(path) : nullptr;
        reference.push_back(rule && rule->kind == Kind::Reference);
    }
    std::vector<json> kept;
    for (auto &doc : docs) {
        bool ok = true;
        for (size_t f = 0; f < request.filters.size(); ++f)
            if (!FilterMatches(ColumnValue(doc, request.filters[f].first, lookInsideRef), request.filters[f].second,
                               reference[f])) {
                ok = false;
                break;
            }
        if (ok)
            kept.push_back(std::move(doc));
    }
    if (!request.order.empty()) {
        // Look every ordering value up once, not in each comparison.
        std::vector<std::vector<const json *>> keys(kept.size());
        for (size_t i = 0; i < kept.size(); ++i)
            for (const auto &[path, desc] : request.order)
                keys[i].push_back(ColumnValue(kept[i], path, lookInsideRef));
        std::vector<size_t> order(kept.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            for (size_t k = 0; k < request.order.size(); ++k) {
                const int c = Compare(keys[a][k], keys[b][k]);
                if (c != 0)
                    return request.order[k].second ? c > 0 : c < 0;
            }
            return false;
        });
        std::vector<json> sorted;
        sorted.reserve(kept.size());
        for (size_t i : order)
            sorted.push_back(std::move(kept[i]));
        kept = std::move(sorted);
    }
    if (request.limit > 0 && kept.size() > request.limit)
        kept.resize(request.limit);
    json rows = json::array();
    for (auto &doc : kept) {
        if (request.columns.empty()) {
            rows.push_back(std::move(doc));
            continue;
        }
        json row = json::array();
        for (const auto &column : request.columns) {
            const json *v = ColumnValue(doc, column, lookInsideRef);
            row.push_back(v ? *v : json(nullptr));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace hockeys::server
