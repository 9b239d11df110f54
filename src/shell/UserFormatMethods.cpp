/*
 * Turns JSON values into the display texts that list columns ask for by format name. Call looks
 * the name up in a fixed table of member pointers and runs the matching formatter, which writes
 * its text into Result. CallFormatMethod does the same through a temporary object and ignores
 * whether the name was found.
 */
#include "shell/UserFormatMethods.h"

#include <cmath>

namespace {
// Pads to at least two digits: 5 gives "05", while 123 stays "123".
std::string TwoDigits(std::uint64_t v)
{
    std::string s = std::to_string(v);
    return s.size() < 2 ? "0" + s : s;
}
} // namespace

void TFormatMethods::PrettyBool(const TJSON &Input, std::string &Result) const
{
    Result = JSONAsBoolean(Input) ? "\u2713" : "";
}

void TFormatMethods::SecondsToTime(const TJSON &Input, std::string &Result) const
{
    const std::int64_t seconds = JSONAsInteger(Input);
    // A negative count is not a game time, but showing it with its sign beats failing the whole list.
    // Counted unsigned: the most negative count has no positive twin among signed numbers.
    const std::uint64_t magnitude =
        seconds < 0 ? 0 - static_cast<std::uint64_t>(seconds) : static_cast<std::uint64_t>(seconds);
    // Example: -75 seconds gives a magnitude of 75, so the result is "-" + "01" + ":" + "15" =
    // "-01:15".
    Result = (seconds < 0 ? "-" : "") + TwoDigits(magnitude / 60) + ":" + TwoDigits(magnitude % 60);
}

void TFormatMethods::Date(const TJSON &Input, std::string &Result) const
{
    const TDateTimeParts p = DecodeDateTime(JSONToDateTime(JSONValueText(Input)));
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", p.Day, p.Month, p.Year);
    Result = buf;
}

void TFormatMethods::Reference(const TJSON &Input, std::string &Result) const
{
    const TJSON *name = JSONFindMember(Input, "name");
    Result = name ? JSONValueText(*name) : std::string();
}

bool TFormatMethods::Call(const std::string &FormatName, const TJSON &Input, std::string &Result) const
{
    using TMethod = void (TFormatMethods::*)(const TJSON &, std::string &) const;
    // Built once, on the first call; each entry pairs a name with the formatter it selects.
    static const struct
    {
        const char *Name;
        TMethod Method;
    } methods[] = {
        {"PrettyBool", &TFormatMethods::PrettyBool},
        {"SecondsToTime", &TFormatMethods::SecondsToTime},
        {"Date", &TFormatMethods::Date},
        {"Reference", &TFormatMethods::Reference},
    };
    // Names are compared exactly and case-sensitively, and the first entry that matches runs.
    for (const auto &m : methods) {
        if (FormatName == m.Name) {
            (this->*m.Method)(Input, Result);
            return true;
        }
    }
    return false;
}

void CallFormatMethod(const std::string &FormatName, const TJSON &Input, std::string &Result)
{
    TFormatMethods().Call(FormatName, Input, Result);
}
