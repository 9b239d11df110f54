// Which row of the event viewer shows what: one rule for every member of every kind of event.

#include "CardEvent.h"

#include "protocols/EventViewerRows.h"

#include <gtest/gtest.h>

// Every member of CardEvent must give one row in the event's own order: the caption is the member
// name with a colon, the control follows the value's kind, and Text or Checked carries the value.
TEST(EventViewerRows, EveryMemberInOrderWithTheControlItsValueNeeds)
{
    using C = TViewerControl;
    // Checked matters only for Check rows, whose Text stays empty; every other row is expected
    // unchecked.
    struct TExpected
    {
        const char *Caption;
        C Control;
        const char *Text;
        bool Checked;
    };
    // Integers keep their digits ("754"), a named reference shows its name, an object with no
    // "_ID" shows nothing, and an array is written as compact JSON without spaces: [1, 2] becomes
    // "[1,2]".
    const TExpected expected[] = {
        {"GUID:", C::Text, "{0F6B1A8E-52C3-4B8E-9D1F-7A2C3E4B5D60}", false},
        {"action:", C::Text, "2. Штрафы", false},
        {"time:", C::Number, "754", false},
        {"tournament:", C::Reference, "<t-42>", false}, // an identifier without a name
        {"protocol:", C::Reference, "<p-7>", false},
        {"round:", C::Number, "1", false},
        {"card:", C::Text, "Белая карточка", false},
        {"team:", C::Reference, "Динамо", false},
        {"mutually_deletion:", C::Check, "", false},
        {"team_penalty:", C::Check, "", true},
        {"player:", C::Reference, "Кузнецов Илья", false},
        {"deletes_w_dur:", C::Number, "300", false},
        {"deletes_b_dur:", C::Number, "600", false},
        {"form:", C::Text, "3. Задержка игры", false},
        {"delete_form:", C::Number, "3", false},
        {"stats:", C::Reference, "", false}, // no identifier: empty
        {"note:", C::Null, "<NULL>", false},
        {"list:", C::Array, "[1,2]", false},
    };
    const auto rows = EventViewerRows(CardEvent());
    // The size is asserted first, so the loop below cannot index past expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].Caption, expected[i].Caption);
        // The caption streamed after each check names the member whose row differs.
        EXPECT_EQ(rows[i].Control, expected[i].Control) << expected[i].Caption;
        EXPECT_EQ(rows[i].Text, expected[i].Text) << expected[i].Caption;
        EXPECT_EQ(rows[i].Checked, expected[i].Checked) << expected[i].Caption;
    }
    // An empty JSON array has no members and so gives no rows.
    EXPECT_TRUE(EventViewerRows(TJSON::array()).empty());
}
