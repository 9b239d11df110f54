/*
 * Writes string, integer and boolean values through TRegSettings over a TQtSettingsStore file,
 * then opens the same file in a fresh store and checks that each value comes back with its type.
 * It also checks that values written into the file by hand read only as text. A third case checks
 * that the default-constructed store writes to ZN/hockeys.conf under the user configuration
 * folder, the same file a plain QSettings for ZN and hockeys reads. In the first case the inner
 * block must close before the reading store opens, so the reload sees only what the first store
 * left in the file.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "framework/QtSettingsStore.h"

// The program's settings store on QSettings: types must survive a reload from the file.
class TestQtSettings : public QObject
{
    Q_OBJECT

  private slots:
    void typesSurviveAReload()
    {
        QTemporaryDir dir;
        // The file lives in the temporary folder and goes away with it, so repeated runs always
        // start from a missing file.
        const std::string file = (dir.path() + QStringLiteral("/hockeys.conf")).toStdString();
        {
            TQtSettingsStore store(file);
            TRegSettings settings(store);
            settings.OpenSettingsKey(SettingsRoot, SettingsKey);
            settings.WriteStringSetting("backend_path", "http://127.0.0.1:8080/");
            settings.WriteStringSetting("number_text", "12");
            settings.WriteIntegerSetting("rgKind", 2);
            settings.WriteBoolSetting("cb.Show", true);
            settings.WriteBoolSetting("cbHide", false);
        }
        TQtSettingsStore store(file);
        TRegSettings settings(store);
        settings.OpenSettingsKey(SettingsRoot, SettingsKey);
        QCOMPARE(settings.ReadStringSetting("backend_path", ""), std::string("http://127.0.0.1:8080/"));
        QCOMPARE(settings.ReadIntegerSetting("rgKind", -1), 2);
        // "number_text" was written as the string "12", so the integer read does not convert it
        // and falls back to the default -1.
        QCOMPARE(settings.ReadIntegerSetting("number_text", -1), -1);
        // A value written as a boolean is not an integer either, so this read also gives the
        // default.
        QCOMPARE(settings.ReadIntegerSetting("cb.Show", -1), -1);
        QVERIFY(settings.ReadBoolSetting("cb.Show"));
        QVERIFY(!settings.ReadBoolSetting("cbHide"));
        QCOMPARE(settings.ReadStringSetting("missing", "d"), std::string("d"));
        // The raw store is asked with the name TRegSettings actually wrote, with the point of
        // "cb.Show" replaced by an underscore.
        QVERIFY(store.ReadValue("cb_Show").has_value());
    }

    void valuesWrittenByHandAreText()
    {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/hockeys.conf");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Every value in a hand-written file is text, including port=8080.
            f.write("[General]\nbackend_path=http://example.org/\nport=8080\n");
        }
        TQtSettingsStore store(path.toStdString());
        TRegSettings settings(store);
        settings.OpenSettingsKey(SettingsRoot, SettingsKey);
        QCOMPARE(settings.ReadStringSetting("backend_path", ""), std::string("http://example.org/"));
        // Because port reads back as text, the integer read gives the default, just like
        // "number_text" in the first case.
        QCOMPARE(settings.ReadIntegerSetting("port", -1), -1);
    }

    void theProgramsStoreIsZnHockeys()
    {
        QTemporaryDir dir;
        // The XDG variable and QSettings::setPath both point the user-scope native location into
        // the temporary folder, so the default store and the plain QSettings below resolve to the
        // same file there.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
        {
            TQtSettingsStore store;
            TRegSettings settings(store);
            settings.OpenSettingsKey(SettingsRoot, SettingsKey);
            settings.WriteStringSetting("backend_path", "http://x/");
        }
        QVERIFY(QFile::exists(dir.path() + QStringLiteral("/ZN/hockeys.conf")));
        // A QSettings opened with organization ZN and application hockeys sees the value, so the
        // default store uses exactly that name.
        QSettings plain(QStringLiteral("ZN"), QStringLiteral("hockeys"));
        QCOMPARE(plain.value(QStringLiteral("backend_path")).toString(), QStringLiteral("http://x/"));
    }
};

QTEST_GUILESS_MAIN(TestQtSettings)
#include "test_qt_settings.moc"
