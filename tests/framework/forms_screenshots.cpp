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
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <iostream>

#include "ProbeEditor.h"
#include "framework/MemoryTargets.h"
#include "framework/uSelectReference.h"
#include "framework/uSettings.h"
#include "references/StatisticsPage.h"
#include "references/uPlayerReference.h"
#include "references/uSingleEntryReference.h"
#include "references/uTeamReference.h"

#include "kit/TestMainForm.h"
#include "server/ServerProcess.h"
#include <QCheckBox>
#include <QImage>
#include <QTabWidget>

namespace {

// Output directory for every PNG. main sets it before the first Shoot, and both Shoot and the
// saving lambda build their file paths from it.
QString GOut;

// Runs a nested event loop for Ms milliseconds, so pending layout, paint and server-driven updates
// are processed. A sleep would block the loop and nothing would be drawn. The default is 150 ms.
void Settle(int Ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(Ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Show, raise and activate come first, then Settle, so the grab sees a finished layout. The file
// is GOut/Name.png, and its path and the window size are printed. The window stays shown; it
// closes when its object goes out of scope.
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

// Asks for one tournament row with only _ID and name. With no rows it returns an empty ID, which
// opens the probe editor as a new record instead.
std::string FirstTournament()
{
    TMemoryListView list;
    RequestList(MainForm().MainHTTP(), list, "tournaments", 1, "_ID,name");
    return list.Rows.empty() ? std::string() : list.Rows[0]->Key->ID();
}

} // namespace

int main(int argc, char *argv[])
{
    // The application object must exist before any widget, timer or nested event loop below.
    QApplication app(argc, argv);
    // The first argument is the output directory; without one, /tmp/shots is used. mkpath creates
    // it, parents included.
    GOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots");
    QDir().mkpath(GOut);
    // The demo server and the main form live until main returns. The blocks below reach the server
    // through MainForm(), so both must be built first.
    hockeys::test::ServerProcess server({.demo = true});
    TTestMainForm main(server.baseUrl());

    {
        // Each block scopes its windows, so one window is destroyed, and closed, before the next
        // opens.
        TfSettings dialog;
        Shoot(&dialog, QStringLiteral("settings"));
    }
    {
        TfProbe editor(nullptr, FirstTournament(), "tournaments");
        Shoot(&editor, QStringLiteral("probe_editor"));
        // Changing the loaded name after the load marks the editor as modified, so the second shot
        // shows the title mark.
        editor.Name->setText(editor.Name->text() + QStringLiteral(" (правка)"));
        Shoot(&editor, QStringLiteral("probe_editor_modified"));
        // The busy strip, caught while the save waits for the server.
        QTimer::singleShot(0, &editor, [&editor] {
            editor.grab().save(GOut + QStringLiteral("/probe_editor_saving.png"));
            std::cout << (GOut + QStringLiteral("/probe_editor_saving.png")).toStdString() << "\n";
        });
        // PutEntry waits for the server with events still running. The zero-delay timer above
        // therefore fires inside that wait and grabs the window mid-save.
        editor.PutEntry();
    }
    {
        // An ID the server does not know gives the load-failed view, with saving switched off.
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
        // at(0) throws std::out_of_range if the demo data has no applications, which ends the
        // whole run. The same holds for the judges, teams and stadiums blocks below.
        TfSelectReference picker(nullptr, "applies-for-tournament.players.player;player_num", true, false,
                                 applications.Rows.at(0)->Key->ID());
        Shoot(&picker, QStringLiteral("picker_players_multi"));
    }
    {
        TPlayerReference editor(nullptr, "", "persons");
        Shoot(&editor, QStringLiteral("person_new"));
        // A plain 300x400 image is written to disk. It is queued in Scripted->Files as the answer
        // to the file choice that the ToolButton1 click asks for.
        QImage photo(300, 400, QImage::Format_RGB32);
        photo.fill(QColor(0x90, 0xb0, 0xd0));
        photo.save(GOut + QStringLiteral("/photo.png"));
        main.Scripted->Files = {GOut + QStringLiteral("/photo.png")};
        editor.findChild<QToolButton *>(QStringLiteral("ToolButton1"))->click();
        editor.ParseFullName(QStringLiteral("Константинопольский Александр Вячеславович"));
        editor.findChild<QCheckBox *>(QStringLiteral("is_judge"))->setChecked(true);
        Shoot(&editor, QStringLiteral("person_new_judge_photo"));
        // A Yes is queued for the unsaved-changes question that this modified editor can raise
        // when it closes at the end of the block.
        main.Scripted->Answers = {true};
    }
    {
        TMemoryListView judges;
        RequestList(MainForm().MainHTTP(), judges, "persons", 1, "_ID,name", "is_judge=1");
        // A stats host is stored and the URL opener is replaced by one that does nothing. The
        // statistics page can then be shown without anything opening outside the program.
        main.Settings().WriteStringSetting("stats_host", "http://stats.example");
        SetUrlOpener([](const QString &) {});
        TPlayerReference editor(nullptr, judges.Rows.at(0)->Key->ID(), "persons");
        Shoot(&editor, QStringLiteral("person_existing"));
        // Tab index 1 is shot as the statistics view.
        editor.findChild<QTabWidget *>()->setCurrentIndex(1);
        Shoot(&editor, QStringLiteral("person_statistics"));
    }
    {
        TMemoryListView teams;
        RequestList(MainForm().MainHTTP(), teams, "teams", 1, "_ID,name");
        TTeamReference editor(nullptr, teams.Rows.at(0)->Key->ID(), "teams");
        Shoot(&editor, QStringLiteral("team_existing"));
        TTeamReference fresh(nullptr, "", "teams");
        Shoot(&fresh, QStringLiteral("team_new"));
    }
    {
        TMemoryListView stadiums;
        RequestList(MainForm().MainHTTP(), stadiums, "stadiums", 1, "_ID,name");
        TSingleEntryReference editor(nullptr, stadiums.Rows.at(0)->Key->ID(), "stadiums");
        Shoot(&editor, QStringLiteral("single_stadium"));
    }
    return 0;
}
