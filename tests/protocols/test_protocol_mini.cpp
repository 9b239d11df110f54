// The short protocol editor against the real server: it shows the protocol's spectators and
// temperature, and saving sends those two members alone, so every other member of the protocol
// stays as it was.

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "ProtocolTestKit.h"
#include "kit/TestMainForm.h"
#include "protocols/uProtocolMini.h"
#include "server/ServerProcess.h"
#include "tournaments/Screenshots.h"

// Each slot starts its own demo server process and its own main form, both scoped to the slot, so
// the records each slot reads are fetched fresh from that slot's server.
class TestProtocolMini : public QObject
{
    Q_OBJECT

  private slots:
    void savesTheTwoMembersAndLeavesTheRest()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        // The first protocol in ascending num order. at(0) throws when the list is empty, which
        // fails the slot instead of opening an editor without an identifier.
        const std::string id = ListIDs("protocols", {}, "num=asc").at(0);
        // The whole record is kept so that the end of the slot can check that no member other than
        // the two edited ones changed.
        const TJSON before = ReadRecord("protocols", id);

        TfProtocolMini editor(main.Window(), id);
        QCOMPARE(editor.windowTitle(), QStringLiteral("Настройки протокола"));
        // The editor reads both values from the record in its constructor, before it is shown.
        QCOMPARE(editor.Spectators()->value(), before["play_spectators_cnt"].get<int>());
        QCOMPARE(editor.Temp()->value(), before["play_temp"].get<int>());
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        // Loading the record must not count as a change, or closing the editor would ask whether
        // to leave without saving.
        QVERIFY(!editor.Modify());
        Screenshot(QStringLiteral("protocol_mini"));

        // As the secretary does it: the field is selected on entry, the new value typed over it,
        // Tab to the next, Enter saves.
        editor.Spectators()->setFocus();
        editor.Spectators()->selectAll();
        QTest::keyClicks(editor.Spectators(), "350");
        QTest::keyClick(editor.Spectators(), Qt::Key_Tab);
        // Tab must lead straight from the spectators box to the temperature box.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(editor.Temp()));
        editor.Temp()->selectAll();
        // The temperature accepts values below zero, so "-5" typed over the selection becomes -5.
        QTest::keyClicks(editor.Temp(), "-5");
        QVERIFY(editor.Modify());
        QTest::keyClick(editor.Temp(), Qt::Key_Return);
        // QTRY_VERIFY polls, because the window may close only after the save request has been
        // answered.
        QTRY_VERIFY(!editor.isVisible());
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QVERIFY2(main.Errors.isEmpty(), qPrintable(main.Errors.join('\n')));

        // RequestText holds the body of the last request sent by the main HTTP client, and the
        // save is the last request here.
        const TJSON sent = ParseJSON(main.MainHTTP().RequestText);
        // Exactly these two members, in this order, and nothing else.
        QCOMPARE(MemberNames(sent), (std::vector<std::string>{"play_spectators_cnt", "play_temp"}));
        TJSON after = ReadRecord("protocols", id);
        QCOMPARE(after["play_spectators_cnt"].get<int>(), 350);
        QCOMPARE(after["play_temp"].get<int>(), -5);
        // The expected record is the snapshot with only the two new values. Comparing indented
        // text makes any other changed member show up as a readable difference.
        TJSON expected = before;
        expected["play_spectators_cnt"] = 350;
        expected["play_temp"] = -5;
        QCOMPARE(Q(JSONIndented(after)), Q(JSONIndented(expected)));
    }

    void cancelSendsNothing()
    {
        hockeys::test::ServerProcess server({.demo = true});
        TTestMainForm main(server.baseUrl());
        // The second protocol in num order, so the demo data must hold at least two.
        const std::string id = ListIDs("protocols", {}, "num=asc").at(1);
        const TJSON before = ReadRecord("protocols", id);
        TfProtocolMini editor(main.Window(), id);
        editor.show();
        // Setting a value marks the editor as changed, so Escape asks a question instead of
        // closing silently.
        editor.Temp()->setValue(30);
        // The scripted dialog pops its answers in order. Answering true to the one question closes
        // the editor unsaved.
        main.Scripted->Answers = {true}; // leave without saving
        QTest::keyClick(&editor, Qt::Key_Escape);
        QTRY_VERIFY(!editor.isVisible());
        // Exactly one question was asked, so Escape neither closed the editor unasked nor asked
        // twice.
        QCOMPARE(main.Scripted->Questions.size(), 1);
        QCOMPARE(Q(JSONIndented(ReadRecord("protocols", id))), Q(JSONIndented(before)));
    }
};

int main(int argc, char *argv[])
{
    // The QApplication must exist before any widget is built. qExec then runs each private slot in
    // turn.
    QApplication app(argc, argv);
    TestProtocolMini test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_protocol_mini.moc"
