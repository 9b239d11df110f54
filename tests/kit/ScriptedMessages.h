#pragma once
// ScriptedMessages: the message service of window tests. Every box the window shows is recorded;
// questions, prompts and file dialogs take their answers from queues the test fills first.
//
//   auto messages = std::make_unique<TScriptedMessages>();
//   messages->Answers = {true};            // the next question is answered Yes
//   messages->Prompts = {"5"};             // the next prompt is answered "5" (OK)
//   messages->Files = {"/tmp/x/photo.png"};// the next file dialog chooses this file
//   ... drive the window ...
//   QCOMPARE(messages->Shown.last(), QStringLiteral("Нет заявки на турнир!"));
//
// A question asked with no answer queued is answered No (the safe side), a prompt is cancelled and
// a file dialog is cancelled; each such call is also recorded in Unanswered, so a test that
// forgot to queue an answer sees it instead of hanging on a modal box.

#include <QStringList>

#include <deque>

#include "shell/MessageService.h"

class TScriptedMessages : public TMessageService
{
  public:
    QStringList Shown;      // every text shown, in order: informs, questions and prompt labels
    QStringList Questions;  // the questions alone
    QStringList Unanswered; // calls that found no answer queued
    std::deque<bool> Answers;
    std::deque<QString> Prompts;
    std::deque<QString> Files;

    void Inform(QWidget *, const QString &Text, TMessageIcon = TMessageIcon::None) override { Shown << Text; }

    bool Ask(QWidget *, const QString &Text, TMessageIcon = TMessageIcon::Question, bool = false) override
    {
        Shown << Text;
        Questions << Text;
        if (Answers.empty()) {
            Unanswered << Text;
            return false;
        }
        const bool answer = Answers.front();
        Answers.pop_front();
        return answer;
    }

    bool Prompt(QWidget *, const QString &, const QString &Label, QString &Value) override
    {
        Shown << Label;
        if (Prompts.empty()) {
            Unanswered << Label;
            return false;
        }
        Value = Prompts.front();
        Prompts.pop_front();
        return true;
    }

    QString OpenFileName(QWidget *, const QString &Caption, const QString &) override { return NextFile(Caption); }

    QString SaveFileName(QWidget *, const QString &Caption, const QString &, const QString &) override
    {
        return NextFile(Caption);
    }

  private:
    QString NextFile(const QString &Caption)
    {
        if (Files.empty()) {
            Unanswered << Caption;
            return {};
        }
        const QString file = Files.front();
        Files.pop_front();
        return file;
    }
};
