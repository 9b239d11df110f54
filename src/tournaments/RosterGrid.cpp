/*
 * A QTableWidget that edits one team's roster. Roster rows count from 1 beneath one fixed header
 * row, so roster row N sits in table row N-1. Each cell keeps its text plus a record key and a
 * mark in custom item roles; Cell and SetCell convert between items and TRosterCell. When typing
 * is committed, CommitText stores the text and notes a pending lookup. closeEditor then emits
 * LookupCommitted, removes a fresh row left empty by Escape, and carries out any pending Tab or
 * Enter move through CarryOutMove in typing order. Keys, double clicks and drops go through
 * Toggle, MoveRow and RequestEllipsis, or become AppendRequested and RemoveRequested for the
 * owning editor.
 */
#include "tournaments/RosterGrid.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

#include "tournaments/RosterGridEditors.h"

namespace {

// These roles keep a cell's record key and mark beside its text, placed past Qt::UserRole so they
// cannot clash with Qt's own roles.
constexpr int RoleHasRecord = Qt::UserRole + 10;
constexpr int RoleRecordID = Qt::UserRole + 11;
constexpr int RoleRecordCode = Qt::UserRole + 12;
constexpr int RoleMarked = Qt::UserRole + 13;

} // namespace

// ---- the grid ----

TRosterGrid::TRosterGrid(int ColCount, QWidget *Parent) : QTableWidget(0, ColCount, Parent)
{
    // There is one definition slot per column, empty until SetColumnDef fills it.
    FDefs.resize(static_cast<std::size_t>(ColCount));
    setItemDelegate(CreateRosterDelegate(this));
    // With AnyKeyPressed, typing opens the editor on the current cell with the typed key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Tab between cells only while typing; otherwise it leaves the grid like any other field.
    setTabKeyNavigation(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setHighlightSections(false);
    setWordWrap(false);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Internal moves with overwrite off let a row be dragged; dropEvent handles the drop itself.
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setDropIndicatorShown(true);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TRosterGrid::HeaderClicked);
}

TRosterGrid::~TRosterGrid()
{
    // An editor still open commits as its focus goes: by now the rows it would store into may be
    // gone, and nobody is left to hear of it.
    FBound = nullptr;
    blockSignals(true);
    // Completions hold the grid as the filter of their drop-downs: release them first.
    for (auto &def : FDefs)
        if (def)
            def->Completion.reset();
}

// The count includes the header row. For example, SetRowCount(5) leaves four roster rows and
// SetRowCount(1) leaves none; zero or negative counts act as 1.
void TRosterGrid::SetRowCount(int Count)
{
    setRowCount(std::max(Count, 1) - 1);
}

TGridColumnDef *TRosterGrid::ColumnDef(int Col) const
{
    // Returns null for a column out of range and for a slot never filled.
    if (Col < 0 || Col >= static_cast<int>(FDefs.size()))
        return nullptr;
    return FDefs[static_cast<std::size_t>(Col)].get();
}

void TRosterGrid::SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def)
{
    // at() throws std::out_of_range for a column beyond the count the grid was built with.
    FDefs.at(static_cast<std::size_t>(Col)) = std::move(Def);
}

QTableWidgetItem *TRosterGrid::Item(int Col, int Row, bool Create) const
{
    QTableWidgetItem *cell = item(Row - 1, Col);
    if (!cell && Create) {
        cell = new QTableWidgetItem;
        // Without a definition, the fixed columns are taken as numbers.
        const TGridColumnDef *def = ColumnDef(Col);
        // Numbers stand centred; a name reads from its left edge, typed or not.
        if (def ? def->Kind == gkNumber : Col < FFixedCols)
            cell->setTextAlignment(Qt::AlignCenter);
        // Cells are created on demand, so readers pass Create false and never add items just by
        // looking.
        const_cast<TRosterGrid *>(this)->setItem(Row - 1, Col, cell);
    }
    return cell;
}

TRosterCell TRosterGrid::Cell(int Col, int Row) const
{
    TRosterCell cell;
    // A cell never created reads as empty text, with no record and no mark.
    if (const QTableWidgetItem *it = Item(Col, Row, false)) {
        cell.Text = it->text().toStdString();
        cell.Marked = it->data(RoleMarked).toBool();
        // Whether a record exists is kept in its own role rather than inferred from the ID text.
        if (it->data(RoleHasRecord).toBool())
            cell.Record = TEntryKey(it->data(RoleRecordID).toString().toStdString(),
                                    it->data(RoleRecordCode).toString().toStdString());
    }
    return cell;
}

void TRosterGrid::SetCell(int Col, int Row, const TRosterCell &Cell)
{
    QTableWidgetItem *it = Item(Col, Row, true);
    it->setText(QString::fromStdString(Cell.Text));
    it->setData(RoleMarked, Cell.Marked);
    // All four roles are rewritten, so setting a cell without a record clears any key it held.
    it->setData(RoleHasRecord, Cell.Record.has_value());
    it->setData(RoleRecordID, Cell.Record ? QString::fromStdString(Cell.Record->ID()) : QString());
    it->setData(RoleRecordCode, Cell.Record ? QString::fromStdString(Cell.Record->Code()) : QString());
}

void TRosterGrid::MoveGridRow(int From, int To)
{
    // Items are taken before the row is removed so that removeRow does not delete them. For
    // example, MoveGridRow(2, 4) takes table row 1, removes it and inserts table row 3, which
    // leaves the player at roster row 4.
    const int cols = columnCount();
    std::vector<QTableWidgetItem *> items(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c)
        items[static_cast<std::size_t>(c)] = takeItem(From - 1, c);
    removeRow(From - 1);
    insertRow(To - 1);
    for (int c = 0; c < cols; ++c)
        if (items[static_cast<std::size_t>(c)])
            setItem(To - 1, c, items[static_cast<std::size_t>(c)]);
}

void TRosterGrid::DeleteGridRow(int Row)
{
    removeRow(Row - 1);
}

std::unique_ptr<TGridCompletion> TRosterGrid::CreateCompletion(int)
{
    // The column index is not used: every column gets a Qt completion backed by this grid.
    return std::make_unique<TQtGridCompletion>(this);
}

void TRosterGrid::SetColumn(int Col, const QString &Header, int Width)
{
    setHorizontalHeaderItem(Col, new QTableWidgetItem(Header));
    setColumnWidth(Col, Width);
}

void TRosterGrid::SetStretchColumn(int Col)
{
    FStretchCol = Col;
    horizontalHeader()->setSectionResizeMode(Col, QHeaderView::Stretch);
}

bool TRosterGrid::IsRowEmpty(int Row) const
{
    // Fixed columns are not checked, so a row holding only its running number counts as empty.
    for (int c = FFixedCols; c < columnCount(); ++c) {
        const TRosterCell cell = Cell(c, Row);
        if (!cell.Text.empty() || cell.Record || cell.Marked)
            return false;
    }
    return true;
}

bool TRosterGrid::IsTypable(int Col) const
{
    return Col >= FFixedCols && Col < columnCount() && IsTextColumn(ColumnDef(Col));
}

std::vector<int> TRosterGrid::TypingOrder() const
{
    // A non-empty FTypingOrder wins; otherwise the typable columns are taken from left to right.
    if (!FTypingOrder.empty())
        return FTypingOrder;
    std::vector<int> order;
    for (int c = 0; c < columnCount(); ++c)
        if (IsTypable(c))
            order.push_back(c);
    return order;
}

void TRosterGrid::MoveRow(int From, int To)
{
    // While a cell is being edited, no row is moved.
    if (IsEditing())
        return;
    // The column is remembered so the cursor stays in it on the moved row; no current column
    // becomes column 0.
    const int col = std::max(currentColumn(), 0);
    const int before = RowCount();
    MoveRosterRow(*this, From, To, FNumberCol);
    // The cursor and the signal follow only a move between distinct existing roster rows. For
    // example, with before 5, MoveRow(4, 5) emits nothing.
    if (From < 1 || To < 1 || From >= before || To >= before || From == To)
        return;
    setCurrentCell(To - 1, col);
    emit RowMoved(From, To);
}

bool TRosterGrid::EditCell(int Col, int Row)
{
    if (!IsTypable(Col) || Row < 1 || Row >= RowCount())
        return false;
    setCurrentCell(Row - 1, Col);
    // AllEditTriggers opens the editor whatever the grid's own triggers are; edit returns false
    // when none opens.
    return edit(model()->index(Row - 1, Col), QAbstractItemView::AllEditTriggers, nullptr);
}

void TRosterGrid::StartEditingRow(int Row, bool FromStart)
{
    // FFreshRow marks the row just asked for. closeEditor removes it again if Escape leaves it
    // empty, and CommitText clears the mark on the first commit.
    FFreshRow = Row;
    const std::vector<int> order = TypingOrder();
    int col = currentColumn();
    // A forced start, or a current column that cannot be typed into, begins at the first typable
    // column; with none, nothing opens.
    if (FromStart || !IsTypable(col))
        col = order.empty() ? -1 : order.front();
    if (col < 0)
        return;
    EditCell(col, Row);
}

QString TRosterGrid::EditedText() const
{
    // While a line editor is open, this returns the text being typed, not the stored text.
    if (IsEditing())
        if (auto *edit = qobject_cast<QLineEdit *>(FEditor.data()))
            return edit->text();
    const QTableWidgetItem *it = currentItem();
    return it ? it->text() : QString();
}

void TRosterGrid::FinishEditing()
{
    if (!IsEditing() || !FEditor)
        return;
    QWidget *editor = FEditor;
    // commitData stores the typed text first; closing with NoHint then shuts the editor without
    // any cursor move.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TRosterGrid::Toggle(int Col, int Row)
{
    // Only roster rows in columns whose definition toggles on double click can be toggled.
    if (Row < 1 || Row >= RowCount() || !GridDoubleClickToggles(ColumnDef(Col)))
        return;
    ToggleCell(*this, Col, Row);
    viewport()->update();
    emit CellToggled(Col, Row);
}

void TRosterGrid::CommitText(int Col, int Row, const QString &Text)
{
    TRosterCell cell = Cell(Col, Row);
    const std::string text = Text.toStdString();
    const TGridColumnDef *def = ColumnDef(Col);
    const bool lookup = def && def->Kind == gkLookup;
    // An unchanged text commits nothing, unless it is a lookup still waiting for its record.
    if (cell.Text == text && (!lookup || cell.Record))
        return;
    // A changed lookup text drops the old record, so a retyped name leaves the cell waiting for a
    // record that matches it.
    if (lookup && cell.Text != text)
        cell.Record.reset();
    cell.Text = text;
    SetCell(Col, Row, cell);
    StoreCell(*this, Col, Row);
    if (Row == FFreshRow)
        FFreshRow = 0;
    emit CellCommitted(Col, Row);
    // The lookup is only noted here; closeEditor emits LookupCommitted after the cell editor has
    // shut.
    if (lookup) {
        FPendingLookupCol = Col;
        FPendingLookupRow = Row;
    }
}

void TRosterGrid::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    // The pending move and the edited cell are read and FPendingMove reset before the base call,
    // so each move is carried out at most once.
    const TMove move = FPendingMove;
    FPendingMove = mvNone;
    const int col = FEditCol;
    const int row = FEditRow;
    // Next and previous hints are passed on as NoHint so Qt does not move by itself; CarryOutMove
    // follows the typing order instead.
    const bool ownMove = Hint == QAbstractItemDelegate::EditNextItem || Hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(Editor, ownMove ? QAbstractItemDelegate::NoHint : Hint);
    // The QPointer notices if a slot of LookupCommitted deletes the grid, and the rest is then
    // skipped.
    QPointer<TRosterGrid> self(this);
    // Removal happens only for Escape (RevertModelCache) on the last row while it is still fresh
    // and empty.
    if (Hint == QAbstractItemDelegate::RevertModelCache && row == FFreshRow && row == RowCount() - 1 &&
        IsRowEmpty(row)) {
        // A row asked for and left without typing a thing goes again: Enter after the last player
        // followed by Escape must not leave an empty player behind to block the save.
        FFreshRow = 0;
        emit RemoveRequested(row);
        return;
    }
    if (FPendingLookupCol >= 0) {
        const int lookupCol = FPendingLookupCol;
        const int lookupRow = FPendingLookupRow;
        FPendingLookupCol = FPendingLookupRow = -1;
        // The editor may ask about the name and open windows: the cell editor is closed by now.
        emit LookupCommitted(lookupCol, lookupRow);
        if (!self)
            return;
    }
    // If the row is gone by now, no move is made.
    if (move != mvNone && row < RowCount())
        CarryOutMove(move, col, row);
}

void TRosterGrid::CarryOutMove(TMove Move, int Col, int Row)
{
    const std::vector<int> order = TypingOrder();
    if (order.empty())
        return;
    const auto found = std::find(order.begin(), order.end(), Col);
    // A column missing from the order gives pos -1, so mvNext goes to the next row's first column
    // and mvPrevious to the previous row's last column.
    const int pos = found == order.end() ? -1 : static_cast<int>(found - order.begin());
    const int last = RowCount() - 1;
    switch (Move) {
    case mvNext:
        // For example, with order {2, 3} on row 3 of five roster rows: from column 2 the editor
        // opens at column 3; from column 3 it opens at column 2 of row 4.
        if (pos >= 0 && pos + 1 < static_cast<int>(order.size()))
            EditCell(order[static_cast<std::size_t>(pos + 1)], Row);
        else if (Row < last)
            EditCell(order.front(), Row + 1);
        else
            focusNextChild();
        break;
    case mvPrevious:
        if (pos > 0)
            EditCell(order[static_cast<std::size_t>(pos - 1)], Row);
        else if (Row > 1)
            EditCell(order.back(), Row - 1);
        else
            focusPreviousChild();
        break;
    case mvNextRow:
        // On the last row, Enter asks for a new row with AppendRequested(true) instead of leaving
        // the grid.
        if (Row < last)
            EditCell(order.front(), Row + 1);
        else
            emit AppendRequested(true);
        break;
    case mvNone:
        break;
    }
}

void TRosterGrid::RequestEllipsis(int Col, int Row, const QString &Text)
{
    // The typed text is dropped, not committed: the picker chooses the record, and cancelling it
    // leaves the cell as it was.
    if (IsEditing() && FEditor)
        QTableWidget::closeEditor(FEditor, QAbstractItemDelegate::RevertModelCache);
    QPointer<TRosterGrid> self(this);
    // The signal is queued to the next turn of the event loop, so the picker opens only after the
    // editor has closed; self guards against the grid being deleted meanwhile.
    QTimer::singleShot(0, this, [self, Col, Row, Text] {
        if (self)
            emit self->EllipsisClicked(Col, Row, Text);
    });
}

void TRosterGrid::keyPressEvent(QKeyEvent *Event)
{
    const int col = currentColumn();
    const int row = CurrentRow();
    const TGridColumnDef *def = ColumnDef(col);
    const bool ctrl = Event->modifiers() & Qt::ControlModifier;
    const bool alt = Event->modifiers() & Qt::AltModifier;
    // The grid's own shortcuts apply only while no editor is open; while typing, keys go to Qt.
    if (!IsEditing()) {
        switch (Event->key()) {
        case Qt::Key_Space:
            if (GridKeyDown(def, gkySpace) == gkaToggle && row >= 1) {
                Toggle(col, row);
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Enter toggles mark columns, opens the editor on typable ones, and otherwise falls
            // through to Qt.
            if (row >= 1 && GridDoubleClickToggles(def)) {
                Toggle(col, row);
                return;
            }
            if (row >= 1 && EditCell(col, row))
                return;
            break;
        case Qt::Key_Insert:
            emit AppendRequested(false);
            return;
        case Qt::Key_Delete:
            if (ctrl && row >= 1) {
                emit RemoveRequested(row);
                return;
            }
            break;
        case Qt::Key_Up:
            if (ctrl && row > 1) {
                MoveRow(row, row - 1);
                return;
            }
            break;
        case Qt::Key_Down:
            // Ctrl+Down moves the row unless it is the last one. Alt+Down on a lookup opens the
            // picker. A plain Down on the last row asks for a new row.
            if (ctrl && row >= 1 && row < RowCount() - 1) {
                MoveRow(row, row + 1);
                return;
            }
            if (alt && def && def->Kind == gkLookup && row >= 1) {
                RequestEllipsis(col, row, QString::fromStdString(Cell(col, row).Text));
                return;
            }
            if (!ctrl && !alt && row == RowCount() - 1) {
                emit AppendRequested(false);
                return;
            }
            break;
        case Qt::Key_F4:
            if (def && def->Kind == gkLookup && row >= 1) {
                RequestEllipsis(col, row, QString::fromStdString(Cell(col, row).Text));
                return;
            }
            break;
        default:
            break;
        }
    }
    QTableWidget::keyPressEvent(Event);
}

void TRosterGrid::mouseDoubleClickEvent(QMouseEvent *Event)
{
    // index.row() + 1 turns the table row into a roster row number.
    const QModelIndex index = indexAt(Event->position().toPoint());
    if (index.isValid() && GridDoubleClickToggles(ColumnDef(index.column()))) {
        Toggle(index.column(), index.row() + 1);
        return;
    }
    QTableWidget::mouseDoubleClickEvent(Event);
}

void TRosterGrid::dropEvent(QDropEvent *Event)
{
    // Only rows of this grid are dropped here, and they are moved by the roster rules: the
    // table's own move would copy cells without their records and leave the roster behind.
    if ((Event->source() && Event->source() != this) || currentRow() < 0) {
        Event->ignore();
        return;
    }
    // IgnoreAction keeps Qt from removing the source row after the drop, since MoveRow has already
    // moved it.
    Event->setDropAction(Qt::IgnoreAction);
    Event->accept();
    DropRowAt(Event->position().toPoint());
}

void TRosterGrid::DropRowAt(const QPoint &At)
{
    const int from = currentRow();
    if (from < 0)
        return;
    const QModelIndex index = indexAt(At);
    // Dropping roster row 2 (table row 1) on the lower half of table row 3 gives 4, then 3 once
    // the leaving row is counted, so MoveRow(2, 4). Below the last row, the count is decremented
    // and clamped to the last row.
    int to = index.isValid() ? index.row() : rowCount();
    if (index.isValid() && At.y() > visualRect(index).center().y())
        ++to;
    if (to > from)
        --to;
    to = std::clamp(to, 0, rowCount() - 1);
    MoveRow(from + 1, to + 1);
}

bool TRosterGrid::eventFilter(QObject *Watched, QEvent *Event)
{
    if (Event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(Event);
        const int k = key->key();
        // On a completion popup, the picker keys, Enter, Tab and Backtab are taken over; any other
        // key goes to Qt.
        const bool ellipsis = k == Qt::Key_F4 || (k == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (ellipsis || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            for (const auto &def : FDefs) {
                auto *completion = def ? static_cast<TQtGridCompletion *>(def->Completion.get()) : nullptr;
                // Only popups of this grid's completions are handled here.
                if (completion && completion->Completer->popup() == Watched) {
                    CompletionKey(completion->Completer, key);
                    return true;
                }
            }
        }
    }
    return QTableWidget::eventFilter(Watched, Event);
}

void TRosterGrid::CompletionKey(QCompleter *Completer, QKeyEvent *Key)
{
    QAbstractItemView *popup = Completer->popup();
    auto *edit = qobject_cast<QLineEdit *>(Completer->widget());
    const QModelIndex chosen = popup->currentIndex();
    popup->hide();
    if (!edit)
        return;
    // A plain Down counts here because only Alt+Down reaches this function.
    const bool ellipsis = Key->key() == Qt::Key_F4 || Key->key() == Qt::Key_Down;
    // A highlighted choice is copied into the line editor before the key is resent; picker keys
    // leave the typed text for the picker.
    if (chosen.isValid() && !ellipsis)
        edit->setText(chosen.data(Qt::DisplayRole).toString());
    // The key is sent again to the line editor, which then handles it as a plain key press with
    // the popup closed.
    QKeyEvent again(QEvent::KeyPress, Key->key(), Key->modifiers(), Key->text());
    QCoreApplication::sendEvent(edit, &again);
}
