/*
 * Checks CallFormatMethod, which picks a formatter by name and writes the formatted JSON value
 * into the result string. An unknown or empty name leaves the string as it was, and a value of the
 * wrong JSON type throws EJSONConversionError before anything is written.
 */
#include <gtest/gtest.h>

#include "shell/UserFormatMethods.h"

namespace {

TEST(FormatMethods, FormatsByName)
{
    struct Case
    {
        const char *Format;
        const char *Input;
        const char *Expected;
    };
    // SecondsToTime does not wrap minutes at an hour, drops the fraction (65.9 gives 01:05) and
    // puts the sign in front; an empty or null date gives 30.12.1899; Reference reads only the
    // name of an object.
    const Case cases[] = {
        {"PrettyBool", "true", "\u2713"},
        {"PrettyBool", "false", ""},
        {"SecondsToTime", "0", "00:00"},
        {"SecondsToTime", "65", "01:05"},
        {"SecondsToTime", "600", "10:00"},
        {"SecondsToTime", "6000", "100:00"},
        {"SecondsToTime", "-65", "-01:05"},
        {"SecondsToTime", "65.9", "01:05"},
        {"SecondsToTime", "-9223372036854775808", "-153722867280912930:08"},
        {"Date", R"("2021-03-04")", "04.03.2021"},
        {"Date", R"("")", "30.12.1899"},
        {"Date", R"("2021-03-04 10:00:00")", "04.03.2021"},
        {"Date", "null", "30.12.1899"},
        {"Reference", R"({"_ID":"1","name":"Старт"})", "Старт"},
        {"Reference", R"({"_ID":"1"})", ""},
        {"Reference", "null", ""},
        {"Reference", R"("Старт")", ""},
        {"NoSuchFormat", "1", "unchanged"},
        {"", "1", "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.Format) + " " + c.Input);
        // The marker shows whether the call wrote anything.
        std::string result = "unchanged";
        CallFormatMethod(c.Format, ParseJSON(c.Input), result);
        EXPECT_EQ(result, c.Expected);
    }
}

TEST(FormatMethods, FormatsThatDoNotFitTheirInputFail)
{
    std::string result = "unchanged";
    EXPECT_THROW(CallFormatMethod("PrettyBool", ParseJSON("1"), result), EJSONConversionError);
    EXPECT_THROW(CallFormatMethod("SecondsToTime", ParseJSON(R"("65")"), result), EJSONConversionError);
    EXPECT_EQ(result, "unchanged");
    // Call reports an unknown name by returning false instead of throwing.
    EXPECT_FALSE(TFormatMethods().Call("Unknown", TJSON(1), result));
}

} // namespace
