/*
 * Builds the cell editors of TRosterGrid and draws its cells. The delegate asks the grid's rules
 * (GridEditorOpening, GridEditorTextRequested) whether and how a cell may be edited, then makes a
 * plain, number-only or lookup line edit and records the edited cell and editor in the grid's
 * fields. Keys typed into the editor are filtered here: Tab, Shift+Tab and Enter leave a pending
 * move on the grid before the commit and close, Escape closes without committing, and F4 or
 * Alt+Down open a lookup cell's picker. Committed text goes to the grid's CommitText rather than
 * into the item model.
 */
#include "tournaments/RosterGridEditors.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

namespace {

// Draws three small dots in the application palette's text colour on a transparent 16×16 pixmap:
// dots 2.6 px wide at x 2, 6.5 and 11, near the bottom.
QIcon EllipsisIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QApplication::palette().color(QPalette::Text));
    for (int i = 0; i < 3; ++i)
        painter.drawEllipse(QRectF(2.0 + i * 4.5, 10.0, 2.6, 2.6));
    return QIcon(pixmap);
}

// The cell editor of a lookup column: text with the names offered in a drop-down while typing, and
// the first name that begins with what was typed completed inline (the completed part selected, so
// that typing on or Backspace replaces it). What was typed stays as typed; the committed name takes
// the spelling of the record it resolves to.
class TLookupEdit : public QLineEdit
{
  public:
    using QLineEdit::QLineEdit;
    QStringList Names;

  protected:
    // Inline completion runs after the base class has applied the key, so text() already holds
    // what was typed.
    void keyPressEvent(QKeyEvent *Event) override
    {
        const QString typed = Event->text();
        QLineEdit::keyPressEvent(Event);
        // Only a printable character added at the end counts; Backspace gives no printable text,
        // so the selected completion it removes is not put back. The completer is set only while
        // the column's completion is enabled.
        const bool adds = !typed.isEmpty() && typed.at(0).isPrint() && !hasSelectedText() &&
                          cursorPosition() == text().size();
        if (!adds || !completer())
            return;
        const QString start = text();
        // The first matching name in Names order wins. Example: "ro" typed with "Rovers" listed
        // gives "rovers" with "vers" selected, the typed letters keeping their case.
        for (const QString &name : Names) {
            if (name.size() > start.size() && name.startsWith(start, Qt::CaseInsensitive)) {
                setText(start + name.mid(start.size()));
                setSelection(start.size(), name.size() - start.size());
                return;
            }
        }
    }
};


} // namespace

// Editors by kind, keys while editing, drawing.
class TRosterDelegate : public QStyledItemDelegate
{
  public:
    explicit TRosterDelegate(TRosterGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

    // Row is one-based: item row 0 is body row 1. No editor (nullptr) is made for columns the grid
    // does not let be typed into, or whose kind the rules refuse, such as check and radio.
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &, const QModelIndex &Index) const override
    {
        const int col = Index.column();
        const int row = Index.row() + 1;
        if (!FGrid->IsTypable(col) || !GridEditorOpening(*FGrid, col))
            return nullptr;
        TGridColumnDef *def = FGrid->ColumnDef(col);
        QLineEdit *edit = nullptr;
        if (def && def->Kind == gkLookup) {
            auto *lookup = new TLookupEdit(Parent);
            // Called before the completion is read: it creates the completion on the first lookup
            // editor and refreshes its names when the name list has changed.
            GridEditorTextRequested(*FGrid, col);
            if (auto *completion = static_cast<TQtGridCompletion *>(def->Completion.get());
                completion && completion->Enabled()) {
                lookup->setCompleter(completion->Completer);
                lookup->Names = completion->Model->stringList();
            }
            QAction *ellipsis = lookup->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            ellipsis->setToolTip(QStringLiteral("Выбрать из справочника (F4)"));
            // The column and row are captured when the editor opens; the text is read when the
            // button is pressed.
            QObject::connect(ellipsis, &QAction::triggered, FGrid,
                             [grid = FGrid, lookup, col, row] { grid->RequestEllipsis(col, row, lookup->text()); });
            edit = lookup;
        } else {
            edit = new QLineEdit(Parent);
            if (def && def->Kind == gkNumber) {
                // Numbers only: a shirt number typed as "12a" would be saved as 0.
                edit->setValidator(new QRegularExpressionValidator(
                    QRegularExpression(QStringLiteral("[-+]?[0-9]{0,9}")), edit));
                edit->setAlignment(Qt::AlignCenter);
            }
        }
        edit->setFrame(false);
        // The grid and eventFilter use these fields to know which cell the open editor belongs to.
        FGrid->FEditCol = col;
        FGrid->FEditRow = row;
        FGrid->FEditor = edit;
        return edit;
    }

    void setModelData(QWidget *Editor, QAbstractItemModel *, const QModelIndex &Index) const override
    {
        // The text goes through the grid's CommitText, not into the item model.
        if (auto *edit = qobject_cast<QLineEdit *>(Editor))
            FGrid->CommitText(Index.column(), Index.row() + 1, edit->text());
    }

    bool eventFilter(QObject *Object, QEvent *Event) override
    {
        auto *editor = qobject_cast<QLineEdit *>(Object);
        // The window losing the activation (another program, a drop-down that takes it on some
        // platforms) does not end typing: the cell waits, as the secretary left it.
        if (editor && Event->type() == QEvent::FocusOut &&
            static_cast<QFocusEvent *>(Event)->reason() == Qt::ActiveWindowFocusReason)
            return false;
        // Only key presses in line editors are handled here; every other event goes to
        // QStyledItemDelegate.
        if (!editor || Event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(Object, Event);
        auto *key = static_cast<QKeyEvent *>(Event);
        // The kind comes from the column recorded by createEditor.
        const TGridColumnDef *def = FGrid->ColumnDef(FGrid->FEditCol);
        const bool lookup = def && def->Kind == gkLookup;
        TRosterGrid::TMove move = TRosterGrid::mvNone;
        switch (key->key()) {
        case Qt::Key_Tab:
            move = TRosterGrid::mvNext;
            break;
        case Qt::Key_Backtab:
            move = TRosterGrid::mvPrevious;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            move = TRosterGrid::mvNextRow;
            break;
        case Qt::Key_Escape:
            // Closes with a revert and no commitData, so the typed text is dropped.
            emit closeEditor(editor, RevertModelCache);
            return true;
        case Qt::Key_F4:
            if (lookup) {
                FGrid->RequestEllipsis(FGrid->FEditCol, FGrid->FEditRow, editor->text());
                return true;
            }
            break;
        case Qt::Key_Down:
            if (lookup && (key->modifiers() & Qt::AltModifier)) {
                FGrid->RequestEllipsis(FGrid->FEditCol, FGrid->FEditRow, editor->text());
                return true;
            }
            break;
        default:
            break;
        }
        if (move == TRosterGrid::mvNone)
            return QStyledItemDelegate::eventFilter(Object, Event);
        if (QCompleter *completer = editor->completer(); completer && completer->popup()->isVisible())
            completer->popup()->hide();
        // The move is stored before the close so that the grid's closeEditor override can carry it
        // out; commitData comes before closeEditor so the text is stored first.
        FGrid->SetPendingMove(move);
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
        return true;
    }

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option, const QModelIndex &Index) const override
    {
        const int col = Index.column();
        const int row = Index.row() + 1;
        const TCellMark mark = GridCellMark(*FGrid, col, row);
        QStyleOptionViewItem opt(Option);
        initStyleOption(&opt, Index);
        // Fixed columns (the row number) get the alternate base colour unless selected.
        if (col < FGrid->FixedCols() && !(opt.state & QStyle::State_Selected))
            opt.backgroundBrush = opt.palette.alternateBase();
        const QWidget *widget = Option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (mark == cmNone) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
        } else {
            // For check and radio cells the text is cleared so only the background is drawn; the
            // indicator is then centred in the cell at the style's own size for a check box or
            // radio button.
            opt.text.clear();
            style->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
            const bool check = mark == cmCheck || mark == cmChecked;
            const bool on = mark == cmChecked || mark == cmRadioOn;
            QStyleOptionButton box;
            box.state = QStyle::State_Enabled | (on ? QStyle::State_On : QStyle::State_Off);
            const int w = style->pixelMetric(check ? QStyle::PM_IndicatorWidth : QStyle::PM_ExclusiveIndicatorWidth);
            const int h = style->pixelMetric(check ? QStyle::PM_IndicatorHeight : QStyle::PM_ExclusiveIndicatorHeight);
            box.rect = QRect(Option.rect.center().x() - w / 2, Option.rect.center().y() - h / 2, w, h);
            style->drawPrimitive(check ? QStyle::PE_IndicatorCheckBox : QStyle::PE_IndicatorRadioButton, &box, Painter,
                                 widget);
        }
        // Painted over the top 3 px of each cell in that row, so it shows as one line across the
        // grid.
        if (FGrid->ThickLineRow() > 0 && row == FGrid->ThickLineRow())
            Painter->fillRect(QRect(Option.rect.left(), Option.rect.top(), Option.rect.width(), 3), Qt::black);
    }

  private:
    TRosterGrid *FGrid;
};

// The delegate is parented to the grid, which owns and deletes it.
QAbstractItemDelegate *CreateRosterDelegate(TRosterGrid *Grid)
{
    return new TRosterDelegate(Grid);
}
