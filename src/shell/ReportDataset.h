#pragma once

// The report's data set "data": the printable protocol as named text values.
//
//   TReportDataset data;
//   data.AddMembers(answer);                 // one line "name=text" per member, in the answer's order
//   std::string v; data.datasetGetValue("TEAM_A", v);   // first line named team_a, any letter case
//
// The lines are the main window's UserDataset. A value is the text of the member's JSON value:
// a string without quotes, a number as written, true/false/null as those words, and the empty text
// for objects and arrays (the template has nothing to print for them). Names are compared without
// regard to letter case (ASCII letters: the server's names are ASCII), and the first line with the
// name wins, so of two members differing only in case the first is printed. Logic only, no Qt.

#include <string>
#include <vector>

#include "backend/kestalJSON.h"

class TReportDataset
{
  public:
    // The name the template's values come from, and the field list the engine declares.
    static constexpr const char *Name = "data";
    static constexpr const char *DeclaredField = "play_league";

    std::vector<std::string> UserDataset;

    void Clear() { UserDataset.clear(); }
    // Appends "name=text" for every member of Answer, in order. Answer must be a JSON object
    // (EJSONConversionError otherwise, with nothing appended).
    void AddMembers(const TJSON &Answer);
    // The number of records the engine is told: one per line.
    int RecordCount() const { return static_cast<int>(UserDataset.size()); }

    // Value becomes the text after the first "=" of the first line whose name (the text before
    // that "=") equals VarName without regard to case; the empty text when no line has the name.
    // Answers whether a line was found.
    bool datasetGetValue(const std::string &VarName, std::string &Value) const;
    std::string Value(const std::string &VarName) const;

    // Every name in line order, duplicates included (the designer offers them).
    std::vector<std::string> Names() const;
};

// The same comparison the data set uses: ASCII letters without regard to case, all else exact.
bool SameName(const std::string &A, const std::string &B);
