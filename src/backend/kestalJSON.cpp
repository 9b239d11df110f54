/*
 * Implements the JSON helpers, the date and time text, and the separated item lists declared
 * alongside. Dates pass through a day count: EncodeDate turns a civil date into days since
 * 1899-12-30 by way of days since 1970-01-01, and DecodeDateTime goes back the same way, so
 * DateToJSON, TimeToJSON and JSONToDateTime share one representation. The typed JSONAs lookups
 * share one raise path that names the kind found and the kind wanted. GetItem asks CountItems to
 * reject indexes past the last item before it walks the separators with FindSeparator.
 */
#include "backend/kestalJSON.h"

#include <cmath>
#include <cstdio>

namespace {

constexpr std::int64_t MsPerDay = 86400000;

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    // Years count from March, so February and its leap day close the counted year and January and
    // February belong to the year before. An era is a block of 400 years or 146097 days, floored
    // for negative years. 1970-01-01 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Inverse of DaysFromCivil: z counts days since 1970-01-01 and is shifted to the same March-based
// eras, so z = 0 yields 1970, 1, 1.
void CivilFromDays(std::int64_t z, int &y, int &m, int &d)
{
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

// The day count of 1899-12-30 is our zero; 1970-01-01 is day 25569.
constexpr std::int64_t UnixEpochDay = 25569;

// Reads 1..maxDigits decimal digits at pos.
bool ReadNumber(const std::string &text, std::size_t &pos, int maxDigits, int &value)
{
    // Reading stops after maxDigits digits even if more follow, so "12345" read with 4 leaves pos
    // on the "5", and the caller's separator check then fails. With no digit at pos, value is 0
    // and the result false.
    std::size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < static_cast<std::size_t>(maxDigits) && text[pos] >= '0' &&
           text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    return pos > start;
}

bool ReadTime(const std::string &text, std::size_t &pos, TDateTime &time)
{
    // Seconds default to 0, so "19:30" reads as 19:30:00. One-digit parts such as "7:5" pass too.
    int h, n, s = 0;
    if (!ReadNumber(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' || !ReadNumber(text, pos, 2, n))
        return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!ReadNumber(text, pos, 2, s))
            return false;
    }
    // The range is checked after reading, so "24:00" fails here instead of spilling into the next
    // day.
    if (h > 23 || n > 59 || s > 59)
        return false;
    time = EncodeTime(h, n, s);
    return true;
}

bool ReadDate(const std::string &text, std::size_t &pos, TDateTime &date)
{
    int y, m, d;
    if (!ReadNumber(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' || !ReadNumber(text, pos, 2, m) ||
        pos >= text.size() || text[pos++] != '-' || !ReadNumber(text, pos, 2, d))
        return false;
    // Digit counts alone would accept a thirty-first of April; IsValidDate also keeps the year
    // within 1..9999.
    if (!IsValidDate(y, m, d))
        return false;
    date = EncodeDate(y, m, d);
    return true;
}

std::string TwoDigits(int v)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

} // namespace

TJSONValueKind JSONValueKind(const TJSON &Value)
{
    // The same answer as judging the first and last characters of the value's JSON text.
    if (Value.is_object())
        return jvObject;
    if (Value.is_array())
        return jvArray;
    if (Value.is_string())
        return jvString;
    return jvOther;
}

std::string JSONValueText(const TJSON &Value)
{
    switch (Value.type()) {
    case TJSON::value_t::string:
        return Value.get_ref<const std::string &>();
    case TJSON::value_t::object:
    case TJSON::value_t::array:
        return {};
    // The common kinds without the serializer, which costs more than the cell it writes.
    case TJSON::value_t::boolean:
        return Value.get<bool>() ? "true" : "false";
    case TJSON::value_t::null:
        return "null";
    case TJSON::value_t::number_integer:
        return std::to_string(Value.get<std::int64_t>());
    case TJSON::value_t::number_unsigned:
        return std::to_string(Value.get<std::uint64_t>());
    // Floats and any kind not listed above go through the serializer, so 2.5 gives "2.5".
    default:
        return JSONCompact(Value);
    }
}

std::string JSONCompact(const TJSON &Value)
{
    return Value.dump(-1, ' ', false, TJSON::error_handler_t::replace);
}

std::string JSONIndented(const TJSON &Value)
{
    return Value.dump(4, ' ', false, TJSON::error_handler_t::replace);
}

TJSON ParseJSON(const std::string &Text)
{
    try {
        return TJSON::parse(Text);
    } catch (const TJSON::parse_error &e) {
        throw EJSONParseError(std::string("Invalid JSON: ") + e.what());
    } catch (const TJSON::out_of_range &e) {
        // A number beyond what a double holds (1e999) is refused by the parser this way.
        throw EJSONParseError(std::string("Invalid JSON: ") + e.what());
    }
}

int JSONNestingDepth(const std::string &Text, int Limit)
{
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        // Brackets inside strings do not count, so ["[["] gives 1. A backslash skips the next
        // character, so an escaped quote does not end the string.
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character, a quote included
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Deepest changes only on a new maximum, and the scan stops as soon as it passes
            // Limit, so a text of a million '[' stops after Limit + 1 of them.
            if (++depth > deepest && (deepest = depth) > Limit)
                return deepest;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

TJSON ParseJSONLimited(const std::string &Text, int MaxDepth)
{
    // Counting first keeps a deeply nested text from ever reaching the recursive parser.
    if (JSONNestingDepth(Text, MaxDepth) > MaxDepth)
        throw EJSONParseError("Invalid JSON: nested deeper than " + std::to_string(MaxDepth) + " levels");
    return ParseJSON(Text);
}

std::string JSONKindName(const TJSON &Value)
{
    switch (Value.type()) {
    case TJSON::value_t::object:
        return "object";
    case TJSON::value_t::array:
        return "array";
    case TJSON::value_t::string:
        return "string";
    case TJSON::value_t::boolean:
        return "boolean";
    case TJSON::value_t::null:
        return "null";
    case TJSON::value_t::number_integer:
    case TJSON::value_t::number_unsigned:
    case TJSON::value_t::number_float:
        return "number";
    default:
        return "binary";
    }
}

namespace {
// Every typed lookup raises through here; asking a string for a number gives "Cannot convert JSON
// string to number".
[[noreturn]] void ConversionFailed(const TJSON &Value, const char *wanted)
{
    throw EJSONConversionError("Cannot convert JSON " + JSONKindName(Value) + " to " + wanted);
}
} // namespace

const TJSON &JSONMember(const TJSON &Object, const std::string &Name)
{
    const TJSON *found = JSONFindMember(Object, Name);
    if (!found)
        throw EJSONError("JSON member \"" + Name + "\" not found");
    return *found;
}

const TJSON *JSONFindMember(const TJSON &Object, const std::string &Name)
{
    // A member of an array, string or null is nullptr rather than an error, so optional lookups
    // need no kind check first.
    if (!Object.is_object())
        return nullptr;
    auto it = Object.find(Name);
    return it == Object.end() ? nullptr : &*it;
}

const TJSON &JSONAsObject(const TJSON &Value)
{
    if (!Value.is_object())
        ConversionFailed(Value, "object");
    return Value;
}

const TJSON &JSONAsArray(const TJSON &Value)
{
    if (!Value.is_array())
        ConversionFailed(Value, "array");
    return Value;
}

std::string JSONAsString(const TJSON &Value)
{
    if (!Value.is_string())
        ConversionFailed(Value, "string");
    return Value.get<std::string>();
}

double JSONAsNumber(const TJSON &Value)
{
    if (!Value.is_number())
        ConversionFailed(Value, "number");
    return Value.get<double>();
}

std::int64_t JSONAsInteger(const TJSON &Value)
{
    if (!Value.is_number())
        ConversionFailed(Value, "number");
    // Floats are cut toward zero: 2.7 gives 2 and -2.7 gives -2. Infinities, NaN and magnitudes
    // above 9.2e18, just under the int64 limit, are refused before the cast.
    if (Value.is_number_float()) {
        const double d = Value.get<double>();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            ConversionFailed(Value, "integer");
        return static_cast<std::int64_t>(std::trunc(d));
    }
    // An unsigned value above INT64_MAX would wrap negative in get<int64_t>, so it is refused
    // instead.
    if (Value.is_number_unsigned() && Value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        ConversionFailed(Value, "integer");
    return Value.get<std::int64_t>();
}

bool JSONAsBoolean(const TJSON &Value)
{
    if (!Value.is_boolean())
        ConversionFailed(Value, "boolean");
    return Value.get<bool>();
}

bool IsValidDate(int Year, int Month, int Day)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (Year < 1 || Year > 9999 || Month < 1 || Month > 12 || Day < 1)
        return false;
    const bool leap = (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
    return Day <= days[Month - 1] + (Month == 2 && leap ? 1 : 0);
}

TDateTime EncodeDate(int Year, int Month, int Day)
{
    // Expects a date that IsValidDate accepts, because the arithmetic checks nothing. 1970-01-01
    // gives 0 + 25569 = 25569.
    return static_cast<TDateTime>(DaysFromCivil(Year, static_cast<unsigned>(Month), static_cast<unsigned>(Day)) +
                                  UnixEpochDay);
}

TDateTime EncodeTime(int Hour, int Minute, int Second)
{
    // A fraction of a day: 19:30:00 is 70200 seconds, and 70200 / 86400 = 0.8125. An hour above 23
    // would reach 1 and spill into the whole days.
    return static_cast<TDateTime>(Hour * 3600 + Minute * 60 + Second) / 86400.0;
}

TDateTimeParts DecodeDateTime(TDateTime Value)
{
    // Before the zero day the whole days count backwards but the fraction is still the time of day.
    std::int64_t days = static_cast<std::int64_t>(std::trunc(Value));
    // The fraction is rounded to whole milliseconds. 25569.8125 gives days 25569 and ms 70200000,
    // which the lines below turn into 19:30:00 on 1970-01-01.
    std::int64_t ms = std::llround(std::fabs(Value - static_cast<double>(days)) * MsPerDay);
    if (ms >= MsPerDay) {
        // Rounded up to midnight: the next calendar day, which before the zero day is one nearer to it.
        ms -= MsPerDay;
        ++days;
    }
    TDateTimeParts p{};
    // CivilFromDays counts from 1970-01-01, so the zero shift is taken off again.
    CivilFromDays(days - UnixEpochDay, p.Year, p.Month, p.Day);
    const std::int64_t secs = ms / 1000;
    p.Hour = static_cast<int>(secs / 3600);
    p.Minute = static_cast<int>(secs / 60 % 60);
    p.Second = static_cast<int>(secs % 60);
    return p;
}

std::string DateToJSON(TDateTime Value)
{
    const TDateTimeParts p = DecodeDateTime(Value);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", p.Year, p.Month, p.Day);
    return buf;
}

std::string TimeToJSON(TDateTime Value)
{
    const TDateTimeParts p = DecodeDateTime(Value);
    return TwoDigits(p.Hour) + ":" + TwoDigits(p.Minute) + ":" + TwoDigits(p.Second);
}

TDateTime JSONToDateTime(const std::string &Text)
{
    // A time alone ("19:30:00") is accepted too: time pickers load play times through here, and
    // reading them as the zero time would write 00:00:00 back on the next save.
    std::size_t pos = 0;
    // Both parts start at 0, so a date alone keeps no fraction, and a time alone such as "19:30"
    // gives 0.8125.
    TDateTime date = 0, time = 0;
    if (ReadDate(Text, pos, date)) {
        if (pos < Text.size()) {
            // Exactly one separator is allowed: a second blank makes ReadTime fail and the result
            // 0.
            if (Text[pos] != ' ' && Text[pos] != 'T')
                return 0;
            ++pos;
            if (!ReadTime(Text, pos, time))
                return 0;
        }
    } else {
        // ReadDate may have moved pos before failing, so the time is read from the start again.
        pos = 0;
        if (!ReadTime(Text, pos, time))
            return 0;
    }
    // Any trailing text, such as a fraction of a second or a zone letter, makes the whole value 0.
    if (pos != Text.size())
        return 0;
    // Before the zero day the time still counts forward within its day.
    return date < 0 ? date - time : date + time;
}

std::string Unquote(const std::string &Text)
{
    std::string s = Text;
    // Each quote is removed on its own, so "\"abc" gives "abc" and a lone "\"" gives the empty
    // text.
    if (!s.empty() && s.front() == '"')
        s.erase(0, 1);
    if (!s.empty() && s.back() == '"')
        s.pop_back();
    return s;
}

int CountItems(const std::string &Text, char Sep)
{
    if (Text.empty())
        return 0;
    bool quoted = false;
    int count = 0;
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        // A quote switches quoting unless a backslash stands right before it; a,"b,c" counts 2
        // items.
        if (c == '"' && (i == 0 || Text[i - 1] != '\\'))
            quoted = !quoted;
        else if (c == Sep && !quoted)
            ++count;
    }
    // The result is separators plus one, so "a," gives 2 items with an empty second one.
    return count + 1;
}

namespace {
// Position of the first separator outside quotes, or npos. Here a quote does not switch when a
// backslash stands before it, unless that backslash is itself escaped.
std::size_t FindSeparator(const std::string &s, char sep)
{
    bool quoted = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '"') {
            const bool escaped = i >= 1 && s[i - 1] == '\\' && !(i >= 2 && s[i - 2] == '\\');
            if (!escaped)
                quoted = !quoted;
        } else if (c == sep && !quoted) {
            return i;
        }
    }
    return std::string::npos;
}
} // namespace

std::string GetItem(const std::string &Text, int Index, char Sep)
{
    // Index is 1-based. 0, a negative index or anything past CountItems gives the empty text
    // before any copying.
    if (Text.empty() || Index < 1 || CountItems(Text, Sep) < Index)
        return {};
    // Wrapping the copy in separators puts one before every item, so the loop drops Index leading
    // pieces. For a,"b,c" with Index 2, s becomes ,a,"b,c",; two cuts leave "b,c", and the item is
    // b,c once its quotes go.
    std::string s = Text;
    if (s.front() != Sep)
        s.insert(s.begin(), Sep);
    if (s.back() != Sep)
        s.push_back(Sep);
    for (int i = 0; i < Index; ++i) {
        const std::size_t at = FindSeparator(s, Sep);
        if (at == std::string::npos)
            return {};
        s.erase(0, at + 1);
    }
    const std::size_t end = FindSeparator(s, Sep);
    std::string item = end == std::string::npos ? s : s.substr(0, end);
    if (!item.empty() && item.front() == '"')
        item.erase(0, 1);
    if (!item.empty() && item.back() == '"')
        item.pop_back();
    return item;
}
