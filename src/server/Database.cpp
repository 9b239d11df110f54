#include "server/Database.h"

#include <sqlite3.h>

#include <chrono>
#include <random>
#include <stdexcept>

namespace hockeys::server {

namespace {

// One prepared statement with its parameters bound; finalised when it goes out of scope.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql) : FDb(db)
    {
        if (sqlite3_prepare_v2(db, sql, -1, &FStmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(FStmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &Bind(int index, const std::string &text)
    {
        sqlite3_bind_text(FStmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement &Bind(int index, long long value)
    {
        sqlite3_bind_int64(FStmt, index, value);
        return *this;
    }
    // True while a row is there.
    bool Step()
    {
        const int rc = sqlite3_step(FStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE)
            return false;
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(FDb));
    }
    std::string Text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, col));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, col))) : std::string();
    }
    bool IsNull(int col) const { return sqlite3_column_type(FStmt, col) == SQLITE_NULL; }

private:
    sqlite3 *FDb;
    sqlite3_stmt *FStmt = nullptr;
};

StoredAction ReadAction(const Statement &s)
{
    return {s.Text(0), s.Text(1), json::parse(s.Text(2)), json::parse(s.Text(3))};
}

} // namespace

Database::Database(const std::string &file)
{
    if (sqlite3_open_v2(file.c_str(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        std::string msg = FDb ? sqlite3_errmsg(FDb) : "out of memory";
        sqlite3_close(FDb);
        FDb = nullptr;
        throw std::runtime_error("cannot open database " + file + ": " + msg);
    }
    sqlite3_busy_timeout(FDb, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("CREATE TABLE IF NOT EXISTS records ("
         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
         " collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL, origin TEXT,"
         " UNIQUE (collection, id))");
    Exec("CREATE INDEX IF NOT EXISTS records_origin ON records(origin)");
    Exec("CREATE TABLE IF NOT EXISTS actions ("
         " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
         " key TEXT NOT NULL UNIQUE, protocol TEXT NOT NULL, event TEXT NOT NULL, answer TEXT NOT NULL)");
    Exec("CREATE INDEX IF NOT EXISTS actions_protocol ON actions(protocol)");
}

Database::~Database() { sqlite3_close(FDb); }

void Database::Exec(const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error("SQLite: " + msg);
    }
}

void Database::Transaction(const std::function<void()> &work)
{
    std::lock_guard lock(FMutex);
    if (FDepth > 0) {
        work();
        return;
    }
    Exec("BEGIN IMMEDIATE");
    ++FDepth;
    try {
        work();
        --FDepth;
        Exec("COMMIT");
    } catch (...) {
        FDepth = 0;
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::vector<StoredRecord> Database::List(const std::string &collection)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT id, body FROM records WHERE collection = ?1 ORDER BY seq");
    s.Bind(1, collection);
    std::vector<StoredRecord> out;
    while (s.Step())
        out.push_back({s.Text(0), json::parse(s.Text(1))});
    return out;
}

std::optional<json> Database::Find(const std::string &collection, const std::string &id)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT body FROM records WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id);
    if (!s.Step())
        return std::nullopt;
    return json::parse(s.Text(0));
}

std::optional<std::string> Database::NameOf(const std::string &collection, const std::string &id)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT json_extract(body, '$.name') FROM records WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id);
    if (!s.Step())
        return std::nullopt;
    return s.IsNull(0) ? std::string() : s.Text(0);
}

bool Database::Empty()
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT 1 FROM records LIMIT 1");
    return !s.Step();
}

void Database::Insert(const std::string &collection, const std::string &id, const json &doc,
                      const std::string &origin)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "INSERT INTO records (collection, id, body, origin) VALUES (?1, ?2, ?3, NULLIF(?4, ''))");
    s.Bind(1, collection).Bind(2, id).Bind(3, doc.dump()).Bind(4, origin);
    s.Step();
}

bool Database::Update(const std::string &collection, const std::string &id, const json &doc)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "UPDATE records SET body = ?3 WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id).Bind(3, doc.dump());
    s.Step();
    return sqlite3_changes(FDb) > 0;
}

bool Database::Remove(const std::string &collection, const std::string &id)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "DELETE FROM records WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id);
    s.Step();
    return sqlite3_changes(FDb) > 0;
}

int Database::RemoveByOrigin(const std::string &origin)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "DELETE FROM records WHERE origin = ?1");
    s.Bind(1, origin);
    s.Step();
    return sqlite3_changes(FDb);
}

std::optional<StoredAction> Database::FindAction(const std::string &key)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT key, protocol, event, answer FROM actions WHERE key = ?1");
    s.Bind(1, key);
    if (!s.Step())
        return std::nullopt;
    return ReadAction(s);
}

std::vector<StoredAction> Database::ActionsOfProtocol(const std::string &protocol)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "SELECT key, protocol, event, answer FROM actions WHERE protocol = ?1 ORDER BY seq");
    s.Bind(1, protocol);
    std::vector<StoredAction> out;
    while (s.Step())
        out.push_back(ReadAction(s));
    return out;
}

void Database::InsertAction(const StoredAction &action)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "INSERT INTO actions (key, protocol, event, answer) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, action.key).Bind(2, action.protocol).Bind(3, action.event.dump()).Bind(4, action.answer.dump());
    s.Step();
}

bool Database::RemoveAction(const std::string &key)
{
    std::lock_guard lock(FMutex);
    Statement s(FDb, "DELETE FROM actions WHERE key = ?1");
    s.Bind(1, key);
    s.Step();
    return sqlite3_changes(FDb) > 0;
}

std::string Database::NewId()
{
    static const char *digits = "0123456789abcdef";
    static std::mt19937_64 engine{std::random_device{}()};
    std::lock_guard lock(FMutex);
    std::string id;
    for (int i = 0; i < 24; ++i)
        id += digits[engine() & 15];
    return id;
}

long long Database::NextTimestamp()
{
    std::lock_guard lock(FMutex);
    const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    FLastStamp = std::max(now, FLastStamp + 1);
    return FLastStamp;
}

} // namespace hockeys::server
