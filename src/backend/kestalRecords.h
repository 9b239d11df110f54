#pragma once

// The in-memory carriers of backend data: link references, array holders, row keys, and the
// binding seam through which a record's members reach whatever shows them.

#include <optional>
#include <string>
#include <vector>

#include "backend/kestalJSON.h"

// Something a JSON member is loaded into and saved from: a control of an editor window (the window
// layer implements those) or one of the plain objects below.
class TBoundObject
{
  public:
    virtual ~TBoundObject() = default;
    // The kind's class name, shown in "Failed to assign to <class> for <field>".
    virtual std::string ClassName() const = 0;
    // Sets the object from a member's value; throws (EJSONConversionError or any std::exception)
    // when the value is of a kind this object cannot take, leaving the object as it was.
    virtual void SetFromJSON(const TJSON &Value) = 0;
    // The value to save; nullopt means "no member at all" (a radio group with nothing selected).
    virtual std::optional<TJSON> GetToJSON() const = 0;
};

// One binding of an editor: JSON member name and the object bound to it (not owned).
struct TFormDefinition
{
    std::string Name;
    TBoundObject *Object = nullptr;
};
using TFormDefinitions = std::vector<TFormDefinition>;

// A reference to another record held by an editor. Bound directly, it loads with
// ReadLinkReference(value, "_ID", "name") and saves LinkToJSON.
class TLinkReference : public TBoundObject
{
  public:
    // Create: the four texts; EditableRefList true.
    explicit TLinkReference(std::string ID = {}, std::string Name = {}, std::string CollectionName = {},
                            std::string Filters = {});
    // Fills ID and Name from Obj; the other fields stay empty and EditableRefList false.
    static TLinkReference CreateFromJSON(const TJSON &Obj, const std::string &id_cast, const std::string &name_cast);

    const std::string &CollectionName() const { return FCollectionName; }
    const std::string &ID() const { return FID; }
    const std::string &Name() const { return FName; }
    const std::string &Filters() const { return FFilters; }
    bool EditableRefList() const { return FEditableRefList; }
    void SetCollectionName(std::string Value) { FCollectionName = std::move(Value); }
    void SetID(std::string Value) { FID = std::move(Value); }
    void SetName(std::string Value) { FName = std::move(Value); }
    void SetFilters(std::string Value) { FFilters = std::move(Value); }
    void SetEditableRefList(bool Value) { FEditableRefList = Value; }

    void SetLinkReference(std::string EntryID, std::string EntryName);
    void SetLinkReferenceFromID(std::string EntryID);
    void SetLinkReferenceFromEntry(const class TEntryKey &Entry);

    std::string ClassName() const override { return "TLinkReference"; }
    // Accepts an object or null (null empties the link); other kinds raise EJSONConversionError.
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;

  private:
    std::string FCollectionName;
    std::string FID;
    std::string FName;
    std::string FFilters;
    bool FEditableRefList = true;
};

// ID from Obj[IDKey] (empty when absent or null); Name from Obj[NameKey], or "<ID>" when that is
// absent or null; both empty when ID is empty.
void ReadLinkReference(const TJSON &Obj, TLinkReference &Link, const std::string &IDKey, const std::string &NameKey);
// {"_ID": ID} when ID is not empty, otherwise null.
TJSON LinkToJSON(const TLinkReference &Link);

// Holder of one JSON array bound to a record field. Loading appends copies of the value's
// elements to Items (which must be an array); saving gives a copy of Items.
class TKestalArray : public TBoundObject
{
  public:
    // CreateNested true makes Items an empty array (every user passes true); false leaves it null.
    explicit TKestalArray(bool CreateNested = true);
    TJSON Items;

    std::string ClassName() const override { return "TKestalArray"; }
    void SetFromJSON(const TJSON &Value) override;
    std::optional<TJSON> GetToJSON() const override;
};

// The small key attached to every row filled from the backend. Longer texts are cut to at most 50
// characters for ID and 10 for Code, counted as Unicode code points and never split.
class TEntryKey
{
  public:
    static constexpr std::size_t MaxIDLength = 50;
    static constexpr std::size_t MaxCodeLength = 10;

    explicit TEntryKey(const std::string &ID = {}, const std::string &Code = {});
    const std::string &ID() const { return FID; }
    const std::string &Code() const { return FCode; }
    void SetID(const std::string &Value);
    void SetCode(const std::string &Value);

  private:
    std::string FID;
    std::string FCode;
};
