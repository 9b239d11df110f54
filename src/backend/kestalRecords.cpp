/*
 * Link references, JSON arrays and entry keys as records read and write them. ReadLinkReference
 * and LinkToJSON carry the conversion for TLinkReference: an ID with a display name comes in, and
 * only {"_ID": id} goes out. TKestalArray keeps its elements as a JSON array, and TEntryKey cuts
 * its ID and code to a maximum number of characters.
 */
#include "backend/kestalRecords.h"

namespace {
// Cuts to at most maxChars characters (code points: a Cyrillic letter or an emoji is one), never
// splitting one: the cut falls before the lead byte of the first character beyond the limit.
std::string CutUtf8(const std::string &text, std::size_t maxChars)
{
    if (text.size() <= maxChars)
        return text; // no more bytes than allowed characters
    std::size_t chars = 0;
    // A byte that is not a UTF-8 continuation starts a character. The cut comes when the count
    // reaches maxChars: for "äbc" and 2, the cut falls before "c", giving "äb" (3 bytes).
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == maxChars)
            return text.substr(0, i);
    return text;
}
} // namespace

TLinkReference::TLinkReference(std::string ID, std::string Name, std::string CollectionName, std::string Filters)
    : FCollectionName(std::move(CollectionName)), FID(std::move(ID)), FName(std::move(Name)),
      FFilters(std::move(Filters))
{
}

TLinkReference TLinkReference::CreateFromJSON(const TJSON &Obj, const std::string &id_cast,
                                              const std::string &name_cast)
{
    TLinkReference link;
    // A link made from JSON here does not have an editable reference list.
    link.FEditableRefList = false;
    ReadLinkReference(Obj, link, id_cast, name_cast);
    return link;
}

void TLinkReference::SetLinkReference(std::string EntryID, std::string EntryName)
{
    FID = std::move(EntryID);
    FName = std::move(EntryName);
}

void TLinkReference::SetLinkReferenceFromID(std::string EntryID)
{
    FID = std::move(EntryID);
}

void TLinkReference::SetLinkReferenceFromEntry(const TEntryKey &Entry)
{
    FID = Entry.ID();
}

void TLinkReference::SetFromJSON(const TJSON &Value)
{
    // Null clears the link, because ReadLinkReference finds no member in it. Any other kind that
    // is not an object raises EJSONConversionError.
    if (!Value.is_null())
        JSONAsObject(Value);
    ReadLinkReference(Value, *this, "_ID", "name");
}

std::optional<TJSON> TLinkReference::GetToJSON() const
{
    return LinkToJSON(*this);
}

void ReadLinkReference(const TJSON &Obj, TLinkReference &Link, const std::string &IDKey, const std::string &NameKey)
{
    const TJSON *id = JSONFindMember(Obj, IDKey);
    // Any kind of ID becomes text, so 5 gives "5". Without an ID, the name is cleared too.
    Link.SetID(id && !id->is_null() ? JSONValueText(*id) : std::string());
    if (Link.ID().empty()) {
        Link.SetName({});
        return;
    }
    const TJSON *name = JSONFindMember(Obj, NameKey);
    if (name && !name->is_null())
        Link.SetName(JSONValueText(*name));
    else
        Link.SetName("<" + Link.ID() + ">");
}

TJSON LinkToJSON(const TLinkReference &Link)
{
    // The name is never sent, and an empty ID goes out as JSON null.
    if (Link.ID().empty())
        return nullptr;
    TJSON obj = TJSON::object();
    obj["_ID"] = Link.ID();
    return obj;
}

TKestalArray::TKestalArray(bool CreateNested) : Items(CreateNested ? TJSON::array() : TJSON()) {}

void TKestalArray::SetFromJSON(const TJSON &Value)
{
    const TJSON &array = JSONAsArray(Value);
    // Elements are appended to any already present, and a value that is not an array raises before
    // anything changes.
    if (!Items.is_array())
        Items = TJSON::array();
    for (const TJSON &element : array)
        Items.push_back(element);
}

std::optional<TJSON> TKestalArray::GetToJSON() const
{
    return Items;
}

TEntryKey::TEntryKey(const std::string &ID, const std::string &Code)
{
    SetID(ID);
    SetCode(Code);
}

void TEntryKey::SetID(const std::string &Value)
{
    FID = CutUtf8(Value, MaxIDLength);
}

void TEntryKey::SetCode(const std::string &Value)
{
    FCode = CutUtf8(Value, MaxCodeLength);
}
