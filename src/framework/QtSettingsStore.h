#pragma once

// Settings on QSettings("ZN", "hockeys"): the registry key Software\ZN\hockeys on Windows, a
// per-user file elsewhere. The file form forgets value types on reload, so each value's type is
// kept beside it under the group "value_types"; a value without one (written by hand or by a
// script) is a string.

#include <memory>

#include "framework/RegSettings.h"

class QSettings;

class TQtSettingsStore : public TSettingsStore
{
public:
    // The program's own store; the second form is for tests (a file in a temporary folder).
    TQtSettingsStore();
    explicit TQtSettingsStore(const std::string &IniFileName);
    ~TQtSettingsStore() override;

    void OpenKey(const std::string &Root, const std::string &Key) override;
    std::optional<TSettingValue> ReadValue(const std::string &Name) const override;
    void WriteValue(const std::string &Name, const TSettingValue &Value) override;

private:
    std::unique_ptr<QSettings> FSettings;
    std::string FGroup; // "" for the program's own key, else the key path
};
