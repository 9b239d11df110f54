#pragma once

// The roster grid without a window: column definitions by kind, the grid model every roster editor
// shows its rosters in, the rules that decide how each kind of cell is edited, and the conversions
// between the rosters and the two JSON arrays ("teams" and "players") of a record.
//
//   TPlainRosterGrid grid(3);                          // or the window's TRosterGrid
//   DefineGridColumn(grid, 0, gkNumber).MemberName = "num";
//   DefineGridColumn(grid, 2, gkLookup).MemberName = "player";   // then fill its Names
//   RosterFromJSON(teams, grid, &TeamsHolder, PlayersHolder);    // on opening
//   ShowRows(grid, &teams.Roster(0).Players);                     // on selecting a team
//   ... edits: SetCell + StoreCell, ToggleCell, AddRosterRow, MoveRosterRow ...
//   RosterToJSON(teams, grid, TeamsHolder, PlayersHolder);        // on saving; may throw
//
// Row 0 of the grid is its header row and carries the definitions; body row r (from 1) shows roster
// row r - 1 of the bound row list. Every committed change of a cell is stored back at once
// (StoreCell), so the bound rows always hold what the grid shows.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/EntryRecordClass.h"
#include "tournaments/RefPlayerList.h"

enum TGridColumnKind : std::uint8_t
{
    gkText = 0,       // free text, written as a string
    gkNumber = 1,     // a whole number typed as text, written as a number (0 when it is not one)
    gkOptionList = 2, // free text with a list of options; not written
    gkCheck = 3,      // a tick, toggled by Space or double click; written as a boolean
    gkRadio = 4,      // as a tick, at most one per group in a row
    gkLookup = 5,     // a record's name with its key, completed from the names; written {"_ID": ...}
};

// Texts with an optional row key each: the names a lookup column completes and resolves from. A
// list load pours straight into it (RequestList(..., *Def.Names, "persons", ...)).
class TGridNameList : public TNameListTarget
{
  public:
    struct TEntry
    {
        std::string Text;
        std::optional<TEntryKey> Key;
        std::string Folded; // Text without letter case, for lookups
    };

    void AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key) override;
    void Add(const std::string &Text, std::optional<TEntryKey> Key = {});
    void Clear()
    {
        FEntries.clear();
        ++FVersion;
    }
    // Changes with every change of the names (so a completion is refilled only when it must be).
    unsigned Version() const { return FVersion; }
    const std::vector<TEntry> &Entries() const { return FEntries; }
    std::vector<std::string> Texts() const;
    // The first entry whose text equals Text without regard to letter case, or nullptr.
    const TEntry *Find(const std::string &Text) const;

  private:
    std::vector<TEntry> FEntries;
    unsigned FVersion = 0;
};

// The completion a lookup column attaches to the grid's cell editor. The window supplies it; a
// column makes it the first time one of its cells is edited.
class TGridCompletion
{
  public:
    virtual ~TGridCompletion() = default;
    virtual void SetEnabled(bool Enabled) = 0;
    virtual bool Enabled() const = 0;
    virtual void SetTexts(const std::vector<std::string> &Texts) = 0;
};

struct TGridColumnDef
{
    static constexpr std::size_t MaxMemberName = 100;

    // The JSON member the column is stored in (cut to 100 characters).
    const std::string &MemberName() const { return FMemberName; }
    void SetMemberName(const std::string &Value) { FMemberName = CutToCharacters(Value, MaxMemberName); }

    TGridColumnKind Kind = gkText;
    std::unique_ptr<TGridNameList> Names;          // kinds 2 and 5
    std::unique_ptr<TGridCompletion> Completion;   // kind 5, made on first edit
    int GroupNumber = 0;                           // check/radio columns of one number: one mark per row
    bool CompletionCreated = false;
    unsigned CompletionVersion = 0; // the names' version the completion holds

  private:
    std::string FMemberName;
};

// What a roster editor shows its rosters in. TRosterGrid (the window's grid) and TPlainRosterGrid
// implement it.
class TRosterGridModel
{
  public:
    virtual ~TRosterGridModel() = default;

    virtual int ColCount() const = 0;
    // Rows including the header row (1 when there are no body rows).
    virtual int RowCount() const = 0;
    // New body rows are empty; rows beyond Count are dropped. Never below 1.
    virtual void SetRowCount(int Count) = 0;
    virtual bool HeaderFixed() const = 0;
    virtual void SetHeaderFixed(bool Fixed) = 0;

    virtual TGridColumnDef *ColumnDef(int Col) const = 0;
    // Replaces (and releases) the column's definition.
    virtual void SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def) = 0;

    // Body cells (Row >= 1).
    virtual TRosterCell Cell(int Col, int Row) const = 0;
    virtual void SetCell(int Col, int Row, const TRosterCell &Cell) = 0;
    // Moves body row From to position To, the rows between shifting by one.
    virtual void MoveGridRow(int From, int To) = 0;
    virtual void DeleteGridRow(int Row) = 0;

    // The row list the grid shows, or nullptr.
    virtual TRosterRows *BoundRows() const = 0;
    virtual void BindRows(TRosterRows *Rows) = 0;

    // A new completion on the grid's cell editor for a lookup column.
    virtual std::unique_ptr<TGridCompletion> CreateCompletion(int Col) = 0;
};

// The grid model in memory: for tests and for rosters no window shows.
class TPlainRosterGrid : public TRosterGridModel
{
  public:
    explicit TPlainRosterGrid(int ColCount);

    int ColCount() const override { return static_cast<int>(FDefs.size()); }
    int RowCount() const override { return static_cast<int>(FCells.size()) + 1; }
    void SetRowCount(int Count) override;
    bool HeaderFixed() const override { return FHeaderFixed; }
    void SetHeaderFixed(bool Fixed) override { FHeaderFixed = Fixed; }
    TGridColumnDef *ColumnDef(int Col) const override { return FDefs.at(static_cast<std::size_t>(Col)).get(); }
    void SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def) override;
    TRosterCell Cell(int Col, int Row) const override;
    void SetCell(int Col, int Row, const TRosterCell &Cell) override;
    void MoveGridRow(int From, int To) override;
    void DeleteGridRow(int Row) override;
    TRosterRows *BoundRows() const override { return FBound; }
    void BindRows(TRosterRows *Rows) override { FBound = Rows; }
    std::unique_ptr<TGridCompletion> CreateCompletion(int Col) override;

    // Completions made so far, in order (they stay owned by their columns).
    struct TPlainCompletion : TGridCompletion
    {
        int Col = -1;
        bool On = true;
        std::vector<std::string> Texts;
        void SetEnabled(bool Enabled) override { On = Enabled; }
        bool Enabled() const override { return On; }
        void SetTexts(const std::vector<std::string> &Value) override
        {
            Texts = Value;
            ++Fills;
        }
        int Fills = 0;
    };
    std::vector<TPlainCompletion *> Completions;

  private:
    std::vector<std::unique_ptr<TGridColumnDef>> FDefs;
    std::vector<std::vector<TRosterCell>> FCells; // body rows
    bool FHeaderFixed = false;
    TRosterRows *FBound = nullptr;
};

// A fresh definition of the column's kind (kinds 2 and 5 with an empty name list); the old one is
// released. The caller sets the member name, the names and the group.
TGridColumnDef &DefineGridColumn(TRosterGridModel &Grid, int Col, TGridColumnKind Kind);

// Empties the body rows and binds the grid to Rows (or to none); a non-empty list is copied in,
// with the header row fixed.
void ShowRows(TRosterGridModel &Grid, TRosterRows *Rows);
// Writes one grid cell back into the bound row list; quietly does nothing when the column has no
// definition or the bound list has no such row.
void StoreCell(TRosterGridModel &Grid, int Col, int Row);
// Toggles a check or radio cell: a marked cell is unmarked; otherwise the other cells of its group
// in this row are unmarked (and stored) and the cell is marked. The cell is stored.
void ToggleCell(TRosterGridModel &Grid, int Col, int Row);

// Row work of the roster editors. NumberCol is the column that holds the row's position (1 for the
// first row), or -1 when the grid numbers nothing.
// Appends an empty body row and its roster row to the bound list and numbers it; returns the row.
// Without a bound list nothing is appended and -1 returned.
int AddRosterRow(TRosterGridModel &Grid, int NumberCol);
// Removes the body row and its roster row, renumbers the rest; when none is left, the header row
// is no longer fixed.
void RemoveRosterRow(TRosterGridModel &Grid, int Row, int NumberCol);
// Moves the body row and its roster row, then renumbers.
void MoveRosterRow(TRosterGridModel &Grid, int From, int To, int NumberCol);
// Writes 1, 2, ... into the number cells and stores them.
void RenumberRows(TRosterGridModel &Grid, int NumberCol);

// Resolves a lookup cell's text against Names: the first name equal without regard to letter case
// gives the cell that record and that spelling; otherwise the cell keeps its text without a record.
// The cell is stored. True when a name matched; an empty text matches nothing.
bool ResolveLookupCell(TRosterGridModel &Grid, int Col, int Row, const TGridNameList &Names);
// Gives a lookup cell a record (Key) and its name, and stores it.
void SetLookupCell(TRosterGridModel &Grid, int Col, int Row, const std::string &Text, const TEntryKey &Key);

// Editing rules, attached by the window to the grid's events.
// Whether a cell of the column may be edited as text (check and radio cells never are).
bool IsTextColumn(const TGridColumnDef *Def);
// A cell editor is about to open in Col: switches the completions as the column's kind asks (off
// for every column when text or numbers are typed, on for a lookup column's own). Returns whether
// a text editor may open.
bool GridEditorOpening(TRosterGridModel &Grid, int Col);
// The text of a lookup cell's editor is asked for: the first time the column's completion is made
// over its names; later it is switched on and given the current names.
void GridEditorTextRequested(TRosterGridModel &Grid, int Col);

enum TGridKey
{
    gkyOther,
    gkySpace,
    gkyEnter,
    gkyEscape,
};
enum TGridKeyAction
{
    gkaNone,       // not handled by the grid rules
    gkaToggle,     // toggle the current cell
    gkaEndEditing, // end the cell editor
};
TGridKeyAction GridKeyDown(const TGridColumnDef *Def, TGridKey Key);
// A double click on a body cell toggles check and radio cells.
bool GridDoubleClickToggles(const TGridColumnDef *Def);

enum TCellMark
{
    cmNone,      // drawn as text
    cmCheck,     // an empty check box
    cmChecked,   // a ticked check box
    cmRadio,     // an empty radio button
    cmRadioOn,   // a chosen radio button
};
TCellMark GridCellMark(const TRosterGridModel &Grid, int Col, int Row);

// The failure of RosterToJSON when a lookup cell has no record: "Empty ref for " + the cell's text.
class ERosterError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// Whole number of a number cell: blanks around it allowed, a 32-bit signed value; otherwise 0.
std::int64_t RosterNumber(const std::string &Text);

// Gives both holders new arrays: one {"team": {"_ID"}} per team row, then one element per roster
// row, team after team, with the members of the defined columns in column order. Raises
// ERosterError for a lookup cell without a record (the holders then hold what was built so far,
// and the caller saves nothing).
void RosterToJSON(TTeamList &Teams, const TRosterGridModel &Grid, TKestalArray &TeamsHolder,
                  TKestalArray &PlayersHolder);
// With a teams holder the team rows are replaced by the array's teams; without one the players
// are sorted into the rows already there. Players of a team that is not listed are skipped.
// Raises the JSON layer's errors for a missing member or one of another kind; rows read before
// the failure stay.
void RosterFromJSON(TTeamList &Teams, const TRosterGridModel &Grid, TKestalArray *TeamsHolder,
                    TKestalArray &PlayersHolder);

// Text without letter case (Latin, Latin-1 and Cyrillic letters), for comparing names.
std::string FoldLetterCase(const std::string &Text);
