#pragma once

// The template language of the printed protocol: an HTML page with placeholders in double braces.
//
//   {{team_a}}                  the value of the data set's "team_a", HTML-escaped; unknown names print empty
//   {{weather|—}}               the value, or the text after "|" when the value is empty
//   {{#repeat events_count}}    the block up to {{/repeat}} once for each number 1..events_count;
//     {{#}} {{event_#_time}}    inside it "#" in a name stands for the current number ({{#}} alone
//   {{/repeat}}                 prints it); nested blocks number by the innermost one
//   {{#if result_exists}} ... {{#else}} ... {{/if}}
//                               the first part when the value is set, else the second (optional);
//                               "set" means not empty and not 0, нет, false or null; {{#if !name}}
//                               turns the test round
//
// A template is checked whole before anything is printed: a block left open, a closing tag without
// its block, an unknown command, an empty or unclosed placeholder, "#" outside a repeat all raise
// EReportTemplateError naming the line, so a broken template never prints half a protocol.
// A repeat count that is not a whole number counts as 0; counts are capped at MaxRepeat so a wrong
// value cannot make a document of millions of lines. Logic only, no Qt.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

class TReportDataset;

class EReportTemplateError : public std::runtime_error
{
  public:
    EReportTemplateError(int Line, const std::string &Problem);
    int Line;            // 1-based line of the template where the problem starts
    std::string Problem; // the problem without the line, in Russian
};

// Answers the value of one name (after "#" was replaced by the number).
using TReportValues = std::function<std::string(const std::string &Name)>;

class TReportTemplate
{
  public:
    static constexpr int MaxRepeat = 10000;

    // Parses and checks the whole template; raises EReportTemplateError.
    explicit TReportTemplate(const std::string &Source);
    ~TReportTemplate();
    TReportTemplate(TReportTemplate &&) noexcept;
    TReportTemplate &operator=(TReportTemplate &&) noexcept;

    std::string Expand(const TReportValues &Values) const;
    std::string Expand(const TReportDataset &Data) const;

  private:
    struct TNode;
    static std::string BlockTag(const TNode &Block);
    std::vector<TNode> FNodes;
};

// Parses and expands in one go.
std::string ExpandReportTemplate(const std::string &Source, const TReportDataset &Data);

// "&", "<", ">" and the double quote as entities; line breaks as <br>.
std::string ReportHtmlText(const std::string &Text);
// Whether a value counts as set for {{#if}}.
bool ReportValueIsSet(const std::string &Value);

// The problem of a template as one line ("строка 3: ..."), or the empty text when it is sound.
std::string ReportTemplateProblem(const std::string &Source);
