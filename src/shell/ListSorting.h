#pragma once

// How the sortable lists order their rows when a column header is clicked. The window
// (shell/ListViewEx.h) keeps the state and moves the rows; the order is decided here.

#include <string_view>

enum TSortOrder
{
    soNone,
    soAscending,
    soDescending,
};

// Comparison modes of a column.
inline constexpr int cmText = 0;      // texts by character codes, Latin a-z taken as A-Z
inline constexpr int cmNumber = -100; // decimal numbers in the user's format; unparsable counts as 0
inline constexpr int cmData = -200;   // the rows' attached data as unsigned numbers

// A click on Clicked: descending when the list is sorted ascending by that very column,
// ascending in every other case.
TSortOrder NextSortOrder(TSortOrder Current, int SortColumn, int Clicked);

// Mode cmText on UTF-8 texts: byte order of UTF-8 is the order of the characters' codes, and only
// the Latin letters fold (Cyrillic keeps its case, as the lists always did). <0, 0, >0.
int CompareListTexts(std::string_view A, std::string_view B);

// Three-way comparison of numbers and of unsigned data, for the other two modes.
int CompareListNumbers(double A, double B);
int CompareListData(unsigned long long A, unsigned long long B);

// A comparison result turned round for a descending order.
inline int Ordered(int Comparison, TSortOrder Order)
{
    return Order == soDescending ? -Comparison : Comparison;
}
