/*
 * Builds the notice bar as a row of icon, title, message text and close button, and keeps the
 * message fitted to the width. Show stores the full message in FMessage and as the tooltip, shows
 * the bar, then elides. Every resize elides again from FMessage, so the label holds only what fits
 * while the whole text stays available to Message() and the tooltip.
 */
#include "game/NoticeBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

TNoticeBar::TNoticeBar(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("pnlNotice"));
    setFrameShape(QFrame::StyledPanel);
    setStyleSheet(QStringLiteral("#pnlNotice { background: #fff4c2; border: 1px solid #d9b300; }"));
    FIcon = new QLabel(this);
    FIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    FTitle = new QLabel(this);
    FTitle->setObjectName(QStringLiteral("lblNoticeTitle"));
    FText = new QLabel(this);
    FText->setObjectName(QStringLiteral("lblNoticeText"));
    // The text gets the enlarged font before bold is set, so both labels are 1.2 times the title's
    // default size but only the title is bold.
    QFont f = FTitle->font();
    f.setPointSizeF(f.pointSizeF() * 1.2);
    FText->setFont(f);
    f.setBold(true);
    FTitle->setFont(f);
    FText->setMinimumWidth(50);
    // The Ignored horizontal policy lets the layout shrink the text label below its text's width;
    // a long message is then elided instead of widening the bar.
    FText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    FClose = new QToolButton(this);
    FClose->setObjectName(QStringLiteral("btnNoticeClose"));
    FClose->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    FClose->setToolTip(QStringLiteral("Скрыть"));
    FClose->setAutoRaise(true);
    // Closing only hides the bar, so Title() and Message() still report the last notice.
    connect(FClose, &QToolButton::clicked, this, &QWidget::hide);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 4, 4);
    row->addWidget(FIcon);
    row->addWidget(FTitle);
    row->addWidget(FText, 1);
    row->addWidget(FClose);
    hide();
}

void TNoticeBar::Show(const QString &title, const QString &message)
{
    FTitle->setText(title);
    FMessage = message;
    setToolTip(message);
    show();
    // Elide reads the label's current width, so it runs after show().
    Elide();
}

QString TNoticeBar::Title() const
{
    return FTitle->text();
}

void TNoticeBar::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    Elide();
}

void TNoticeBar::Elide()
{
    // Widths under 50 px count as 50, the label's minimum width: at width 0 the message is cut to
    // what fits in 50 px, followed by an ellipsis.
    FText->setText(FText->fontMetrics().elidedText(FMessage, Qt::ElideRight, std::max(50, FText->width())));
}
