/*
 * Builds the floating busy window: a fixed-size animated icon beside a highlighted caption and a
 * line showing the request in progress. Two timers start in the constructor and run until Finish.
 * One re-reads the shared client's last address every RefreshInterval, and the other steps the
 * busy animation every AnimationInterval. ShowDelayed defers the first show. Finish sets the flag
 * that cancels a pending show, stops both timers, closes the window and schedules its deletion.
 */
#include "shell/uLoading.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "backend/kestalAPI.h"
#include "shell/ActionImages.h"
#include "shell/ErrorDisplay.h"
#include "shell/FontChoice.h"

namespace {
constexpr int BusySize = 32;
constexpr int AnimationInterval = 80; // ms per frame
} // namespace

TfLoading::TfLoading(THttpClient &Http, QWidget *Owner)
    : QWidget(Owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::CustomizeWindowHint),
      FHttp(Http)
{
    setObjectName(QStringLiteral("LoadingForm"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Together with the NoFocus policy, this lets the window appear without taking keyboard focus
    // from the window being typed in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(QStringLiteral("Обработка онлайн"));
    ApplyFontChoice(this);

    FBusy = new QLabel(this);
    FBusy->setFixedSize(BusySize, BusySize);
    auto *caption = new QLabel(QStringLiteral("Работа с онлайн базой данных ..."), this);
    QPalette palette = caption->palette();
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
    caption->setPalette(palette);
    FRequest = new QLabel(this);
    FRequest->setObjectName(QStringLiteral("requestLine"));
    FRequest->setTextFormat(Qt::PlainText);

    auto *texts = new QVBoxLayout;
    texts->addWidget(caption);
    texts->addWidget(FRequest);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(FBusy, 0, Qt::AlignVCenter);
    layout->addLayout(texts, 1);
    // The width is fixed at 420 and the height taken from the layout now, so a long request line
    // never resizes the window; Refresh elides the line instead.
    setFixedSize(420, sizeHint().height());

    FRefresh = new QTimer(this);
    FRefresh->setInterval(RefreshInterval);
    connect(FRefresh, &QTimer::timeout, this, &TfLoading::Refresh);
    FRefresh->start();
    FAnimation = new QTimer(this);
    FAnimation->setInterval(AnimationInterval);
    connect(FAnimation, &QTimer::timeout, this, &TfLoading::NextFrame);
    FAnimation->start();
    // Both are called once directly so the first frame and the request line are there before
    // either timer first fires.
    NextFrame();
    Refresh();

    // The window is centred on the primary screen; without a screen it keeps the position Qt gives
    // it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfLoading::ShowDelayed()
{
    // The QPointer and FFinished are both checked: Finish may already have run while deleteLater
    // has not yet destroyed the window.
    QPointer<TfLoading> self(this);
    QTimer::singleShot(ShowDelay, this, [self] {
        if (self && !self->FFinished)
            self->show();
    });
}

void TfLoading::Finish()
{
    FFinished = true;
    FRefresh->stop();
    FAnimation->stop();
    close();
    deleteLater();
}

QString TfLoading::RequestLine() const
{
    return QString::fromStdString(UrlPathAndQuery(FHttp.LastURL));
}

void TfLoading::Refresh()
{
    // Plain text: the address's "&" shows as it is. Too long a line ends in an ellipsis.
    const QString line = RequestLine();
    // The text is elided to the label's current width, and the full line stays available as the
    // tooltip.
    FRequest->setText(FRequest->fontMetrics().elidedText(line, Qt::ElideRight, FRequest->width()));
    FRequest->setToolTip(line);
}

void TfLoading::NextFrame()
{
    // Frames wrap in a cycle: with, say, 8 images between First and Last, FFrame runs 0..7 and
    // then returns to 0.
    const int frames = ActionImageBusyLast - ActionImageBusyFirst + 1;
    FBusy->setPixmap(ActionImage(ActionImageBusyFirst + FFrame).pixmap(BusySize, BusySize));
    FFrame = (FFrame + 1) % frames;
}
