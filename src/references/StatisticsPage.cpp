/*
 * Opens web addresses in one place and shows the statistics page that points at one. OpenUrl goes
 * through a replaceable opener, or through the desktop's browser when none is set. TStatisticsPage
 * opens its address only the first time it is asked, then shows the link and a button to open it
 * again.
 */
#include "references/StatisticsPage.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

TUrlOpener &Opener()
{
    // Shared by every OpenUrl call until SetUrlOpener replaces it; an empty opener means the
    // desktop's default handler.
    static TUrlOpener opener;
    return opener;
}

} // namespace

void SetUrlOpener(TUrlOpener Value)
{
    Opener() = std::move(Value);
}

void OpenUrl(const QString &Address)
{
    if (Opener())
        Opener()(Address);
    else
        QDesktopServices::openUrl(QUrl(Address));
}

TStatisticsPage::TStatisticsPage(QWidget *Parent) : QWidget(Parent)
{
    FCaption = new QLabel(QStringLiteral("Страница статистики открыта в браузере:"), this);
    FLink = new QLabel(this);
    FLink->setObjectName(QStringLiteral("StatisticsAddress"));
    FLink->setTextFormat(Qt::RichText);
    FLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    FLink->setWordWrap(true);
    connect(FLink, &QLabel::linkActivated, this, [](const QString &Link) { OpenUrl(Link); });
    FOpen = new QPushButton(QStringLiteral("&Открыть ещё раз"), this);
    FOpen->setObjectName(QStringLiteral("OpenStatistics"));
    FOpen->setAutoDefault(false);
    connect(FOpen, &QPushButton::clicked, this, [this] { OpenUrl(FAddress); });
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FCaption);
    layout->addWidget(FLink);
    layout->addWidget(FOpen, 0, Qt::AlignLeft);
    layout->addStretch(1);
    // The caption, link and button stay hidden until OpenOnce receives a non-empty address.
    for (QWidget *part :
         {static_cast<QWidget *>(FCaption), static_cast<QWidget *>(FLink), static_cast<QWidget *>(FOpen)})
        part->hide();
}

void TStatisticsPage::OpenOnce(const std::string &Address)
{
    if (FOpened)
        return;
    // Marked before the empty check, so a first call with no address uses up the page's only
    // chance and later calls do nothing.
    FOpened = true;
    FAddress = QString::fromStdString(Address);
    if (FAddress.isEmpty())
        return;
    // The address is HTML-escaped and used both as the link's target and as its visible text.
    FLink->setText(QStringLiteral("<a href=\"%1\">%1</a>").arg(FAddress.toHtmlEscaped()));
    FCaption->show();
    FLink->show();
    FOpen->show();
    OpenUrl(FAddress);
}
