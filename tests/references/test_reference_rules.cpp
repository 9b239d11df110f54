// The reference editors' rules: full names, the role check, the photo storage's answer and the
// statistics site's addresses.

#include <gtest/gtest.h>

#include "backend/kestalJSON.h"
#include "references/ReferenceRules.h"

// FullName always puts one blank between each of the three parts, even when a part is empty. With
// all three parts empty, only the two separating blanks remain.
TEST(ReferenceRules, TheFullNameJoinsThePartsWithSingleBlanks)
{
    EXPECT_EQ(FullName("Иванов", "Иван", "Иванович"), "Иванов Иван Иванович");
    // A family name alone keeps both blanks: that is how it is sent.
    EXPECT_EQ(FullName("Иванов", "", ""), "Иванов  ");
    EXPECT_EQ(FullName("", "", ""), "  ");
}

// Runs of blanks and tabs separate words, and only the first three words fill the parts. A
// hyphenated word counts as one word, and later words are dropped. A missing part is nullopt, not
// an empty string.
TEST(ReferenceRules, ParseFullNameTakesTheFirstThreeWords)
{
    using TParts = std::array<std::optional<std::string>, 3>;
    struct
    {
        std::string Typed;
        TParts Parts;
    } cases[] = {
        {"Иванов Иван Иванович", {"Иванов", "Иван", "Иванович"}},
        {"Иванов Иван Иванович-младший второй", {"Иванов", "Иван", "Иванович-младший"}},
        {"Иванов", {"Иванов", std::nullopt, std::nullopt}},
        {"Иванов Иван", {"Иванов", "Иван", std::nullopt}},
        // Blanks typed in haste do not shift the parts.
        {"  Иванов   Иван\tИванович ", {"Иванов", "Иван", "Иванович"}},
        {"", {std::nullopt, std::nullopt, std::nullopt}},
        {"   ", {std::nullopt, std::nullopt, std::nullopt}},
    };
    // Streaming the typed text names the failing case in the test output.
    for (const auto &c : cases)
        EXPECT_EQ(ParseFullName(c.Typed), c.Parts) << c.Typed;
}

TEST(ReferenceRules, TrimBlanksRemovesOnlyTheEnds)
{
    // Inner double blanks stay. A trailing tab and newline go with the blank.
    EXPECT_EQ(TrimBlanks("  Иван  Иванович \t\n"), "Иван  Иванович");
    EXPECT_EQ(TrimBlanks(" \t "), "");
}

// HasRole holds when at least one of the three flags is set, and any single flag is enough.
TEST(ReferenceRules, APersonNeedsOneRole)
{
    EXPECT_FALSE(HasRole(false, false, false));
    EXPECT_TRUE(HasRole(true, false, false));
    EXPECT_TRUE(HasRole(false, true, false));
    EXPECT_TRUE(HasRole(false, false, true));
}

TEST(ReferenceRules, TheStoragesLastIdentifierIsThePhotos)
{
    EXPECT_EQ(StorageIDFromAnswer(R"([{"ID":"a1"}])"), "a1");
    // With several entries the last one's ID is taken, and extra fields are ignored.
    EXPECT_EQ(StorageIDFromAnswer(R"([{"ID":"a1"},{"ID":"b2","size":10}])"), "b2");
    // A numeric ID comes back as its text.
    EXPECT_EQ(StorageIDFromAnswer(R"([{"ID":17}])"), "17");
    // An empty array, a bare object, a missing ID key, a non-object entry and non-JSON text all
    // throw EJSONError.
    for (const char *wrong : {R"([])", R"({"ID":"a1"})", R"([{"_ID":"a1"}])", R"(["a1"])", "a1", ""})
        EXPECT_THROW(StorageIDFromAnswer(wrong), EJSONError) << wrong;
}

TEST(ReferenceRules, PicturesTravelWithTheirContentType)
{
    // The extension is matched without regard to case, and both jpg and jpeg give image/jpeg. A
    // name without an extension falls back to octet-stream.
    EXPECT_EQ(PictureContentType("photo.JPG"), "image/jpeg");
    EXPECT_EQ(PictureContentType("/tmp/ф.jpeg"), "image/jpeg");
    EXPECT_EQ(PictureContentType("a.png"), "image/png");
    EXPECT_EQ(PictureContentType("scan"), "application/octet-stream");
}

TEST(ReferenceRules, StatisticsAddressesHangOffTheHost)
{
    EXPECT_EQ(StatisticsAddress("http://stats.example", "person", "p1"),
              "http://stats.example/hockey/stats.php?r=person/p1");
    // A trailing slash on the host is not doubled.
    EXPECT_EQ(StatisticsAddress("http://stats.example/", "tournament", "t2"),
              "http://stats.example/hockey/stats.php?r=tournament/t2");
    // A new, unsaved record has no identifier yet.
    EXPECT_EQ(StatisticsAddress("http://stats.example", "person", ""),
              "http://stats.example/hockey/stats.php?r=person/");
    EXPECT_EQ(StatisticsAddress("", "person", "p1"), "");
    // A host of only blanks and a slash counts as no host and yields an empty address.
    EXPECT_EQ(StatisticsAddress(" / ", "person", "p1"), "");
}
