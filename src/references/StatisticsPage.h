#pragma once

// The statistics page of an editor: the address of the record's page on the league's statistics
// site, opened in the system's browser the first time the page is shown (the site's address is the
// setting stats_host). Without an address the page stays empty.
//
//   FStatistics = new TStatisticsPage(pages);
//   ... on the first activation of the page:
//   FStatistics->OpenOnce(StatisticsAddress(host, "person", JsonID()));

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QPushButton;

// How an address reaches the system's browser; tests put a recorder in its place.
using TUrlOpener = std::function<void(const QString &Address)>;
// Replaces the opener; an empty one restores the system's browser.
void SetUrlOpener(TUrlOpener Opener);
void OpenUrl(const QString &Address);

class TStatisticsPage : public QWidget
{
    Q_OBJECT

  public:
    explicit TStatisticsPage(QWidget *Parent = nullptr);
    // The first call shows Address and opens it (nothing without one); later calls change nothing.
    void OpenOnce(const std::string &Address);
    bool Opened() const { return FOpened; }
    QString Address() const { return FAddress; }

  private:
    bool FOpened = false;
    QString FAddress;
    QLabel *FCaption;
    QLabel *FLink;
    QPushButton *FOpen;
};
