#pragma once
// What the tournament window tests share: a demo server and the main window reference for each
// test, typing Cyrillic, answering the modal dialog a step opens, and reading records back.
//
//   TWindowKit kit;                                 // in init(); kit.Main->Scripted for answers
//   WhenModal<TfSelectReference>([](TfSelectReference *d) { ...; d->accept(); });
//   editor.AddTeam();                               // opens the picker; the lambda answers it
//   TJSON record = kit.Stored("tournaments", id);
//
// A modal dialog that nobody answers would hang the test: WhenModal gives up after 10 s and
// rejects whatever modal window is open, so the test fails instead.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "framework/EntryForm.h"
#include "framework/MemoryTargets.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

inline void TypeText(QWidget *Widget, const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, Widget, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// Keys go where the program would send them: an open drop-down first, else the focused widget.
inline QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    return QApplication::focusWidget();
}

// After a modal dialog closes, its owner becomes active again (the offscreen platform leaves that
// to us): keys wait for it.
inline QWidget *WaitForKeyTarget()
{
    if (!KeyTarget())
        if (QWidget *modal = QApplication::activeModalWidget())
            modal->activateWindow();
    QElapsedTimer waited;
    waited.start();
    while (!KeyTarget() && waited.elapsed() < 5000)
        QTest::qWait(10);
    if (!KeyTarget())
        qFatal("no widget has the keyboard focus");
    return KeyTarget();
}

inline void TypeKeys(const QString &Text)
{
    for (const QChar ch : Text)
        QTest::sendKeyEvent(QTest::Click, WaitForKeyTarget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

// A key pressed on the keyboard: to an open drop-down as the application routes it, otherwise
// through the window, so that shortcuts see it as they would.
inline void PressKey(Qt::Key Key, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        QTest::keyClick(popup, Key, Modifiers);
    else
        QTest::keyClick(WaitForKeyTarget()->window()->windowHandle(), Key, Modifiers);
}

inline QPushButton *SaveButtonOf(QWidget *Window)
{
    return Window->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
}

// Runs Answer on the next modal dialog of type TDialog as soon as it is shown.
template <class TDialog> void WhenModal(std::function<void(TDialog *)> Answer)
{
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [Answer, started, poll] {
        if (auto *dialog = qobject_cast<TDialog *>(QApplication::activeModalWidget()); dialog && dialog->isVisible()) {
            Answer(dialog);
            return;
        }
        if (started->elapsed() > 10000) {
            if (auto *other = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                other->reject();
            return;
        }
        QTimer::singleShot(20, *poll);
    };
    QTimer::singleShot(0, *poll);
}

struct TWindowKit
{
    std::unique_ptr<TTestMainForm> Main;

    explicit TWindowKit(const hockeys::test::ServerProcess &Server)
        : Main(std::make_unique<TTestMainForm>(Server.baseUrl()))
    {
    }

    THttpClient &Http() { return MainForm().MainHTTP(); }

    TJSON Stored(const std::string &Collection, const std::string &ID)
    {
        return RequestObject(Http(), "apiv1/" + Collection, ID);
    }

    // The rows of a list request: key, caption and further texts.
    std::vector<std::vector<std::string>> List(const std::string &Collection, const std::string &Columns,
                                               const std::string &Filters = {}, const std::string &Order = {})
    {
        TMemoryListView list;
        RequestList(Http(), list, Collection, 0, Columns, Filters, Order);
        std::vector<std::vector<std::string>> rows;
        for (const auto &row : list.Rows) {
            std::vector<std::string> values{row->Key ? row->Key->ID() : std::string(), row->Caption};
            values.insert(values.end(), row->SubItems.begin(), row->SubItems.end());
            rows.push_back(values);
        }
        return rows;
    }

    std::string Put(const std::string &Collection, const TJSON &Record)
    {
        std::string id;
        RequestPut(Http(), Collection, Record, "", "apiv1/", true, id);
        return id;
    }
};
