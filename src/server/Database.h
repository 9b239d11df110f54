#pragma once
// The league's storage: one SQLite file in WAL mode, and the only file of the server that speaks SQL.
// Records are JSON documents per collection; the events received by the match actions are kept apart
// with the answer they got, so a resend is recognised. Every value reaches SQL as a bound parameter;
// the member names a list query puts into its SQL come from the schema, never from a request.
//
// Threads: changes run in Transaction on the one writer connection, one at a time as SQLite allows.
// Reads use connections of their own from a pool, so no reader waits behind a writer (WAL keeps
// both apart); Snapshot gives a request one consistent view over several reads. A read outside
// either sees the last committed change.

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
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
        Number,    // a number member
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
        Value,     // a member of one kind: text, number or boolean; missing first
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

class SqlConnection;

// Names of records read lately, kept for the references of the records read next (a protocol names
// some forty people). Every committed change empties it, and only a read that saw the league as the
// last change left it may fill it, so it never answers a name older than a read would.
class NameMemo
{
  public:
    uint64_t Generation();
    // The name remembered for the record; false when none is.
    bool Find(const std::string &key, std::optional<std::string> &name);
    // Keeps names read by a reader that began at generation `seen`, unless a change came since.
    void Keep(uint64_t seen, std::vector<std::pair<std::string, std::optional<std::string>>> names);
    void Forget();

  private:
    std::mutex FMutex;
    uint64_t FGeneration = 0;
    std::unordered_map<std::string, std::optional<std::string>> FNames;
};

class Database
{
  public:
    explicit Database(const std::string &file);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    // Nested calls join the outer transaction; reads inside see its changes.
    void Transaction(const std::function<void()> &work);
    // Runs `work` with every read on one snapshot of the league. Inside a transaction it just runs.
    void Snapshot(const std::function<void()> &work);

    std::optional<json> Find(const std::string &collection, const std::string &id);
    std::optional<std::string> FindText(const std::string &collection, const std::string &id);
    std::optional<std::string> NameOf(const std::string &collection, const std::string &id);
    // NameOf for many records of one collection at once; records that do not exist are left out.
    std::vector<std::pair<std::string, std::string>> NamesOf(const std::string &collection,
                                                             const std::vector<std::string> &ids);
    bool Empty();
    // The records of `collection` referring to `id` through the indexed member, in order of creation.
    std::vector<StoredRecord> Referring(const std::string &collection, RefIndex member, const std::string &id);

    // The records passing the selection's filters, in its order, at most its limit.
    std::vector<RecordText> Select(const Selection &selection);
    // The same rows as a JSON array of arrays of the columns, written as the server writes JSON.
    std::string SelectColumns(const Selection &selection, const std::vector<StoredColumn> &columns);

    // Changes; call them inside Transaction.
    void Insert(const std::string &collection, const std::string &id, const json &doc, const std::string &origin = {});
    bool Update(const std::string &collection, const std::string &id, const json &doc);
    bool Remove(const std::string &collection, const std::string &id);
    // Removes the records a match event made; answers how many.
    int RemoveByOrigin(const std::string &origin);
    int RemoveReferring(const std::string &collection, RefIndex member, const std::string &id);

    std::optional<StoredAction> FindAction(const std::string &key);
    std::vector<StoredAction> ActionsOfProtocol(const std::string &protocol);
    void InsertAction(const StoredAction &action);
    bool RemoveAction(const std::string &key);

    // A fresh opaque identifier (24 hexadecimal digits).
    std::string NewId();
    // Milliseconds since the epoch, strictly growing across calls, for "timestamp".
    long long NextTimestamp();

  private:
    friend class Lease;
    SqlConnection &Writer();
    SqlConnection *Borrow();
    void Return(SqlConnection *connection);

    const std::string FFile;
    std::unique_ptr<SqlConnection> FWriter;
    std::mutex FWriteMutex;
    std::mutex FPoolMutex;
    std::vector<std::unique_ptr<SqlConnection>> FReaders;
    std::vector<SqlConnection *> FIdle;
    std::mutex FStampMutex;
    long long FLastStamp = 0;
    NameMemo FNames;
};

// JSON text of a string as the server writes it (compact, UTF-8 kept).
std::string JsonText(const std::string &text);

} // namespace hockeys::server
