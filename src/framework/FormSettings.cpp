/*
 * Converts saved control states to and from typed values in the settings store. SaveControlState
 * and LoadControlState switch on the state's kind to pick one value field and one store type, so
 * both switches must stay in step. Dates and times are kept as short texts: TimeToSetting writes
 * them, and SettingToTime and SettingToDate parse them back. A text that does not parse never
 * reaches the state; the caller's Now is used instead.
 */
#include "framework/FormSettings.h"

#include <cmath>
#include <cstdio>

namespace {

// Reads Count decimal digits starting at At; for "07:45", At 3 and Count 2 give 45. Returns false
// when the text is too short or holds a non-digit.
bool ReadDigits(const std::string &Text, std::size_t At, std::size_t Count, int &Value)
{
    if (At + Count > Text.size())
        return false;
    Value = 0;
    for (std::size_t i = At; i < At + Count; ++i) {
        if (Text[i] < '0' || Text[i] > '9')
            return false;
        Value = Value * 10 + (Text[i] - '0');
    }
    return true;
}

// The whole part of the value, used as today's date when a saved date is missing.
TDateTime DatePart(TDateTime Value)
{
    return std::floor(Value);
}

// The fractional part of the value, used as the time of day when a saved time is missing.
TDateTime TimePart(TDateTime Value)
{
    return Value - std::floor(Value);
}

} // namespace

std::string TimeToSetting(TDateTime Value)
{
    const TDateTimeParts parts = DecodeDateTime(Value);
    char text[8];
    // The % 100 limits each field to two digits, so "hh:nn" and its terminator fit in text;
    // 13:07:59 becomes "13:07".
    std::snprintf(text, sizeof text, "%02d:%02d", parts.Hour % 100, parts.Minute % 100);
    return text;
}

bool SettingToTime(const std::string &Text, TDateTime &Value)
{
    int hour = 0, minute = 0, second = 0;
    // The length alone picks the shape: 5 means "hh:nn" and 8 means "hh:nn:ss", so "9:30" fails.
    if (Text.size() != 5 && Text.size() != 8)
        return false;
    if (!ReadDigits(Text, 0, 2, hour) || Text[2] != ':' || !ReadDigits(Text, 3, 2, minute))
        return false;
    if (Text.size() == 8 && (Text[5] != ':' || !ReadDigits(Text, 6, 2, second)))
        return false;
    // Ranges are checked only after the digits parse, so "24:00" and "12:60" are both rejected.
    if (hour > 23 || minute > 59 || second > 59)
        return false;
    Value = EncodeTime(hour, minute, second);
    return true;
}

bool SettingToDate(const std::string &Text, TDateTime &Value)
{
    int year = 0, month = 0, day = 0;
    // The shape must be exact, so zero padding is required. IsValidDate then rejects a day that
    // does not exist in its month.
    if (Text.size() != 10 || !ReadDigits(Text, 0, 4, year) || Text[4] != '-' || !ReadDigits(Text, 5, 2, month) ||
        Text[7] != '-' || !ReadDigits(Text, 8, 2, day) || !IsValidDate(year, month, day))
        return false;
    Value = EncodeDate(year, month, day);
    return true;
}

void SaveControlState(TRegSettings &Settings, const TControlState &State)
{
    switch (State.Kind) {
    // A check list writes each row under that row's own name, not under State.Name.
    case csCheckList:
        for (const auto &[name, checked] : State.Rows)
            Settings.WriteBoolSetting(name, checked);
        break;
    case csSpeedButton:
    case csCheckBox:
        Settings.WriteBoolSetting(State.Name, State.Checked);
        break;
    case csMemo:
    case csEdit:
    case csComboText:
        Settings.WriteStringSetting(State.Name, State.Text);
        break;
    case csDate:
        Settings.WriteStringSetting(State.Name, DateToJSON(State.When));
        break;
    case csTime:
        Settings.WriteStringSetting(State.Name, TimeToSetting(State.When));
        break;
    case csRadioGroup:
    case csComboList:
    case csTrackBar:
    case csSpinEdit:
    case csColourBox:
        Settings.WriteIntegerSetting(State.Name, State.Number);
        break;
    case csValueList:
        // Each pair goes under State.Name plus "/" plus its key.
        for (const auto &[key, value] : State.Pairs)
            Settings.WriteStringSetting(State.Name + "/" + key, value);
        break;
    }
}

void LoadControlState(const TRegSettings &Settings, TControlState &State, TDateTime Now)
{
    switch (State.Kind) {
    case csCheckList:
        // Only rows already in State.Rows are read, so their names must be filled in before this
        // call.
        for (auto &[name, checked] : State.Rows)
            checked = Settings.ReadBoolSetting(name);
        break;
    case csSpeedButton:
    case csCheckBox:
        State.Checked = Settings.ReadBoolSetting(State.Name);
        break;
    case csMemo:
    case csEdit:
    case csComboText:
        State.Text = Settings.ReadStringSetting(State.Name, "");
        break;
    case csDate: {
        TDateTime date = 0;
        // A missing or malformed date falls back to today's date taken from Now.
        State.When = SettingToDate(Settings.ReadStringSetting(State.Name, ""), date) ? date : DatePart(Now);
        break;
    }
    case csTime: {
        TDateTime time = 0;
        // A missing or malformed time falls back to the time of day in Now.
        State.When = SettingToTime(Settings.ReadStringSetting(State.Name, ""), time) ? time : TimePart(Now);
        break;
    }
    case csRadioGroup:
    case csComboList:
    case csTrackBar:
    case csSpinEdit:
    case csColourBox:
        State.Number = Settings.ReadIntegerSetting(State.Name, 0);
        break;
    case csValueList:
        // As with check lists, only keys already in State.Pairs are looked up.
        for (auto &[key, value] : State.Pairs)
            value = Settings.ReadStringSetting(State.Name + "/" + key, "");
        break;
    }
}
