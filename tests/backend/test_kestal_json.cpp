/*
 * Table-driven gtest cases for the JSON helpers and record types of kestalRecords, each input
 * named by SCOPED_TRACE when it fails. They pin down value kinds and their text, ordered and
 * indented output, typed lookups and their error messages, and the day-count date format with its
 * invalid inputs. They also cover depth-limited parsing, unquoting, separated item lists, link
 * references, the array holder and the length limits of entry keys.
 */
#include <gtest/gtest.h>

#include "backend/kestalRecords.h"

namespace {

TEST(KestalJSON, KindAndTextOfValues)
{
    struct Case
    {
        const char *Json;
        TJSONValueKind Kind;
        const char *Text;
    };
    // Strings give their unquoted text, arrays and objects give empty text, and numbers, booleans
    // and null are jvOther with their JSON text. The 64-bit extremes keep every digit, and "1e3"
    // is read as a floating number and shown as "1000.0".
    const Case cases[] = {
        {R"("[1]")", jvString, "[1]"},
        {R"("a\"b\\n")", jvString, "a\"b\\n"},
        {"[1,2]", jvArray, ""},
        {R"({"a":1})", jvObject, ""},
        {"17", jvOther, "17"},
        {"-2.5", jvOther, "-2.5"},
        {"true", jvOther, "true"},
        {"false", jvOther, "false"},
        {"null", jvOther, "null"},
        {R"("Иван")", jvString, "Иван"},
        {"-17", jvOther, "-17"},
        {"0", jvOther, "0"},
        {"18446744073709551615", jvOther, "18446744073709551615"},
        {"-9223372036854775808", jvOther, "-9223372036854775808"},
        {"1e3", jvOther, "1000.0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Json);
        const TJSON v = ParseJSON(c.Json);
        EXPECT_EQ(JSONValueKind(v), c.Kind);
        EXPECT_EQ(JSONValueText(v), c.Text);
    }
}

TEST(KestalJSON, CompactAndIndentedTextKeepOrderAndUtf8)
{
    const TJSON v = ParseJSON(R"({"z":1,"a":["х",{"b":null}],"e":{}})");
    EXPECT_EQ(JSONCompact(v), R"({"z":1,"a":["х",{"b":null}],"e":{}})");
    // Indentation is four spaces per level, and an empty object stays "{}" on one line.
    EXPECT_EQ(JSONIndented(v), "{\n    \"z\": 1,\n    \"a\": [\n        \"х\",\n        {\n            \"b\": null\n"
                               "        }\n    ],\n    \"e\": {}\n}");
    // Text that is not UTF-8 (say, from a damaged file) must not make writing fail.
    EXPECT_NO_THROW(JSONCompact(TJSON(std::string("\xff\xfe"))));
    EXPECT_THROW(ParseJSON("{oops"), EJSONParseError);
}

TEST(KestalJSON, TypedLookupsNameWhatIsMissingOrWrong)
{
    const TJSON obj = ParseJSON(R"({"n":5,"s":"x","b":true,"a":[],"o":{},"f":2.9})");
    EXPECT_EQ(JSONMember(obj, "n"), 5);
    EXPECT_EQ(JSONFindMember(obj, "missing"), nullptr);
    // Looking up a member of a non-object gives nullptr instead of throwing.
    EXPECT_EQ(JSONFindMember(TJSON(5), "n"), nullptr);
    try {
        JSONMember(obj, "team");
        FAIL();
    } catch (const EJSONError &e) {
        EXPECT_NE(std::string(e.what()).find("team"), std::string::npos);
    }
    try {
        JSONAsBoolean(obj["s"]);
        FAIL();
    } catch (const EJSONConversionError &e) {
        EXPECT_STREQ(e.what(), "Cannot convert JSON string to boolean");
    }
    // 2.9 converts to 2: the fraction is cut off, not rounded.
    EXPECT_EQ(JSONAsInteger(obj["f"]), 2);
    EXPECT_EQ(JSONAsString(obj["s"]), "x");
    EXPECT_THROW(JSONAsArray(obj["o"]), EJSONConversionError);
    EXPECT_THROW(JSONAsObject(obj["a"]), EJSONConversionError);
    EXPECT_THROW(JSONAsNumber(obj["b"]), EJSONConversionError);
    EXPECT_THROW(JSONAsString(obj["n"]), EJSONConversionError);
}

TEST(KestalJSON, DatesAndTimesOnTheDayCount)
{
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2 and 2021-03-04 is day 44259.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
    EXPECT_EQ(EncodeDate(2021, 3, 4), 44259);
    struct Case
    {
        const char *Text;
        double Expected;
    };
    // The time is seconds over 86400 added to the day: 18:30:15 adds 66615/86400. A time alone is
    // just the fraction, 19:30 being 19.5/24. Dotted or slashed dates, impossible days, hour 24
    // and trailing characters all give 0.
    const Case cases[] = {
        {"2021-03-04", 44259},
        {"2021-03-04 18:30:15", 44259 + (18 * 3600 + 30 * 60 + 15) / 86400.0},
        {"2021-03-04T18:30", 44259 + (18 * 3600 + 30 * 60) / 86400.0},
        {"19:30:00", 19.5 / 24},
        {"2024-02-29", EncodeDate(2024, 2, 29)},
        {"04.03.2021", 0},
        {"", 0},
        {"2021-02-29", 0},
        {"1900-02-29", 0}, // century years leap only every 400 years
        {"2100-02-29", 0},
        {"2000-02-29", EncodeDate(2000, 2, 29)},
        {"1600-02-29", EncodeDate(1600, 2, 29)},
        {"2021-13-01", 0},
        {"2021-03-04 24:00:00", 0},
        {"2021-03-04x", 0},
        {"2021/03/04", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_NEAR(JSONToDateTime(c.Text), c.Expected, 1e-9);
    }
    const TDateTime v = JSONToDateTime("2021-03-04 07:05:09");
    EXPECT_EQ(DateToJSON(v), "2021-03-04");
    EXPECT_EQ(TimeToJSON(v), "07:05:09");
    EXPECT_EQ(DateToJSON(0), "1899-12-30");
    EXPECT_EQ(TimeToJSON(0), "00:00:00");
    // Before the zero day the fraction is still the time of day.
    EXPECT_EQ(DateToJSON(-1.25), "1899-12-29");
    // -1.25 splits into day -1 (1899-12-29) and a quarter day, six hours.
    EXPECT_EQ(TimeToJSON(-1.25), "06:00:00");
    EXPECT_NEAR(JSONToDateTime("1899-12-29 06:00:00"), -1.25, 1e-9);
    // A time a hair below the next second still shows that second; a hair below midnight is the
    // next day, also before the zero day.
    EXPECT_EQ(TimeToJSON(EncodeTime(23, 59, 59) - 1e-10), "23:59:59");
    EXPECT_EQ(DateToJSON(EncodeDate(2021, 3, 4) - 1e-10), "2021-03-04");
    // Day -1 plus 0.9999999999 rounds up to day 0 at 00:00:00.
    EXPECT_EQ(DateToJSON(-1.9999999999), "1899-12-30");
    EXPECT_EQ(TimeToJSON(-1.9999999999), "00:00:00");
}

TEST(KestalJSON, TextsNestedTooDeepAreRefusedBeforeParsing)
{
    const auto nested = [](int levels) {
        // nested(2) is "[[]]": n openers, then n closers.
        return std::string(static_cast<std::size_t>(levels), '[') + std::string(static_cast<std::size_t>(levels), ']');
    };
    // Depth 3 counts the outer object, the array and the inner object.
    EXPECT_EQ(JSONNestingDepth(R"({"a": [1, {"b": "[[[{{{"}], "c": "\"]]"})"), 3) << "brackets in strings do not count";
    EXPECT_EQ(JSONNestingDepth("1"), 0);
    // Exactly JSONMaxDepth levels is accepted and dumps back unchanged.
    EXPECT_EQ(ParseJSONLimited(nested(JSONMaxDepth)).dump(), nested(JSONMaxDepth));
    // One level too many, 50000 levels and 201 levels inside an object are all refused with a
    // message naming 64.
    for (const std::string &text : {nested(JSONMaxDepth + 1), nested(50000), "{\"a\":" + nested(200) + "}"}) {
        try {
            ParseJSONLimited(text);
            ADD_FAILURE() << "accepted " << text.size() << " bytes";
        } catch (const EJSONParseError &e) {
            EXPECT_NE(std::string(e.what()).find("deeper than 64"), std::string::npos) << e.what();
        }
    }
    // Text within the depth limit but malformed still fails as a parse error.
    EXPECT_THROW(ParseJSONLimited("[1,"), EJSONParseError);
}

TEST(KestalJSON, UnquoteRemovesOnlyTheOuterQuotes)
{
    // Leading and trailing quotes are removed independently: "\"abc" loses only its opening quote,
    // a lone quote becomes empty, and inner escaped quotes keep their backslash.
    const std::pair<std::string, std::string> cases[] = {
        {"\"abc\"", "abc"}, {"abc", "abc"}, {"\"", ""}, {"\"\"", ""}, {"\"a\\\"\"", "a\\\""}, {"\"abc", "abc"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(Unquote(in), out) << in;
}

TEST(KestalJSON, SeparatedItemLists)
{
    struct Case
    {
        std::string Text;
        char Sep;
        int Count;
        std::vector<std::string> Items; // items 1..Count, then one beyond the last (empty)
    };
    // Items are numbered from 1. A separator inside quotes does not split, and the quotes are
    // dropped from the item. A trailing separator adds an empty last item, and empty text has no
    // items.
    const Case cases[] = {
        {"", ',', 0, {}},
        {"abc", ',', 1, {"abc"}},
        {"a=1,b=2", ',', 2, {"a=1", "b=2"}},
        {"b=2", '=', 2, {"b", "2"}},
        {"\"a,b\",c", ',', 2, {"a,b", "c"}},
        {"\"x,y\"", ',', 1, {"x,y"}},
        {"k=a=b", '=', 3, {"k", "a", "b"}},
        {"applies-for-tournament.players.player;player_num",
         '.',
         3,
         {"applies-for-tournament", "players", "player;player_num"}},
        {"Иванов Иван Иванович", ' ', 3, {"Иванов", "Иван", "Иванович"}},
        {"a,", ',', 2, {"a", ""}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(CountItems(c.Text, c.Sep), c.Count);
        for (int i = 1; i <= c.Count; ++i)
            EXPECT_EQ(GetItem(c.Text, i, c.Sep), c.Items[static_cast<std::size_t>(i - 1)]) << "item " << i;
        EXPECT_EQ(GetItem(c.Text, c.Count + 1, c.Sep), "");
    }
    // An escaped quote does not open quoting; the list is long beyond a byte's worth of items.
    EXPECT_EQ(CountItems("a\\\",b", ','), 2);
    std::string many = "x";
    for (int i = 0; i < 300; ++i)
        many += ",x";
    // 301 items, more than a byte could count.
    EXPECT_EQ(CountItems(many, ','), 301);
}

TEST(KestalRecords, ReadLinkReference)
{
    struct Case
    {
        const char *Json;
        const char *ID;
        const char *Name;
    };
    // An ID with a null name shows the ID in angle brackets. A null or missing ID, or a null
    // value, clears both fields. A numeric ID 17 is read as the text "17", and the collection name
    // is never touched.
    const Case cases[] = {
        {R"({"_ID":"5","name":null})", "5", "<5>"},
        {R"({"_ID":null,"name":"Старт"})", "", ""},
        {R"({"name":"Старт"})", "", ""},
        {R"({"_ID":"5","name":"Старт"})", "5", "Старт"},
        {R"({"_ID":17})", "17", "<17>"},
        {"null", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Json);
        TLinkReference link("old", "old name", "teams", "f=1");
        ReadLinkReference(ParseJSON(c.Json), link, "_ID", "name");
        EXPECT_EQ(link.ID(), c.ID);
        EXPECT_EQ(link.Name(), c.Name);
        EXPECT_EQ(link.CollectionName(), "teams");
    }
    const TLinkReference made = TLinkReference::CreateFromJSON(ParseJSON(R"({"id":"3","title":"X"})"), "id", "title");
    EXPECT_EQ(made.ID(), "3");
    EXPECT_EQ(made.Name(), "X");
    // A reference made by CreateFromJSON is not an editable reference list, whereas a default one
    // is.
    EXPECT_FALSE(made.EditableRefList());
    EXPECT_TRUE(TLinkReference().EditableRefList());
}

TEST(KestalRecords, LinkReferenceWritesOnlyItsIdentifier)
{
    TLinkReference link("", "Старт");
    // With an empty ID the whole link writes as null, and the name is never written.
    EXPECT_TRUE(LinkToJSON(link).is_null());
    link.SetLinkReferenceFromEntry(TEntryKey("5"));
    // Taking the ID from an entry key keeps the name already set.
    EXPECT_EQ(link.Name(), "Старт");
    EXPECT_EQ(JSONCompact(LinkToJSON(link)), R"({"_ID":"5"})");

    // Bound to a field: null empties it, a kind it cannot hold fails and changes nothing.
    link.SetFromJSON(TJSON());
    EXPECT_EQ(link.ID(), "");
    link.SetLinkReference("2", "Б");
    EXPECT_THROW(link.SetFromJSON(TJSON("2")), EJSONConversionError);
    EXPECT_EQ(link.ID(), "2");
}

TEST(KestalRecords, ArrayHolderAppendsCopiesAndSavesACopy)
{
    TKestalArray holder;
    EXPECT_EQ(holder.Items, TJSON::array());
    holder.Items.push_back(0);
    TJSON loaded = TJSON::array({1, {{"a", 2}}});
    // SetFromJSON appends to the items already held and copies them, so changing loaded afterwards
    // leaves the holder as it was.
    holder.SetFromJSON(loaded);
    loaded[1]["a"] = 99;
    EXPECT_EQ(JSONCompact(holder.Items), R"([0,1,{"a":2}])");
    EXPECT_THROW(holder.SetFromJSON(TJSON::object()), EJSONConversionError);
    std::optional<TJSON> saved = holder.GetToJSON();
    (*saved).push_back(3);
    EXPECT_EQ(holder.Items.size(), 3u);
    // Passing false starts the items as null instead of an empty array.
    EXPECT_TRUE(TKestalArray(false).Items.is_null());
}

TEST(KestalRecords, EntryKeyLengthLimits)
{
    const std::string id60(60, 'a');
    // The ID is cut to 50 characters and the code to 10.
    TEntryKey key(id60, "12345678901234");
    EXPECT_EQ(key.ID(), std::string(50, 'a'));
    EXPECT_EQ(key.Code(), "1234567890");
    // The limits count characters, not bytes, and never split one.
    const std::pair<std::string, std::string> codes[] = {
        {"ЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖ"},       // 8 letters, 16 bytes: all kept
        {"ЖЖЖЖЖЖЖЖЖЖЖЖ", "ЖЖЖЖЖЖЖЖЖЖ"}, // 12 letters: 10 kept
        {"😀😀😀😀😀😀😀😀😀😀😀", "😀😀😀😀😀😀😀😀😀😀"},  // four bytes each
        {"ab€Жcdefghijk", "ab€Жcdefgh"},
    };
    for (const auto &[in, out] : codes) {
        key.SetCode(in);
        EXPECT_EQ(key.Code(), out) << in;
    }
    std::string id;
    for (int i = 0; i < 60; ++i)
        id += "Ё";
    key.SetID(id);
    // Fifty two-byte letters are 100 bytes.
    EXPECT_EQ(key.ID(), id.substr(0, 100)) << "50 letters of two bytes each";
}

} // namespace
