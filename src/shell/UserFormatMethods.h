#pragma once

// The named value formats that list columns refer to by their FormatName.

#include <string>

#include "backend/kestalJSON.h"

class TFormatMethods
{
public:
    // "✓" for true, "" for false; a non-boolean raises EJSONConversionError.
    void PrettyBool(const TJSON &Input, std::string &Result) const;
    // Seconds as "mm:ss" with whole minutes not limited to 59 (6000 -> "100:00"); a non-number
    // raises EJSONConversionError.
    void SecondsToTime(const TJSON &Input, std::string &Result) const;
    // A "yyyy-mm-dd" text as "dd.mm.yyyy"; text that does not parse gives 30.12.1899. Never fails.
    void Date(const TJSON &Input, std::string &Result) const;
    // The text of the object's "name"; "" when not an object or no "name". Never fails.
    void Reference(const TJSON &Input, std::string &Result) const;

    // Calls the format of that name; false (Result unchanged) when no format has it.
    bool Call(const std::string &FormatName, const TJSON &Input, std::string &Result) const;
};

// Format call by name: a format that does not exist leaves Result as it was.
void CallFormatMethod(const std::string &FormatName, const TJSON &Input, std::string &Result);
