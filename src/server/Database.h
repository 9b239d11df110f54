#pragma once
// The league's storage: one SQLite file in WAL mode. Records are JSON documents per collection;
// the events received by the match actions are kept apart with the answer they got, so a resend
// is recognised. Every statement is parameterised; every change runs in one transaction.
// One connection serves all threads, guarded by one mutex: the league is small and this keeps
// every read consistent with the last acknowledged write.

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct sqlite3;

namespace hockeys::server {

using json = nlohmann::ordered_json;

struct StoredRecord
{
    std::string id;
    json doc; // without "_ID"
};

struct StoredAction
{
    std::string key;      // the GUID without braces, upper case
    std::string protocol; // protocol _ID
    json event;
    json answer;
};

class Database
{
public:
    explicit Database(const std::string &file);
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs `work` in one transaction: committed when it returns, rolled back when it throws.
    // Nested calls join the outer transaction.
    void Transaction(const std::function<void()> &work);

    std::vector<StoredRecord> List(const std::string &collection);
    std::optional<json> Find(const std::string &collection, const std::string &id);
    std::optional<std::string> NameOf(const std::string &collection, const std::string &id);
    bool Empty();

    // Changes; call them inside Transaction.
    void Insert(const std::string &collection, const std::string &id, const json &doc,
                const std::string &origin = {});
    bool Update(const std::string &collection, const std::string &id, const json &doc);
    bool Remove(const std::string &collection, const std::string &id);
    // Removes the records a match event made; answers how many.
    int RemoveByOrigin(const std::string &origin);

    std::optional<StoredAction> FindAction(const std::string &key);
    std::vector<StoredAction> ActionsOfProtocol(const std::string &protocol);
    void InsertAction(const StoredAction &action);
    bool RemoveAction(const std::string &key);

    // A fresh opaque identifier (24 hexadecimal digits).
    std::string NewId();
    // Milliseconds since the epoch, strictly growing across calls, for "timestamp".
    long long NextTimestamp();

private:
    void Exec(const char *sql);

    sqlite3 *FDb = nullptr;
    std::recursive_mutex FMutex;
    int FDepth = 0;
    long long FLastStamp = 0;
};

} // namespace hockeys::server
