// The window tests' stand-in for the main window reference: it must reach the real server through
// the program's own transport and report failures the way the main window does.

#include <QApplication>
#include <QTest>

#include "framework/MemoryTargets.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

class TestMainFormKit : public QObject
{
    Q_OBJECT

  private slots:
    void reachesTheServerAndRecordsFailures()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        QCOMPARE(&MainForm(), static_cast<TMainForm *>(&main));

        TMemoryListView seasons;
        RequestList(MainForm().MainHTTP(), seasons, "seasons", 1, "_ID,name", {}, "name=asc");
        QVERIFY(seasons.Rows.size() > 0);
        QVERIFY(main.Errors.isEmpty());

        RequestList(MainForm().MainHTTP(), seasons, "no-such-collection", 1, "_ID,name");
        QCOMPARE(main.Errors.size(), 1);

        main.Scripted->Answers = {true};
        QVERIFY(MainForm().Messages().Ask(nullptr, QStringLiteral("Создать ?")));
        QVERIFY(!MainForm().Messages().Ask(nullptr, QStringLiteral("Удалить ?")));
        QCOMPARE(main.Scripted->Unanswered, QStringList{QStringLiteral("Удалить ?")});
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TestMainFormKit test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_main_form_kit.moc"
