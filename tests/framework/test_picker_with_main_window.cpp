// The record picker's "Добавить запись ..." and "Изменить ..." through the real main window, which
// opens the collection's real editor: the saved record comes back as the picker's chosen row.

#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>

#include "framework/QtListTargets.h"
#include "framework/QtSettingsStore.h"
#include "framework/uSelectReference.h"
#include "kit/ScriptedMessages.h"
#include "references/ReferenceEditors.h"
#include "references/uSingleEntryReference.h"
#include "server/ServerProcess.h"
#include "shell/Application.h"
#include "shell/uMain.h"

namespace {

// Each character is sent as its own key click carrying that text, so the editor gets typed input
// rather than a set value.
void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Acts on the modal window of class T once it is the active modal widget.
template <class T> void WhenModal(QObject *Context, std::function<void(T *)> Act)
{
    // The editor is modal, so the trigger call below does not return until it closes; this timer,
    // owned by Context, keeps firing inside the modal's event loop every 5 ms.
    auto *poll = new QTimer(Context);
    QObject::connect(poll, &QTimer::timeout, Context, [poll, Act] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        // An active modal widget of another class, or one not yet shown, is skipped until the next
        // tick.
        if (!window || !window->isVisible())
            return;
        // The timer is stopped and released before Act, so each call acts on one window once.
        poll->stop();
        poll->deleteLater();
        Act(window);
    });
    poll->start(5);
}

// A row without a key gives an empty ID.
std::string RowID(const QTreeWidgetItem *Row)
{
    const TEntryKey *key = EntryKeyOf(Row);
    return key ? key->ID() : std::string();
}

} // namespace

class TestPickerWithMainWindow : public QObject
{
    Q_OBJECT

  private slots:
    void aRecordAddedAndChangedFromThePickerIsTheChoice()
    {
        // The server address is written to the settings in its own scope, so the main window built
        // below talks to this server.
        hockeys::test::ServerProcess server({.demo = true});
        {
            TQtSettingsStore store;
            TRegSettings settings(store);
            settings.OpenSettingsKey(SettingsRoot, SettingsKey);
            settings.WriteStringSetting("backend_path", server.baseUrl());
        }
        auto messages = std::make_unique<TScriptedMessages>();
        // The raw pointer is taken before ownership moves into the main window; it is read at the
        // end to check that no message was shown.
        TScriptedMessages *scripted = messages.get();
        TfMain main(std::move(messages));
        main.SetEditorClass("seasons", ReferenceEditorClass("seasons"));

        TfSelectReference picker(&main, "seasons", false, true, "");
        const int before = picker.FullList()->topLevelItemCount();
        picker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&picker));

        WhenModal<TSingleEntryReference>(this, [](TSingleEntryReference *Editor) {
            TypeText(Editor->findChild<QLineEdit *>(QStringLiteral("name")), QStringLiteral("2040/2041"));
            Editor->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName))->click();
        });
        picker.findChild<QAction *>(QStringLiteral("AddRecord"))->trigger();
        QCOMPARE(picker.FullList()->topLevelItemCount(), before + 1);
        const std::vector<TSelectedRow> added = picker.Selected();
        QCOMPARE(added.size(), std::size_t(1));
        QCOMPARE(added[0].Name, std::string("2040/2041"));
        // The new record is read back from the server as well as from the picker's row.
        QCOMPARE(RequestObject(main.MainHTTP(), "apiv1/seasons", added[0].ID)["name"], TJSON("2040/2041"));

        // Changed under a search: the row and its twin in the full list show the new name.
        picker.SearchEdit()->setText(QStringLiteral("2040"));
        QCOMPARE(picker.ListView()->topLevelItemCount(), 1);
        // The search leaves one visible row, which becomes current so that "EditRecord" acts on
        // it.
        picker.ListView()->setCurrentItem(picker.ListView()->topLevelItem(0));
        WhenModal<TSingleEntryReference>(this, [](TSingleEntryReference *Editor) {
            auto *name = Editor->findChild<QLineEdit *>(QStringLiteral("name"));
            TypeText(name, QStringLiteral("2040/2041 (зимний)"));
            Editor->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName))->click();
        });
        picker.findChild<QAction *>(QStringLiteral("EditRecord"))->trigger();
        // Once the search is cleared, the full list is scanned for the row whose key ID matches
        // the added record.
        picker.SearchEdit()->clear();
        QTreeWidgetItem *twin = nullptr;
        for (int i = 0; i < picker.FullList()->topLevelItemCount(); ++i)
            if (RowID(picker.FullList()->topLevelItem(i)) == added[0].ID)
                twin = picker.FullList()->topLevelItem(i);
        QVERIFY(twin);
        QCOMPARE(twin->text(0), QStringLiteral("2040/2041 (зимний)"));
        QCOMPARE(picker.Selected().at(0).Name, std::string("2040/2041 (зимний)"));
        // Any shown messages are joined with "|" into the failure text.
        QVERIFY2(scripted->Shown.isEmpty(), qPrintable(scripted->Shown.join(u'|')));
    }
};

int main(int argc, char *argv[])
{
    // Settings go to a folder of this run only, never to the user's own.
    QTemporaryDir config;
    // The variable is set before the application object is built.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    THockeysApplication app(argc, argv);
    TestPickerWithMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_picker_with_main_window.moc"
