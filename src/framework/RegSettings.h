#pragma once

// The settings store: one per-user key holding typed values (string, boolean, integer). The
// program's store is QSettings("ZN", "hockeys") (framework/QtSettingsStore.h); tests use
// TMemorySettingsStore. Every value name passes through the "." -> "_" rule.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

// The value with its stored type: the type is part of the value, as in the registry.
using TSettingValue = std::variant<bool, std::int32_t, std::string>;

class TSettingsStore
{
public:
    virtual ~TSettingsStore() = default;
    // Closes the key that is open and opens Key under Root, creating it if needed.
    virtual void OpenKey(const std::string &Root, const std::string &Key) = 0;
    // The stored value with its type, or nullopt when it does not exist.
    virtual std::optional<TSettingValue> ReadValue(const std::string &Name) const = 0;
    virtual void WriteValue(const std::string &Name, const TSettingValue &Value) = 0;
};

// A store in memory: keys are Root + "\" + Key.
class TMemorySettingsStore : public TSettingsStore
{
public:
    void OpenKey(const std::string &Root, const std::string &Key) override;
    std::optional<TSettingValue> ReadValue(const std::string &Name) const override;
    void WriteValue(const std::string &Name, const TSettingValue &Value) override;
    const std::string &OpenedKey() const { return FOpenKey; }

private:
    std::string FOpenKey;
    std::map<std::string, std::map<std::string, TSettingValue>> FKeys;
};

inline constexpr const char *SettingsRoot = "HKEY_CURRENT_USER";
inline constexpr const char *SettingsKey = "Software\\ZN\\hockeys";

// The program's settings over one store (not owned).
class TRegSettings
{
public:
    explicit TRegSettings(TSettingsStore &Store) : FStore(Store) {}

    void OpenSettingsKey(const std::string &Root, const std::string &Key);
    // false when missing; an integer value counts as its truth, a text value as missing.
    bool ReadBoolSetting(const std::string &Name) const;
    // The text, or Default when missing; values of other types give their text form.
    std::string ReadStringSetting(const std::string &Name, const std::string &Default) const;
    // The integer when it exists with the integer type; otherwise Default.
    std::int32_t ReadIntegerSetting(const std::string &Name, std::int32_t Default) const;
    void WriteBoolSetting(const std::string &Name, bool Value);
    void WriteStringSetting(const std::string &Name, const std::string &Value);
    void WriteIntegerSetting(const std::string &Name, std::int32_t Value);

    // "a.b.c" -> "a_b_c".
    static std::string ValueName(const std::string &Name);

private:
    TSettingsStore &FStore;
};
