#pragma once

// The notice bar across the top of the live game window: an icon, the notice's title, its text
// (cut with an ellipsis when too long) and a close button. Hidden until the first notice; each
// notice replaces the one before.

#include <QFrame>

class QLabel;
class QToolButton;

class TNoticeBar : public QFrame
{
    Q_OBJECT

  public:
    explicit TNoticeBar(QWidget *parent = nullptr);
    void Show(const QString &title, const QString &message);
    QString Title() const;
    QString Message() const { return FMessage; }

  protected:
    void resizeEvent(QResizeEvent *event) override;

  private:
    void Elide();

    QLabel *FIcon, *FTitle, *FText;
    QToolButton *FClose;
    QString FMessage;
};
