/*
 * Shows the program's message boxes, questions, text prompts and file dialogs through Qt's
 * standard dialogs, each modal to Parent. Boxes are titled by ApplicationTitle, and BoxIcon maps
 * TMessageIcon onto Qt's icons.
 */
#include "shell/MessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QMessageBox::Icon BoxIcon(TMessageIcon Icon)
{
    switch (Icon) {
    case TMessageIcon::Information:
        return QMessageBox::Information;
    case TMessageIcon::Warning:
        return QMessageBox::Warning;
    case TMessageIcon::Error:
        return QMessageBox::Critical;
    case TMessageIcon::Question:
        return QMessageBox::Question;
    case TMessageIcon::None:
        // TMessageIcon::None, and any value the switch does not list, gives a box without an icon.
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

QString ApplicationTitle()
{
    const QString name = QApplication::applicationDisplayName();
    // Falls back to a fixed name when no display name was set on the application.
    return name.isEmpty() ? QStringLiteral("hockeys") : name;
}

void TQtMessageService::Inform(QWidget *Parent, const QString &Text, TMessageIcon Icon)
{
    QMessageBox box(BoxIcon(Icon), ApplicationTitle(), Text, QMessageBox::Ok, Parent);
    box.exec();
}

bool TQtMessageService::Ask(QWidget *Parent, const QString &Text, TMessageIcon Icon, bool DefaultYes)
{
    QMessageBox box(BoxIcon(Icon), ApplicationTitle(), Text, QMessageBox::Yes | QMessageBox::No, Parent);
    // DefaultYes picks which button Enter presses.
    box.setDefaultButton(DefaultYes ? QMessageBox::Yes : QMessageBox::No);
    // Escape or closing the box answers No, so only an explicit Yes returns true.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TQtMessageService::AskTitled(QWidget *Parent, const QString &Caption, const QString &Text)
{
    QMessageBox box(QMessageBox::Question, Caption, Text, QMessageBox::Yes | QMessageBox::No, Parent);
    // Titled by Caption instead of the application title, and No is always the default.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool TQtMessageService::Prompt(QWidget *Parent, const QString &Caption, const QString &Label, QString &Value)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(Parent, Caption, Label, QLineEdit::Normal, Value, &ok);
    // On cancel Value keeps what it held, so the caller's text survives.
    if (ok)
        Value = answer;
    return ok;
}

QString TQtMessageService::OpenFileName(QWidget *Parent, const QString &Caption, const QString &Filter)
{
    // An empty string means the dialog was cancelled.
    return QFileDialog::getOpenFileName(Parent, Caption, {}, Filter);
}

QString TQtMessageService::SaveFileName(QWidget *Parent, const QString &Caption, const QString &Filter,
                                        const QString &Suggested)
{
    // Overwriting asks nothing: an export is written again on purpose.
    return QFileDialog::getSaveFileName(Parent, Caption, Suggested, Filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
