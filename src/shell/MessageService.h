#pragma once

// Every message box, question, prompt and file dialog of the program goes through one service,
// so a window never calls QMessageBox or QFileDialog itself and a window test answers them
// without a person (tests/kit/ScriptedMessages.h). The program's service shows the real boxes
// with the application's title as their caption.

#include <QString>

class QWidget;

enum class TMessageIcon { None, Information, Warning, Error, Question };

class TMessageService
{
  public:
    virtual ~TMessageService() = default;

    // A plain message box with an OK button.
    virtual void Inform(QWidget *Parent, const QString &Text, TMessageIcon Icon = TMessageIcon::None) = 0;
    // A question with Yes and No; true for Yes. DefaultYes chooses the button Enter presses.
    virtual bool Ask(QWidget *Parent, const QString &Text, TMessageIcon Icon = TMessageIcon::Question,
                     bool DefaultYes = false) = 0;
    // The same question under a caption of its own instead of the application's title.
    virtual bool AskTitled(QWidget *Parent, const QString &Caption, const QString &Text)
    {
        (void)Caption;
        return Ask(Parent, Text);
    }
    // One line of text asked for; false when cancelled. Value holds the initial text and the answer.
    virtual bool Prompt(QWidget *Parent, const QString &Caption, const QString &Label, QString &Value) = 0;
    // A file to open or to save; the empty text when cancelled. Filter as QFileDialog takes it.
    virtual QString OpenFileName(QWidget *Parent, const QString &Caption, const QString &Filter) = 0;
    virtual QString SaveFileName(QWidget *Parent, const QString &Caption, const QString &Filter,
                                 const QString &Suggested = {}) = 0;
};

class TQtMessageService : public TMessageService
{
  public:
    void Inform(QWidget *Parent, const QString &Text, TMessageIcon Icon = TMessageIcon::None) override;
    bool Ask(QWidget *Parent, const QString &Text, TMessageIcon Icon = TMessageIcon::Question,
             bool DefaultYes = false) override;
    bool AskTitled(QWidget *Parent, const QString &Caption, const QString &Text) override;
    bool Prompt(QWidget *Parent, const QString &Caption, const QString &Label, QString &Value) override;
    QString OpenFileName(QWidget *Parent, const QString &Caption, const QString &Filter) override;
    QString SaveFileName(QWidget *Parent, const QString &Caption, const QString &Filter,
                         const QString &Suggested = {}) override;
};

// The caption of every message box: the application's title.
QString ApplicationTitle();
