/*
 * Attaches a QCompleter to a line edit and rebuilds it whenever the source changes. Attach creates
 * the completer and its model, and Apply decides from the enabled flag and the options whether the
 * edit uses it and in which mode. Typing goes to AppendInline, which adds inline completion
 * alongside the drop-down, and confirming goes to Remember, which records history. The filter on
 * the popup keeps the arrow keys for the box when their option is off.
 */
#include "shell/uAutoComplete.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QEvent>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStringListModel>

TAutoCompleteEdit::TAutoCompleteEdit(QLineEdit *Edit) : TAutoCompleteEdit(Edit, {}) {}

TAutoCompleteEdit::TAutoCompleteEdit(QLineEdit *Edit, const QStringList &Strings)
    : QObject(Edit), FEdit(Edit), FStrings(Strings)
{
    connect(FEdit, &QLineEdit::textEdited, this, &TAutoCompleteEdit::AppendInline);
    connect(FEdit, &QLineEdit::editingFinished, this, &TAutoCompleteEdit::Remember);
    Attach();
}

void TAutoCompleteEdit::SetStrings(const QStringList &Strings)
{
    // Assigning the object's own list, as SetStrings(Strings()) would, changes nothing and is
    // skipped.
    if (&Strings == &FStrings)
        return;
    FStrings = Strings;
    if (FSource == acsList)
        if (auto *model = qobject_cast<QStringListModel *>(FCompleter->model()))
            model->setStringList(FStrings);
}

void TAutoCompleteEdit::SetEnabled(bool Enabled)
{
    FEnabled = Enabled;
    Apply();
}

void TAutoCompleteEdit::SetOptions(TOptions Options)
{
    FOptions = Options;
    Apply();
}

void TAutoCompleteEdit::SetSource(TSource Source)
{
    if (Source == FSource)
        return;
    FSource = Source;
    Attach();
}

void TAutoCompleteEdit::Attach()
{
    if (FCompleter) {
        FEdit->setCompleter(nullptr);
        // The old completer is freed through the event loop instead of at once; its model is owned
        // by it and goes with it.
        FCompleter->deleteLater();
    }
    FCompleter = new QCompleter(this);
    if (FSource == acsShell) {
        auto *files = new QFileSystemModel(FCompleter);
        files->setRootPath(QString());
        FCompleter->setModel(files);
    } else {
        // The model gets a copy of the texts now; later changes reach it only through SetStrings
        // or Remember.
        const QStringList &texts = FSource == acsList ? FStrings : FHistory;
        FCompleter->setModel(new QStringListModel(texts, FCompleter));
    }
    FCompleter->setCaseSensitivity(Qt::CaseInsensitive);
    FCompleter->setFilterMode(Qt::MatchStartsWith);
    FCompleter->popup()->installEventFilter(this);
    Apply();
}

void TAutoCompleteEdit::Apply()
{
    if (!FCompleter)
        return;
    // Inline completion alone is QCompleter's own; with the drop-down it is ours (AppendInline).
    FCompleter->setCompletionMode(FOptions & acoAutoSuggest ? QCompleter::PopupCompletion
                                                            : QCompleter::InlineCompletion);
    // When the box is disabled, or neither suggest nor append is on, the edit gets no completer at
    // all, and a drop-down that is open is closed.
    const bool attach = FEnabled && (FOptions & (acoAutoSuggest | acoAutoAppend));
    FEdit->setCompleter(attach ? FCompleter : nullptr);
    if (!attach)
        FCompleter->popup()->hide();
}

void TAutoCompleteEdit::AppendInline(const QString &Typed)
{
    // Only while typing forward: a deleted character must not come straight back.
    const bool forward = Typed.size() > FLastTyped.size() && Typed.startsWith(FLastTyped);
    // Forward means the old text is a shorter prefix of the new one: going from "Ив" to "Ива"
    // counts, going to "И" or to a pasted "Пе" does not.
    FLastTyped = Typed;
    if (!FEnabled || !forward || !(FOptions & acoAutoAppend) || !(FOptions & acoAutoSuggest) || Typed.isEmpty())
        return;
    const QStringList &texts = FSource == acsList ? FStrings : FHistory;
    for (const QString &text : texts) {
        // The first text in list order that is longer than the typed text and starts with it, in
        // any case, is used.
        if (text.size() > Typed.size() && text.startsWith(Typed, Qt::CaseInsensitive)) {
            // After the box has updated the drop-down for what was typed, so it offers every match.
            QMetaObject::invokeMethod(
                this,
                [this, Typed, text] {
                    if (FEdit->text() != Typed)
                        return; // typed on meanwhile
                    // The typed part keeps its own case: "ив" with "Иванов Иван" becomes "ив" plus
                    // "анов Иван", and the last nine characters are selected.
                    FEdit->setText(Typed + text.mid(Typed.size()));
                    FEdit->setSelection(static_cast<int>(Typed.size()), static_cast<int>(text.size() - Typed.size()));
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

void TAutoCompleteEdit::Remember()
{
    const QString text = FEdit->text().trimmed();
    FLastTyped.clear();
    if (text.isEmpty() || FSource == acsList || FSource == acsShell)
        return;
    // A repeated text is moved rather than duplicated: to the front for acsMRU, to the end for
    // acsHistory.
    FHistory.removeAll(text);
    if (FSource == acsMRU)
        FHistory.prepend(text);
    else
        FHistory.append(text);
    if (auto *model = qobject_cast<QStringListModel *>(FCompleter->model()))
        model->setStringList(FHistory);
}

bool TAutoCompleteEdit::eventFilter(QObject *Watched, QEvent *Event)
{
    // Without the arrow-keys option the drop-down only shows; the arrows stay the box's own.
    if (Event->type() == QEvent::KeyPress && !(FOptions & acoUpDownKeyDropsList) &&
        Watched == FCompleter->popup()) {
        const int key = static_cast<QKeyEvent *>(Event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            FCompleter->popup()->hide();
            return true;
        }
    }
    return QObject::eventFilter(Watched, Event);
}
