#pragma once
// GameWindowKit: what the live game window tests share.
//
//   TGameWindowKit kit;                       // demo server, main form, clock, fresh working folder
//   TfGame *game = kit.Create();              // CreateGame on the first demo protocol, shown, timers held
//   kit.Register([&](TfRegEvents *d) { kit.Key(Qt::Key_F2); ... kit.Key(Qt::Key_Return); });
//   kit.Ticks(300);                           // the game timer, by hand
//   kit.WaitUploads();                        // until the upload-last timer has run and no upload waits
//
// The working folder is a fresh temporary one, so game.bin is written there. The game timer and
// the wall-clock timer are stopped once the window is up: the test ticks the engine itself, so
// nothing depends on how fast the machine is. The upload-last timer keeps running (100 ms, once);
// tests wait for its outcome, never for a time.
// Keys go to the widget that has the focus, as a person's keys do. A registration whose keys end
// without closing the dialog (a check message, a failed step) is closed by the kit, so a failing
// test never hangs on a modal dialog.

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>

#include "game/EventListView.h"
#include "game/GameFile.h"
#include "game/GameUI.h"
#include "game/RegEventWidgets.h"
#include "game/uGame.h"
#include "game/uRegEvent.h"
#include "kit/TestMainForm.h"
#include "server/ApiClient.h"
#include "server/ServerProcess.h"

struct TWorkingFolder
{
    std::filesystem::path Path;
    QString Previous = QDir::currentPath();
    TWorkingFolder()
    {
        std::random_device rd;
        Path = std::filesystem::temp_directory_path() / ("hockeys-game-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(Path);
        QDir::setCurrent(QString::fromStdString(Path.string()));
    }
    ~TWorkingFolder()
    {
        QDir::setCurrent(Previous);
        std::error_code ec;
        std::filesystem::remove_all(Path, ec);
    }
    std::string Bin() const { return (Path / "game.bin").string(); }
};

struct TGameWindowKit
{
    hockeys::test::ServerProcess Server{{.demo = true}};
    hockeys::test::ApiClient Api{Server};
    TTestMainForm Main{Server.baseUrl()};
    TWorkingFolder Folder;
    TManualClock Clock{IClock::TimePoint{std::chrono::seconds{1'800'000'000}}};
    std::string ProtocolID;
    QPointer<TfGame> Game;
    int FinalCalls = 0;
    bool FinalAnswer = true;

    TGameWindowKit()
    {
        ProtocolID = Api.List("protocols", "&&orderBy[num]=asc", "_ID").parsed()[0][0];
        TfGame::Clock = &Clock;
        TfGame::FinalProtocolHook = [this](QWidget *, const std::string &, std::uint32_t, std::uint32_t,
                                           std::uint32_t) {
            ++FinalCalls;
            return FinalAnswer;
        };
    }
    ~TGameWindowKit()
    {
        if (Game) {
            Game->setAttribute(Qt::WA_DeleteOnClose, false);
            delete Game;
        }
        TfGame::Clock = &SystemClock();
    }

    TfGame *Show(TfGame *game)
    {
        Game = game;
        if (!game)
            return nullptr;
        game->findChild<QTimer *>(QStringLiteral("GameTimer"))->stop();
        game->findChild<QTimer *>(QStringLiteral("ClockTimer"))->stop();
        game->show();
        game->activateWindow();
        if (!QTest::qWaitForWindowActive(game))
            return nullptr;
        return game;
    }
    TfGame *Create() { return Show(TfGame::CreateGame(nullptr, ProtocolID)); }
    TfGame *Pickup() { return Show(TfGame::PickupGame(nullptr, "game.bin")); }

    TLiveGame &Live() { return Game->Live(); }
    TGameRecord &R() { return Game->Live().Game.R; }
    QString Text(const char *element) { return Game->GameUIInstance->Element(element)->text(); }

    void Ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            Game->Tick();
    }

    // Sends a key to whatever has the focus now.
    static void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QWidget *target = QApplication::focusWidget();
        if (!target)
            target = QApplication::activeWindow();
        QTest::keyClick(target, static_cast<Qt::Key>(key), mods);
    }
    static void Type(const QString &text)
    {
        for (QChar c : text) {
            QWidget *target = QApplication::focusWidget();
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    static TfRegEvents *Dialog() { return qobject_cast<TfRegEvents *>(QApplication::activeModalWidget()); }

    // Opens the registration dialog with `open` (keys on the game window) and runs `keys` in it.
    void Register(const std::function<void(TfRegEvents *)> &keys, int open = Qt::Key_Return,
                  Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        Activate();
        bool ran = false;
        WhenModal(
            [&](QWidget *d) {
                // The page's first control takes the focus once the dialog is up.
                QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == d);
                if (auto *dialog = qobject_cast<TfRegEvents *>(d)) {
                    ran = true;
                    keys(dialog);
                }
            },
            [&] { QTest::keyClick(Game, static_cast<Qt::Key>(open), mods); });
        QVERIFY2(ran, "the registration dialog did not open");
    }

    // The game window takes the keys again, as after a dialog closed.
    void Activate()
    {
        Game->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Game));
    }

    // Runs `open` (which shows some modal dialog) and `keys` inside that dialog; the dialog is closed
    // afterwards if the keys left it open.
    static void Modal(const std::function<void()> &open, const std::function<void(QWidget *)> &keys)
    {
        bool ran = false;
        WhenModal(
            [&](QWidget *d) {
                ran = true;
                keys(d);
            },
            open);
        QVERIFY2(ran, "no dialog opened");
    }

    // Runs `keys` once a modal dialog is up and active; `open` is what brings it up. The dialog may
    // do its own work first (a picker reads its rows, its requests turning the event loop), so the
    // kit looks for it until `open` returns rather than once.
    static void WhenModal(const std::function<void(QWidget *)> &keys, const std::function<void()> &open)
    {
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            QWidget *d = QApplication::activeModalWidget();
            if (!d || !d->isVisible() || !d->isActiveWindow())
                return;
            poll.stop();
            keys(d);
            if (auto *left = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                left->reject();
        });
        poll.start();
        open();
        poll.stop();
    }

    // Sets the game clock through the clock's correction dialog (Ctrl+T), as the secretary does.
    void CorrectClock(const QString &minutes, const QString &seconds)
    {
        Activate();
        Modal([this] { QTest::keyClick(Game, Qt::Key_T, Qt::ControlModifier); },
              [&](QWidget *) {
                  Type(minutes); // the minutes field has the focus, its text selected
                  Key(Qt::Key_Tab);
                  Type(seconds);
                  Key(Qt::Key_Return);
              });
    }

    // Until the upload-last timer has run and no upload waits any more.
    bool WaitUploads()
    {
        const auto idle = [this] {
            auto *timer = Game->findChild<QTimer *>(QStringLiteral("uploadLast"));
            return !timer->isActive() && !Live().Events->InUpload;
        };
        return QTest::qWaitFor(idle, 10000);
    }

    // The record of the event registered last, as the game file holds it.
    TJSON LastEvent()
    {
        TJSON last;
        for (const TBlockInfo &b : Live().MainGameStream->ReadBlocks().Blocks)
            if (b.BlockType == btAction || b.BlockType == btDelivered)
                last = TJSON::parse(b.Text);
        return last;
    }

    std::size_t ServerEvents()
    {
        return Api.List("stats_events", "&filters[protocol]=" + ProtocolID + "&", "_ID").parsed().size();
    }
};
