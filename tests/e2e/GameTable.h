#pragma once
// GameTable: the live game window at the secretary's table, driven by keys as the secretary does:
// every event through its registration dialog, the clock set through its correction dialog.
//
//   TTable table(gameWindow, messages);    // the one-second timers held: the test ticks the engine
//   table.Match(meStart);                  // Alt+4, the match event, Enter
//   table.Ticks(300);
//   table.Goal(0, 9, 7, "1");              // team A's no. 9 from no. 7, the first wording
//   table.Score();                         // "1:0" once the scoreboard has ticked
//
// Every registration waits until its event has been delivered (the upload timer has run and no
// upload waits), so the next one starts from a quiet window, as it would at a real table.

#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

#include "SecretaryKit.h"
#include "game/GameUI.h"
#include "game/RegEventWidgets.h"
#include "game/uGame.h"
#include "game/uRegEvent.h"
#include "kit/ScriptedMessages.h"

namespace secretary {

// The live game at the secretary's table: its one-second timers held, the test ticks the engine.
struct TTable
{
    QPointer<TfGame> Game;
    TScriptedMessages *Messages;

    TTable(TfGame *Window, TScriptedMessages *Told) : Game(Window), Messages(Told)
    {
        Game->findChild<QTimer *>(QStringLiteral("GameTimer"))->stop();
        Game->findChild<QTimer *>(QStringLiteral("ClockTimer"))->stop();
    }
    TLiveGame &Live() { return Game->Live(); }
    TGameRecord &R() { return Game->Live().Game.R; }
    QString Board(const char *Element) { return Game->GameUIInstance->Element(Element)->text(); }
    QString Score() { return Board("ftop_l_cmd_a_count") + u':' + Board("ftop_l_cmd_b_count"); }
    void Ticks(int Count)
    {
        for (int i = 0; i < Count; ++i)
            Game->Tick();
    }
    // Until the upload of the last event has run and no upload waits.
    void Delivered()
    {
        QVERIFY(QTest::qWaitFor(
            [this] {
                return !Game->findChild<QTimer *>(QStringLiteral("uploadLast"))->isActive() && !Live().Events->InUpload;
            },
            10000));
    }
    // The registration dialog opened by a key on the game window, Keys typed into it; delivered.
    void Register(Qt::Key Open, Qt::KeyboardModifiers Modifiers, const std::function<void(TfRegEvents *)> &Keys)
    {
        const std::size_t rows = Live().Events->Count();
        Activate(Game);
        Modal<TfRegEvents>(
            [&](TfRegEvents *dialog) {
                // The page's first control takes the focus once the dialog is up.
                QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget()->window() == dialog);
                const int shown = Messages->Shown.size();
                Keys(dialog);
                QVERIFY2(!dialog->isVisible(), qPrintable(QStringLiteral("the registration was not sent: ") +
                                                          Messages->Shown.mid(shown).join(u'|')));
            },
            [&] { QTest::keyClick(Game, Open, Modifiers); });
        QVERIFY(Live().Events->Count() > rows);
        Delivered();
    }
    // Alt+4, the match event by its place among those allowed now.
    void Match(int Index)
    {
        Register(Qt::Key_4, Qt::AltModifier, [&](TfRegEvents *dialog) {
            auto *events = dialog->findChild<TChoiceGroup *>(QStringLiteral("rgMatchEvents"));
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(events->Button(Index)));
            Key(Qt::Key_Space);
            Key(Qt::Key_Return);
        });
    }
    // Alt+1, the team (F2/F3), the scorer's shirt number, Tab, the assistant's, Tab, the wording.
    void Goal(int Team, int Scorer, int Assistant, const QString &Wording)
    {
        Register(Qt::Key_1, Qt::AltModifier, [&](TfRegEvents *) {
            Key(Team == 0 ? Qt::Key_F2 : Qt::Key_F3);
            Type(QString::number(Scorer));
            Key(Qt::Key_Tab);
            if (Assistant)
                Type(QString::number(Assistant));
            Key(Qt::Key_Tab);
            Type(Wording);
            Key(Qt::Key_Return);
        });
    }
    // Alt+2, the team, the player (none for a team penalty), the card (F5-F8), the wording.
    void Card(int Team, int Player, Qt::Key CardKey, const QString &Wording, bool TeamPenalty = false)
    {
        Register(Qt::Key_2, Qt::AltModifier, [&](TfRegEvents *) {
            Key(Team == 0 ? Qt::Key_F2 : Qt::Key_F3);
            if (Player)
                Type(QString::number(Player));
            Key(CardKey);
            Type(Wording);
            if (TeamPenalty) {
                Key(Qt::Key_Backtab);
                Key(Qt::Key_Backtab);
                At("cbTeamPenalty");
                Key(Qt::Key_Space);
            }
            Key(Qt::Key_Return);
        });
    }
    // Alt+3, the team, the place on the rink clicked.
    void GameEvent(int Team, int Case)
    {
        Register(Qt::Key_3, Qt::AltModifier, [&](TfRegEvents *dialog) {
            Key(Team == 0 ? Qt::Key_F2 : Qt::Key_F3);
            Click(dialog->findChild<QRadioButton *>(QStringLiteral("rbCase%1").arg(Case)));
            Key(Qt::Key_Return);
        });
    }
    // Alt+6: a shot of the 12-metre series, scored or not (with the reason's number).
    void Shot(int Team, int Shooter, bool Scored)
    {
        Register(Qt::Key_6, Qt::AltModifier, [&](TfRegEvents *) {
            Key(Team == 0 ? Qt::Key_F2 : Qt::Key_F3);
            Type(QString::number(Shooter));
            Key(Qt::Key_Tab); // "Забит"
            if (!Scored)
                Key(Qt::Key_Down); // "Не забит"
            Key(Qt::Key_Space);
            if (!Scored) {
                Key(Qt::Key_Tab);
                Type(QStringLiteral("6"));
            }
            Key(Qt::Key_Return);
        });
    }
    // Ctrl+T: the game clock set as the secretary reads it off the referee's watch.
    void CorrectClock(const QString &Minutes)
    {
        Activate(Game);
        bool ran = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog || QApplication::activeWindow() != dialog)
                return;
            poll.stop();
            ran = true;
            Type(Minutes); // the minutes, selected
            Key(Qt::Key_Tab);
            Type(QStringLiteral("00"));
            Key(Qt::Key_Return);
        });
        poll.start();
        QTest::keyClick(Game, Qt::Key_T, Qt::ControlModifier);
        QVERIFY(ran);
    }
};

enum TMatchEvent
{
    meStart = 0,
    meEndFirst = 1,
    meStartSecond = 2,
    meEndSecond = 3,
    meStartOvertime1 = 6,
    meEndOvertime1 = 7,
    meStartOvertime2 = 8,
    meEndOvertime2 = 9,
    meSeries = 10,
    meEnd = 11
};
enum TRinkCase
{
    rcCornerLeft = 0,
    rcCornerRight = 1,
    rcFreeLeft = 3,
    rcFreeRight = 4,
    rcOffside = 5
};

} // namespace secretary
