/*
 * Decides which rows pass a search and which row is a visible row's twin, on texts the caller has
 * already upper-cased. TSearchIndex stores each row as one string with each text followed by
 * Separator, so Matching does one substring search per row.
 */
#include "shell/ListSearch.h"

namespace {
constexpr char Separator = TSearchIndex::Separator;

std::string Joined(const std::vector<std::string> &Texts)
{
    std::string joined;
    for (const std::string &text : Texts) {
        joined += text;
        joined += Separator;
    }
    return joined;
}
} // namespace

bool SearchPasses(const std::vector<std::string> &UpperTexts, const std::string &UpperSearch)
{
    if (UpperSearch.empty())
        return true;
    for (const std::string &text : UpperTexts)
        if (text.find(UpperSearch) != std::string::npos)
            return true;
    return false;
}

void TSearchIndex::Add(const std::vector<std::string> &UpperTexts)
{
    FRows.push_back(Joined(UpperTexts));
}

void TSearchIndex::Set(std::size_t Row, const std::vector<std::string> &UpperTexts)
{
    // Rows skipped over stay empty strings, which only an empty search matches.
    if (Row >= FRows.size())
        FRows.resize(Row + 1);
    FRows[Row] = Joined(UpperTexts);
}

std::vector<std::size_t> TSearchIndex::Matching(const std::string &UpperSearch) const
{
    std::vector<std::size_t> rows;
    // A search holding the separator could only match across two texts, so it matches nothing.
    if (UpperSearch.find(Separator) != std::string::npos)
        return rows;
    rows.reserve(FRows.size());
    for (std::size_t i = 0; i < FRows.size(); ++i)
        if (UpperSearch.empty() || FRows[i].find(UpperSearch) != std::string::npos)
            rows.push_back(i);
    return rows;
}

int FindTwinRow(const std::vector<TRowIdentity> &Rows, const TRowIdentity &Row)
{
    for (std::size_t i = 0; i < Rows.size(); ++i) {
        // With an ID only the ID counts; without one, only ID-less rows with equal texts match.
        const bool same = Row.ID.empty() ? Rows[i].ID.empty() && Rows[i].Texts == Row.Texts : Rows[i].ID == Row.ID;
        if (same)
            return static_cast<int>(i);
    }
    return -1;
}
