#pragma once

// The search over a reference list: which rows of the full list the visible list shows for a
// search text, and which row of the full list is the twin of a visible row.
//
// A row passes when the search text is empty or when its caption or any further text contains
// the search text. Both sides are compared in upper case by the user's locale; the window
// upper-cases (it knows the locale), this file only decides, on UTF-8 texts.
//
//   TSearchIndex index;
//   index.Add({"ИВАНОВ ИВАН", "01.02.1990", "КИРОВ"});   // once per row, after the load
//   index.Matching("ИВ");                                 // row positions, in list order
//
// The index keeps each row's texts joined, so a search over 10,000 rows is one substring search
// per row and no upper-casing at all.

#include <cstddef>
#include <string>
#include <vector>

bool SearchPasses(const std::vector<std::string> &UpperTexts, const std::string &UpperSearch);

class TSearchIndex
{
  public:
    void Clear() { FRows.clear(); }
    std::size_t Size() const { return FRows.size(); }
    void Add(const std::vector<std::string> &UpperTexts);
    // A row whose texts are already joined, each followed by Separator (cheaper to build from a
    // list: one upper-casing per row instead of one per text).
    void AddJoined(std::string UpperJoined) { FRows.push_back(std::move(UpperJoined)); }
    // Never typed into a search box, so a match can never run from one text into the next.
    static constexpr char Separator = '\x1f';
    // Replaces the texts of the row at Row (an edited record); a row beyond the end is appended.
    void Set(std::size_t Row, const std::vector<std::string> &UpperTexts);
    std::vector<std::size_t> Matching(const std::string &UpperSearch) const;

  private:
    std::vector<std::string> FRows;
};

// What identifies a row for finding its twin: the record's _ID and the row's texts.
struct TRowIdentity
{
    std::string ID;
    std::vector<std::string> Texts; // caption first, then the further texts
};

// The position of Row's twin in Rows, or -1. A row with a record _ID has as its twin the first
// row of the same _ID: two people may well share a name, a birthday and a city, and the twin
// of one must never be the other. A row without an _ID falls back to the first row of equal texts.
int FindTwinRow(const std::vector<TRowIdentity> &Rows, const TRowIdentity &Row);
