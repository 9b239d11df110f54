#include "tournaments/RosterGrid.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int RoleHasRecord = Qt::UserRole + 10;
constexpr int RoleRecordID = Qt::UserRole + 11;
constexpr int RoleRecordCode = Qt::UserRole + 12;
constexpr int RoleMarked = Qt::UserRole + 13;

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
    void keyPressEvent(QKeyEvent *Event) override
    {
        const QString typed = Event->text();
        QLineEdit::keyPressEvent(Event);
        const bool adds = !typed.isEmpty() && typed.at(0).isPrint() && !hasSelectedText() &&
                          cursorPosition() == text().size();
        if (!adds || !completer())
            return;
        const QString start = text();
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

// ---- completion over the cell editor ----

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

// ---- the delegate: editors by kind, keys while editing, drawing ----

class TRosterDelegate : public QStyledItemDelegate
{
  public:
    explicit TRosterDelegate(TRosterGrid *Grid) : QStyledItemDelegate(Grid), FGrid(Grid) {}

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
            GridEditorTextRequested(*FGrid, col);
            if (auto *completion = static_cast<TQtGridCompletion *>(def->Completion.get());
                completion && completion->Enabled()) {
                lookup->setCompleter(completion->Completer);
                lookup->Names = completion->Model->stringList();
            }
            QAction *ellipsis = lookup->addAction(EllipsisIcon(), QLineEdit::TrailingPosition);
            ellipsis->setToolTip(QStringLiteral("Выбрать из справочника (F4)"));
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
        FGrid->FEditCol = col;
        FGrid->FEditRow = row;
        FGrid->FEditor = edit;
        return edit;
    }

    void setModelData(QWidget *Editor, QAbstractItemModel *, const QModelIndex &Index) const override
    {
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
        if (!editor || Event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(Object, Event);
        auto *key = static_cast<QKeyEvent *>(Event);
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
        if (col < FGrid->FixedCols() && !(opt.state & QStyle::State_Selected))
            opt.backgroundBrush = opt.palette.alternateBase();
        const QWidget *widget = Option.widget;
        QStyle *style = widget ? widget->style() : QApplication::style();
        if (mark == cmNone) {
            style->drawControl(QStyle::CE_ItemViewItem, &opt, Painter, widget);
        } else {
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
        if (FGrid->ThickLineRow() > 0 && row == FGrid->ThickLineRow())
            Painter->fillRect(QRect(Option.rect.left(), Option.rect.top(), Option.rect.width(), 3), Qt::black);
    }

  private:
    TRosterGrid *FGrid;
};

// ---- the grid ----

TRosterGrid::TRosterGrid(int ColCount, QWidget *Parent) : QTableWidget(0, ColCount, Parent)
{
    FDefs.resize(static_cast<std::size_t>(ColCount));
    FDelegate = new TRosterDelegate(this);
    setItemDelegate(FDelegate);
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

void TRosterGrid::SetRowCount(int Count)
{
    setRowCount(std::max(Count, 1) - 1);
}

TGridColumnDef *TRosterGrid::ColumnDef(int Col) const
{
    if (Col < 0 || Col >= static_cast<int>(FDefs.size()))
        return nullptr;
    return FDefs[static_cast<std::size_t>(Col)].get();
}

void TRosterGrid::SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def)
{
    FDefs.at(static_cast<std::size_t>(Col)) = std::move(Def);
}

QTableWidgetItem *TRosterGrid::Item(int Col, int Row, bool Create) const
{
    QTableWidgetItem *cell = item(Row - 1, Col);
    if (!cell && Create) {
        cell = new QTableWidgetItem;
        const TGridColumnDef *def = ColumnDef(Col);
        if (Col < FFixedCols || (def && def->Kind == gkNumber))
            cell->setTextAlignment(Qt::AlignCenter);
        const_cast<TRosterGrid *>(this)->setItem(Row - 1, Col, cell);
    }
    return cell;
}

TRosterCell TRosterGrid::Cell(int Col, int Row) const
{
    TRosterCell cell;
    if (const QTableWidgetItem *it = Item(Col, Row, false)) {
        cell.Text = it->text().toStdString();
        cell.Marked = it->data(RoleMarked).toBool();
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
    it->setData(RoleHasRecord, Cell.Record.has_value());
    it->setData(RoleRecordID, Cell.Record ? QString::fromStdString(Cell.Record->ID()) : QString());
    it->setData(RoleRecordCode, Cell.Record ? QString::fromStdString(Cell.Record->Code()) : QString());
}

void TRosterGrid::MoveGridRow(int From, int To)
{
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
    if (IsEditing())
        return;
    const int col = std::max(currentColumn(), 0);
    const int before = RowCount();
    MoveRosterRow(*this, From, To, FNumberCol);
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
    return edit(model()->index(Row - 1, Col), QAbstractItemView::AllEditTriggers, nullptr);
}

void TRosterGrid::StartEditingRow(int Row, bool FromStart)
{
    FFreshRow = Row;
    const std::vector<int> order = TypingOrder();
    int col = currentColumn();
    if (FromStart || !IsTypable(col))
        col = order.empty() ? -1 : order.front();
    if (col < 0)
        return;
    EditCell(col, Row);
}

QString TRosterGrid::EditedText() const
{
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
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void TRosterGrid::Toggle(int Col, int Row)
{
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
    if (lookup && cell.Text != text)
        cell.Record.reset();
    cell.Text = text;
    SetCell(Col, Row, cell);
    StoreCell(*this, Col, Row);
    if (Row == FFreshRow)
        FFreshRow = 0;
    emit CellCommitted(Col, Row);
    if (lookup) {
        FPendingLookupCol = Col;
        FPendingLookupRow = Row;
    }
}

void TRosterGrid::closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint)
{
    const TMove move = FPendingMove;
    FPendingMove = mvNone;
    const int col = FEditCol;
    const int row = FEditRow;
    const bool ownMove = Hint == QAbstractItemDelegate::EditNextItem || Hint == QAbstractItemDelegate::EditPreviousItem;
    QTableWidget::closeEditor(Editor, ownMove ? QAbstractItemDelegate::NoHint : Hint);
    QPointer<TRosterGrid> self(this);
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
    if (move != mvNone && row < RowCount())
        CarryOutMove(move, col, row);
}

void TRosterGrid::CarryOutMove(TMove Move, int Col, int Row)
{
    const std::vector<int> order = TypingOrder();
    if (order.empty())
        return;
    const auto found = std::find(order.begin(), order.end(), Col);
    const int pos = found == order.end() ? -1 : static_cast<int>(found - order.begin());
    const int last = RowCount() - 1;
    switch (Move) {
    case mvNext:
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
        const bool ellipsis = k == Qt::Key_F4 || (k == Qt::Key_Down && (key->modifiers() & Qt::AltModifier));
        if (ellipsis || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Tab || k == Qt::Key_Backtab) {
            for (const auto &def : FDefs) {
                auto *completion = def ? static_cast<TQtGridCompletion *>(def->Completion.get()) : nullptr;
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
    const bool ellipsis = Key->key() == Qt::Key_F4 || Key->key() == Qt::Key_Down;
    if (chosen.isValid() && !ellipsis)
        edit->setText(chosen.data(Qt::DisplayRole).toString());
    QKeyEvent again(QEvent::KeyPress, Key->key(), Key->modifiers(), Key->text());
    QCoreApplication::sendEvent(edit, &again);
}
