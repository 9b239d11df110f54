#pragma once

// The roster grid of the roster editors: a table whose columns are defined by kind (text, number,
// option list, check, radio, lookup; tournaments/StringGridExtensions.h) and which stores every
// committed cell into the roster it shows. What a cell of each kind does is decided by the rules
// of StringGridExtensions; this widget only carries them out and draws.
//
//   TRosterGrid grid(3);
//   application::DefineColumns(grid);                  // kinds and members
//   grid.SetColumn(0, " ", 32); ...                    // headers and widths
//   grid.SetFixedCols(1);                              // the row number is never typed
//   grid.SetNumberColumn(0);                           // renumbered after a move
//   grid.SetTypingOrder({2, 1});                       // name, then shirt number
//   connect(&grid, &TRosterGrid::AppendRequested, ...);   // Insert, Down/Enter on the last row
//   connect(&grid, &TRosterGrid::LookupCommitted, ...);   // a typed name to resolve
//   ShowRows(grid, &roster.Players);
//
// Keyboard: typing starts editing the current cell; Tab/Shift+Tab go through the typing order
// (leaving the grid after the last cell of the last row); Enter commits and goes to the first
// typing cell of the next row, asking for a new row on the last one; Escape drops the edit; Space,
// Enter or a double click toggles a check or radio cell; F4 or Alt+Down opens a lookup cell's
// picker; Ctrl+Up/Ctrl+Down move the current row; Insert asks for a new row, Ctrl+Delete for the
// removal of the current one. Rows can also be dragged to another place.

#include <QPointer>
#include <QTableWidget>

#include <memory>
#include <vector>

#include "tournaments/StringGridExtensions.h"

class QCompleter;
class QLineEdit;
class TRosterDelegate;

class TRosterGrid : public QTableWidget, public TRosterGridModel
{
    Q_OBJECT

  public:
    explicit TRosterGrid(int ColCount, QWidget *Parent = nullptr);
    ~TRosterGrid() override;

    // ---- TRosterGridModel ----
    int ColCount() const override { return columnCount(); }
    int RowCount() const override { return rowCount() + 1; }
    void SetRowCount(int Count) override;
    bool HeaderFixed() const override { return FHeaderFixed; }
    void SetHeaderFixed(bool Fixed) override { FHeaderFixed = Fixed; }
    TGridColumnDef *ColumnDef(int Col) const override;
    void SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def) override;
    TRosterCell Cell(int Col, int Row) const override;
    void SetCell(int Col, int Row, const TRosterCell &Cell) override;
    void MoveGridRow(int From, int To) override;
    void DeleteGridRow(int Row) override;
    TRosterRows *BoundRows() const override { return FBound; }
    void BindRows(TRosterRows *Rows) override { FBound = Rows; }
    std::unique_ptr<TGridCompletion> CreateCompletion(int Col) override;

    // ---- set-up ----
    void SetColumn(int Col, const QString &Header, int Width);
    // Leading columns that are never typed into (the row number).
    void SetFixedCols(int Count) { FFixedCols = Count; }
    int FixedCols() const { return FFixedCols; }
    // The column renumbered after rows move (-1: none).
    void SetNumberColumn(int Col) { FNumberCol = Col; }
    int NumberColumn() const { return FNumberCol; }
    // The columns Tab and Enter go through, in order; by default every typable column.
    void SetTypingOrder(std::vector<int> Cols) { FTypingOrder = std::move(Cols); }
    // The column that takes the width the others leave.
    void SetStretchColumn(int Col);
    // A thick line is drawn above this body row (12: between the eleventh and twelfth player; 0: none).
    void SetThickLineRow(int Row) { FThickLineRow = Row; }
    int ThickLineRow() const { return FThickLineRow; }

    // ---- work ----
    // The current body row (1 = the first player), or 0.
    int CurrentRow() const { return currentRow() + 1; }
    // Moves a body row (the roster row with it) and renumbers.
    void MoveRow(int From, int To);
    // Drops the current row at a point of the viewport: above the middle of a row it lands before
    // that row, below it after.
    void DropRowAt(const QPoint &At);
    // Opens the cell editor on a body cell (typable columns only); true when it opened.
    bool EditCell(int Col, int Row);
    // Starts typing into a new row: the first typing column after Enter (or when the current
    // column cannot be typed into), otherwise the current column.
    void StartEditingRow(int Row, bool FromStart);
    bool IsEditing() const { return state() == QAbstractItemView::EditingState; }
    // The open editor's text (the cell's text when no editor is open).
    QString EditedText() const;
    // Typing goes on in the cell after this one, as after Tab (a choice made in a picker).
    void ContinueAfter(int Col, int Row) { CarryOutMove(mvNext, Col, Row); }
    // Commits and closes the open cell editor, if any (before the roster is saved).
    void FinishEditing();
    // Toggles a check or radio cell as Space or a double click does.
    void Toggle(int Col, int Row);

  signals:
    // A new row is asked for (Insert, Down on the last row while no cell is edited, Enter in the
    // last row's last typing cell). FromEnter: typing goes on at the start of the new row.
    void AppendRequested(bool FromEnter);
    // Ctrl+Delete on a row, or Escape in a row just asked for before anything was typed into it.
    void RemoveRequested(int Row);
    // A cell's edit was committed and stored (any kind but check and radio).
    void CellCommitted(int Col, int Row);
    // A lookup cell's typed text was committed (its record, if the text changed, dropped): the
    // editor resolves it. Emitted after the cell editor has closed.
    void LookupCommitted(int Col, int Row);
    void CellToggled(int Col, int Row);
    void RowMoved(int From, int To);
    // The ellipsis of a lookup cell (button, F4, Alt+Down); Text is what the cell shows or what
    // was being typed. The edit itself is dropped: the editor sets the chosen record.
    void EllipsisClicked(int Col, int Row, const QString &Text);
    void HeaderClicked(int Col);

  protected:
    void keyPressEvent(QKeyEvent *Event) override;
    void mouseDoubleClickEvent(QMouseEvent *Event) override;
    void dropEvent(QDropEvent *Event) override;
    void closeEditor(QWidget *Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    bool eventFilter(QObject *Watched, QEvent *Event) override;

  private:
    friend class TRosterDelegate;
    friend class TQtGridCompletion;

    enum TMove
    {
        mvNone,
        mvNext,     // Tab
        mvPrevious, // Shift+Tab
        mvNextRow,  // Enter
    };

    QTableWidgetItem *Item(int Col, int Row, bool Create) const;
    bool IsTypable(int Col) const;
    bool IsRowEmpty(int Row) const;
    std::vector<int> TypingOrder() const;
    // Called by the delegate: the editor's text is committed into the cell.
    void CommitText(int Col, int Row, const QString &Text);
    // Called by the delegate before it closes an editor on one of the keys we move with.
    void SetPendingMove(TMove Move) { FPendingMove = Move; }
    void RequestEllipsis(int Col, int Row, const QString &Text);
    void CarryOutMove(TMove Move, int Col, int Row);
    void CompletionKey(QCompleter *Completer, QKeyEvent *Key);

    std::vector<std::unique_ptr<TGridColumnDef>> FDefs;
    TRosterRows *FBound = nullptr;
    bool FHeaderFixed = false;
    int FFixedCols = 0;
    int FNumberCol = -1;
    int FStretchCol = -1;
    int FThickLineRow = 12;
    std::vector<int> FTypingOrder;
    TMove FPendingMove = mvNone;
    int FPendingLookupCol = -1;
    int FPendingLookupRow = -1;
    int FEditCol = -1;
    int FEditRow = -1;
    QPointer<QWidget> FEditor;
    int FFreshRow = 0; // the row typing was started in after it was asked for, until typed into
};
