#pragma once
// The storage in one SQLite file in WAL mode: the embedded default, for one server process.
//
// Threads: changes run on the one writer connection, one at a time as SQLite allows. Reads use
// connections of their own from a pool, so no reader waits behind a writer (WAL keeps both apart).
// Names of referenced records are remembered between requests (NameMemo), which only one process
// writing the file makes safe.

#include <mutex>
#include <unordered_map>

#include "server/Database.h"

namespace hockeys::server {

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

class SqliteDatabase : public Database
{
  public:
    explicit SqliteDatabase(const std::string &file);
    ~SqliteDatabase() override;
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    void Transaction(const std::function<void()> &work) override;
    void Snapshot(const std::function<void()> &work) override;

    std::optional<std::string> FindText(const std::string &collection, const std::string &id) override;
    std::vector<std::pair<std::string, std::string>> NamesOf(const std::string &collection,
                                                             const std::vector<std::string> &ids) override;
    bool Empty() override;
    std::vector<StoredRecord> Referring(const std::string &collection, RefIndex member, const std::string &id) override;

    std::vector<RecordText> Select(const Selection &selection) override;
    std::string SelectColumns(const Selection &selection, const std::vector<StoredColumn> &columns) override;

    void Insert(const std::string &collection, const std::string &id, const json &doc,
                const std::string &origin = {}) override;
    bool Update(const std::string &collection, const std::string &id, const json &doc) override;
    bool Remove(const std::string &collection, const std::string &id) override;
    int RemoveByOrigin(const std::string &origin) override;
    int RemoveReferring(const std::string &collection, RefIndex member, const std::string &id) override;

    std::optional<StoredAction> FindAction(const std::string &key) override;
    std::vector<StoredAction> ActionsOfProtocol(const std::string &protocol) override;
    void InsertAction(const StoredAction &action) override;
    bool RemoveAction(const std::string &key) override;

    std::string NewId() override;
    long long NextTimestamp() override;

  private:
    template <typename, typename> friend class ConnectionLease;
    SqlConnection &Writer();
    SqlConnection *Borrow();
    void Return(SqlConnection *connection);

    const std::string FFile;
    std::unique_ptr<SqlConnection> FWriter;
    std::mutex FWriteMutex;
    std::mutex FPoolMutex;
    std::vector<std::unique_ptr<SqlConnection>> FReaders;
    std::vector<SqlConnection *> FIdle;
    NameMemo FNames;
};

} // namespace hockeys::server
