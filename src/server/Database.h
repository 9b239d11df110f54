#pragma once
// The league's storage, as the rest of the server sees it: one interface, two engines. An SQLite
// file (SqliteDatabase.cpp) is the embedded default; a PostgreSQL database (PostgresDatabase.cpp)
// serves several server instances at once. These two files are the only ones that speak SQL, and
// every answer the server gives is the same text whichever of them runs.
//
// Records are JSON documents per collection, kept as the compact text the server wrote, so member
// order and the written form of every value come back as they went in; the events received by the
// match actions are kept apart with the answer they got, so a resend is recognised. Every value
// reaches SQL as a bound parameter; the member names a list query puts into its SQL come from the
// schema, never from a request.
//
// Threads: changes run in Transaction, one at a time across every process sharing the storage.
// Reads use connections of their own from a pool, so no reader waits behind a writer; Snapshot
// gives a request one consistent view over several reads. A read outside either sees the last
// committed change. Identifiers and event timestamps come from the storage, so several processes
// on one database never hand out the same one.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hockeys::server {

using json = nlohmann::ordered_json;

struct StoredRecord
{
    std::string id;
    json doc; // without "_ID"
};

// A record as stored: its body is the compact JSON text of its document.
struct RecordText
{
    std::string id;
    std::string body;
};

struct StoredAction
{
    std::string key;      // the GUID without braces, upper case
    std::string protocol; // protocol _ID
    json event;
    json answer;
};

// The references the storage keeps an index on, for the records of one protocol or tournament.
enum class RefIndex
{
    Protocol,   // "protocol"
    Tournament, // "tournament"
};

// A list request as the storage answers it, in terms of members. Each filter, ordering or column
// here is one the storage evaluates exactly as ListQuery.h defines it for the expanded record.
struct StoredFilter
{
    enum class On
    {
        Id,        // the record's _ID
        Text,      // a text member (also dates and times)
        Number,    // a number member equal to the whole number `wanted` (1.0 is no whole number)
        Boolean,   // a boolean member, `wanted` given as 1/0/true/false
        Reference, // a reference member by its _ID ("" matches nothing, "null" a null reference)
        RefId,     // "<reference>._ID"
    };
    On on;
    std::string member;
    std::string wanted;
};

struct StoredOrder
{
    enum class By
    {
        Id,        // the record's _ID
        Text,      // a text member (also dates and times), by its UTF-8 bytes; missing first
        Number,    // a number member, by value; missing first
        Boolean,   // a boolean member, false before true; missing first
        Reference, // null first, then by the referenced record's name, then by _ID
    };
    By by;
    std::string member;
    std::string target; // collection of a Reference
    bool descending = false;
};

struct StoredColumn
{
    enum class Show
    {
        Id,        // the record's _ID
        Value,     // the value at `path` (keys of letters, digits and "_") as stored, null when missing
        Reference, // a reference expanded to {"_ID", "name"}
        RefName,   // "<reference>.name"
        Null,      // a path that leads nowhere on an expanded record
    };
    Show show;
    std::string path; // member, or "a.b.c" for Value
    std::string target;
};

struct Selection
{
    std::string collection;
    std::vector<StoredFilter> filters;
    std::vector<StoredOrder> order; // empty: in the order the records were created
    size_t limit = 0;               // 0: all
};

// The storage. Open one with OpenDatabase.
class Database
{
  public:
    virtual ~Database() = default;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    // Nested calls join the outer transaction; reads inside see its changes.
    virtual void Transaction(const std::function<void()> &work) = 0;
    // Runs `work` with every read on one snapshot of the league. Inside a transaction it just runs.
    virtual void Snapshot(const std::function<void()> &work) = 0;

    std::optional<json> Find(const std::string &collection, const std::string &id);
    virtual std::optional<std::string> FindText(const std::string &collection, const std::string &id) = 0;
    std::optional<std::string> NameOf(const std::string &collection, const std::string &id);
    // NameOf for many records of one collection at once; records that do not exist are left out.
    // A record without a name has the name "".
    virtual std::vector<std::pair<std::string, std::string>> NamesOf(const std::string &collection,
                                                                     const std::vector<std::string> &ids) = 0;
    virtual bool Empty() = 0;
    // The records of `collection` referring to `id` through the indexed member, in order of creation.
    virtual std::vector<StoredRecord> Referring(const std::string &collection, RefIndex member,
                                                const std::string &id) = 0;

    // The records passing the selection's filters, in its order, at most its limit.
    virtual std::vector<RecordText> Select(const Selection &selection) = 0;
    // The same rows as a JSON array of arrays of the columns, written as the server writes JSON.
    virtual std::string SelectColumns(const Selection &selection, const std::vector<StoredColumn> &columns) = 0;

    // Changes; call them inside Transaction.
    virtual void Insert(const std::string &collection, const std::string &id, const json &doc,
                        const std::string &origin = {}) = 0;
    virtual bool Update(const std::string &collection, const std::string &id, const json &doc) = 0;
    virtual bool Remove(const std::string &collection, const std::string &id) = 0;
    // Removes the records a match event made; answers how many.
    virtual int RemoveByOrigin(const std::string &origin) = 0;
    virtual int RemoveReferring(const std::string &collection, RefIndex member, const std::string &id) = 0;

    virtual std::optional<StoredAction> FindAction(const std::string &key) = 0;
    virtual std::vector<StoredAction> ActionsOfProtocol(const std::string &protocol) = 0;
    virtual void InsertAction(const StoredAction &action) = 0;
    virtual bool RemoveAction(const std::string &key) = 0;

    // Uploaded files: a storage shared by several processes keeps them itself, so that any of them
    // serves what another stored; otherwise they are files in the server's storage folder.
    virtual bool KeepsFiles() const { return false; }
    virtual void StoreFile(const std::string &id, const std::string &content);
    virtual std::optional<std::string> ReadFile(const std::string &id);

    // A fresh opaque identifier (24 hexadecimal digits) from the storage's random source.
    virtual std::string NewId() = 0;
    // Milliseconds since the epoch, strictly growing across calls, for "timestamp". The last value
    // is kept in the storage, so it keeps growing across restarts and across processes. A change:
    // call it inside Transaction.
    virtual long long NextTimestamp() = 0;
};

// "postgresql://..." or "postgres://..." (a libpq URI) and "host=... dbname=..." (a libpq
// connection string) name a PostgreSQL database; anything else is an SQLite file.
bool IsPostgresAddress(const std::string &where);
// Opens (and on first use creates) the storage named by `where`. Throws std::runtime_error with
// the reason when it cannot.
std::unique_ptr<Database> OpenDatabase(const std::string &where);

// The number a filter text names when it is a whole number as std::from_chars reads it: an optional
// "-" and digits, nothing else, within 64 bits.
std::optional<long long> WholeNumber(const std::string &text);

// Whether a text can be stored and compared alike by every engine: valid UTF-8 without NUL. The
// server stores no other (JSON bodies holding U+0000 are refused), so any other text equals no
// stored one.
bool StorableText(const std::string &text);

// JSON text of a string as the server writes it (compact, UTF-8 kept).
std::string JsonText(const std::string &text);

} // namespace hockeys::server
