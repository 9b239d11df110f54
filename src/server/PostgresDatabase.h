#pragma once
// The storage in a PostgreSQL database, through libpq: for a federation running several server
// instances in front of one database. Nothing another instance would need lives in the process:
// identifiers and event timestamps come from the database, an event's GUID is a unique key there,
// names of referenced records are read afresh by every request, and uploaded files are kept in the
// database too.
//
// Records keep the text the server wrote (member order and written forms are the answer's); a
// generated jsonb copy of it serves the filters, orderings and indexes. Changes run one at a time
// across all instances (a transaction-level advisory lock), as an SQLite file has one writer, so a
// change reads what the change before it left, whichever instance made it. Reads run beside them
// on snapshots of their own.

#include <mutex>

#include "server/Database.h"

namespace hockeys::server {

class PgConnection;

class PostgresDatabase : public Database
{
  public:
    // `address`: a libpq connection string or URI. Creates the tables on first use.
    explicit PostgresDatabase(const std::string &address);
    ~PostgresDatabase() override;
    PostgresDatabase(const PostgresDatabase &) = delete;
    PostgresDatabase &operator=(const PostgresDatabase &) = delete;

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

    bool KeepsFiles() const override { return true; }
    void StoreFile(const std::string &id, const std::string &content) override;
    std::optional<std::string> ReadFile(const std::string &id) override;

    std::string NewId() override;
    long long NextTimestamp() override;

  private:
    template <typename, typename> friend class ConnectionLease;
    PgConnection &Writer();
    PgConnection *Borrow();
    void Return(PgConnection *connection);

    const std::string FAddress;
    std::mutex FPoolMutex;
    std::vector<std::unique_ptr<PgConnection>> FConnections;
    std::vector<PgConnection *> FIdle;
};

} // namespace hockeys::server
