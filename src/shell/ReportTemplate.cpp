/*
 * Parses template text with {{...}} placeholders into a tree of nodes once, then expands that tree
 * against values looked up by name. The constructor walks the source from left to right, keeping a
 * stack of open repeat and if blocks and a count of open repeats, and throws EReportTemplateError
 * with the tag's line for any malformed tag. ReportTemplateProblem turns that exception into its
 * message, which is empty when parsing succeeds. Expand recurses through the nodes with a stack of
 * repeat numbers: a "#" in a name takes the innermost number, values are HTML-escaped with line
 * breaks turned into <br>, and an empty value prints the tag's fallback. ReportValueIsSet decides
 * the {{#if}} conditions.
 */
#include "shell/ReportTemplate.h"

#include <algorithm>

#include "shell/ReportDataset.h"

// Line is the line of the node's tag, used in messages about unclosed blocks.
struct TReportTemplate::TNode
{
    enum TKind
    {
        nkText,
        nkValue,
        nkNumber,
        nkRepeat,
        nkIf
    };
    TKind Kind = nkText;
    std::string Text;     // literal text; the name of a value, a count or a condition
    std::string Fallback; // printed for an empty value
    bool Negated = false; // {{#if !name}}
    int Line = 0;
    std::vector<TNode> Children; // the block; the "then" part of an if
    std::vector<TNode> Else;
    // Only the parser reads InElse: once it is set, new nodes of this if go to Else.
    bool InElse = false; // parsing state: {{#else}} seen
};

namespace {

// A text of blanks alone gives an empty string.
std::string Trim(const std::string &Text)
{
    const auto first = Text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = Text.find_last_not_of(" \t\r\n");
    return Text.substr(first, last - first + 1);
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// Whether Tag is the command Word, alone or followed by blanks and an argument ("#repeat  n" gives
// "n"); "#repeats" is not "#repeat".
bool Command(const std::string &Tag, const std::string &Word, std::string &Argument)
{
    // "#ifx" fails here only at the blank check, and then falls through to the unknown-command
    // error.
    if (Tag.compare(0, Word.size(), Word) != 0)
        return false;
    if (Tag.size() == Word.size()) {
        Argument.clear();
        return true;
    }
    if (!IsBlank(Tag[Word.size()]))
        return false;
    Argument = Trim(Tag.substr(Word.size()));
    return true;
}

// Every "#" gets the same number: "team_a_player_#_name" with 3 gives "team_a_player_3_name".
std::string Numbered(const std::string &Name, int Number)
{
    std::string out;
    for (char c : Name)
        if (c == '#')
            out += std::to_string(Number);
        else
            out += c;
    return out;
}

// Only plain digits, at most nine of them so std::stoi cannot overflow, give a count; signs, "3.0"
// or any other text give 0. The count is capped at MaxRepeat.
int RepeatCount(const std::string &Value)
{
    const std::string text = Trim(Value);
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    return std::min(std::stoi(text), TReportTemplate::MaxRepeat);
}

} // namespace

// How a block's opening tag reads in a message: "{{#repeat events_count}}", "{{#if !completed}}".
std::string TReportTemplate::BlockTag(const TNode &Block)
{
    return std::string("{{") +
           (Block.Kind == TNode::nkRepeat ? "#repeat "
            : Block.Negated               ? "#if !"
                                          : "#if ") +
           Block.Text + "}}";
}

// what() reads "строка N: problem", while Line and Problem stay available apart.
EReportTemplateError::EReportTemplateError(int ALine, const std::string &AProblem)
    : std::runtime_error("строка " + std::to_string(ALine) + ": " + AProblem), Line(ALine), Problem(AProblem)
{
}

TReportTemplate::TReportTemplate(const std::string &Source)
{
    // The stack of open blocks; the root is the template itself.
    std::vector<TNode *> open;
    // The pointers in open stay valid: while a block is on top, only its own vectors grow, and the
    // vector that holds it is touched again only after it is popped.
    TNode root;
    open.push_back(&root);
    auto target = [&]() -> std::vector<TNode> & {
        TNode *top = open.back();
        return top->InElse ? top->Else : top->Children;
    };
    int repeats = 0; // open repeat blocks: "#" needs one

    std::size_t pos = 0;
    int line = 1;
    // Counts the newlines between pos and to, so line is always the line at pos.
    auto advance = [&](std::size_t to) {
        line += static_cast<int>(std::count(Source.begin() + static_cast<std::ptrdiff_t>(pos),
                                            Source.begin() + static_cast<std::ptrdiff_t>(to), '\n'));
        pos = to;
    };
    while (pos < Source.size()) {
        const std::size_t start = Source.find("{{", pos);
        if (start == std::string::npos) {
            // The text after the last tag is kept as literal text.
            target().push_back(TNode{TNode::nkText, Source.substr(pos), {}, false, line, {}, {}, false});
            break;
        }
        if (start > pos)
            target().push_back(TNode{TNode::nkText, Source.substr(pos, start - pos), {}, false, line, {}, {}, false});
        advance(start);
        const int tagLine = line;
        // The search starts after "{{", so "{{}}" finds its own closing pair; with no "}}" at all
        // the template is rejected.
        const std::size_t end = Source.find("}}", start + 2);
        if (end == std::string::npos)
            throw EReportTemplateError(tagLine, "заполнитель «{{» не закрыт знаками «}}»");
        const std::string inner = Source.substr(start + 2, end - start - 2);
        // The trimmed tag decides the kind, while inner keeps the blanks of a fallback.
        const std::string tag = Trim(inner);
        advance(end + 2);

        std::string argument;
        if (tag.empty())
            throw EReportTemplateError(tagLine, "пустой заполнитель «{{}}»");
        // "{{#}}" prints the innermost repeat number, so it needs an open repeat block.
        if (tag == "#") {
            if (repeats == 0)
                throw EReportTemplateError(tagLine, "«{{#}}» стоит вне блока {{#repeat}}");
            target().push_back(TNode{TNode::nkNumber, {}, {}, false, tagLine, {}, {}, false});
        } else if (Command(tag, "#repeat", argument)) {
            if (argument.empty())
                throw EReportTemplateError(tagLine, "у {{#repeat}} нет имени числа повторов");
            // A name with "#" needs an enclosing repeat, or there is no number to put in its
            // place.
            if (argument.find('#') != std::string::npos && repeats == 0)
                throw EReportTemplateError(tagLine, "знак «#» в имени стоит вне блока {{#repeat}}");
            target().push_back(TNode{TNode::nkRepeat, argument, {}, false, tagLine, {}, {}, false});
            // The new block is the last node of the current target, and it becomes the new top.
            open.push_back(&target().back());
            ++repeats;
        } else if (Command(tag, "#if", argument)) {
            // "#if !done" gives the negated condition "done"; "#if !" alone is left with an empty
            // name and is rejected.
            const bool negated = !argument.empty() && argument[0] == '!';
            if (negated)
                argument = Trim(argument.substr(1));
            if (argument.empty())
                throw EReportTemplateError(tagLine, "у {{#if}} нет имени значения");
            if (argument.find('#') != std::string::npos && repeats == 0)
                throw EReportTemplateError(tagLine, "знак «#» в имени стоит вне блока {{#repeat}}");
            target().push_back(TNode{TNode::nkIf, argument, {}, negated, tagLine, {}, {}, false});
            open.push_back(&target().back());
        } else if (tag == "#else") {
            TNode *top = open.back();
            // An else is taken only by the innermost open block, only when it is an if, and only
            // once.
            if (top->Kind != TNode::nkIf || top->InElse)
                throw EReportTemplateError(tagLine, "{{#else}} без своего {{#if}}");
            top->InElse = true;
        } else if (tag == "/repeat" || tag == "/if") {
            const TNode::TKind kind = tag == "/repeat" ? TNode::nkRepeat : TNode::nkIf;
            TNode *top = open.back();
            // With only the root open there is nothing to close.
            if (open.size() == 1)
                throw EReportTemplateError(tagLine, "{{" + tag + "}} без открывающего блока");
            // A mismatched close names the closing tag that was due and the line where its block
            // opened.
            if (top->Kind != kind)
                throw EReportTemplateError(tagLine, "ожидалось {{" +
                                                        std::string(top->Kind == TNode::nkRepeat ? "/repeat" : "/if") +
                                                        "}}: блок " + BlockTag(*top) + " со строки " +
                                                        std::to_string(top->Line) + " не закрыт");
            if (kind == TNode::nkRepeat)
                --repeats;
            open.pop_back();
        } else if (tag[0] == '#' || tag[0] == '/') {
            throw EReportTemplateError(tagLine, "неизвестная команда «{{" + tag + "}}»");
        } else {
            // The fallback is printed as written, blanks included.
            const std::size_t bar = inner.find('|');
            // The name is the text before the first "|": "{{ name | — }}" gives the name "name"
            // and the fallback " — ", while "{{|x}}" is rejected for having no name.
            TNode value{TNode::nkValue, Trim(inner.substr(0, bar)), {}, false, tagLine, {}, {}, false};
            if (bar != std::string::npos)
                value.Fallback = inner.substr(bar + 1);
            if (value.Text.empty())
                throw EReportTemplateError(tagLine, "у заполнителя «{{" + tag + "}}» нет имени");
            if (value.Text.find('#') != std::string::npos && repeats == 0)
                throw EReportTemplateError(tagLine, "знак «#» в имени стоит вне блока {{#repeat}}");
            target().push_back(std::move(value));
        }
    }
    // Only the innermost unclosed block is reported, at the line where it opened.
    if (open.size() > 1) {
        const TNode *top = open.back();
        throw EReportTemplateError(top->Line, "блок " + BlockTag(*top) + " не закрыт");
    }
    // The tree is kept only once the whole source has parsed.
    FNodes = std::move(root.Children);
}

TReportTemplate::~TReportTemplate() = default;
TReportTemplate::TReportTemplate(TReportTemplate &&) noexcept = default;
TReportTemplate &TReportTemplate::operator=(TReportTemplate &&) noexcept = default;

namespace {

template <class TNodeT>
void ExpandNodes(const std::vector<TNodeT> &Nodes, const TReportValues &Values, std::vector<int> &Numbers,
                 std::string &Out)
{
    // Only the innermost repeat number is put into names.
    auto name = [&](const std::string &Text) { return Numbers.empty() ? Text : Numbered(Text, Numbers.back()); };
    for (const TNodeT &node : Nodes) {
        switch (node.Kind) {
        case TNodeT::nkText:
            Out += node.Text;
            break;
        case TNodeT::nkValue: {
            const std::string value = Values(name(node.Text));
            // A value of blanks alone prints the fallback, which is escaped as well; any other
            // value is printed untrimmed.
            Out += ReportHtmlText(Trim(value).empty() ? node.Fallback : value);
            break;
        }
        case TNodeT::nkNumber:
            // The parser allows this node only inside a repeat, so Numbers has at least one entry
            // here.
            Out += std::to_string(Numbers.back());
            break;
        case TNodeT::nkRepeat: {
            // Runs the block with numbers 1 to count; a missing or non-numeric count prints
            // nothing.
            const int count = RepeatCount(Values(name(node.Text)));
            for (int n = 1; n <= count; ++n) {
                Numbers.push_back(n);
                ExpandNodes(node.Children, Values, Numbers, Out);
                Numbers.pop_back();
            }
            break;
        }
        case TNodeT::nkIf: {
            const bool set = ReportValueIsSet(Values(name(node.Text)));
            // A plain if takes Children when the value is set, a negated one when it is not;
            // otherwise Else, which may be empty.
            ExpandNodes(set != node.Negated ? node.Children : node.Else, Values, Numbers, Out);
            break;
        }
        }
    }
}

} // namespace

std::string TReportTemplate::Expand(const TReportValues &Values) const
{
    std::string out;
    std::vector<int> numbers;
    ExpandNodes(FNodes, Values, numbers, out);
    return out;
}

std::string TReportTemplate::Expand(const TReportDataset &Data) const
{
    return Expand([&Data](const std::string &Name) { return Data.Value(Name); });
}

std::string ExpandReportTemplate(const std::string &Source, const TReportDataset &Data)
{
    // Parses the source on every call and throws EReportTemplateError on a malformed template.
    return TReportTemplate(Source).Expand(Data);
}

std::string ReportHtmlText(const std::string &Text)
{
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\r':
            // "\r\n" gives one <br>, while a lone "\r" or "\n" gives one each.
            if (i + 1 < Text.size() && Text[i + 1] == '\n')
                ++i;
            out += "<br>";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

bool ReportValueIsSet(const std::string &Value)
{
    const std::string text = Trim(Value);
    // Blank values, "0" and "нет" count as unset, and so do values that SameName matches with
    // "false" or "null".
    if (text.empty() || text == "0" || text == "нет")
        return false;
    return !SameName(text, "false") && !SameName(text, "null");
}

std::string ReportTemplateProblem(const std::string &Source)
{
    try {
        TReportTemplate check(Source);
    } catch (const EReportTemplateError &e) {
        // The message includes the line prefix; an empty result means the template parsed.
        return e.what();
    }
    return {};
}
