/*
 * Describes a collection for list views and fills row targets from backend JSON. A
 * TEntryRecordClass carries a name, a description and a TColumnList whose entries give the field
 * list and the column definitions, each column's format method turning raw values into shown text.
 * FillListColumns and FillFromJSONArray both run under a load number taken from the target: they
 * process pending events between rows and stop once the target is gone or a newer load has begun,
 * so a refill started from an event handler overtakes the one in progress.
 */
#include "framework/EntryRecordClass.h"

#include "shell/UserFormatMethods.h"

namespace {
// Cuts to at most maxChars characters (UTF-8 aware: a Cyrillic letter counts as one).
std::string CutChars(const std::string &text, std::size_t maxChars)
{
    // Counts lead bytes only (any byte not of the form 10xxxxxx) and cuts before the first one too
    // many: "Абв" with maxChars 2 is six bytes, and the lead byte at index 4 is met with chars
    // already 2, giving "Аб".
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string Formatted(const TMapMethod &MapMethod, int Index, const TJSON &Value)
{
    std::string result = JSONValueText(Value);
    if (MapMethod)
        MapMethod(Index, Value, result);
    return result;
}

bool IsCurrent(const TRowTarget &Target, unsigned Load)
{
    return !Target.IsGone() && Target.LatestLoad() == Load;
}

// Stops a load whose target went away, or was taken by another load, while events were processed.
bool NextRow(const TRowTarget &Target, unsigned Load, const TProcessMessages &ProcessMessages)
{
    if (ProcessMessages)
        ProcessMessages();
    return IsCurrent(Target, Load);
}
} // namespace

std::unique_ptr<TColumnDef> MakeColumn(const std::string &Field, const std::string &Caption, int Width,
                                       TAlignment Alignment, const std::string &FormatName, bool AutoSize)
{
    auto def = std::make_unique<TColumnDef>();
    // Every text is cut by characters, never by bytes, so a cut never splits a Cyrillic letter.
    def->Caption = CutChars(Caption, TColumnDef::MaxCaption);
    def->Field = CutChars(Field, TColumnDef::MaxField);
    def->Width = Width;
    def->AutoSize = AutoSize;
    def->FormatName = CutChars(FormatName, TColumnDef::MaxFormatName);
    def->Alignment = Alignment;
    return def;
}

void TColumnList::AddField(const std::string &Field)
{
    // A field with no column definition: it takes an index in the list, but DefAt gives nullptr
    // there and FillListColumns makes no column for it.
    FEntries.push_back({Field, nullptr});
}

void TColumnList::AddColumn(std::unique_ptr<TColumnDef> Def)
{
    std::string field = Def->Field;
    FEntries.push_back({std::move(field), std::move(Def)});
}

const TColumnDef *TColumnList::DefAt(int Index) const
{
    if (Index < 0 || static_cast<std::size_t>(Index) >= FEntries.size())
        return nullptr;
    return FEntries[static_cast<std::size_t>(Index)].Def.get();
}

TEntryRecordClass::TEntryRecordClass(bool CreateColumns)
{
    if (CreateColumns)
        Columns = std::make_shared<TColumnList>();
}

void TEntryRecordClass::SetCollectionName(const std::string &Value)
{
    FCollectionName = CutChars(Value, MaxText);
}

void TEntryRecordClass::SetDescription(const std::string &Value)
{
    FDescription = CutChars(Value, MaxText);
}

void TEntryRecordClass::FillListColumns(TListViewTarget &ListView, const TProcessMessages &ProcessMessages) const
{
    // New columns mean new content: a load still pouring into the old columns is overtaken.
    const unsigned load = ListView.BeginLoad();
    ListView.SetDescriptor(this);
    ListView.ClearColumns();
    ListView.ClearRows();
    if (!Columns)
        return;
    for (const TColumnEntry &entry : Columns->Entries()) {
        if (!entry.Def)
            continue;
        ListView.AddColumn(*entry.Def);
        // A newer load, or the view going away, while events run here stops the columns where they
        // are.
        if (!NextRow(ListView, load, ProcessMessages))
            return;
    }
}

std::string TEntryRecordClass::GetFieldList() const
{
    std::string list;
    if (!Columns || Columns->Entries().empty())
        return list;
    const auto &entries = Columns->Entries();
    list = entries.front().Field;
    for (const TColumnEntry &entry : entries)
        if (entry.Def)
            list += "," + entry.Def->Field;
    return list;
}

void TEntryRecordClass::FormatValue(int Index, const TJSON &Input, std::string &Result) const
{
    const TColumnDef *def = Columns ? Columns->DefAt(Index) : nullptr;
    // The value's text is the default, and a named format method may replace it; an index with no
    // definition, such as a field added without a column, keeps the plain text.
    Result = JSONValueText(Input);
    if (def && !def->FormatName.empty())
        CallFormatMethod(def->FormatName, Input, Result);
}

void TEntryRecordClass::MapValue(int Index, const TJSON &Input, std::string &Result) const
{
    const TColumnDef *def = Columns ? Columns->DefAt(Index) : nullptr;
    // Unlike FormatValue, Result is not reset to the value's text: it goes to the format method as
    // the caller gave it, and stays untouched when there is none.
    if (def && !def->FormatName.empty())
        CallFormatMethod(def->FormatName, Input, Result);
}

namespace {

// The column list of a load read once, not once per row: the fields in order, each split into the
// members of its path.
struct TRowFields
{
    struct TField
    {
        std::string Name; // as listed, for the error that names a missing one
        // "team.name" descends into nested objects. An empty name (a doubled comma in the column
        // list) names no member; it must not stand for the whole record.
        std::vector<std::string> Path;
    };
    std::vector<TField> Fields;

    // CountItems and GetItem count items from 1; "team.name,score" gives the field "team.name"
    // with the path team, name and the field "score" with the path score.
    explicit TRowFields(const std::string &Columns)
    {
        const int count = CountItems(Columns, ',');
        Fields.reserve(static_cast<std::size_t>(count));
        // GetItem per index would copy and rescan the list from its start each time.
        for (int i = 1; i <= count; ++i) {
            TField f;
            f.Name = GetItem(Columns, i, ',');
            for (int k = 1, parts = CountItems(f.Name, '.'); k <= parts; ++k)
                f.Path.push_back(GetItem(f.Name, k, '.'));
            Fields.push_back(std::move(f));
        }
    }

    static const TJSON &Find(const TJSON &Object, const TField &Field)
    {
        // An empty name starts from nothing, so it throws as missing; each path part then steps
        // into the member found so far, and an absent part throws naming the whole listed field.
        const TJSON *at = Field.Name.empty() ? nullptr : &Object;
        for (std::size_t i = 0; at && i < Field.Path.size(); ++i)
            at = JSONFindMember(*at, Field.Path[i]);
        if (!at)
            throw EJSONError("JSON member \"" + Field.Name + "\" not found");
        return *at;
    }
};

void AssignRow(const TJSON &Value, TListRow &Target, const TRowFields &Fields, const TMapMethod &MapMethod)
{
    Target.ClearSubItems();
    auto place = [&](int position, const TJSON &element) {
        // Position 0 is the row's key, taken as plain text without the map method; position 1
        // becomes the caption and each later one a sub-item, both through the map method.
        if (position == 0)
            Target.EnsureKey().SetID(JSONValueText(element));
        else if (position == 1)
            Target.SetCaption(Formatted(MapMethod, position, element));
        else
            Target.AddSubItem(Formatted(MapMethod, position, element));
    };
    // An array row is taken element by element in its own order, an object row is picked out in
    // column-list order, and any other value leaves the row with its sub-items cleared.
    switch (JSONValueKind(Value)) {
    case jvArray: {
        int position = 0;
        for (const TJSON &element : Value)
            place(position++, element);
        break;
    }
    case jvObject: {
        int position = 0;
        for (const TRowFields::TField &field : Fields.Fields)
            place(position++, TRowFields::Find(Value, field));
        break;
    }
    default:
        break;
    }
}

} // namespace

void AssignJSONValue(const TJSON &Value, TListRow &Target, const std::string &Columns, const TMapMethod &MapMethod)
{
    // The column list is parsed only for an object row; an array row does not use it.
    AssignRow(Value, Target, TRowFields(Value.is_object() ? Columns : std::string()), MapMethod);
}

void FillFromJSONArray(const TJSON &Array, TRowTarget &Target, const std::string &Columns, const TMapMethod &MapMethod,
                       const TProcessMessages &ProcessMessages)
{
    // Taking a new load number here overtakes any load of this target still running.
    FillFromJSONArray(Array, Target, Columns, MapMethod, ProcessMessages, Target.BeginLoad());
}

void FillFromJSONArray(const TJSON &Array, TRowTarget &Target, const std::string &Columns, const TMapMethod &MapMethod,
                       const TProcessMessages &ProcessMessages, unsigned Load)
{
    const TJSON &rows = JSONAsArray(Array);
    // A load already overtaken returns here, before the guard below exists, so it does not call
    // EndRows.
    if (!IsCurrent(Target, Load))
        return;
    // From here on EndRows runs on every way out: the end of the rows, a stop for a newer load,
    // and a thrown error.
    struct TEndRows
    {
        TRowTarget &Target;
        ~TEndRows() { Target.EndRows(); }
    } endRows{Target};
    if (auto *list = dynamic_cast<TListViewTarget *>(&Target)) {
        const TRowFields fields(Columns);
        for (const TJSON &element : rows) {
            if (!NextRow(Target, Load, ProcessMessages))
                return;
            AssignRow(element, list->AddRow(), fields, MapMethod);
        }
    } else if (auto *node = dynamic_cast<TTreeNodeTarget *>(&Target)) {
        node->ClearChildren();
        for (const TJSON &element : rows) {
            const TJSON &row = JSONAsArray(element);
            if (row.size() < 2)
                throw EJSONError("A tree row needs an identifier and a text");
            if (!NextRow(Target, Load, ProcessMessages))
                return;
            node->AddChild(JSONValueText(row[1]), std::make_unique<TEntryKey>(JSONValueText(row[0])));
        }
    } else if (auto *pointers = dynamic_cast<TPointerListTarget *>(&Target)) {
        for (const TJSON &element : rows) {
            const TJSON &row = JSONAsArray(element);
            if (row.empty())
                throw EJSONError("A row needs an identifier");
            if (!NextRow(Target, Load, ProcessMessages))
                return;
            pointers->AddKey(std::make_unique<TEntryKey>(JSONValueText(row[0])));
        }
    } else if (auto *names = dynamic_cast<TNameListTarget *>(&Target)) {
        for (const TJSON &element : rows) {
            const TJSON &row = JSONAsArray(element);
            if (!NextRow(Target, Load, ProcessMessages))
                return;
            // A name row shorter than two elements is skipped rather than failing, and a third
            // element, when present, becomes the key's code.
            if (row.size() < 2)
                continue;
            auto key = std::make_unique<TEntryKey>(JSONValueText(row[0]));
            if (row.size() > 2)
                key->SetCode(JSONValueText(row[2]));
            names->AddName(JSONValueText(row[1]), std::move(key));
        }
    } else {
        throw EJSONError("Unsupported list target");
    }
}
