/*
 * Holds the in-memory settings store and the typed read/write layer that works over any store.
 * TMemorySettingsStore maps each full key path to a map of names and typed values, and writes into
 * whichever key was opened last. TRegSettings passes every name through ValueName before it
 * reaches the store and converts between types on read. Writes keep the caller's type.
 */
#include "framework/RegSettings.h"

#include <algorithm>

void TMemorySettingsStore::OpenKey(const std::string &Root, const std::string &Key)
{
    FOpenKey = Root + "\\" + Key;
    // operator[] inserts an empty value map, so a key exists once opened, even before it holds any
    // value.
    FKeys[FOpenKey]; // opening creates the key
}

std::optional<TSettingValue> TMemorySettingsStore::ReadValue(const std::string &Name) const
{
    // Before any OpenKey, FOpenKey is empty, and a key is found only if an earlier write created
    // the "" key.
    auto key = FKeys.find(FOpenKey);
    if (key == FKeys.end())
        return std::nullopt;
    auto value = key->second.find(Name);
    if (value == key->second.end())
        return std::nullopt;
    return value->second;
}

void TMemorySettingsStore::WriteValue(const std::string &Name, const TSettingValue &Value)
{
    // Creates the open key if needed. Writing the same name again replaces both the value and its
    // type.
    FKeys[FOpenKey][Name] = Value;
}

std::string TRegSettings::ValueName(const std::string &Name)
{
    std::string name = Name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
}

void TRegSettings::OpenSettingsKey(const std::string &Root, const std::string &Key)
{
    FStore.OpenKey(Root, Key);
}

bool TRegSettings::ReadBoolSetting(const std::string &Name) const
{
    const std::optional<TSettingValue> value = FStore.ReadValue(ValueName(Name));
    if (!value)
        return false;
    // Any text value reads as false, whatever its text.
    if (const bool *b = std::get_if<bool>(&*value))
        return *b;
    if (const std::int32_t *i = std::get_if<std::int32_t>(&*value))
        return *i != 0;
    return false;
}

std::string TRegSettings::ReadStringSetting(const std::string &Name, const std::string &Default) const
{
    const std::optional<TSettingValue> value = FStore.ReadValue(ValueName(Name));
    if (!value)
        return Default;
    if (const std::string *s = std::get_if<std::string>(&*value))
        return *s;
    // A boolean reads as "1" or "0", and an integer as its decimal text, e.g. -5 gives "-5".
    if (const bool *b = std::get_if<bool>(&*value))
        return *b ? "1" : "0";
    return std::to_string(std::get<std::int32_t>(*value));
}

std::int32_t TRegSettings::ReadIntegerSetting(const std::string &Name, std::int32_t Default) const
{
    const std::optional<TSettingValue> value = FStore.ReadValue(ValueName(Name));
    // Only an integer-typed value counts; a boolean, or a text such as "12", gives Default.
    if (value)
        if (const std::int32_t *i = std::get_if<std::int32_t>(&*value))
            return *i;
    return Default;
}

void TRegSettings::WriteBoolSetting(const std::string &Name, bool Value)
{
    FStore.WriteValue(ValueName(Name), Value);
}

void TRegSettings::WriteStringSetting(const std::string &Name, const std::string &Value)
{
    FStore.WriteValue(ValueName(Name), Value);
}

void TRegSettings::WriteIntegerSetting(const std::string &Name, std::int32_t Value)
{
    FStore.WriteValue(ValueName(Name), Value);
}
