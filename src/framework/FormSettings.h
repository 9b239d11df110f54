#pragma once

// Saved control states: the state of a window's tagged controls kept in the settings store under
// the controls' names, in a value type fixed by the control's kind. The window layer
// (framework/uSettings.h) reads each tagged control into a TControlState and writes it back; what
// is stored under which name and type, and what a missing or unreadable value restores, is here.
//
//   kind               value name               type     missing value restores
//   csCheckList        each row's first text     boolean  unchecked
//   csSpeedButton      control name              boolean  not pressed
//   csMemo, csEdit     control name              string   empty
//   csComboText        control name              string   empty
//   csDate             control name              "yyyy-mm-dd"  today (also when it does not parse)
//   csTime             control name              "hh:nn"  now (read as hh:nn:ss or hh:nn)
//   csCheckBox         control name              boolean  unchecked
//   csRadioGroup, csComboList, csTrackBar, csSpinEdit, csColourBox
//                      control name              integer  0
//   csValueList        control name "/" row key  string   empty
// Every name passes through the "." -> "_" rule of the store.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "backend/kestalJSON.h"
#include "framework/RegSettings.h"

enum TControlStateKind
{
    csCheckList,
    csSpeedButton,
    csMemo,
    csEdit,
    csDate,
    csTime,
    csCheckBox,
    csRadioGroup,
    csComboList,
    csComboText,
    csTrackBar,
    csSpinEdit,
    csColourBox,
    csValueList
};

struct TControlState
{
    TControlStateKind Kind = csEdit;
    std::string Name;
    bool Checked = false;    // speed button, check box
    std::string Text;        // memo, edit, free-text combo
    std::int32_t Number = 0; // radio group, list combo, track bar, spin edit, colour box
    TDateTime When = 0;      // date and time pickers (the date part or the time part counts)
    // Check-box list: each row's first further text and its check. An empty list keeps nothing.
    std::vector<std::pair<std::string, bool>> Rows;
    // Value list: each row's key and value. No rows keep nothing.
    std::vector<std::pair<std::string, std::string>> Pairs;
};

// "hh:nn" (seconds dropped).
std::string TimeToSetting(TDateTime Value);
// "hh:nn:ss" or "hh:nn" as a time of day; false when the text is neither.
bool SettingToTime(const std::string &Text, TDateTime &Value);
// "yyyy-mm-dd" as a date; false when it is not one.
bool SettingToDate(const std::string &Text, TDateTime &Value);

void SaveControlState(TRegSettings &Settings, const TControlState &State);
// Fills the state's value from the store; Now gives today's date and the time of day for the
// pickers whose value is missing or unreadable.
void LoadControlState(const TRegSettings &Settings, TControlState &State, TDateTime Now);
