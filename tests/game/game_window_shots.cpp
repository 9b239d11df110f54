// Pictures of the live game window and its dialogs in the middle of a game with penalties on both
// benches, for a person to look at. Not a test: run it under Xvfb at the screen size of the
// secretary's laptop and open the files.
//
//   xvfb-run -a -s "-screen 0 1366x768x24" build/bin/game_window_shots /tmp/shots
//
// Writes game.png, rosters.png, rules.png, register-<page>.png, time.png and viewer.png.

#include "GameWindowKit.h"

#include "game/uTimeCorrect.h"
#include "protocols/uEventViewer.h"

#include <QScreen>
#include <QTabWidget>

namespace {

QString Dir;

void Save(QWidget *w, const QString &name)
{
    QApplication::processEvents();
    w->grab().save(Dir + QLatin1Char('/') + name);
}

void Play(TGameWindowKit &kit)
{
    TGameRecord &r = kit.R();
    // The match as the dialog would have left it: started, goals, penalties on both benches.
    r.State = gsPlaying;
    r.TotalGameTime = 1234;
    r.PeriodTime = 1234;
    r.Team_a.Score.Score = 2;
    r.Team_b.Score.Score = 1;
    r.Team_a.Score._grad = 4;
    r.Team_b.Score._grad = 2;
    r.Team_a.Score._free = 7;
    r.Team_b.Score._timeouts = 1;
    TGameLogic &g = kit.Live().Game;
    const auto card = [&](TTeam &t, int player, std::uint32_t secs, bool team = false) {
        g.AddDeletion(t.ID.Get(), team ? std::string() : t.Players[player].ID.Get(), false, secs, r.TotalGameTime - 40);
        (team ? t.Score._pen_time_command : t.Score._pen_time_person) += static_cast<std::uint16_t>(secs);
    };
    card(r.Team_a, 3, 300);
    card(r.Team_a, 5, 600);
    card(r.Team_a, 0, 600, true);
    card(r.Team_b, 2, 300);
    for (int i = 4; i < 11; ++i)
        card(r.Team_b, i, 600); // seven more: the eighth and ninth slots spill under the bench
    kit.Ticks(3);
    // One event the league has not got yet.
    const std::string guid = kit.Live().NewGuid();
    TJSON message = CommonEventRecord(ModeCustom, r, guid);
    message["text"] = "Перерыв на уборку льда";
    kit.Live().Events->AppendEvent(guid, EventText(message));
    kit.Live().Game.NotifyFn("Удаление игрока", "Игрок 7 из команды Динамо выходит после удаления", "", 0);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    Dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    TGameWindowKit kit;
    TfGame *game = kit.Create();
    if (!game)
        return 1;
    game->setGeometry(QGuiApplication::primaryScreen()->availableGeometry());
    Play(kit);
    Save(game, QStringLiteral("game.png"));
    auto *tabs = game->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    tabs->setCurrentIndex(2);
    Save(game, QStringLiteral("rosters.png"));
    tabs->setCurrentIndex(1);
    Save(game, QStringLiteral("rules.png"));
    tabs->setCurrentIndex(0);

    for (std::size_t page = 0; page < PageCaptions.size(); ++page) {
        kit.Register(
            [&](TfRegEvents *d) {
                TGameWindowKit::Key(page == 1 ? Qt::Key_F3 : Qt::Key_F2);
                if (page == 1) {
                    TGameWindowKit::Key(Qt::Key_F7);
                    TGameWindowKit::Type(QStringLiteral("13"));
                }
                Save(d, QStringLiteral("register-%1.png").arg(page));
                d->reject();
            },
            page + 1 < PageCaptions.size() ? Qt::Key_1 + static_cast<int>(page) : Qt::Key_0, Qt::AltModifier);
    }

    TfTimeCorrect time(game);
    time.SecondsToHM(1234);
    time.show();
    Save(&time, QStringLiteral("time.png"));
    time.hide();

    TEventView view = kit.Live().Events->ViewEvent(0);
    TfEventViewer viewer(game);
    viewer.setWindowTitle(QString::fromStdString(view.Title));
    viewer.GenForm(view.Event);
    viewer.show();
    Save(&viewer, QStringLiteral("viewer.png"));
    return 0;
}
