// The main window against the real league server: the address comes from the settings, the list
// comes over the program's own transport.

#include <QApplication>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include "framework/QtSettingsStore.h"
#include "framework/RegSettings.h"
#include "server/ServerProcess.h"
#include "shell/uMain.h"

class TestMainWindow : public QObject
{
    Q_OBJECT

  private:
    static void SetBackend(const std::string &Address)
    {
        TQtSettingsStore store;
        TRegSettings settings(store);
        settings.OpenSettingsKey(SettingsRoot, SettingsKey);
        settings.WriteStringSetting("backend_path", Address);
    }

  private slots:
    void listsTheLeagueTournaments()
    {
        hockeys::test::ServerProcess server({.demo = true});
        SetBackend(server.baseUrl());
        TfMain window;
        window.LoadTournaments();
        auto *list = window.findChild<QTreeWidget *>(QStringLiteral("tournamentList"));
        QVERIFY(list);
        QCOMPARE(list->topLevelItemCount(), 1);
        QVERIFY(list->topLevelItem(0)->text(0).startsWith(QStringLiteral("Чемпионат")));
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("statusLine"))->text(), QStringLiteral("Турниров: 1"));
    }

    void saysSoWhenTheServerDoesNotAnswer()
    {
        SetBackend("http://127.0.0.1:1/");
        TfMain window;
        window.LoadTournaments();
        QVERIFY(window.findChild<QLabel *>(QStringLiteral("statusLine"))
                    ->text()
                    .startsWith(QStringLiteral("Сервер не ответил: ")));
        QCOMPARE(window.findChild<QTreeWidget *>(QStringLiteral("tournamentList"))->topLevelItemCount(), 0);
    }
};

int main(int argc, char *argv[])
{
    // Settings go to a folder of this run only, never to the user's own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_window.moc"
