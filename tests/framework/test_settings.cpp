/*
 * Checks TRegSettings over the in-memory store: which key opening yields, the defaults for missing
 * values, how each typed read treats values written with other types, and that points in value
 * names turn into underscores within the opened key. Every value is read back three ways from one
 * table, so each type's read rules are visible side by side.
 */
#include <gtest/gtest.h>

#include "framework/RegSettings.h"

namespace {

TEST(Settings, TypedValuesAndTheIntegerTypeRule)
{
    TMemorySettingsStore store;
    TRegSettings settings(store);
    settings.OpenSettingsKey(SettingsRoot, SettingsKey);
    // The root and the key are joined with a backslash into one path.
    EXPECT_EQ(store.OpenedKey(), "HKEY_CURRENT_USER\\Software\\ZN\\hockeys");

    // Missing values give the defaults.
    EXPECT_FALSE(settings.ReadBoolSetting("flag"));
    EXPECT_EQ(settings.ReadStringSetting("backend_path", "none"), "none");
    EXPECT_EQ(settings.ReadIntegerSetting("count", -1), -1);

    settings.WriteStringSetting("backend_path", "");
    // A value written as an empty string exists, so the default is not used.
    EXPECT_EQ(settings.ReadStringSetting("backend_path", "none"), ""); // exists, even if empty
    settings.WriteIntegerSetting("count", 42);
    settings.WriteBoolSetting("flag", true);
    settings.WriteStringSetting("number_text", "5");
    struct Case
    {
        const char *Name;
        std::int32_t Integer; // read with default -1
        bool Bool;
        const char *Text; // read with default "none"
    };
    // Each row is read three ways; e.g. "flag", written as true, gives -1 as an integer, true as a
    // boolean and "1" as text, while "count" 42 gives true and "42".
    const Case cases[] = {
        {"count", 42, true, "42"},       {"flag", -1, true, "1"},
        {"number_text", -1, false, "5"}, // an integer stored as text counts as missing
        {"backend_path", -1, false, ""}, {"missing", -1, false, "none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(settings.ReadIntegerSetting(c.Name, -1), c.Integer);
        EXPECT_EQ(settings.ReadBoolSetting(c.Name), c.Bool);
        EXPECT_EQ(settings.ReadStringSetting(c.Name, "none"), c.Text);
    }
    // Writing an existing name replaces its value.
    settings.WriteIntegerSetting("count", 7); // replaces
    EXPECT_EQ(settings.ReadIntegerSetting("count", -1), 7);
}

TEST(Settings, PointsInNamesBecomeUnderscores)
{
    TMemorySettingsStore store;
    TRegSettings settings(store);
    settings.OpenSettingsKey(SettingsRoot, SettingsKey);
    settings.WriteBoolSetting("Чемпионат 2026.1", true);
    EXPECT_TRUE(store.ReadValue("Чемпионат 2026_1").has_value());
    EXPECT_FALSE(store.ReadValue("Чемпионат 2026.1").has_value());
    EXPECT_TRUE(settings.ReadBoolSetting("Чемпионат 2026.1"));
    // Every point is replaced, not only the first.
    EXPECT_EQ(TRegSettings::ValueName("a.b.c"), "a_b_c");

    // Another key holds other values.
    settings.OpenSettingsKey(SettingsRoot, "Software\\ZN\\other");
    EXPECT_FALSE(settings.ReadBoolSetting("Чемпионат 2026.1"));
}

} // namespace
