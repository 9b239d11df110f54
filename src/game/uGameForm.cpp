// The live game window's controls: how they are laid out, named, reached by the keyboard and wired.
// What they do is in uGame.cpp.

#include "game/uGame.h"

#include "game/EventListView.h"
#include "game/GameRosters.h"
#include "game/GameUI.h"
#include "game/NoticeBar.h"
#include "game/uRegEvent.h"
#include "shell/MainForm.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// What the bottom line tells: every key of the window, so the secretary can find them.
inline constexpr const char *KeysHint = "Enter — событие;  Alt+1…6, Alt+0 — страница события;  Ctrl+T — время;  "
                                        "Ctrl+R — отправить недоставленные;  Ctrl+P — печать;  Esc — скрыть "
                                        "уведомление";

// Adds a toolbar action whose tooltip ends with its key in the platform's own notation, for
// example "Зрители и температура (Ctrl+U)" outside macOS.
QAction *ToolAction(QToolBar *tools, const QString &text, const QKeySequence &key, const QString &tip)
{
    QAction *action = tools->addAction(text);
    // Tool buttons drop a trailing "..." from their captions unless told the text to show.
    action->setIconText(text);
    action->setShortcut(key);
    action->setToolTip(tip + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QLatin1Char(')'));
    return action;
}

// A titled group box owned by parent; the caller gives it its layout.
QGroupBox *Box(const QString &title, QWidget *parent)
{
    return new QGroupBox(title, parent);
}

} // namespace

// Needs GameUIInstance set beforehand, since the scoreboard, bench, state and stats labels are
// created through it. The timers are only created and connected here, not started. The spinner's
// handler dereferences FLive whenever it fires.
void TfGame::BuildWindow()
{
    // A fixed toolbar, so the two protocol commands stay where the secretary expects them.
    auto *tools = addToolBar(QStringLiteral("Протокол"));
    tools->setObjectName(QStringLiteral("ToolBar1"));
    tools->setMovable(false);
    QAction *settings = ToolAction(tools, QStringLiteral("Установки протокола ..."), QKeySequence(Qt::CTRL | Qt::Key_U),
                                   QStringLiteral("Зрители и температура"));
    settings->setObjectName(QStringLiteral("actSettings"));
    QAction *print = ToolAction(tools, QStringLiteral("Печатать протокол"), QKeySequence(Qt::CTRL | Qt::Key_P),
                                QStringLiteral("Предварительный просмотр протокола"));
    print->setObjectName(QStringLiteral("actPrint"));
    connect(settings, &QAction::triggered, this, &TfGame::EditSettings);
    connect(print, &QAction::triggered, this, &TfGame::Print);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(6, 4, 6, 6);
    // The notice bar sits above the tabs; Escape (bound below) hides it.
    FNotice = new TNoticeBar(central);
    layout->addWidget(FNotice);

    FTabs = new QTabWidget(central);
    FTabs->setObjectName(QStringLiteral("PageControl1"));
    auto *recorder = new QWidget(FTabs);
    recorder->setObjectName(QStringLiteral("tsRegistrator"));
    auto *grid = new QGridLayout(recorder);
    grid->setContentsMargins(4, 4, 4, 4);

    auto *teams = Box(QStringLiteral("Команды"), recorder);
    auto *teamLine = new QWidget(teams);
    teamLine->setObjectName(QStringLiteral("pnlTeams"));
    (new QVBoxLayout(teams))->addWidget(teamLine);
    // The team labels are created by GameUIInstance inside teamLine, not in this file.
    GameUIInstance->VisualCreateAndSetTopLabels(teamLine);
    auto *clockBox = Box(QStringLiteral("Текущее время:"), recorder);
    FWallClock = new QLabel(clockBox);
    FWallClock->setObjectName(QStringLiteral("lblCurrentTime"));
    QFont clockFont = FWallClock->font();
    clockFont.setPointSizeF(20);
    clockFont.setBold(true);
    FWallClock->setFont(clockFont);
    FWallClock->setAlignment(Qt::AlignCenter);
    (new QVBoxLayout(clockBox))->addWidget(FWallClock);
    // Grid: row 0 has the teams across columns 0–1 and the clock in column 2. The bench spans rows
    // 1–2 of column 0, the state sits at row 1 and the events at row 2 of column 1, and the stats
    // span rows 1–2 of column 2.
    grid->addWidget(teams, 0, 0, 1, 2);
    grid->addWidget(clockBox, 0, 2);

    auto *bench = Box(QStringLiteral("Скамья удаленных"), recorder);
    bench->setObjectName(QStringLiteral("gbBench"));
    auto *benchInside = new QWidget(bench);
    (new QVBoxLayout(bench))->addWidget(benchInside);
    GameUIInstance->VisualCreateAndSetPnLabels(benchInside);
    grid->addWidget(bench, 1, 0, 2, 1);

    auto *state = new QWidget(recorder);
    state->setObjectName(QStringLiteral("pnlState"));
    GameUIInstance->VisualCreateAndSetStateLabels(state);
    // A click on the time labels does the same as Ctrl+T.
    GameUIInstance->AssignClickEventForTime([this] { ClickTime(); });
    state->setToolTip(QStringLiteral("Щелчок по часам или Ctrl+T — корректировка времени"));
    grid->addWidget(state, 1, 1);

    auto *eventsBox = Box(QStringLiteral("События игры"), recorder);
    FEvents = new TEventListView(eventsBox);
    FEvents->setObjectName(QStringLiteral("lvEvents"));
    FResend = new QPushButton(QStringLiteral("Отправить на сервер недоставленные данные ..."), eventsBox);
    FResend->setObjectName(QStringLiteral("btnResend"));
    // The resend button does not act as a default button, leaving Enter to the window's register
    // shortcut.
    FResend->setAutoDefault(false);
    FResend->setToolTip(QStringLiteral("Ctrl+R"));
    auto *eventsLayout = new QVBoxLayout(eventsBox);
    eventsLayout->addWidget(FEvents, 1);
    eventsLayout->addWidget(FResend, 0, Qt::AlignRight);
    grid->addWidget(eventsBox, 2, 1);
    connect(FResend, &QPushButton::clicked, this, &TfGame::ResendUndelivered);
    // The list's own commands: in its context menu (the menu key opens it) and on its keys.
    FView = new QAction(QStringLiteral("Открыть событие ..."), FEvents);
    FView->setObjectName(QStringLiteral("actViewEvent"));
    FView->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    FView->setShortcutContext(Qt::WidgetShortcut);
    FEvents->addAction(FView);
    // Opens the current row only; with no current index (an empty list) the key does nothing.
    connect(FView, &QAction::triggered, this, [this] {
        const QModelIndex current = FEvents->currentIndex();
        if (current.isValid())
            ViewEvent(current.row());
    });
    FRemove = new QAction(QStringLiteral("Удалить события ..."), FEvents);
    FRemove->setObjectName(QStringLiteral("actRemoveEvents"));
    FRemove->setShortcut(QKeySequence(Qt::Key_Delete));
    FRemove->setShortcutContext(Qt::WidgetShortcut);
    FEvents->addAction(FRemove);
    connect(FRemove, &QAction::triggered, this, &TfGame::RemoveSelectedEvents);
    // A double click opens the row that was clicked, which may differ from the current one.
    connect(FEvents, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) { ViewEvent(i.row()); });

    auto *stats = Box(QStringLiteral("Статистика матча"), recorder);
    auto *statsInside = new QWidget(stats);
    (new QVBoxLayout(stats))->addWidget(statsInside);
    GameUIInstance->VisualCreateAndSetStats(statsInside);
    grid->addWidget(stats, 1, 2, 2, 1);
    // Only column 1 and row 2 stretch, so extra space goes to the event list while the side boxes
    // keep their minimum widths.
    grid->setColumnStretch(0, 0);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 0);
    grid->setRowStretch(2, 1);
    bench->setMinimumWidth(300);
    stats->setMinimumWidth(240);
    clockBox->setMinimumWidth(240);

    FRules = new QPlainTextEdit(FTabs);
    FRules->setObjectName(QStringLiteral("memRules"));
    FRules->setReadOnly(true);
    QFont rulesFont = FRules->font();
    // The rules text is shown at 1.3 times the default size.
    rulesFont.setPointSizeF(rulesFont.pointSizeF() * 1.3);
    FRules->setFont(rulesFont);
    FRosters = new TGameRosters(FTabs);
    FRosters->setObjectName(QStringLiteral("tsRosters"));
    connect(FRosters, &TGameRosters::AddPlayerRequested, this, &TfGame::AddPlayer);
    connect(FRosters, &TGameRosters::ReplacePlayerRequested, this, &TfGame::ReplacePlayer);
    FTabs->addTab(recorder, QStringLiteral("Регистратор"));
    FTabs->addTab(FRules, QStringLiteral("Правила игры"));
    FTabs->addTab(FRosters, QStringLiteral("Состав команд"));
    layout->addWidget(FTabs, 1);

    // The bottom line: what the league has not got yet, always in sight, and the one big button.
    FUndelivered = new QLabel(central);
    FUndelivered->setObjectName(QStringLiteral("lblUndelivered"));
    QFont countFont = FUndelivered->font();
    // The undelivered count is 1.3 times larger and bold, to be read at a glance.
    countFont.setPointSizeF(countFont.pointSizeF() * 1.3);
    countFont.setBold(true);
    FUndelivered->setFont(countFont);
    FRegister = new QPushButton(QStringLiteral("Регистрировать событие"), central);
    FRegister->setObjectName(QStringLiteral("btnRegister"));
    FRegister->setToolTip(QStringLiteral("Enter; Alt+1…6, Alt+0 — сразу на нужной странице"));
    QFont registerFont = FRegister->font();
    registerFont.setPointSizeF(registerFont.pointSizeF() * 1.6);
    registerFont.setBold(true);
    FRegister->setFont(registerFont);
    FRegister->setMinimumHeight(48);
    // The lambda drops clicked()'s bool, so RegisterEvent gets its default empty page.
    connect(FRegister, &QPushButton::clicked, this, [this] { RegisterEvent(); });
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(FUndelivered, 2);
    bottom->addWidget(FRegister, 3);
    auto *keys = new QLabel(QString::fromUtf8(KeysHint), central);
    keys->setObjectName(QStringLiteral("lblKeys"));
    keys->setStyleSheet(QStringLiteral("color: #505a66;"));
    keys->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    keys->setWordWrap(true);
    bottom->addWidget(keys, 3);
    layout->addLayout(bottom);
    setCentralWidget(central);

    // Both Return and the keypad Enter register an event anywhere in the window.
    for (int key : {Qt::Key_Return, Qt::Key_Enter})
        connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, this, [this] { RegisterEvent(); });
    // Each page caption gets Alt and a digit: the last caption gets 0, the others i+1. For
    // example, with seven captions i = 0…5 give Alt+1…Alt+6 and i = 6 gives Alt+0; Key_0 + digit
    // works because Qt's digit keys are consecutive.
    for (std::size_t i = 0; i < PageCaptions.size(); ++i) {
        const int digit = i + 1 < PageCaptions.size() ? static_cast<int>(i) + 1 : 0;
        connect(new QShortcut(QKeySequence(Qt::ALT | (Qt::Key_0 + digit)), this), &QShortcut::activated, this,
                [this, i] { RegisterEvent(QString::fromUtf8(PageCaptions[i])); });
    }
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), this), &QShortcut::activated, this, &TfGame::ClickTime);
    // Ctrl+R does what the button does, and nothing while the button is disabled.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_R), this), &QShortcut::activated, this, [this] {
        if (FResend->isEnabled())
            ResendUndelivered();
    });
    // Escape hides the notice bar only; it does not close the window.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, FNotice, &QWidget::hide);

    // The game timer ticks the engine once a second and the wall clock refreshes every 250 ms.
    FGameTimer = new QTimer(this);
    FGameTimer->setObjectName(QStringLiteral("GameTimer"));
    FGameTimer->setInterval(1000);
    FClockTimer = new QTimer(this);
    FClockTimer->setObjectName(QStringLiteral("ClockTimer"));
    FClockTimer->setInterval(250);
    // A single 100 ms shot, so an upload asked for runs from the event loop, after the code that
    // asked for it has returned.
    FUploadLast = new QTimer(this);
    FUploadLast->setObjectName(QStringLiteral("uploadLast"));
    FUploadLast->setInterval(100);
    FUploadLast->setSingleShot(true);
    // The spinner advances every 35 ms, and only while FLive has an event list.
    FSpinner = new QTimer(this);
    FSpinner->setObjectName(QStringLiteral("SpinnerTimer"));
    FSpinner->setInterval(35);
    connect(FGameTimer, &QTimer::timeout, this, &TfGame::Tick);
    connect(FClockTimer, &QTimer::timeout, this, &TfGame::ShowClock);
    connect(FUploadLast, &QTimer::timeout, this, &TfGame::UploadLast);
    connect(FSpinner, &QTimer::timeout, this, [this] {
        if (FLive->Events)
            FLive->Events->AdvanceSpinner();
    });
    // The secretary reads the scoreboard from a distance: the window takes the whole screen.
    resize(1280, 720);
    // 1280×720 is the size the window returns to when it is no longer maximized.
    setWindowState(windowState() | Qt::WindowMaximized);
}
