// The live game window in a process of its own, registering event after event through its dialog
// until someone kills it (test_game_killed does, with SIGKILL, at moments of its choosing).
//
//   HOCKEYS_DRIVE_SERVER=http://127.0.0.1:<port>/   the league's server
//   HOCKEYS_DRIVE_MODE=create|resume                create: a new game of HOCKEYS_DRIVE_PROTOCOL,
//   HOCKEYS_DRIVE_PROTOCOL=<_ID>                    started; resume: game.bin picked up
//   game_kill_driver                                (in the folder where game.bin is to be)
//
// Standard output, one line each, flushed at once:
//   READY                the window is up and the game is running
//   REGISTERED {GUID}    the event's dialog has closed with the event in the list: for the secretary
//                        it is registered (said at once, before its upload has even started)
// Offscreen, with a clock of its own; it stops by itself after a few hundred events.

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <string>

#include "GameTable.h"
#include "game/Clock.h"
#include "game/uGame.h"
#include "kit/TestMainForm.h"

using namespace secretary;

namespace {

std::string Env(const char *Name)
{
    return qEnvironmentVariable(Name).toStdString();
}

void Say(const std::string &Line)
{
    std::printf("%s\n", Line.c_str());
    std::fflush(stdout);
}

} // namespace

class TGameKillDriver : public QObject
{
    Q_OBJECT

  private slots:
    void registerUntilKilled()
    {
        TTestMainForm main(Env("HOCKEYS_DRIVE_SERVER"));
        TManualClock clock{IClock::TimePoint{std::chrono::seconds{1'800'000'000}}};
        TfGame::Clock = &clock;
        const bool create = Env("HOCKEYS_DRIVE_MODE") == "create";
        TfGame *game = create ? TfGame::CreateGame(nullptr, Env("HOCKEYS_DRIVE_PROTOCOL"))
                              : TfGame::PickupGame(nullptr, "game.bin");
        QVERIFY2(game, qPrintable(main.Scripted->Shown.join(u'|')));
        game->show();
        TTable table(game, main.Scripted);
        if (create)
            table.Match(meStart);
        Say("READY");

        const TTeam &a = table.R().Team_a;
        for (int event = 0; event < 600; ++event) {
            table.Ticks(3);
            clock.Advance(std::chrono::seconds(3));
            // Said the moment "Отправить" has closed the dialog, so that a kill while the upload
            // runs finds the event registered.
            std::string guid;
            const std::size_t rows = table.Live().Events->Count();
            const auto registered = [&](TfRegEvents *dialog) { guid = dialog->Registration().GUIDSTR; };
            const auto sent = [&](TfRegEvents *dialog) {
                if (!dialog->isVisible() && table.Live().Events->Count() > rows)
                    Say("REGISTERED " + guid);
            };
            switch (event % 3) {
            case 0: // a corner of team A
                table.Register(Qt::Key_3, Qt::AltModifier, [&](TfRegEvents *dialog) {
                    registered(dialog);
                    Key(Qt::Key_F2);
                    Key(Qt::Key_Space);
                    Key(Qt::Key_Return);
                    sent(dialog);
                });
                break;
            case 1: // a goal of team A's eighth player, with the ninth's assist
                table.Register(Qt::Key_1, Qt::AltModifier, [&](TfRegEvents *dialog) {
                    registered(dialog);
                    Key(Qt::Key_F2);
                    Type(QString::number(a.Players[7].Num));
                    Key(Qt::Key_Tab);
                    Type(QString::number(a.Players[8].Num));
                    Key(Qt::Key_Tab);
                    Type(QStringLiteral("1"));
                    Key(Qt::Key_Return);
                    sent(dialog);
                });
                break;
            default: // a free message
                table.Register(Qt::Key_0, Qt::AltModifier, [&](TfRegEvents *dialog) {
                    registered(dialog);
                    Type(QStringLiteral("Сообщение %1").arg(event));
                    Key(Qt::Key_Return, Qt::ControlModifier);
                    sent(dialog);
                });
            }
            if (QTest::currentTestFailed())
                return;
        }
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    TGameKillDriver driver;
    return QTest::qExec(&driver, argc, argv);
}

#include "game_kill_driver.moc"
