#pragma once

// The main window as it stands until its pages are built: it reads the backend address from the
// settings, owns the one HTTP client of the run and shows the league's tournaments, so a fresh
// `make run` proves the whole road from settings to server and back.

#include <QMainWindow>

#include <memory>

class QLabel;
class QTreeWidget;
class QtHttpTransport;
class THttpClient;
class TEntryRecordClass;

class TfMain : public QMainWindow
{
    Q_OBJECT

  public:
    explicit TfMain(QWidget *parent = nullptr);
    ~TfMain() override;

    THttpClient &MainHTTP() { return *FHttp; }

  public slots:
    void LoadTournaments();

  private:
    std::unique_ptr<QtHttpTransport> FTransport;
    std::unique_ptr<THttpClient> FHttp;
    std::unique_ptr<TEntryRecordClass> FTournaments;
    QLabel *FServerLine = nullptr;
    QLabel *FStatus = nullptr;
    QTreeWidget *FList = nullptr;
    QString FLastError;
};
