#pragma once
// TestMainForm: the program-wide main window reference for window tests, without the main window.
// It owns the program's real transport and client pointed at a real server, a settings store in
// memory and the scripted message service, and records what the windows ask of the main window.
//
//   hockeys::test::ServerProcess server({.demo = true});
//   TTestMainForm main(server.baseUrl());      // becomes MainForm() until destroyed
//   main.Scripted->Answers = {true};
//   TfSomething window; ...
//   QVERIFY(main.Errors.isEmpty());            // no API error window would have opened
//   QCOMPARE(main.Printed, QStringList{"<id>"});
//
// Errors holds every ParseErrors call as "error | extra". Create one per test, after QApplication.

#include <QStringList>
#include <QWidget>

#include <memory>

#include "backend/QtHttpTransport.h"
#include "backend/kestalAPI.h"
#include "framework/RegSettings.h"
#include "kit/ScriptedMessages.h"
#include "shell/MainForm.h"

class TTestMainForm : public TMainForm
{
  public:
    explicit TTestMainForm(const std::string &BaseAddress)
        : FHttp(FTransport), FSettings(FStore), MessagesOwned(std::make_unique<TScriptedMessages>()),
          Scripted(MessagesOwned.get())
    {
        FSettings.OpenSettingsKey(SettingsRoot, SettingsKey);
        FSettings.WriteStringSetting("backend_path", BaseAddress);
        FHttp.BaseAddress = BaseAddress;
        FHttp.OnParseErrors = [this](const std::string &Error, const std::string &Extra) {
            ParseErrors(Error, Extra);
        };
        FPrevious = HasMainForm() ? &::MainForm() : nullptr;
        SetMainForm(this);
    }

    ~TTestMainForm() override { SetMainForm(FPrevious); }

    THttpClient &MainHTTP() override { return FHttp; }

    void ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) override
    {
        Errors << QString::fromStdString(ErrorMessage + " | " + ExtraErrorInfo);
    }

    void PrintProtocol(const std::string &ProtocolID) override { Printed << QString::fromStdString(ProtocolID); }

    void DefaultMapData(int, const TJSON &Input, std::string &Result) override { Result = JSONValueText(Input); }

    TMessageService &Messages() override { return *MessagesOwned; }
    TRegSettings &Settings() override { return FSettings; }
    QWidget *Window() override { return &FWindow; }

    QtHttpTransport &Transport() { return FTransport; }
    TMemorySettingsStore &Store() { return FStore; }

  private:
    QtHttpTransport FTransport;
    THttpClient FHttp;
    TMemorySettingsStore FStore;
    TRegSettings FSettings;
    QWidget FWindow;
    TMainForm *FPrevious = nullptr;

  public:
    std::unique_ptr<TScriptedMessages> MessagesOwned;
    TScriptedMessages *Scripted; // the same service, typed for the test's answers
    QStringList Errors;
    QStringList Printed;
};
