// The JSON side of every kind of control an editor binds, and the title mark of unsaved changes.

#include <gtest/gtest.h>

#include "framework/EntryFormBindings.h"

namespace {

// Plain stand-ins for the controls: each keeps its state in a member.
struct TFakeText : TBoundText
{
    // The initial text shows whether a refused load left the control untouched.
    std::string State = "designed";
    std::string ClassName() const override { return "TFakeText"; }
    std::string Text() const override { return State; }
    void SetText(const std::string &Value) override { State = Value; }
};

struct TFakeDateTime : TBoundDateTime
{
    using TBoundDateTime::TBoundDateTime;
    TDateTime State = 0;
    std::string ClassName() const override { return "TFakeDateTime"; }
    TDateTime Value() const override { return State; }
    void SetValue(TDateTime Value) override { State = Value; }
};

struct TFakeCheck : TBoundCheck
{
    bool State = false;
    std::string ClassName() const override { return "TFakeCheck"; }
    bool Checked() const override { return State; }
    void SetChecked(bool Value) override { State = Value; }
};

struct TFakeInteger : TBoundInteger
{
    std::int64_t State = 7;
    std::string ClassName() const override { return "TFakeInteger"; }
    std::int64_t Value() const override { return State; }
    void SetValue(std::int64_t Value) override { State = Value; }
};

struct TFakeDecimal : TBoundDecimal
{
    double State = 0;
    std::string ClassName() const override { return "TFakeDecimal"; }
    double Value() const override { return State; }
    void SetValue(double Value) override { State = Value; }
};

struct TFakeChoice : TBoundChoice
{
    using TBoundChoice::TBoundChoice;
    // "1К" appears at both index 1 and index 3, to show that loading selects the first equal item.
    std::vector<std::string> List{"БК", "1К", "2К", "1К"};
    int Index = -1;
    // The text the combo box reports when no item is selected.
    std::string Shown = "typed";
    std::string ClassName() const override { return "TFakeChoice"; }
    std::vector<std::string> Items() const override { return List; }
    int ItemIndex() const override { return Index; }
    void SetItemIndex(int Value) override { Index = Value; }
    std::string ShownText() const override { return Shown; }
};

struct TFakeReference : TBoundReference
{
    // mutable, because the const Link() hands out a writable reference. It starts at ID "old".
    mutable TLinkReference FieldLink{"old", "Старое", "seasons", ""};
    std::string Shown = "Старое";
    std::string ClassName() const override { return "TFakeReference"; }
    TLinkReference &Link() const override { return FieldLink; }
    void SetText(const std::string &Value) override { Shown = Value; }
};

} // namespace

// The mark " *" is added once. Clearing cuts the title at the first " *", so "Счёт * итог *" with
// false gives "Счёт".
TEST(EntryFormTitle, MarkedOnceAndCutAtTheFirstMark)
{
    struct
    {
        std::string Title;
        bool Modify;
        std::string Expected;
    } cases[] = {
        {"Новая команда", true, "Новая команда *"},
        {"Новая команда *", true, "Новая команда *"},
        {"Новая команда *", false, "Новая команда"},
        {"Новая команда", false, "Новая команда"},
        {"", true, " *"},
        {" *", false, ""},
        // A title carrying the mark for another reason is not marked again and is cut there.
        {"Счёт * итог", true, "Счёт * итог"},
        {"Счёт * итог *", false, "Счёт"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TitleWithModifyMark(c.Title, c.Modify), c.Expected) << c.Title << " / " << c.Modify;
}

TEST(EntryFormBindings, TextKindsShowTheValuesText)
{
    struct
    {
        TJSON Value;
        std::string Shown;
    } cases[] = {
        {"Иванов", "Иванов"}, {12, "12"}, {2.5, "2.5"}, {true, "true"}, {nullptr, "null"}, {"", ""},
    };
    for (const auto &c : cases) {
        TFakeText text;
        text.SetFromJSON(c.Value);
        EXPECT_EQ(text.State, c.Shown) << c.Value.dump();
        EXPECT_EQ(*text.GetToJSON(), TJSON(c.Shown));
    }
}

TEST(EntryFormBindings, TextKindsRefuseObjectsAndArraysAndKeepTheirText)
{
    // Objects and arrays throw EJSONConversionError and leave "designed" in place. A choice in
    // shown-text mode refuses them too.
    for (const TJSON &value : {TJSON::object({{"_ID", "1"}}), TJSON::array({1, 2})}) {
        TFakeText text;
        EXPECT_THROW(text.SetFromJSON(value), EJSONConversionError);
        EXPECT_EQ(text.State, "designed");
        TFakeChoice choice(TBoundChoice::nsShownText);
        EXPECT_THROW(choice.SetFromJSON(value), EJSONConversionError);
    }
}

TEST(EntryFormBindings, DatesAndTimesTravelInTheirWireForms)
{
    TFakeDateTime date(TBoundDateTime::dtkDate);
    date.SetFromJSON("2021-01-14");
    EXPECT_EQ(date.State, EncodeDate(2021, 1, 14));
    EXPECT_EQ(*date.GetToJSON(), TJSON("2021-01-14"));

    TFakeDateTime time(TBoundDateTime::dtkTime);
    time.SetFromJSON("00:45:00");
    EXPECT_EQ(*time.GetToJSON(), TJSON("00:45:00"));
    // A date picker given date and time keeps both; each kind saves its own part.
    date.SetFromJSON("2021-01-14 18:30:05");
    EXPECT_EQ(*date.GetToJSON(), TJSON("2021-01-14"));
    time.State = date.State;
    EXPECT_EQ(*time.GetToJSON(), TJSON("18:30:05"));
    // Text that is no date gives the zero day, as JSONToDateTime reads it.
    date.SetFromJSON("завтра");
    EXPECT_EQ(*date.GetToJSON(), TJSON("1899-12-30"));
}

TEST(EntryFormBindings, CheckBoxTakesOnlyBooleans)
{
    TFakeCheck check;
    check.SetFromJSON(true);
    EXPECT_TRUE(check.State);
    EXPECT_EQ(*check.GetToJSON(), TJSON(true));
    // The text "true", the number 1 and null all throw, and the checked state stays true.
    for (const TJSON &wrong : {TJSON("true"), TJSON(1), TJSON(nullptr)}) {
        EXPECT_THROW(check.SetFromJSON(wrong), EJSONConversionError) << wrong.dump();
        EXPECT_TRUE(check.State);
    }
}

TEST(EntryFormBindings, SpinEditsTakeNumbers)
{
    TFakeInteger integer;
    integer.SetFromJSON(3);
    EXPECT_EQ(*integer.GetToJSON(), TJSON(3));
    // 4.9 is cut to 4, not rounded. The text "5" is refused and 4 stays.
    integer.SetFromJSON(4.9);
    EXPECT_EQ(integer.State, 4);
    EXPECT_THROW(integer.SetFromJSON("5"), EJSONConversionError);
    EXPECT_EQ(integer.State, 4);

    // The decimal kind keeps the fraction it loaded, so saving does not change the stored value.
    TFakeDecimal decimal;
    decimal.SetFromJSON(2.5);
    EXPECT_EQ(decimal.State, 2.5);
    EXPECT_EQ(*decimal.GetToJSON(), TJSON(2.5));
    EXPECT_THROW(decimal.SetFromJSON(nullptr), EJSONConversionError);
}

TEST(EntryFormBindings, ChoicesSelectTheFirstEqualItemOrStayAsTheyWere)
{
    TFakeChoice combo(TBoundChoice::nsShownText);
    combo.SetFromJSON("1К");
    EXPECT_EQ(combo.Index, 1);
    EXPECT_EQ(*combo.GetToJSON(), TJSON("1К"));
    // "МК" is not in the list, so the selection stays at index 1.
    combo.SetFromJSON("МК");
    EXPECT_EQ(combo.Index, 1);

    // Nothing selected: the combo box saves its shown text, the radio group leaves the member out.
    combo.Index = -1;
    EXPECT_EQ(*combo.GetToJSON(), TJSON("typed"));
    TFakeChoice radio(TBoundChoice::nsNoMember);
    radio.SetFromJSON("ВК");
    EXPECT_EQ(radio.Index, -1);
    EXPECT_FALSE(radio.GetToJSON().has_value());
    radio.SetFromJSON(nullptr);
    EXPECT_EQ(radio.Index, -1);
}

TEST(EntryFormBindings, ReferenceFieldShowsTheLinksNameAndSavesItsID)
{
    TFakeReference field;
    // The link takes the _ID and the field shows the name, yet the save sends only _ID. null
    // empties the shown text and saves null, and a bare string is refused.
    field.SetFromJSON({{"_ID", "s2"}, {"name", "2022/2023"}});
    EXPECT_EQ(field.FieldLink.ID(), "s2");
    EXPECT_EQ(field.Shown, "2022/2023");
    EXPECT_EQ(*field.GetToJSON(), TJSON({{"_ID", "s2"}}));

    field.SetFromJSON(nullptr);
    EXPECT_EQ(field.Shown, "");
    EXPECT_EQ(*field.GetToJSON(), TJSON(nullptr));

    EXPECT_THROW(field.SetFromJSON("s3"), EJSONConversionError);
}
