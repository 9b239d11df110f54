#include "shell/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "shell/WindowPlacement.h"

namespace {

TScreenRect Rect(const QRect &R)
{
    return {R.x(), R.y(), R.width(), R.height()};
}

QRect Rect(const TScreenRect &R)
{
    return {R.Left, R.Top, R.Width, R.Height};
}

TScreenRect AvailableFor(const QWidget *Window)
{
    const QScreen *screen = Window->screen() ? Window->screen() : QGuiApplication::primaryScreen();
    return screen ? Rect(screen->availableGeometry()) : TScreenRect{0, 0, 1366, 768};
}

// Known once the window manager has framed the window; before that, the style's title bar on top
// and a thin border around (a guess on the safe side: without a window manager nothing is added).
TFrameExtents FrameOf(const QWidget *Window)
{
    const QRect frame = Window->frameGeometry();
    const QRect inner = Window->geometry();
    if (frame != inner)
        return {inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                frame.bottom() - inner.bottom()};
    const int border = 4;
    return {border, Window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, Window) + border, border,
            border};
}

} // namespace

void PlaceMainWindow(QWidget *Window)
{
    Window->setGeometry(Rect(MainWindowPlace(AvailableFor(Window), FrameOf(Window))));
}

void KeepWindowOnScreen(QWidget *Window)
{
    const QSize least = Window->minimumSizeHint().expandedTo(Window->minimumSize());
    const TScreenRect place =
        KeepOnScreen(Rect(Window->geometry()), FrameOf(Window), AvailableFor(Window), least.width(), least.height());
    if (Rect(place) != Window->geometry())
        Window->setGeometry(Rect(place));
}
