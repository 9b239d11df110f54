// The event viewer's window: a row per member, nothing that can be changed.

#include "CardEvent.h"

#include "protocols/uEventViewer.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

class TestEventViewer : public QObject
{
    Q_OBJECT

  private slots:
    void showsEveryMemberAndChangesNothing()
    {
        TfEventViewer viewer;
        viewer.setWindowTitle(QStringLiteral("Событие: {0F6B1A8E-52C3-4B8E-9D1F-7A2C3E4B5D60} - Отправлено"));
        viewer.GenForm(CardEvent());
        QCOMPARE(viewer.CollectionName(), std::string("events"));
        QStringList names;
        for (const auto &d : viewer.Definitions()) {
            names << QString::fromStdString(d.Name);
            QVERIFY(!d.Control->isEnabled());
        }
        QCOMPARE(names.first(), QStringLiteral("GUID"));
        QCOMPARE(names.size(), 18);
        QCOMPARE(viewer.findChild<QCheckBox *>(QStringLiteral("team_penalty"))->isChecked(), true);
        QCOMPARE(viewer.findChild<QLineEdit *>(QStringLiteral("time"))->text(), QStringLiteral("754"));
        QCOMPARE(viewer.findChild<QWidget *>(QStringLiteral("player"))->findChild<QLineEdit *>()->text(),
                 QStringLiteral("Кузнецов Илья"));
        QCOMPARE(viewer.findChild<QLabel *>(QStringLiteral("note"))->text(), QStringLiteral("<NULL>"));
        for (QLabel *label : viewer.findChildren<QLabel *>())
            if (label->text() == QStringLiteral("form:"))
                QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
    }
};

QTEST_MAIN(TestEventViewer)
#include "test_event_viewer.moc"
