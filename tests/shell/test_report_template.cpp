// The template language: placeholders, fallbacks, numbered repeats and conditions, expanded with the
// values of the data set; and the problems that stop a template before it prints anything.
#include <gtest/gtest.h>

#include <map>

#include "shell/ReportDataset.h"
#include "shell/ReportTemplate.h"

namespace {

using TValues = std::map<std::string, std::string>;

// Looks names up exactly in Values, and an absent name gives the empty string. No case folding is
// involved here, so these cases test only the template.
std::string Expand(const std::string &Source, const TValues &Values)
{
    return TReportTemplate(Source).Expand([&Values](const std::string &Name) {
        const auto it = Values.find(Name);
        return it == Values.end() ? std::string() : it->second;
    });
}

// Values are HTML-escaped, and their line breaks, \r\n or \n alike, become <br>. A fallback after
// | replaces an empty, blank or unknown value and keeps its own blanks.
TEST(ReportTemplate, ExpandsPlaceholdersRepeatsAndConditions)
{
    struct Case
    {
        const char *what;
        const char *source;
        TValues values;
        const char *expected;
    };
    // With n=3 the repeat prints its body three times, {{#}} as 1, 2, 3 and row_# as row_1 to
    // row_3; the missing row_3 prints empty, hence [1:a][2:b][3:]. A count that is not a whole
    // non-negative number after trimming gives no repeats. Inside nested repeats # is the
    // innermost number, but an inner count name such as team_#_n is resolved with the outer one.
    const Case cases[] = {
        {"text without placeholders stays", "<p>{ a } {b}</p>\n", {}, "<p>{ a } {b}</p>\n"},
        {"a value", "<b>{{team_a}}</b>", {{"team_a", "Ангара"}}, "<b>Ангара</b>"},
        {"blanks inside the braces", "{{  team_a \t}}", {{"team_a", "Ангара"}}, "Ангара"},
        {"an unknown name prints empty", "[{{nobody}}]", {}, "[]"},
        {"values are text, not markup",
         "{{v}}",
         {{"v", "<b>A & \"B\"</b>"}},
         "&lt;b&gt;A &amp; &quot;B&quot;&lt;/b&gt;"},
        {"line breaks of a value", "{{v}}", {{"v", "a\r\nb\nc"}}, "a<br>b<br>c"},
        {"fallback for an empty value", "{{weather|—}}", {{"weather", ""}}, "—"},
        {"fallback for a blank value", "{{weather|—}}", {{"weather", "  "}}, "—"},
        {"fallback for an unknown name", "{{weather|нет данных}}", {}, "нет данных"},
        {"no fallback for a value", "{{weather|—}}", {{"weather", "Ясно"}}, "Ясно"},
        {"fallback keeps its blanks", "{{x| a b }}", {}, " a b "},
        {"repeat numbers its lines",
         "{{#repeat n}}[{{#}}:{{row_#}}]{{/repeat}}",
         {{"n", "3"}, {"row_1", "a"}, {"row_2", "b"}},
         "[1:a][2:b][3:]"},
        {"# anywhere in a name",
         "{{#repeat n}}{{p_#_name}}({{p_#_num}}) {{/repeat}}",
         {{"n", "2"}, {"p_1_name", "Иванов"}, {"p_1_num", "1"}, {"p_2_name", "Петров"}, {"p_2_num", "8"}},
         "Иванов(1) Петров(8) "},
        {"count with blanks around", "{{#repeat n}}x{{/repeat}}", {{"n", " 2 "}}, "xx"},
        {"count 0", "a{{#repeat n}}x{{/repeat}}b", {{"n", "0"}}, "ab"},
        {"count missing", "a{{#repeat n}}x{{/repeat}}b", {}, "ab"},
        {"count not a number", "a{{#repeat n}}x{{/repeat}}b", {{"n", "abc"}}, "ab"},
        {"count negative", "a{{#repeat n}}x{{/repeat}}b", {{"n", "-2"}}, "ab"},
        {"count with a fraction", "a{{#repeat n}}x{{/repeat}}b", {{"n", "2.5"}}, "ab"},
        {"nested repeats number by the inner one",
         "{{#repeat n}}{{#repeat m}}{{#}}{{/repeat}};{{/repeat}}",
         {{"n", "2"}, {"m", "3"}},
         "123;123;"},
        {"an inner count named by the outer number",
         "{{#repeat teams}}{{#repeat team_#_n}}x{{/repeat}}|{{/repeat}}",
         {{"teams", "2"}, {"team_1_n", "1"}, {"team_2_n", "3"}},
         "x|xxx|"},
        {"if with a value", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "да"}}, "yes"},
        {"if with a number", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "14"}}, "yes"},
        {"if with a text", "{{#if v}}yes{{/if}}", {{"v", "Ясно"}}, "yes"},
        {"if with an empty value", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", ""}}, "no"},
        {"if with 0", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "0"}}, "no"},
        {"if with нет", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "нет"}}, "no"},
        {"if with false", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "false"}}, "no"},
        {"if with null", "{{#if v}}yes{{#else}}no{{/if}}", {{"v", "NULL"}}, "no"},
        {"if with an unknown name", "{{#if v}}yes{{#else}}no{{/if}}", {}, "no"},
        {"if without else", "a{{#if v}}yes{{/if}}b", {}, "ab"},
        {"negated if", "{{#if !v}}yes{{#else}}no{{/if}}", {{"v", "нет"}}, "yes"},
        {"negated if with a value", "{{#if ! v}}yes{{#else}}no{{/if}}", {{"v", "да"}}, "no"},
        {"if on a numbered value",
         "{{#repeat n}}{{#if g_#}}{{g_#}}{{#else}}-{{/if}}{{/repeat}}",
         {{"n", "3"}, {"g_2", "2"}},
         "-2-"},
        {"a condition that holds a repeat",
         "{{#if n}}<table>{{#repeat n}}<tr>{{#}}</tr>{{/repeat}}</table>{{/if}}",
         {{"n", "2"}},
         "<table><tr>1</tr><tr>2</tr></table>"},
    };
    // An #if fails for an empty or unknown value and for 0, нет, false and null, also written
    // NULL. Any other text, numbers included, passes, and ! inverts the test.
    for (const Case &c : cases)
        EXPECT_EQ(Expand(c.source, c.values), c.expected) << c.what;
}

TEST(ReportTemplate, TakesItsValuesFromTheDataSet)
{
    // Through ExpandReportTemplate the lookup goes to the data set: TEAM_A finds the first of
    // team_a and Team_A, a null member prints as null, and the object member team prints empty, so
    // its fallback - appears.
    TReportDataset data;
    data.AddMembers(ParseJSON(R"({"team_a": "Ангара", "Team_A": "второе", "events_count": 2,
        "event_1": "00:00 Начало игры", "event_2": "10:00 Гол!", "judge": null, "team": {"_ID": "1"}})"));
    EXPECT_EQ(
        ExpandReportTemplate("{{TEAM_A}}|{{#repeat events_count}}<{{event_#}}>{{/repeat}}|{{judge}}|{{team|-}}", data),
        "Ангара|<00:00 Начало игры><10:00 Гол!>|null|-");
}

TEST(ReportTemplate, ARepeatCountIsCapped)
{
    // A count far beyond the cap still gives exactly MaxRepeat copies of the one-character body,
    // so the output's length equals the cap.
    const std::string out = Expand("{{#repeat n}}x{{/repeat}}", {{"n", "99999999"}});
    EXPECT_EQ(out.size(), static_cast<std::size_t>(TReportTemplate::MaxRepeat));
}

TEST(ReportTemplate, AProblemAnywhereStopsTheWholeTemplateNamingItsLine)
{
    struct Case
    {
        const char *source;
        int line;
        const char *problem;
    };
    // Problems are found while parsing, before anything is printed. An unclosed block is reported
    // on the line where it opens, for example when the text ends first. A wrong closing tag is
    // reported on its own line, with the opening block's line inside the message. A stray
    // {{#else}} is one outside an #if, or a second one in the same #if.
    const Case cases[] = {
        {"<p>{{team_a</p>", 1, "заполнитель «{{» не закрыт знаками «}}»"},
        {"<p>\n\n{{#repeat events_count}}{{event_#}}", 3, "блок {{#repeat events_count}} не закрыт"},
        {"{{#if a}}\n{{#repeat n}}\n{{/if}}", 3, "ожидалось {{/repeat}}: блок {{#repeat n}} со строки 2 не закрыт"},
        {"{{#if !done}}{{/repeat}}", 1, "ожидалось {{/if}}: блок {{#if !done}} со строки 1 не закрыт"},
        {"a\n{{/repeat}}", 2, "{{/repeat}} без открывающего блока"},
        {"{{#if a}}x", 1, "блок {{#if a}} не закрыт"},
        {"{{#else}}", 1, "{{#else}} без своего {{#if}}"},
        {"{{#repeat n}}{{#else}}{{/repeat}}", 1, "{{#else}} без своего {{#if}}"},
        {"{{#if a}}{{#else}}\n{{#else}}{{/if}}", 2, "{{#else}} без своего {{#if}}"},
        {"{{#each rows}}", 1, "неизвестная команда «{{#each rows}}»"},
        {"{{/each}}", 1, "неизвестная команда «{{/each}}»"},
        {"x {{ }} y", 1, "пустой заполнитель «{{}}»"},
        {"{{|—}}", 1, "у заполнителя «{{|—}}» нет имени"},
        {"{{#}}", 1, "«{{#}}» стоит вне блока {{#repeat}}"},
        {"{{event_#}}", 1, "знак «#» в имени стоит вне блока {{#repeat}}"},
        {"{{#if event_#}}{{/if}}", 1, "знак «#» в имени стоит вне блока {{#repeat}}"},
        {"{{#repeat}}{{/repeat}}", 1, "у {{#repeat}} нет имени числа повторов"},
        {"{{#if}}{{/if}}", 1, "у {{#if}} нет имени значения"},
        {"{{#if !}}{{/if}}", 1, "у {{#if}} нет имени значения"},
        // Inside a block that would print nothing the problem still counts.
        {"{{#repeat none}}\n{{#if}}{{/if}}{{/repeat}}", 2, "у {{#if}} нет имени значения"},
        // A placeholder over two lines: the lines after it are still counted right.
        {"{{team\n_a}}\n{{#bad}}", 3, "неизвестная команда «{{#bad}}»"},
    };
    for (const Case &c : cases) {
        try {
            // The constructor alone parses, so reaching ADD_FAILURE means the template was
            // accepted.
            TReportTemplate parsed(c.source);
            ADD_FAILURE() << "accepted: " << c.source;
        } catch (const EReportTemplateError &e) {
            // The error carries Line and Problem separately, and what() joins them as строка N:
            // problem.
            EXPECT_EQ(e.Line, c.line) << c.source;
            EXPECT_EQ(e.Problem, c.problem) << c.source;
            EXPECT_EQ(std::string(e.what()), "строка " + std::to_string(c.line) + ": " + c.problem);
            // ReportTemplateProblem returns the same message as text instead of throwing, and the
            // empty string for a sound template.
            EXPECT_EQ(ReportTemplateProblem(c.source), e.what());
        }
    }
    EXPECT_EQ(ReportTemplateProblem("<p>{{a}}</p>"), "");
}

} // namespace
