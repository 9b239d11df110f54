#pragma once

// Collection descriptors and list pouring: which columns a list of a collection shows, which
// fields a list request asks for, and how the rows of an answer land in a list, a tree node,
// a pointer list or a name list. The targets are small interfaces; the window layer wraps its
// widgets in them, tests use the plain ones of framework/MemoryTargets.h.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "backend/kestalRecords.h"

class TEntryRecordClass;

// Formats one value of a row: Index is its position in the row (0 is "_ID"), Result arrives
// holding the value's plain text and leaves holding the display text. May throw.
using TMapMethod = std::function<void(int Index, const TJSON &Input, std::string &Result)>;
// Lets the window process pending events between rows (throttled by whoever supplies it).
using TProcessMessages = std::function<void()>;

enum TAlignment
{
    taLeftJustify = 0,
    taRightJustify = 1,
    taCenter = 2
};

struct TColumnDef
{
    static constexpr std::size_t MaxCaption = 150;
    static constexpr std::size_t MaxField = 100;
    static constexpr std::size_t MaxFormatName = 255;

    std::string Caption;
    std::string Field;
    int Width = 0; // pixels; 0 hides the column
    bool AutoSize = false;
    std::string FormatName; // "Date", "Reference", "PrettyBool", "SecondsToTime" or empty
    TAlignment Alignment = taLeftJustify;
};

// Texts longer than their limits are cut.
std::unique_ptr<TColumnDef> MakeColumn(const std::string &Field, const std::string &Caption, int Width,
                                       TAlignment Alignment, const std::string &FormatName = {}, bool AutoSize = false);

// One entry of a column list: a field name and, for visible columns, its definition.
struct TColumnEntry
{
    std::string Field;
    std::unique_ptr<TColumnDef> Def; // null for "_ID"
};

class TColumnList
{
  public:
    // The identifier entry without a definition.
    void AddField(const std::string &Field);
    // A visible column; the entry's field is the definition's Field.
    void AddColumn(std::unique_ptr<TColumnDef> Def);
    const std::vector<TColumnEntry> &Entries() const { return FEntries; }
    // The definition at row position Index, or nullptr.
    const TColumnDef *DefAt(int Index) const;

  private:
    std::vector<TColumnEntry> FEntries;
};

// Row targets. A target may go away while pending events are processed between rows (its window
// closed): IsGone() then turns true and the pouring stops quietly.
//
// The user may also start another load into the same target meanwhile (another collection opened,
// a tree node expanded again). Every load takes a number when it starts (its request goes out, or
// its columns are laid out); a load whose number is no longer the target's latest has been
// overtaken and stops, so the rows of two loads never mix. Window adapters keep the number on the
// widget, so that two adapters over one widget see each other's loads.
class TRowTarget
{
  public:
    virtual ~TRowTarget() = default;
    virtual bool IsGone() const { return false; }
    virtual unsigned BeginLoad() { return ++FLoads; }
    virtual unsigned LatestLoad() const { return FLoads; }
    // A pouring ended (all rows given, stopped or failed). A target that holds its latest row back
    // until the row is complete (a list widget, where each change of a shown row costs a signal)
    // shows it now.
    virtual void EndRows() {}

  private:
    unsigned FLoads = 0;
};

// One row of a list view: caption, further texts, key (owned by the row's list).
class TListRow
{
  public:
    virtual ~TListRow() = default;
    // True once the row has left its list (the list was reloaded or closed while a request for the
    // row waited); a gone row must not be touched.
    virtual bool IsGone() const { return false; }
    virtual void SetCaption(const std::string &Text) = 0;
    virtual void ClearSubItems() = 0;
    virtual void AddSubItem(const std::string &Text) = 0;
    // The row's key, made and attached on first use; later calls return the same key.
    virtual TEntryKey &EnsureKey() = 0;
};

// A list view: columns and rows.
class TListViewTarget : public TRowTarget
{
  public:
    virtual void SetDescriptor(const TEntryRecordClass *Descriptor) = 0;
    virtual void ClearColumns() = 0;
    virtual void ClearRows() = 0;
    virtual void AddColumn(const TColumnDef &Def) = 0;
    // A new row at the end; the reference stays valid until rows are cleared.
    virtual TListRow &AddRow() = 0;
};

// A tree node whose children are replaced by the answer's rows.
class TTreeNodeTarget : public TRowTarget
{
  public:
    // Releases the keys of all children and removes them.
    virtual void ClearChildren() = 0;
    virtual void AddChild(const std::string &Text, std::unique_ptr<TEntryKey> Key) = 0;
};

// A list of row keys only; earlier entries stay.
class TPointerListTarget : public TRowTarget
{
  public:
    virtual void AddKey(std::unique_ptr<TEntryKey> Key) = 0;
};

// Names with a key each (combo boxes, string lists); earlier entries stay.
class TNameListTarget : public TRowTarget
{
  public:
    virtual void AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key) = 0;
};

// Editor window classes live in the window layer; a descriptor only carries one as an opaque
// handle, which the window layer casts back to its own factory type.
class TEntryFormClass
{
  public:
    virtual ~TEntryFormClass() = default;
};

class TEntryRecordClass
{
  public:
    static constexpr std::size_t MaxText = 150;

    // CreateColumns true: an empty column list of its own; false: the creator assigns one.
    explicit TEntryRecordClass(bool CreateColumns);

    std::shared_ptr<const TEntryFormClass> EntryClass; // none: never edited by the generic actions
    const std::string &CollectionName() const { return FCollectionName; }
    const std::string &Description() const { return FDescription; }
    void SetCollectionName(const std::string &Value); // cut to 150
    void SetDescription(const std::string &Value);    // cut to 150
    std::shared_ptr<TColumnList> Columns;             // may be shared by several descriptors

    // Makes the list show this descriptor's columns (removing all columns and rows first).
    void FillListColumns(TListViewTarget &ListView, const TProcessMessages &ProcessMessages = {}) const;
    // "_ID" then one field per visible column: "_ID,name,birthday".
    std::string GetFieldList() const;
    // The display text of the value at row position Index, by the column's FormatName (the plain
    // text when the column has no definition or no format). This is the main window's DefaultMapData.
    void FormatValue(int Index, const TJSON &Input, std::string &Result) const;
    // The same as a TMapMethod: Result arrives holding the value's plain text (the pouring made it
    // once), so only a column with a format touches it. Pouring with this turns each cell to text once.
    void MapValue(int Index, const TJSON &Input, std::string &Result) const;

  private:
    std::string FCollectionName;
    std::string FDescription;
};

// Pours a list answer into the target (dispatches on the target's interface). Raises every
// error (an element of the wrong kind, a missing field, a failing formatter); rows added before
// the error stay. ProcessMessages is called before each row. The pouring stops quietly when the
// target goes away or another load into it begins.
void FillFromJSONArray(const TJSON &Array, TRowTarget &Target, const std::string &Columns, const TMapMethod &MapMethod,
                       const TProcessMessages &ProcessMessages = {});
// The same for a load that took its number (Target.BeginLoad()) when its request went out: an
// answer that arrives after another load into the target began is dropped.
void FillFromJSONArray(const TJSON &Array, TRowTarget &Target, const std::string &Columns, const TMapMethod &MapMethod,
                       const TProcessMessages &ProcessMessages, unsigned Load);
// The row rules: sets one list row from an array row or an object row (Columns names its fields,
// "." descending into nested objects; a missing field raises EJSONError naming it).
void AssignJSONValue(const TJSON &Value, TListRow &Target, const std::string &Columns, const TMapMethod &MapMethod);
