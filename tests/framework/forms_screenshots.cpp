// forms_screenshots: opens the windows of the editing framework against a demo server and saves a
// PNG of each, to look at them as a user would. Not a test; run under a real display:
//
//   HOCKEYS_SERVER=build/bin/hockeys-server xvfb-run -a -s "-screen 0 1366x768x24" \
//       build/bin/forms_screenshots /tmp/shots
//
// Each window is shown, given a moment to lay itself out, grabbed, and closed.

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <iostream>

#include "ProbeEditor.h"
#include "framework/MemoryTargets.h"
#include "framework/uSelectReference.h"
#include "framework/uSettings.h"
#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"

namespace {

QString GOut;

void Settle(int Ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void Shoot(QWidget *Window, const QString &Name)
{
    Window->show();
    Window->raise();
    Window->activateWindow();
    Settle();
    const QString file = GOut + u'/' + Name + QStringLiteral(".png");
    Window->grab().save(file);
    std::cout << file.toStdString() << "  " << Window->width() << "x" << Window->height() << "\n";
}

std::string FirstTournament()
{
    TMemoryListView list;
    RequestList(MainForm().MainHTTP(), list, "tournaments", 1, "_ID,name");
    return list.Rows.empty() ? std::string() : list.Rows[0]->Key->ID();
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    GOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(GOut);
    hockeys::test::ServerProcess server({.demo = true});
    TTestMainForm main(server.baseUrl());

    {
        TfSettings dialog;
        Shoot(&dialog, QStringLiteral("settings"));
    }
    {
        TfProbe editor(nullptr, FirstTournament(), "tournaments");
        Shoot(&editor, QStringLiteral("probe_editor"));
        editor.Name->setText(editor.Name->text() + QStringLiteral(" (правка)"));
        Shoot(&editor, QStringLiteral("probe_editor_modified"));
        main.Scripted->Answers = {true};
    }
    {
        TfProbe editor(nullptr, "no-such-record", "tournaments");
        Shoot(&editor, QStringLiteral("probe_editor_load_failed"));
    }
    {
        TfSelectReference picker(nullptr, "persons", false, true, "is_judge=1");
        Shoot(&picker, QStringLiteral("picker_referees"));
        picker.SearchEdit()->setText(QStringLiteral("ов"));
        Shoot(&picker, QStringLiteral("picker_search"));
    }
    {
        TMemoryListView applications;
        RequestList(MainForm().MainHTTP(), applications, "applies-for-tournament", 1, "_ID,name");
        TfSelectReference picker(nullptr, "applies-for-tournament.players.player;player_num", true, false,
                                 applications.Rows.at(0)->Key->ID());
        Shoot(&picker, QStringLiteral("picker_players_multi"));
    }
    return 0;
}
