#pragma once

// JSON values as the backend exchanges them, and the small text helpers every request and list
// load relies on. Always ordered_json: member order is part of what we send.

#include <cstdint>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

using TJSON = nlohmann::ordered_json;

// A date and time inside the program: days since midnight of 30 December 1899, the fraction being
// the time of day. A date alone has no fraction, a time alone no whole days.
using TDateTime = double;

// Failures of the typed lookups (a missing member) and base of the JSON errors we raise.
class EJSONError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// A value of one kind was asked for as another; the message names both kinds.
class EJSONConversionError : public EJSONError
{
  public:
    using EJSONError::EJSONError;
};

// Answer text that is not JSON at all.
class EJSONParseError : public EJSONError
{
  public:
    using EJSONError::EJSONError;
};

enum TJSONValueKind
{
    jvString,
    jvArray,
    jvObject,
    jvOther
};

// Judged as on the value's JSON text: "{...}" object, "[...]" array, "\"...\"" string, else other.
TJSONValueKind JSONValueKind(const TJSON &Value);

// The text of a value: a string's content, a number's digits, true/false/null as words,
// the empty text for objects and arrays.
std::string JSONValueText(const TJSON &Value);

// Compact text (every request body) and text indented by four spaces (whatever a person reads).
// Never throws: bytes that are not UTF-8 are replaced rather than losing the whole text.
std::string JSONCompact(const TJSON &Value);
std::string JSONIndented(const TJSON &Value);

// Parses answer text; raises EJSONParseError with a readable message.
TJSON ParseJSON(const std::string &Text);

// How deep arrays and objects may nest in a text the program reads back from its own files (event
// records): none of ours goes beyond a few levels, and a deeper value would later be copied and
// written out recursively, which a crafted or spoilt text could use to exhaust the stack.
constexpr int JSONMaxDepth = 64;
// The deepest nesting of arrays and objects in a JSON text (strings skipped), counting no further
// than Limit + 1. Linear and allocation-free; meant to be asked before parsing.
int JSONNestingDepth(const std::string &Text, int Limit = JSONMaxDepth);
// ParseJSON that first refuses a text nested deeper than MaxDepth, with EJSONParseError saying so.
TJSON ParseJSONLimited(const std::string &Text, int MaxDepth = JSONMaxDepth);

// Typed lookups.
// By member name: the member, or EJSONError naming it ("JSON member \"x\" not found").
const TJSON &JSONMember(const TJSON &Object, const std::string &Name);
// By member name, optional: the member or nullptr (also when Object is not an object).
const TJSON *JSONFindMember(const TJSON &Object, const std::string &Name);
// By required kind: the value itself or EJSONConversionError naming both kinds.
const TJSON &JSONAsObject(const TJSON &Value);
const TJSON &JSONAsArray(const TJSON &Value);
std::string JSONAsString(const TJSON &Value);
double JSONAsNumber(const TJSON &Value);
std::int64_t JSONAsInteger(const TJSON &Value);
bool JSONAsBoolean(const TJSON &Value);
// "string", "number", "boolean", "null", "object", "array": used in the conversion messages.
std::string JSONKindName(const TJSON &Value);

// Dates and times on the wire: "yyyy-mm-dd" and "hh:nn:ss".
std::string DateToJSON(TDateTime Value);
std::string TimeToJSON(TDateTime Value);
// "yyyy-mm-dd", optionally followed by a blank (or "T") and "hh:nn:ss" (or "hh:nn");
// anything else gives 0, midnight of 30 December 1899. Never throws.
TDateTime JSONToDateTime(const std::string &Text);

// Calendar arithmetic on the day count (proleptic Gregorian).
TDateTime EncodeDate(int Year, int Month, int Day);
TDateTime EncodeTime(int Hour, int Minute, int Second);
bool IsValidDate(int Year, int Month, int Day);
struct TDateTimeParts
{
    int Year, Month, Day, Hour, Minute, Second;
};
TDateTimeParts DecodeDateTime(TDateTime Value);

// Removes one leading and one trailing double quote, each only if present.
std::string Unquote(const std::string &Text);

// Separated item lists ("a=1,b=2", "_ID,name", "coll.member.path"): a double quote switches quoting,
// a separator inside quotes belongs to the item. CountItems of "" is 0.
int CountItems(const std::string &Text, char Sep);
// The item at 1-based Index, without its enclosing quotes; empty beyond the last item.
std::string GetItem(const std::string &Text, int Index, char Sep);
