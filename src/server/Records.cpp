/*
 * Checks request bodies against a collection's member rules, and turns stored records into answers
 * whose references also carry the referenced record's name. ValidateBody walks the body with
 * CheckMember, which dispatches on each rule's kind and recurses through CheckArray into array
 * elements; members without a rule pass unchanged. RecordAnswer first tries StoredText, which
 * splits the stored compact text into stretches to copy verbatim and references to expand. It then
 * fetches names with one NameCache::Names call per target and splices the answer together. Text of
 * any other shape is parsed and handed to ExpandRecord, which looks names up one at a time through
 * the caching NameCache::Name.
 */
#include "server/Records.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "server/HttpError.h"

namespace hockeys::server {

namespace {

bool Digits(const std::string &s, size_t from, size_t count)
{
    // Each index is bounds-checked, so a span running past the end of s gives false instead of
    // reading outside the string.
    for (size_t i = from; i < from + count; ++i)
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return false;
    return true;
}

bool IsDateShape(const std::string &s)
{
    // Only the shape is checked here, so "2024-02-30" passes and is refused later by
    // IsCalendarDate.
    return s.size() == 10 && Digits(s, 0, 4) && s[4] == '-' && Digits(s, 5, 2) && s[7] == '-' && Digits(s, 8, 2);
}

bool IsTimeShape(const std::string &s)
{
    return s.size() == 8 && Digits(s, 0, 2) && s[2] == ':' && Digits(s, 3, 2) && s[5] == ':' && Digits(s, 6, 2);
}

int Field(const std::string &s, size_t from, size_t count)
{
    // Callers run a shape check first, which proves the span is all digits, so std::stoi cannot
    // throw here.
    return std::stoi(s.substr(from, count));
}

// The program reads anything else as the zero date, which an editor's save would then write back;
// years run from 1 to 9999 as there.
bool IsCalendarDate(const std::string &s)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const int year = Field(s, 0, 4), month = Field(s, 5, 2), day = Field(s, 8, 2);
    // Year 0000, month 00 and day 00 are refused; the four-digit shape already caps the year at
    // 9999.
    if (year < 1 || month < 1 || month > 12 || day < 1)
        return false;
    // For example, 2024-02-29 is a leap day (29 <= 28 + 1), 1900-02-29 is not (1900 divides by 100
    // but not by 400), and 2000-02-29 is.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return day <= days[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsTimeOfDay(const std::string &s)
{
    // Hours run 00–23 and minutes and seconds 00–59, so "24:00:00" and "23:59:60" are refused.
    return Field(s, 0, 2) <= 23 && Field(s, 3, 2) <= 59 && Field(s, 6, 2) <= 59;
}

// A text that is empty (no value) or passes the check.
bool IsText(const json &value, bool (*check)(const std::string &))
{
    // Non-strings, including null, fail. The check itself runs only on non-empty text.
    return value.is_string() && (value.get_ref<const std::string &>().empty() || check(value.get<std::string>()));
}

// Numbers are read back as 64-bit integers (scores, playing time, marks); 1e300 or 2^64 - 1 would
// not survive that, and no control of the program can produce them.
bool IsNumber(const json &value)
{
    constexpr double Limit = 9007199254740992.0; // 2^53
    // Unsigned values are compared as integers because a conversion to double would round them:
    // 9007199254740993 (2^53 + 1) fails here, although as a double it equals the limit.
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() <= static_cast<unsigned long long>(Limit);
    if (value.is_number_integer() || value.is_number_float())
        return std::fabs(value.get<double>()) <= Limit;
    return false;
}

// The rule of an array element's member, or nullptr for a member the server does not know.
const MemberRule *ElementRule(const MemberRule &array, const std::string &key)
{
    // The first rule with the given name is used.
    for (const auto &r : array.element)
        if (r.name == key)
            return &r;
    return nullptr;
}

json CheckMember(const MemberRule &rule, const json &value, const std::string &where);

json CheckReference(const json &value, const std::string &where)
{
    // A null value clears the reference and is kept as null.
    if (value.is_null())
        return value;
    if (!value.is_object() || !value.contains("_ID"))
        throw BadRequest("Поле " + where + ": ожидается ссылка {\"_ID\": ...} или null");
    const json &id = value["_ID"];
    std::string text;
    // Integer ids become decimal text, so {"_ID": 42} is returned as {"_ID":"42"}. Float, boolean,
    // array and object ids are refused.
    if (id.is_string())
        text = id.get<std::string>();
    else if (id.is_number_integer())
        text = std::to_string(id.get<long long>());
    else if (!id.is_null())
        throw BadRequest("Поле " + where + ": \"_ID\" должен быть строкой");
    // Both an empty string and a null "_ID" end up here.
    if (text.empty())
        throw BadRequest("Поле " + where + ": пустая ссылка (\"_ID\" не указан)");
    if (text.size() > 36)
        throw BadRequest("Поле " + where + ": \"_ID\" длиннее 36 символов");
    // Only "_ID" survives and any other members are dropped, so a reference that passes here has
    // exactly the one-member form that StoredText::Reference reads back.
    return json{{"_ID", text}};
}

json CheckArray(const MemberRule &rule, const json &value, const std::string &where)
{
    if (!value.is_array())
        throw BadRequest("Поле " + where + ": ожидается массив");
    json out = json::array();
    for (size_t i = 0; i < value.size(); ++i) {
        // Error paths nest, e.g. "goals[2]" for an element and "goals[2].player" for one of its
        // members.
        const std::string at = where + "[" + std::to_string(i) + "]";
        const json &element = value[i];
        if (!element.is_object())
            throw BadRequest("Поле " + at + ": ожидается объект");
        json copy = json::object();
        for (const auto &[key, member] : element.items()) {
            const MemberRule *inner = ElementRule(rule, key);
            // Element members without a rule are copied unchecked.
            copy[key] = inner ? CheckMember(*inner, member, at + "." + key) : member;
        }
        out.push_back(std::move(copy));
    }
    return out;
}

json CheckMember(const MemberRule &rule, const json &value, const std::string &where)
{
    switch (rule.kind) {
    case Kind::String:
        if (!value.is_string())
            throw BadRequest("Поле " + where + ": ожидается строка");
        return value;
    case Kind::Date:
        if (!IsText(value, IsDateShape))
            throw BadRequest("Поле " + where + ": ожидается дата в виде гггг-мм-дд");
        // Reached only with empty or well-shaped text, so the calendar check parses only digits.
        if (!IsText(value, IsCalendarDate))
            throw BadRequest("Поле " + where + ": такой даты нет в календаре: " + value.get<std::string>());
        return value;
    case Kind::Time:
        if (!IsText(value, IsTimeShape))
            throw BadRequest("Поле " + where + ": ожидается время в виде чч:мм:сс");
        if (!IsText(value, IsTimeOfDay))
            throw BadRequest("Поле " + where + ": такого времени суток нет: " + value.get<std::string>());
        return value;
    case Kind::Duration:
        // A duration has its shape checked but no range check, so "99:75:00" is accepted.
        if (!IsText(value, IsTimeShape))
            throw BadRequest("Поле " + where + ": ожидается время в виде чч:мм:сс");
        return value;
    case Kind::Number:
        if (!IsNumber(value))
            throw BadRequest("Поле " + where + ": ожидается число (по модулю не больше 2^53)");
        return value;
    case Kind::Boolean:
        if (!value.is_boolean())
            throw BadRequest("Поле " + where + ": ожидается true или false");
        return value;
    case Kind::Reference:
        return CheckReference(value, where);
    case Kind::Array:
        return CheckArray(rule, value, where);
    }
    // Reached only for a kind the switch does not list; the value is then returned unchecked.
    return value;
}

json ExpandValue(const MemberRule &rule, const json &value, NameCache &names);

json ExpandReference(const std::string &target, const json &value, NameCache &names)
{
    const std::string id = RefId(value);
    // RefId gives an empty id for null, for a missing "_ID" and for a non-string "_ID", and such
    // values are returned as stored.
    if (id.empty())
        return value;
    json out{{"_ID", id}};
    // When the cache has no name, the reference keeps only "_ID".
    if (auto name = names.Name(target, id))
        out["name"] = *name;
    return out;
}

json ExpandValue(const MemberRule &rule, const json &value, NameCache &names)
{
    if (rule.kind == Kind::Reference)
        return ExpandReference(rule.target, value, names);
    // Values of other kinds, and array rules whose value is not an array, come back untouched.
    if (rule.kind != Kind::Array || !value.is_array())
        return value;
    json out = json::array();
    for (const auto &element : value) {
        // Elements that are not objects are kept as they are.
        if (!element.is_object()) {
            out.push_back(element);
            continue;
        }
        json copy = json::object();
        for (const auto &[key, member] : element.items()) {
            const MemberRule *inner = ElementRule(rule, key);
            copy[key] = inner ? ExpandValue(*inner, member, names) : member;
        }
        out.push_back(std::move(copy));
    }
    return out;
}

} // namespace

std::string RefId(const json &value)
{
    if (value.is_object()) {
        auto it = value.find("_ID");
        // A numeric "_ID" is not read, so it yields an empty id.
        if (it != value.end() && it->is_string())
            return it->get<std::string>();
    }
    return {};
}

json ValidateBody(const CollectionSchema &schema, const json &body)
{
    if (!body.is_object())
        throw BadRequest("Тело запроса должно быть объектом JSON");
    json out = json::object();
    for (const auto &[key, value] : body.items()) {
        // The record's id is never taken from the body; any "_ID" member is dropped.
        if (key == "_ID")
            continue;
        const MemberRule *rule = schema.find(key);
        // The path is the key itself, so errors name top-level members directly.
        out[key] = rule ? CheckMember(*rule, value, key) : value;
    }
    return out;
}

std::optional<std::string> NameCache::Name(const std::string &collection, const std::string &id)
{
    const auto key = std::make_pair(collection, id);
    // Found names and misses (nullopt) are both cached, so each missing record is asked of the
    // database once per cache.
    auto it = FCache.find(key);
    if (it != FCache.end())
        return it->second;
    auto name = FDb.NameOf(collection, id);
    FCache.emplace(key, name);
    return name;
}

std::vector<std::pair<std::string, std::string>> NameCache::Names(const std::string &collection,
                                                                  const std::vector<std::string> &ids)
{
    // Bypasses FCache entirely: it neither reads it nor fills it.
    return FDb.NamesOf(collection, ids);
}

json ExpandRecord(const CollectionSchema &schema, const std::string &id, json doc, NameCache &names)
{
    // The doc parameter is taken by value, so its members can be moved into the answer.
    json out{{"_ID", id}};
    for (auto &[key, value] : doc.items()) {
        const MemberRule *rule = schema.find(key);
        // Only references and arrays can need expansion; every other member is moved across as it
        // is.
        if (!rule || (rule->kind != Kind::Reference && rule->kind != Kind::Array))
            out[key] = std::move(value);
        else
            out[key] = ExpandValue(*rule, value, names);
    }
    return out;
}

namespace {

// Reads a stored record's text as nlohmann wrote it (compact, keys and ids without escapes) into
// pieces: stretches to copy and references to expand. Anything else gives up, and the record is
// read the long way.
class StoredText
{
  public:
    // If target is null, the piece is the stretch [from, to) of the text; otherwise it is a
    // reference whose id views the text, so the text must outlive the pieces.
    struct Piece
    {
        size_t from = 0, to = 0;             // a stretch of the text
        const std::string *target = nullptr; // or a reference into this collection
        std::string_view id;
    };

    // Holds only a reference to text, which must outlive this object and its pieces.
    explicit StoredText(const std::string &text) : FText(text) {}

    bool Read(const CollectionSchema &schema)
    {
        // Blanks are never skipped by Expect, Key or Skip, so any pretty-printed or spaced text
        // fails. A false result sends the caller to the full parse.
        if (!Expect('{'))
            return false;
        // The from position marks the start of the stretch not yet copied, which begins with the
        // document's "{".
        size_t from = FPos - 1;
        if (Expect('}'))
            return Copy(from, FPos) && FPos == FText.size();
        while (true) {
            std::string_view key;
            if (!Key(key) || !Expect(':'))
                return false;
            const MemberRule *rule = schema.find(key);
            // Trace of {"a":1,"t":{"_ID":"x"},"b":2}: stretch {"a":1,"t":, then reference x, then
            // stretch ,"b":2}.
            if (rule && rule->kind == Kind::Reference) {
                if (!Copy(from, FPos) || !Reference(rule->target))
                    return false;
                from = FPos;
            } else if (rule && rule->kind == Kind::Array && Peek() == '[') {
                if (!Copy(from, FPos) || !Elements(*rule))
                    return false;
                from = FPos;
            } else if (!Skip()) {
                return false;
            }
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            // Any text after the closing brace makes the read fail.
            return Expect('}') && Copy(from, FPos) && FPos == FText.size();
        }
    }

    const std::vector<Piece> &Pieces() const { return FPieces; }

  private:
    char Peek() const { return FPos < FText.size() ? FText[FPos] : '\0'; }
    bool Expect(char c)
    {
        if (Peek() != c)
            return false;
        ++FPos;
        return true;
    }
    bool Copy(size_t from, size_t to)
    {
        // An empty stretch adds no piece. Always returning true lets the call chain inside &&
        // conditions.
        if (to > from)
            FPieces.push_back({from, to, nullptr, {}});
        return true;
    }
    // A string without escapes (keys and ids are written so); its text into `out`.
    bool Key(std::string_view &out)
    {
        if (!Expect('"'))
            return false;
        // The first quote ends the text. A backslash before it fails the read, which also catches
        // an escaped quote.
        const size_t end = FText.find('"', FPos);
        if (end == std::string::npos || std::memchr(FText.data() + FPos, '\\', end - FPos))
            return false;
        out = std::string_view(FText).substr(FPos, end - FPos);
        FPos = end + 1;
        return true;
    }
    bool Skip()
    {
        const char c = Peek();
        if (c == '"') {
            for (++FPos; FPos < FText.size(); ++FPos) {
                // A backslash skips the next character, so \" does not end the string.
                if (FText[FPos] == '\\')
                    ++FPos;
                else if (FText[FPos] == '"')
                    return Expect('"');
            }
            return false;
        }
        if (c == '{' || c == '[') {
            const char close = c == '{' ? '}' : ']';
            ++FPos;
            if (Expect(close))
                return true;
            while (true) {
                // Each object member is a key string, then ":", then a value; array items are
                // values only.
                if (c == '{' && (!Skip() || !Expect(':')))
                    return false;
                if (!Skip())
                    return false;
                if (Peek() == ',') {
                    ++FPos;
                    continue;
                }
                return Expect(close);
            }
        }
        const size_t from = FPos;
        // Scalars such as true, null and -1.5e+3 are runs of these characters; an empty run fails.
        while (FPos < FText.size() && (std::isalnum(static_cast<unsigned char>(FText[FPos])) || FText[FPos] == '-' ||
                                       FText[FPos] == '+' || FText[FPos] == '.'))
            ++FPos;
        return FPos > from;
    }
    // null stays; {"_ID":"<id>"} is a reference to expand.
    bool Reference(const std::string &target)
    {
        // null becomes its own stretch, so it is copied unchanged.
        if (FText.compare(FPos, 4, "null") == 0) {
            FPieces.push_back({FPos, FPos + 4, nullptr, {}});
            FPos += 4;
            return true;
        }
        std::string_view key, id;
        // Only the exact form {"_ID":"<id>"} is expanded. A numeric or empty id, or an extra
        // member, fails the whole read.
        if (!Expect('{') || !Key(key) || key != "_ID" || !Expect(':') || !Key(id) || id.empty() || !Expect('}'))
            return false;
        // The piece points at the target string inside the schema's rule, so the schema must
        // outlive the pieces.
        FPieces.push_back({0, 0, &target, id});
        return true;
    }
    // An array of objects whose known references are expanded.
    bool Elements(const MemberRule &array)
    {
        // The stretch starts at "[", because Read copied only up to it.
        size_t from = FPos;
        ++FPos;
        if (Expect(']'))
            return Copy(from, FPos);
        while (true) {
            // Elements that are not objects are skipped and copied inside the running stretch.
            if (Peek() != '{') {
                if (!Skip())
                    return false;
            } else {
                ++FPos;
                if (!Expect('}')) {
                    while (true) {
                        std::string_view key;
                        if (!Key(key) || !Expect(':'))
                            return false;
                        const MemberRule *rule = nullptr;
                        for (const auto &r : array.element)
                            if (r.name == key)
                                rule = &r;
                        // Within elements only reference members are expanded; all other members,
                        // arrays included, are copied as text.
                        if (rule && rule->kind == Kind::Reference) {
                            if (!Copy(from, FPos) || !Reference(rule->target))
                                return false;
                            from = FPos;
                        } else if (!Skip()) {
                            return false;
                        }
                        if (Peek() == ',') {
                            ++FPos;
                            continue;
                        }
                        if (!Expect('}'))
                            return false;
                        break;
                    }
                }
            }
            if (Peek() == ',') {
                ++FPos;
                continue;
            }
            return Expect(']') && Copy(from, FPos);
        }
    }

    const std::string &FText;
    size_t FPos = 0;
    std::vector<Piece> FPieces;
};

} // namespace

std::string RecordAnswer(const CollectionSchema &schema, const std::string &id, const std::string &body,
                         NameCache &names)
{
    StoredText text(body);
    if (!text.Read(schema))
        return ExpandRecord(schema, id, json::parse(body), names).dump(-1, ' ', false, json::error_handler_t::replace);

    // The names of the referenced records, one query per collection, each written once.
    std::map<const std::string *, std::unordered_map<std::string_view, std::string>> written;
    for (const auto &piece : text.Pieces())
        if (piece.target)
            written[piece.target].emplace(piece.id, std::string());
    for (auto &[target, byId] : written) {
        std::vector<std::string> ids;
        for (const auto &[refId, ignored] : byId)
            ids.emplace_back(refId);
        // Ids for which Names returns no pair keep an empty string, so they are written with "_ID"
        // only, just as ExpandReference does.
        for (const auto &[refId, name] : names.Names(*target, ids))
            byId[refId] = ",\"name\":" + JsonText(name);
    }

    std::string out;
    // The reserve is only a capacity estimate; the string grows past it when needed.
    out.reserve(body.size() + 40 * written.size() + 64);
    out += "{\"_ID\":";
    out += JsonText(id);
    // "{}" is two characters, so a record without members gives just {"_ID":...} and no comma.
    if (body.size() > 2)
        out += ',';
    bool first = true;
    for (const auto &piece : text.Pieces()) {
        if (!piece.target) {
            // The first stretch starts with the document's own "{".
            const size_t from = first ? piece.from + 1 : piece.from;
            out.append(body, from, piece.to - from);
        } else {
            out += "{\"_ID\":\"";
            out += piece.id; // written without escapes, as stored
            out += '"';
            // This lookup finds the entry made above, holding either the name text or an empty
            // string.
            out += written[piece.target][piece.id];
            out += '}';
        }
        first = false;
    }
    return out;
}

} // namespace hockeys::server
