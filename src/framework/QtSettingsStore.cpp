/*
 * Keeps settings in QSettings, either the program's native store or an INI file, with each value's
 * type name written beside it under a parallel key. OpenKey turns a key path into a group prefix.
 * WriteValue stores the value and its type name, then syncs. ReadValue uses the type name to give
 * back a bool, an int32 or, by default, the text.
 */
#include "framework/QtSettingsStore.h"

#include <QSettings>
#include <QString>

namespace {
QString Text(const std::string &s)
{
    // Passes the byte length explicitly, so the whole std::string is read as UTF-8, embedded null
    // bytes included.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The type of value "a/b" is kept at "value_types/a/b". The prefix goes before the group path, so
// the types of every group sit under this one group.
const QString TypeGroup = QStringLiteral("value_types/");
} // namespace

TQtSettingsStore::TQtSettingsStore()
    : FSettings(std::make_unique<QSettings>(QStringLiteral("ZN"), QStringLiteral("hockeys")))
{
}

TQtSettingsStore::TQtSettingsStore(const std::string &IniFileName)
    : FSettings(std::make_unique<QSettings>(Text(IniFileName), QSettings::IniFormat))
{
}

TQtSettingsStore::~TQtSettingsStore() = default;

void TQtSettingsStore::OpenKey(const std::string & /*Root*/, const std::string &Key)
{
    // The store itself is the program's key; any other key becomes a group inside it.
    FGroup.clear();
    // Root is ignored, and only the program's own key maps to no group. Backslashes become
    // slashes: a key "Software\X\Y" gives the group "Software/X/Y", which QSettings treats as
    // nested groups.
    if (Key != SettingsKey) {
        for (char c : Key)
            FGroup += c == '\\' ? '/' : c;
    }
}

std::optional<TSettingValue> TQtSettingsStore::ReadValue(const std::string &Name) const
{
    const QString key = Text(FGroup.empty() ? Name : FGroup + "/" + Name);
    if (!FSettings->contains(key))
        return std::nullopt;
    const QVariant value = FSettings->value(key);
    const QString type = FSettings->value(TypeGroup + key).toString();
    // An integer type whose value does not convert falls through to text. A missing or unknown
    // type name also gives text.
    if (type == QStringLiteral("integer")) {
        bool ok = false;
        const int i = value.toInt(&ok);
        if (ok)
            return TSettingValue(static_cast<std::int32_t>(i));
    } else if (type == QStringLiteral("boolean")) {
        return TSettingValue(value.toBool());
    }
    return TSettingValue(value.toString().toStdString());
}

void TQtSettingsStore::WriteValue(const std::string &Name, const TSettingValue &Value)
{
    const QString key = Text(FGroup.empty() ? Name : FGroup + "/" + Name);
    if (const bool *b = std::get_if<bool>(&Value)) {
        FSettings->setValue(key, *b);
        FSettings->setValue(TypeGroup + key, QStringLiteral("boolean"));
    } else if (const std::int32_t *i = std::get_if<std::int32_t>(&Value)) {
        FSettings->setValue(key, *i);
        FSettings->setValue(TypeGroup + key, QStringLiteral("integer"));
    } else {
        FSettings->setValue(key, Text(std::get<std::string>(Value)));
        FSettings->setValue(TypeGroup + key, QStringLiteral("string"));
    }
    // Flushes each write at once, rather than leaving it for QSettings to save later.
    FSettings->sync();
}
