/*
 * Holds the editing rules of the roster grid, written against the TRosterGridModel interface so
 * that TRosterGrid and the widget-free TPlainRosterGrid share them. Grid rows are numbered from 1,
 * row 0 being the header, so RowCount is one more than the number of body rows. Rules that change
 * a cell write it with SetCell and then copy it into the bound roster rows with StoreCell, keeping
 * grid and roster in step; row moves and removals change both and renumber. Lookup cells resolve
 * their text against a TGridNameList by case-folded comparison, and the JSON conversions write and
 * read rosters column by column, by kind.
 */
#include "tournaments/StringGridExtensions.h"

#include <algorithm>
#include <climits>

#include "game/Utf8.h"

// Lower-cases one code point at a time for case-insensitive name matching: ASCII A–Z, Latin-1
// capitals 0xC0–0xDE except the multiplication sign 0xD7, and the Cyrillic capitals 0x410–0x42F
// move up by 0x20; the Cyrillic capitals 0x400–0x40F move up by 0x50. Every other character stays
// as it is. Example: "ABC" becomes "abc".
std::string FoldLetterCase(const std::string &Text)
{
    std::string out;
    out.reserve(Text.size());
    for (std::size_t i = 0; i < Text.size();) {
        char32_t c = NextUtf8(Text, i);
        if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x410 && c <= 0x42F))
            c += 0x20;
        else if (c >= 0x400 && c <= 0x40F)
            c += 0x50;
        AppendUtf8(out, c);
    }
    return out;
}

// ---- names ----

void TGridNameList::AddName(const std::string &Name, std::unique_ptr<TEntryKey> Key)
{
    // A null key stores a name without a record; ResolveLookupCell then leaves a cell with that
    // name without a record.
    Add(Name, Key ? std::optional<TEntryKey>(*Key) : std::nullopt);
}

void TGridNameList::Add(const std::string &Text, std::optional<TEntryKey> Key)
{
    // The folded text is computed once here for Find; the version counter tells
    // GridEditorTextRequested that the names changed.
    FEntries.push_back({Text, std::move(Key), FoldLetterCase(Text)});
    ++FVersion;
}

std::vector<std::string> TGridNameList::Texts() const
{
    std::vector<std::string> texts;
    texts.reserve(FEntries.size());
    for (const TEntry &entry : FEntries)
        texts.push_back(entry.Text);
    return texts;
}

// Linear search; with duplicate names the first one added is returned, and "ABC" matches an entry
// "abc".
const TGridNameList::TEntry *TGridNameList::Find(const std::string &Text) const
{
    const std::string folded = FoldLetterCase(Text);
    for (const TEntry &entry : FEntries)
        if (entry.Folded == folded)
            return &entry;
    return nullptr;
}

// ---- the plain grid ----

TPlainRosterGrid::TPlainRosterGrid(int ColCount) : FDefs(static_cast<std::size_t>(ColCount)) {}

void TPlainRosterGrid::SetRowCount(int Count)
{
    // Count includes the header row, so the body has Count − 1 rows; a Count below 1 is treated as
    // 1 (no body rows). New rows get one empty cell per column.
    FCells.resize(static_cast<std::size_t>(std::max(Count, 1) - 1), std::vector<TRosterCell>(FDefs.size()));
}

void TPlainRosterGrid::SetColumnDef(int Col, std::unique_ptr<TGridColumnDef> Def)
{
    FDefs.at(static_cast<std::size_t>(Col)) = std::move(Def);
}

TRosterCell TPlainRosterGrid::Cell(int Col, int Row) const
{
    // Row is one-based; at() throws std::out_of_range for a row or column outside the grid, which
    // StoreCell catches.
    return FCells.at(static_cast<std::size_t>(Row - 1)).at(static_cast<std::size_t>(Col));
}

void TPlainRosterGrid::SetCell(int Col, int Row, const TRosterCell &Cell)
{
    FCells.at(static_cast<std::size_t>(Row - 1)).at(static_cast<std::size_t>(Col)) = Cell;
}

void TPlainRosterGrid::MoveGridRow(int From, int To)
{
    // The row is moved out before the erase, and To is counted in the list without it: From 1, To
    // 3 on rows A, B, C gives B, C, A.
    auto row = std::move(FCells.at(static_cast<std::size_t>(From - 1)));
    FCells.erase(FCells.begin() + (From - 1));
    FCells.insert(FCells.begin() + (To - 1), std::move(row));
}

void TPlainRosterGrid::DeleteGridRow(int Row)
{
    FCells.erase(FCells.begin() + (Row - 1));
}

std::unique_ptr<TGridCompletion> TPlainRosterGrid::CreateCompletion(int Col)
{
    // Each completion is also listed, as a plain pointer, in Completions, while ownership goes to
    // the caller.
    auto completion = std::make_unique<TPlainCompletion>();
    completion->Col = Col;
    Completions.push_back(completion.get());
    return completion;
}

// ---- definitions and cells ----

TGridColumnDef &DefineGridColumn(TRosterGridModel &Grid, int Col, TGridColumnKind Kind)
{
    // Only option-list and lookup columns get a name list.
    auto def = std::make_unique<TGridColumnDef>();
    def->Kind = Kind;
    if (Kind == gkOptionList || Kind == gkLookup)
        def->Names = std::make_unique<TGridNameList>();
    TGridColumnDef &result = *def;
    Grid.SetColumnDef(Col, nullptr); // the old definition goes first, with its names
    Grid.SetColumnDef(Col, std::move(def));
    return result;
}

void ShowRows(TRosterGridModel &Grid, TRosterRows *Rows)
{
    // The first SetRowCount(1) drops the rows shown before. A null or empty roster leaves only the
    // header, unfixed, though still bound; otherwise roster row r goes to grid row r + 1, as many
    // cells as both the grid and that row have.
    Grid.SetRowCount(1);
    Grid.SetHeaderFixed(false);
    Grid.BindRows(Rows);
    if (!Rows || Rows->empty())
        return;
    Grid.SetRowCount(static_cast<int>(Rows->size()) + 1);
    Grid.SetHeaderFixed(true);
    const int cols = Grid.ColCount();
    for (std::size_t r = 0; r < Rows->size(); ++r) {
        const TRosterRow &row = (*Rows)[r];
        for (int c = 0; c < cols && c < static_cast<int>(row.size()); ++c)
            Grid.SetCell(c, static_cast<int>(r) + 1, row[static_cast<std::size_t>(c)]);
    }
}

void StoreCell(TRosterGridModel &Grid, int Col, int Row)
{
    // A store that cannot happen (no definition, no such row, a grid in the middle of a change)
    // is dropped: the grid keeps what the user typed and nothing else is disturbed.
    try {
        TRosterRows *rows = Grid.BoundRows();
        if (!rows || Col < 0 || Col >= Grid.ColCount() || !Grid.ColumnDef(Col))
            return;
        if (Row < 1 || Row > static_cast<int>(rows->size()))
            return;
        TRosterRow &row = (*rows)[static_cast<std::size_t>(Row - 1)];
        // A roster row shorter than the column is grown with empty cells, so rows holding fewer
        // columns can still take the value.
        if (row.size() <= static_cast<std::size_t>(Col))
            row.resize(static_cast<std::size_t>(Col) + 1);
        row[static_cast<std::size_t>(Col)] = Grid.Cell(Col, Row);
    } catch (const std::exception &) {
    }
}

void ToggleCell(TRosterGridModel &Grid, int Col, int Row)
{
    const TGridColumnDef *def = Grid.ColumnDef(Col);
    TRosterCell cell = Grid.Cell(Col, Row);
    // Toggling a marked cell clears it, radio cells included, so a group can be left with no cell
    // marked.
    if (cell.Marked) {
        cell.Marked = false;
    } else {
        // Group number 0 means no group. Marking a cell first clears every other column of the
        // same group in this row, each one stored at once.
        if (def && def->GroupNumber != 0) {
            for (int c = 0; c < Grid.ColCount(); ++c) {
                const TGridColumnDef *other = Grid.ColumnDef(c);
                if (c == Col || !other || other->GroupNumber != def->GroupNumber)
                    continue;
                TRosterCell mate = Grid.Cell(c, Row);
                mate.Marked = false;
                Grid.SetCell(c, Row, mate);
                StoreCell(Grid, c, Row);
            }
        }
        cell.Marked = true;
    }
    Grid.SetCell(Col, Row, cell);
    StoreCell(Grid, Col, Row);
}

// ---- rows ----

void RenumberRows(TRosterGridModel &Grid, int NumberCol)
{
    if (NumberCol < 0)
        return;
    // Rows 1 to RowCount − 1 are the body rows; each gets its own number as text, so the third
    // body row reads "3".
    for (int r = 1; r < Grid.RowCount(); ++r) {
        TRosterCell cell = Grid.Cell(NumberCol, r);
        cell.Text = std::to_string(r);
        Grid.SetCell(NumberCol, r, cell);
        StoreCell(Grid, NumberCol, r);
    }
}

int AddRosterRow(TRosterGridModel &Grid, int NumberCol)
{
    TRosterRows *rows = Grid.BoundRows();
    if (!rows)
        return -1;
    // RowCount counts the header, so it equals the number the new body row will get: with a header
    // and three players it is 4.
    const int row = Grid.RowCount();
    Grid.SetRowCount(row + 1);
    Grid.SetHeaderFixed(true);
    // The roster row gets one empty cell per grid column and is appended at the end of the roster.
    rows->push_back(TRosterRow(static_cast<std::size_t>(Grid.ColCount())));
    if (NumberCol >= 0) {
        TRosterCell cell;
        cell.Text = std::to_string(row);
        Grid.SetCell(NumberCol, row, cell);
        StoreCell(Grid, NumberCol, row);
    }
    return row;
}

void RemoveRosterRow(TRosterGridModel &Grid, int Row, int NumberCol)
{
    TRosterRows *rows = Grid.BoundRows();
    // The header (row 0) and rows past the last are ignored. The roster row is erased only when it
    // exists, then the grid row; the remaining rows are renumbered, and a grid left with only its
    // header is unfixed.
    if (Row < 1 || Row >= Grid.RowCount())
        return;
    if (rows && Row <= static_cast<int>(rows->size()))
        rows->erase(rows->begin() + (Row - 1));
    Grid.DeleteGridRow(Row);
    RenumberRows(Grid, NumberCol);
    if (Grid.RowCount() <= 1)
        Grid.SetHeaderFixed(false);
}

void MoveRosterRow(TRosterGridModel &Grid, int From, int To, int NumberCol)
{
    const int last = Grid.RowCount() - 1;
    // Both rows must be body rows and must differ. The grid row always moves; the roster row moves
    // only when both numbers fall inside the roster.
    if (From < 1 || From > last || To < 1 || To > last || From == To)
        return;
    Grid.MoveGridRow(From, To);
    TRosterRows *rows = Grid.BoundRows();
    if (rows && From <= static_cast<int>(rows->size()) && To <= static_cast<int>(rows->size())) {
        TRosterRow moved = std::move((*rows)[static_cast<std::size_t>(From - 1)]);
        rows->erase(rows->begin() + (From - 1));
        rows->insert(rows->begin() + (To - 1), std::move(moved));
    }
    RenumberRows(Grid, NumberCol);
}

bool ResolveLookupCell(TRosterGridModel &Grid, int Col, int Row, const TGridNameList &Names)
{
    TRosterCell cell = Grid.Cell(Col, Row);
    // An empty text is never looked up. A name found with a key takes the entry's spelling and
    // record; a name not found, or found without a key, clears the record but keeps the typed
    // text. Returns whether the cell now has a record.
    const TGridNameList::TEntry *entry = cell.Text.empty() ? nullptr : Names.Find(cell.Text);
    if (entry && entry->Key) {
        cell.Text = entry->Text;
        cell.Record = entry->Key;
    } else {
        cell.Record.reset();
    }
    Grid.SetCell(Col, Row, cell);
    StoreCell(Grid, Col, Row);
    return cell.Record.has_value();
}

void SetLookupCell(TRosterGridModel &Grid, int Col, int Row, const std::string &Text, const TEntryKey &Key)
{
    // Sets text and record directly, without looking the text up in the name list.
    TRosterCell cell = Grid.Cell(Col, Row);
    cell.Text = Text;
    cell.Record = Key;
    Grid.SetCell(Col, Row, cell);
    StoreCell(Grid, Col, Row);
}

// ---- editing rules ----

bool IsTextColumn(const TGridColumnDef *Def)
{
    // A column with no definition counts as a text column.
    return !Def || (Def->Kind != gkCheck && Def->Kind != gkRadio);
}

bool GridEditorOpening(TRosterGridModel &Grid, int Col)
{
    const TGridColumnDef *def = Grid.ColumnDef(Col);
    if (!IsTextColumn(def))
        return false;
    // A lookup column switches only its own completion on; any other column switches every
    // column's completion off.
    if (def && def->Kind == gkLookup) {
        if (def->Completion)
            def->Completion->SetEnabled(true);
    } else {
        // The one cell editor serves every column: names must not be offered in a number cell.
        for (int c = 0; c < Grid.ColCount(); ++c)
            if (const TGridColumnDef *other = Grid.ColumnDef(c); other && other->Completion)
                other->Completion->SetEnabled(false);
    }
    return true;
}

void GridEditorTextRequested(TRosterGridModel &Grid, int Col)
{
    TGridColumnDef *def = Grid.ColumnDef(Col);
    if (!def || def->Kind != gkLookup)
        return;
    // A missing name list gives version 0 and no texts.
    const unsigned version = def->Names ? def->Names->Version() : 0;
    const auto texts = [def] { return def->Names ? def->Names->Texts() : std::vector<std::string>{}; };
    // The completion is created once per definition; CompletionCreated keeps a null result from
    // being asked for again. On creation the texts are set whatever the version.
    if (!def->CompletionCreated) {
        def->Completion = Grid.CreateCompletion(Col);
        def->CompletionCreated = true;
        if (def->Completion)
            def->Completion->SetTexts(texts());
        def->CompletionVersion = version;
        return;
    }
    if (def->Completion) {
        def->Completion->SetEnabled(true);
        // Ten thousand names are not copied again for every row typed: only when they changed.
        if (def->CompletionVersion != version)
            def->Completion->SetTexts(texts());
        def->CompletionVersion = version;
    }
}

TGridKeyAction GridKeyDown(const TGridColumnDef *Def, TGridKey Key)
{
    if (!Def)
        return gkaNone;
    // Space toggles check and radio cells; Enter and Escape end editing in lookup columns; every
    // other key, or a missing definition, gives no action.
    if ((Def->Kind == gkCheck || Def->Kind == gkRadio) && Key == gkySpace)
        return gkaToggle;
    if (Def->Kind == gkLookup && (Key == gkyEnter || Key == gkyEscape))
        return gkaEndEditing;
    return gkaNone;
}

bool GridDoubleClickToggles(const TGridColumnDef *Def)
{
    return Def && (Def->Kind == gkCheck || Def->Kind == gkRadio);
}

TCellMark GridCellMark(const TRosterGridModel &Grid, int Col, int Row)
{
    const TGridColumnDef *def = Grid.ColumnDef(Col);
    // Row 0 is the header, which never shows a mark.
    if (!def || Row < 1)
        return cmNone;
    if (def->Kind == gkCheck)
        return Grid.Cell(Col, Row).Marked ? cmChecked : cmCheck;
    if (def->Kind == gkRadio)
        return Grid.Cell(Col, Row).Marked ? cmRadioOn : cmRadio;
    return cmNone;
}

// ---- conversions ----

std::int64_t RosterNumber(const std::string &Text)
{
    // Leading and trailing spaces and tabs are trimmed; an empty or blank text gives 0.
    std::size_t b = Text.find_first_not_of(" \t");
    std::size_t e = Text.find_last_not_of(" \t");
    if (b == std::string::npos)
        return 0;
    const std::string t = Text.substr(b, e - b + 1);
    std::size_t i = 0;
    bool negative = false;
    // One leading sign is allowed; a sign alone gives 0.
    if (t[i] == '+' || t[i] == '-')
        negative = t[i++] == '-';
    if (i == t.size())
        return 0;
    std::int64_t value = 0;
    for (; i < t.size(); ++i) {
        // Any other character makes the whole value 0, as for "12a". Each step is checked against
        // INT_MAX + 1 so the 64-bit value cannot overflow.
        if (t[i] < '0' || t[i] > '9')
            return 0;
        value = value * 10 + (t[i] - '0');
        if (value > static_cast<std::int64_t>(INT_MAX) + 1)
            return 0;
    }
    value = negative ? -value : value;
    // After the sign is applied, values above INT_MAX give 0: "-2147483648" returns INT_MIN, while
    // "2147483648" returns 0.
    return value > INT_MAX ? 0 : value;
}

namespace {

TJSON TeamLink(const std::string &ID)
{
    // A link object holding only an "_ID" member.
    TJSON link = TJSON::object();
    link["_ID"] = ID;
    return link;
}

} // namespace

void RosterToJSON(TTeamList &Teams, const TRosterGridModel &Grid, TKestalArray &TeamsHolder,
                  TKestalArray &PlayersHolder)
{
    // Both arrays are rebuilt from scratch: one element per team and one per roster row, each
    // player linked to its team by ID. Values are written per column kind under the definition's
    // member name; option-list columns are not written, and a lookup cell without a record throws
    // ERosterError.
    TeamsHolder.Items = TJSON::array();
    PlayersHolder.Items = TJSON::array();
    for (int t = 0; t < Teams.TeamCount(); ++t) {
        const TTeamWithPlayersClass &roster = Teams.Roster(t);
        TJSON team = TJSON::object();
        team["team"] = TeamLink(roster.ID());
        TeamsHolder.Items.push_back(std::move(team));
        for (const TRosterRow &row : roster.Players) {
            TJSON element = TJSON::object();
            element["team"] = TeamLink(roster.ID());
            for (int c = 0; c < Grid.ColCount(); ++c) {
                const TGridColumnDef *def = Grid.ColumnDef(c);
                if (!def)
                    continue;
                // A roster row shorter than the grid gives empty cells for the missing columns.
                const TRosterCell cell = static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)]
                                                                                  : TRosterCell{};
                switch (def->Kind) {
                case gkText:
                    element[def->MemberName()] = cell.Text;
                    break;
                case gkNumber:
                    element[def->MemberName()] = RosterNumber(cell.Text);
                    break;
                case gkCheck:
                case gkRadio:
                    element[def->MemberName()] = cell.Marked;
                    break;
                case gkLookup:
                    if (!cell.Record)
                        throw ERosterError("Empty ref for " + cell.Text);
                    element[def->MemberName()] = TeamLink(cell.Record->ID());
                    break;
                case gkOptionList:
                    break;
                }
            }
            PlayersHolder.Items.push_back(std::move(element));
        }
    }
}

void RosterFromJSON(TTeamList &Teams, const TRosterGridModel &Grid, TKestalArray *TeamsHolder,
                    TKestalArray &PlayersHolder)
{
    // With no teams holder the existing teams are kept and players are added to them; otherwise
    // the team list is rebuilt, each team getting a new TTeamWithPlayersClass for its ID.
    if (TeamsHolder) {
        Teams.ClearTeams();
        for (const TJSON &element : JSONAsArray(TeamsHolder->Items)) {
            const TJSON &team = JSONAsObject(JSONMember(element, "team"));
            TLinkReference link;
            ReadLinkReference(team, link, "_ID", "name");
            Teams.AddTeam(link.Name(), TeamImageIndex, std::make_unique<TTeamWithPlayersClass>(link.ID()));
        }
    }
    const int cols = Grid.ColCount();
    for (const TJSON &element : JSONAsArray(PlayersHolder.Items)) {
        TLinkReference teamLink;
        ReadLinkReference(JSONAsObject(JSONMember(element, "team")), teamLink, "_ID", "name");
        // Players whose team ID is not in the list are skipped.
        const int t = Teams.FindTeam(teamLink.ID());
        if (t < 0)
            continue;
        TRosterRow row(static_cast<std::size_t>(cols));
        for (int c = 0; c < cols; ++c) {
            const TGridColumnDef *def = Grid.ColumnDef(c);
            // Option lists are never written, so they are not read either: a saved roster must
            // read back.
            if (!def || def->Kind == gkOptionList)
                continue;
            const TJSON &value = JSONMember(element, def->MemberName());
            TRosterCell &cell = row[static_cast<std::size_t>(c)];
            switch (def->Kind) {
            case gkText:
                cell.Text = JSONAsString(value);
                break;
            case gkNumber:
                // Numbers are read as integers and kept as cell text.
                cell.Text = std::to_string(JSONAsInteger(value));
                break;
            case gkCheck:
            case gkRadio:
                cell.Marked = JSONAsBoolean(value);
                break;
            case gkLookup: {
                TLinkReference link;
                ReadLinkReference(JSONAsObject(value), link, "_ID", "name");
                cell.Text = link.Name();
                // A lookup cell takes its record from the link's ID and its text from the link's
                // name.
                cell.Record = TEntryKey(link.ID());
                break;
            }
            case gkOptionList:
                break;
            }
        }
        // Rows are appended to the team's roster, after any players it already has.
        Teams.Roster(t).Players.push_back(std::move(row));
    }
}
