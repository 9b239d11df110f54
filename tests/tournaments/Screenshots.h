#pragma once
// Screenshots of the windows under test, for looking at them: with HOCKEYS_SCREENSHOTS set to a
// folder, Screenshot("name") saves the whole screen (drop-downs and dialogs included) there as
// name.png. Run the window tests under a real X server for that:
//   HOCKEYS_SCREENSHOTS=/tmp/shots QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1366x768x24" build/bin/<test>
// Without the variable it does nothing, so the tests stay silent offscreen.

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

inline void Screenshot(const QString &Name)
{
    const QString dir = qEnvironmentVariable("HOCKEYS_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QTest::qWait(150); // let the last paint reach the screen
    QDir().mkpath(dir);
    QGuiApplication::primaryScreen()->grabWindow(0).save(dir + QStringLiteral("/") + Name + QStringLiteral(".png"));
}
