// The event viewer's window: a row per member, nothing that can be changed.

#include "CardEvent.h"

#include "kit/TestMainForm.h"
#include "protocols/uEventViewer.h"
#include "tournaments/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// The viewer is given its event straight from CardEvent() through GenForm, so this test starts no
// server and the main window reference only needs an address to exist.
class TestEventViewer : public QObject
{
    Q_OBJECT

  private slots:
    void showsEveryMemberAndChangesNothing()
    {
        TTestMainForm main("http://127.0.0.1:9/");
        TfEventViewer viewer;
        viewer.setWindowTitle(QStringLiteral("Событие: {0F6B1A8E-52C3-4B8E-9D1F-7A2C3E4B5D60} - Отправлено"));
        viewer.GenForm(CardEvent());
        QCOMPARE(viewer.CollectionName(), std::string("events"));
        QStringList names;
        // Each form definition's Name is also the objectName of its widget, so findChild finds the
        // row's control by it; every one of them must be disabled, which is how the viewer keeps
        // the event unchangeable.
        for (const TFormDefinition &d : viewer.JsonDef()) {
            names << QString::fromStdString(d.Name);
            QVERIFY(!viewer.findChild<QWidget *>(QString::fromStdString(d.Name))->isEnabled());
        }
        QCOMPARE(names.first(), QStringLiteral("GUID"));
        // Eighteen names, one for each member of CardEvent, in the order the event lists them,
        // beginning with GUID.
        QCOMPARE(names.size(), 18);
        QCOMPARE(viewer.findChild<QCheckBox *>(QStringLiteral("team_penalty"))->isChecked(), true);
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("time"))->text(), QStringLiteral("754"));
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("player"))->text(), QStringLiteral("Кузнецов Илья"));
        // A reference holding only "_ID" shows the identifier in angle brackets: {"_ID": "t-42"}
        // becomes "<t-42>", while player, which has a name, shows the name.
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("tournament"))->text(), QStringLiteral("<t-42>"));
        QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("note"))->text(), QStringLiteral("<NULL>"));
        // Only the "form:" caption is checked for the pointing-hand cursor; other captions may
        // have any cursor.
        for (QLabel *label : viewer.findChildren<QLabel *>())
            if (label->text() == QStringLiteral("form:"))
                QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        viewer.show();
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        Screenshot(QStringLiteral("event_viewer"));
        // Nothing to save: Enter closes it as Escape does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &viewer, Qt::Key_Return);
        QVERIFY(!viewer.isVisible());
    }
};

QTEST_MAIN(TestEventViewer)
#include "test_event_viewer.moc"
