#include "game/GameRecord.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(ShortString, CyrillicRoundTripsThroughWindows1251)
{
    TShortString<50> s{};
    s.Set("Динамо Москва");
    EXPECT_EQ(s.len, 13);
    EXPECT_EQ(static_cast<unsigned char>(s.chars[0]), 0xC4); // "Д" in Windows-1251
    EXPECT_EQ(s.Get(), "Динамо Москва");
}

TEST(ShortString, LongTextIsCutToItsMaximumLength)
{
    TShortString<36> s{};
    s.Set(std::string(40, 'x') + "ё");
    EXPECT_EQ(s.len, 36);
    EXPECT_EQ(s.Get(), std::string(36, 'x'));
}

TEST(ShortString, UnmappableCharactersBecomeQuestionMarksAndBadLengthIsClamped)
{
    TShortString<10> s{};
    s.Set("a€b😀");
    EXPECT_EQ(s.Get(), "a€b?");
    // An overlong form of "/" is malformed, not a way to smuggle ASCII in: each byte gives a "?".
    s.Set("a\xC0\xAF"
          "b");
    EXPECT_EQ(s.Get(), "a??b");
    s.len = 200; // as a damaged file could hold
    EXPECT_EQ(s.Raw().size(), 10u);
}
