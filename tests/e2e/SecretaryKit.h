#pragma once
// SecretaryKit: what a secretary's hands do, for the end-to-end tests that drive the real main
// window and everything it opens.
//
//   TSecretary hands(mainWindow);
//   hands.Modal<TPlayerReference>([&](TPlayerReference *editor) {   // set up before the key that
//       hands.Type(QStringLiteral("Иванов"));                      // opens the window
//       hands.Key(Qt::Key_Return);                                  // the default button: saves
//   }, [&] { hands.Click(addButton); });                           // this opens it (and waits)
//
// Keys go where a person's keys go: to an open drop-down, else to the widget with the focus, else
// to the active window. Offscreen, a window that a closed dialog leaves behind is not made active
// again by the platform; Activate() does what the window manager would.
// A window whose Act ends without closing it is closed by the kit (hidden), so a failing check
// never leaves the test waiting on a modal window; Modal() fails the test when it never opened.

#include <QAbstractSpinBox>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>

#include "framework/EntryForm.h"
#include "framework/uSelectReference.h"

namespace secretary {

inline QWidget *KeyTarget()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return QApplication::activeWindow();
}

inline void Key(Qt::Key KeyCode, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QWidget *target = KeyTarget();
    QVERIFY2(target, "no widget takes the keys");
    QTest::keyClick(target, KeyCode, Modifiers);
}

// Cyrillic too, character by character.
inline void Type(const QString &Text)
{
    for (const QChar ch : Text) {
        QWidget *target = KeyTarget();
        QVERIFY2(target, "no widget takes the keys");
        QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Into one field: focus it, select what it holds, type over it.
inline void Fill(QLineEdit *Field, const QString &Text)
{
    QVERIFY(Field);
    Field->setFocus(Qt::TabFocusReason);
    Field->selectAll();
    Type(Text);
    QCOMPARE(Field->text(), Text);
}

inline void Activate(QWidget *Window)
{
    Window = Window->window();
    // An activation the platform still has queued (a dialog that just closed gives the keys back
    // to its owner) may come after ours: what counts is the window that stays active. Offscreen,
    // a window shown again after it changed owners ignores the request: it is made active as a
    // click on it would.
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (QApplication::activeWindow() == Window) {
            QCoreApplication::processEvents();
            if (QApplication::activeWindow() == Window)
                return;
        }
        if (attempt == 0) {
            Window->activateWindow();
            if (QTest::qWaitForWindowActive(Window, 100))
                continue;
        }
        QApplication::setActiveWindow(Window);
        QTest::qWait(10);
    }
    QVERIFY2(QApplication::activeWindow() == Window, qPrintable(QString::fromLatin1(Window->metaObject()->className()) +
                                                                QStringLiteral(" never became active")));
}

inline void Click(QAbstractButton *Button)
{
    QVERIFY(Button);
    QVERIFY2(Button->isEnabled(), qPrintable(Button->objectName() + QStringLiteral(" is disabled")));
    QTest::mouseClick(Button, Qt::LeftButton);
}

inline QPushButton *SaveButton(QWidget *Window)
{
    return Window->findChild<QPushButton *>(QString::fromLatin1(ConfirmButtonName));
}

// Runs Act inside the modal window of class T that Open brings up (Open returns when that window
// has closed). T's own requests may run first; the window counts once it is up and active. Another
// modal window that stays up instead (an error box nobody expected) fails the test and is hidden,
// so the test never waits on it.
template <class T> void Modal(const std::function<void(T *)> &Act, const std::function<void()> &Open)
{
    bool ran = false;
    int waits = 0;
    QPointer<QWidget> stranger;
    int strangerWaits = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        auto *window = qobject_cast<T *>(modal);
        if (!window || !window->isVisible()) {
            strangerWaits = modal && modal == stranger ? strangerWaits + 1 : 0;
            stranger = modal;
            if (strangerWaits > 500) {
                QTest::qFail(
                    qPrintable(QStringLiteral("%1 \"%2\" opened instead of %3")
                                   .arg(QString::fromLatin1(modal->metaObject()->className()), modal->windowTitle(),
                                        QString::fromLatin1(T::staticMetaObject.className()))),
                    __FILE__, __LINE__);
                modal->hide();
            }
            return;
        }
        // Not ready yet: the keys go to it once it is the active window.
        if (QApplication::activeWindow() != window) {
            if (++waits < 10)
                window->activateWindow();
            else
                QApplication::setActiveWindow(window); // as in Activate
            return;
        }
        poll.stop();
        ran = true;
        QPointer<T> guard(window);
        Act(window);
        // Hidden, a modal window's wait ends, whatever its close question would answer.
        if (guard && guard->isVisible())
            guard->hide();
    });
    poll.start();
    const QPointer<QWidget> before = QApplication::activeWindow();
    Open();
    poll.stop();
    // The window manager gives the keys back to the window the dialog was opened from.
    if (before && before->isVisible() && !QApplication::activeWindow())
        Activate(before);
    QVERIFY2(ran, qPrintable(QStringLiteral("no %1 opened").arg(QString::fromLatin1(T::staticMetaObject.className()))));
}

// The widget with the focus is the one named.
inline void At(const char *Name)
{
    QVERIFY(QApplication::focusWidget());
    QCOMPARE(QApplication::focusWidget()->objectName(), QString::fromLatin1(Name));
}

// Clicks a row of a list as a mouse does; Ctrl adds it to the rows already selected.
inline void ClickRow(QTreeWidget *List, QTreeWidgetItem *Row, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    QTest::mouseClick(List->viewport(), Qt::LeftButton, Modifiers, List->visualItemRect(Row).center());
}

// Into a field as its caption's Alt letter takes the caret there: a text selected for typing
// over, a date or time at its first part.
inline void Into(QWidget *Window, const char *Name)
{
    auto *field = Window->findChild<QWidget *>(QString::fromLatin1(Name));
    QVERIFY2(field, Name);
    if (field->hasFocus())
        field->clearFocus();
    field->setFocus(Qt::ShortcutFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
}

// A reference field's picker (F4): the search typed, Enter takes the first row found.
inline void PickInto(QWidget *Window, const char *Name, const QString &Search, const QString &Expected)
{
    Into(Window, Name);
    Modal<TfSelectReference>(
        [&](TfSelectReference *) {
            Type(Search);
            Key(Qt::Key_Return);
        },
        [] { Key(Qt::Key_F4); });
    QCOMPARE(Window->findChild<QLineEdit *>(QString::fromLatin1(Name))->text(), Expected);
}

inline void ClickChoice(QWidget *Window, const char *Group, const QString &Caption)
{
    auto *group = Window->findChild<QWidget *>(QString::fromLatin1(Group));
    QVERIFY2(group, Group);
    for (QRadioButton *button : group->findChildren<QRadioButton *>())
        if (button->text().remove(u'&') == Caption) {
            Click(button);
            return;
        }
    QFAIL(qPrintable(Caption));
}

} // namespace secretary
