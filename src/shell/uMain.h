#pragma once

// The main window as it stands until its pages are built: it reads the backend address from the
// settings, owns the one HTTP client of the run and shows the league's tournaments, so a fresh
// `make run` proves the whole road from settings to server and back.

#include <QMainWindow>

#include <memory>

#include "shell/MainForm.h"

class QLabel;
class QTreeWidget;
class QtHttpTransport;
class THttpClient;
class TEntryRecordClass;
class TMessageService;
class TSettingsStore;

class TfMain : public QMainWindow, public TMainForm
{
    Q_OBJECT

  public:
    explicit TfMain(QWidget *parent = nullptr);
    ~TfMain() override;

    THttpClient &MainHTTP() override { return *FHttp; }
    void ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) override;
    void PrintProtocol(const std::string &ProtocolID) override;
    void DefaultMapData(int Index, const TJSON &Input, std::string &Result) override;
    TMessageService &Messages() override { return *FMessages; }
    TRegSettings &Settings() override { return *FSettings; }
    QWidget *Window() override { return this; }

  public slots:
    void LoadTournaments();

  private:
    std::unique_ptr<QtHttpTransport> FTransport;
    std::unique_ptr<THttpClient> FHttp;
    std::unique_ptr<TEntryRecordClass> FTournaments;
    std::unique_ptr<TMessageService> FMessages;
    std::unique_ptr<TSettingsStore> FStore;
    std::unique_ptr<TRegSettings> FSettings;
    QLabel *FServerLine = nullptr;
    QLabel *FStatus = nullptr;
    QTreeWidget *FList = nullptr;
    QString FLastError;
};
