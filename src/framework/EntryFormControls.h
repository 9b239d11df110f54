#pragma once

// The window side of the editor base's bindings: one adapter per kind of control, which reads and
// writes its widget for the JSON rules of framework/EntryFormBindings.h and tells of its changes.

#include <QWidget>

#include <functional>
#include <memory>

#include "backend/kestalRecords.h"

// Implemented by every adapter of a control (link references and array holders have none).
class TControlBinding
{
  public:
    virtual ~TControlBinding() = default;
    virtual QWidget *Control() const = 0;
    // Calls Changed on every change of the control's value (by the user or by code).
    virtual void WatchChanges(QObject *Context, const std::function<void()> &Changed) = 0;
};

// The adapter of a control by its class (see framework/EntryForm.h for the kinds); throws
// std::logic_error for a widget of a kind that cannot be bound.
std::unique_ptr<TBoundObject> MakeControlBinding(QWidget *Control);
