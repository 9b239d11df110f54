#pragma once

// The parts of the roster grid that edit and draw its cells: the completion a lookup column puts
// on the cell editor, and the delegate that makes an editor by column kind, reads the keys typed
// into it and draws check and radio cells and the thick line. Only tournaments/RosterGrid.cpp
// uses them.

#include <QCompleter>
#include <QStringListModel>

#include "tournaments/RosterGrid.h"

class QAbstractItemDelegate;

// Completion over the cell editor: the names of one lookup column.
class TQtGridCompletion : public TGridCompletion
{
  public:
    explicit TQtGridCompletion(TRosterGrid *Grid) : Completer(new QCompleter), Model(new QStringListModel(Completer))
    {
        Completer->setModel(Model);
        Completer->setCaseSensitivity(Qt::CaseInsensitive);
        Completer->setFilterMode(Qt::MatchContains);
        Completer->setCompletionMode(QCompleter::PopupCompletion);
        Completer->setMaxVisibleItems(12);
        // The grid sees Enter and Tab in the drop-down before the completer does: one key both
        // takes the name and commits the cell.
        Completer->popup()->installEventFilter(Grid);
    }
    ~TQtGridCompletion() override { delete Completer; }

    void SetEnabled(bool Value) override { On = Value; }
    bool Enabled() const override { return On; }
    void SetTexts(const std::vector<std::string> &Texts) override
    {
        QStringList list;
        list.reserve(static_cast<qsizetype>(Texts.size()));
        for (const std::string &text : Texts)
            list << QString::fromStdString(text);
        Model->setStringList(list);
    }

    QCompleter *Completer;
    QStringListModel *Model;
    bool On = true;
};


// The grid's delegate.
QAbstractItemDelegate *CreateRosterDelegate(TRosterGrid *Grid);
