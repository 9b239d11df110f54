/*
 * Decides the next sort order on a header click, and gives the three-way comparisons behind the
 * column modes, each returning -1, 0 or 1.
 */
#include "shell/ListSorting.h"

#include <algorithm>

TSortOrder NextSortOrder(TSortOrder Current, int SortColumn, int Clicked)
{
    // Example: sorted ascending by column 2, a click on 2 gives descending; a click on 3, or any
    // click while descending or unsorted, gives ascending.
    return Current == soAscending && SortColumn == Clicked ? soDescending : soAscending;
}

namespace {
unsigned char Folded(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}
} // namespace

int CompareListTexts(std::string_view A, std::string_view B)
{
    const std::size_t common = std::min(A.size(), B.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char a = Folded(A[i]);
        const unsigned char b = Folded(B[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // A shorter text that is a prefix of the longer one sorts first: "AB" before "ABC".
    if (A.size() == B.size())
        return 0;
    return A.size() < B.size() ? -1 : 1;
}

int CompareListNumbers(double A, double B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}

int CompareListData(unsigned long long A, unsigned long long B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}
