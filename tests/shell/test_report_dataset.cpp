// The data set "data": one "name=text" line per member of the printable protocol, in the answer's
// order, and values found by name without regard to case, the first line winning.
#include <gtest/gtest.h>

#include "shell/ReportDataset.h"

namespace {

TEST(ReportDataset, OneLinePerMemberInTheAnswersOrderWithTheValuesText)
{
    TReportDataset data;
    data.AddMembers(ParseJSON(R"({"zeta": "Ангара", "count": 14, "temp": -12, "ratio": 1.5, "done": true,
        "open": false, "judge": null, "team": {"_ID": "7", "name": "Ангара"}, "players": [1, 2],
        "empty": {}, "quoted": "a \"b\"", "formula": "a=b", "alpha": ""})"));
    const std::vector<std::string> expected = {
        "zeta=Ангара", "count=14", "temp=-12", "ratio=1.5",      "done=true",   "open=false", "judge=null",
        "team=",       "players=", "empty=",   "quoted=a \"b\"", "formula=a=b", "alpha=",
    };
    EXPECT_EQ(data.UserDataset, expected);
    EXPECT_EQ(data.RecordCount(), 13);
    EXPECT_STREQ(TReportDataset::Name, "data");
}

TEST(ReportDataset, AnAnswerThatIsNoObjectAddsNothing)
{
    for (const char *text : {"[1, 2]", "\"text\"", "null", "12"}) {
        TReportDataset data;
        data.UserDataset = {"kept=1"};
        EXPECT_THROW(data.AddMembers(ParseJSON(text)), EJSONConversionError) << text;
        EXPECT_EQ(data.UserDataset, std::vector<std::string>{"kept=1"}) << text;
    }
}

TEST(ReportDataset, ValuesAreFoundByNameWithoutRegardToCaseTheFirstLineWinning)
{
    TReportDataset data;
    data.AddMembers(ParseJSON(R"({"Score": "2:1", "score": "0:0", "team_a": "Ангара", "team_a_city": "Иркутск",
        "formula": "x=y=z", "none": null, "Команда": "А"})"));
    struct Case
    {
        const char *name;
        bool found;
        const char *value;
    };
    const Case cases[] = {
        {"score", true, "2:1"},     // two members differing in case: the first one
        {"SCORE", true, "2:1"},     //
        {"TEAM_A", true, "Ангара"}, // any case
        {"team_a_c", false, ""},    // a prefix of a name is no name
        {"team", false, ""},        //
        {"formula", true, "x=y=z"}, // the text after the first "="
        {"none", true, "null"},     // null prints as its word
        {"missing", false, ""},     // unknown names give the empty text
        {"", false, ""},            //
        {"Команда", true, "А"},     // names outside ASCII compare exactly
        {"команда", false, ""},     //
    };
    for (const Case &c : cases) {
        std::string value = "stale";
        EXPECT_EQ(data.datasetGetValue(c.name, value), c.found) << c.name;
        EXPECT_EQ(value, c.value) << c.name;
    }
}

} // namespace
