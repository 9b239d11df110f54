// Saved control states: the name, the type and the text form each kind keeps in the store, and what
// a missing or unreadable value restores.

#include <gtest/gtest.h>

#include "framework/FormSettings.h"

namespace {

struct TStoreFixture : ::testing::Test
{
    TMemorySettingsStore Store;
    TRegSettings Settings{Store};
    // Now is 3 Feb 2026 19:07:42: a missing or unreadable date restores only its date part, 3 Feb
    // 2026, and a time only its time of day, 19:07:42.
    const TDateTime Now = EncodeDate(2026, 2, 3) + EncodeTime(19, 7, 42);

    // Every test reads and writes through Settings, so the key has to be open before any save or
    // load.
    void SetUp() override { Settings.OpenSettingsKey(SettingsRoot, SettingsKey); }

    // Only the kind and the name are set; every other field keeps its default, so a load shows
    // exactly what it wrote.
    TControlState State(TControlStateKind Kind, const std::string &Name)
    {
        TControlState state;
        state.Kind = Kind;
        state.Name = Name;
        return state;
    }
};

} // namespace

TEST_F(TStoreFixture, EachKindIsStoredUnderItsNameInItsType)
{
    // Each case pairs a kind with the exact variant the store must hold: a bool for buttons and
    // check boxes, a string for texts, dates and times, and an int32 for the five numbered kinds.
    struct
    {
        TControlStateKind Kind;
        TSettingValue Stored;
    } cases[] = {
        {csSpeedButton, true},
        {csCheckBox, true},
        {csMemo, std::string("строка 1\nстрока 2")},
        {csEdit, std::string("http://league/")},
        {csComboText, std::string("свой текст")},
        {csDate, std::string("2026-11-01")},
        {csTime, std::string("18:30")},
        {csRadioGroup, std::int32_t(2)},
        {csComboList, std::int32_t(1)},
        {csTrackBar, std::int32_t(40)},
        {csSpinEdit, std::int32_t(-3)},
        {csColourBox, std::int32_t(0xff00)},
    };
    for (const auto &c : cases) {
        TControlState saved = State(c.Kind, "page.control");
        saved.Checked = true;
        // The memo and the edit each get their own text and every other kind gets the third; kinds
        // that keep no text are expected to ignore it.
        saved.Text = c.Kind == csMemo ? "строка 1\nстрока 2" : c.Kind == csEdit ? "http://league/" : "свой текст";
        // A numbered kind saves the case's expected integer, so it can be compared after the round
        // trip; every other kind gets 0.
        saved.Number = std::holds_alternative<std::int32_t>(c.Stored) ? std::get<std::int32_t>(c.Stored) : 0;
        // 1 Nov 2026 18:30:59 is stored as "2026-11-01" by a date and as "18:30" by a time, so the
        // time loads back as 18:30:00.
        saved.When = EncodeDate(2026, 11, 1) + EncodeTime(18, 30, 59);
        SaveControlState(Settings, saved);
        // The point of the name becomes "_"; the seconds of a time are not kept.
        EXPECT_EQ(Store.ReadValue("page_control"), std::optional<TSettingValue>(c.Stored)) << int(c.Kind);

        TControlState loaded = State(c.Kind, "page.control");
        // Now matters only when the stored value is missing or unreadable, which none of these
        // are.
        LoadControlState(Settings, loaded, Now);
        switch (c.Kind) {
        case csSpeedButton:
        case csCheckBox:
            EXPECT_TRUE(loaded.Checked);
            break;
        case csMemo:
        case csEdit:
        case csComboText:
            EXPECT_EQ(loaded.Text, saved.Text);
            break;
        case csDate:
            EXPECT_EQ(loaded.When, EncodeDate(2026, 11, 1));
            break;
        case csTime:
            EXPECT_EQ(loaded.When, EncodeTime(18, 30, 0));
            break;
        // The five numbered kinds: radio group, combo list, track bar, spin edit and colour box.
        default:
            EXPECT_EQ(loaded.Number, saved.Number) << int(c.Kind);
        }
    }
}

// A name never written restores false, an empty text, 0, Now's date or Now's time of day, whatever
// the state held before the load.
TEST_F(TStoreFixture, MissingValuesRestoreTheDefaults)
{
    for (TControlStateKind kind : {csSpeedButton, csCheckBox}) {
        TControlState state = State(kind, "absent");
        state.Checked = true;
        LoadControlState(Settings, state, Now);
        EXPECT_FALSE(state.Checked) << kind;
    }
    for (TControlStateKind kind : {csMemo, csEdit, csComboText}) {
        TControlState state = State(kind, "absent");
        state.Text = "designed";
        LoadControlState(Settings, state, Now);
        EXPECT_EQ(state.Text, "") << kind;
    }
    for (TControlStateKind kind : {csRadioGroup, csComboList, csTrackBar, csSpinEdit, csColourBox}) {
        TControlState state = State(kind, "absent");
        state.Number = 5;
        LoadControlState(Settings, state, Now);
        EXPECT_EQ(state.Number, 0) << kind;
    }
    TControlState date = State(csDate, "absent");
    LoadControlState(Settings, date, Now);
    EXPECT_EQ(date.When, EncodeDate(2026, 2, 3));
    TControlState time = State(csTime, "absent");
    LoadControlState(Settings, time, Now);
    // The time of day of Now is compared within 1e-9, not by exact equality.
    EXPECT_NEAR(time.When, EncodeTime(19, 7, 42), 1e-9);
}

// The text "2" under an integer kind is not converted: the load treats it as absent and restores
// 0.
TEST_F(TStoreFixture, IntegersStoredAsAnotherTypeCountAsMissing)
{
    Settings.WriteStringSetting("rgKind", "2");
    TControlState radio = State(csRadioGroup, "rgKind");
    LoadControlState(Settings, radio, Now);
    EXPECT_EQ(radio.Number, 0);
}

// A time loads only as two-digit "HH:MM" or "HH:MM:SS" with hours below 24, so "8:30" and "24:00"
// fall back to 19:07:42; a date loads only as "yyyy-mm-dd" naming a real day, so "2026-02-30"
// falls back too.
TEST_F(TStoreFixture, TimesAndDatesThatDoNotParseRestoreNow)
{
    struct
    {
        std::string Text;
        bool Parses;
        TDateTime Time;
    } times[] = {
        {"18:30", true, EncodeTime(18, 30, 0)},
        {"18:30:15", true, EncodeTime(18, 30, 15)},
        {"00:00", true, 0},
        {"24:00", false, 0},
        {"8:30", false, 0},
        {"18-30", false, 0},
        {"", false, 0},
        {"18:30:15:00", false, 0},
    };
    for (const auto &t : times) {
        // Every case overwrites the same key before loading it.
        Settings.WriteStringSetting("tpStart", t.Text);
        TControlState state = State(csTime, "tpStart");
        LoadControlState(Settings, state, Now);
        EXPECT_NEAR(state.When, t.Parses ? t.Time : EncodeTime(19, 7, 42), 1e-9) << t.Text;
    }
    for (const char *bad : {"2026-02-30", "01.11.2026", "2026-1-1", ""}) {
        Settings.WriteStringSetting("dpDay", bad);
        TControlState state = State(csDate, "dpDay");
        LoadControlState(Settings, state, Now);
        EXPECT_EQ(state.When, EncodeDate(2026, 2, 3)) << bad;
    }
}

// Each row is saved as a bool under its own text, with "." turned into "_", and nothing is written
// under the control's name.
TEST_F(TStoreFixture, CheckListRowsAreNamedByTheirFirstFurtherText)
{
    TControlState list = State(csCheckList, "lvColumns");
    list.Rows = {{"play.date", true}, {"city", false}};
    SaveControlState(Settings, list);
    EXPECT_EQ(Store.ReadValue("play_date"), std::optional<TSettingValue>(true));
    EXPECT_EQ(Store.ReadValue("city"), std::optional<TSettingValue>(false));
    EXPECT_FALSE(Store.ReadValue("lvColumns").has_value());

    TControlState loaded = State(csCheckList, "lvColumns");
    loaded.Rows = {{"play.date", false}, {"city", true}, {"new", true}};
    // Rows with a saved value take it, and "new", which has none, becomes false.
    LoadControlState(Settings, loaded, Now);
    EXPECT_EQ(loaded.Rows,
              (std::vector<std::pair<std::string, bool>>{{"play.date", true}, {"city", false}, {"new", false}}));
}

// Each pair is stored under the control's name and its key joined by "/", as in "vle_Main/host".
TEST_F(TStoreFixture, ValueListRowsAreNamedByControlAndKey)
{
    TControlState values = State(csValueList, "vle.Main");
    values.Pairs = {{"host", "league"}, {"port", "8080"}};
    SaveControlState(Settings, values);
    EXPECT_EQ(Store.ReadValue("vle_Main/host"), std::optional<TSettingValue>(std::string("league")));

    TControlState loaded = State(csValueList, "vle.Main");
    loaded.Pairs = {{"host", "x"}, {"user", "y"}};
    // The loaded pairs keep their own keys: "host" takes the saved "league", "user" has no saved
    // value and gets "", and the saved "port" is not added.
    LoadControlState(Settings, loaded, Now);
    EXPECT_EQ(loaded.Pairs, (std::vector<std::pair<std::string, std::string>>{{"host", "league"}, {"user", ""}}));
}
