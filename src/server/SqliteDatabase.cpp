/*
 * Stores records, actions and the event timestamp counter in one SQLite file. Changes go through a
 * single writer connection, which Transaction takes under a mutex. Reads borrow read-only
 * connections from a pool that grows on demand, and each connection keeps its own prepared
 * statements. A thread-local scope remembers the connection held by the current Transaction or
 * Snapshot, so calls made inside it use that connection and writes outside a transaction are
 * refused. Names of referenced records go through a memo shared by all threads, which the end of
 * each transaction empties, while list queries are assembled from a Selection with numbered
 * parameters.
 */
#include "server/SqliteDatabase.h"

#include "server/ConnectionLease.h"

#include <sqlite3.h>

#include <chrono>
#include <stdexcept>
#include <unordered_map>
#include <variant>

namespace hockeys::server {

// ---- Connections and statements ------------------------------------------------------------------

class Statement;

// One SQLite connection with its prepared statements, used by one thread at a time.
class SqlConnection
{
  public:
    SqlConnection(const std::string &file, bool writer)
    {
        // Only the writer may create the file; readers open it as it stands. NOMUTEX leaves
        // locking to the callers, which use each connection from one thread at a time.
        const int flags = SQLITE_OPEN_READWRITE | (writer ? SQLITE_OPEN_CREATE : 0) | SQLITE_OPEN_NOMUTEX;
        if (sqlite3_open_v2(file.c_str(), &FDb, flags, nullptr) != SQLITE_OK) {
            // A failed open can still hand out a handle that holds the message and must be closed;
            // a null handle means no handle could be allocated.
            std::string msg = FDb ? sqlite3_errmsg(FDb) : "out of memory";
            sqlite3_close(FDb);
            throw std::runtime_error("cannot open database " + file + ": " + msg);
        }
        // Waits up to 5000 ms for a lock held by another connection before a step reports busy.
        sqlite3_busy_timeout(FDb, 5000);
    }
    ~SqlConnection()
    {
        // Cached statements are finalized before the close, so every Statement must be gone before
        // its connection is destroyed.
        for (auto &[sql, cached] : FCache)
            sqlite3_finalize(cached.stmt);
        sqlite3_close(FDb);
    }
    SqlConnection(const SqlConnection &) = delete;
    SqlConnection &operator=(const SqlConnection &) = delete;

    void Exec(const char *sql)
    {
        char *err = nullptr;
        // The message SQLite allocates for an error is copied and freed before the throw.
        if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = err ? err : "unknown error";
            sqlite3_free(err);
            throw std::runtime_error("SQLite: " + msg);
        }
    }
    int Changes() const { return sqlite3_changes(FDb); }
    sqlite3 *Handle() const { return FDb; }

    Statement Prepare(const std::string &sql);

  private:
    friend class Statement;
    struct Cached
    {
        sqlite3_stmt *stmt = nullptr;
        // Set while a Statement holds this entry, so a second Prepare of the same SQL meanwhile
        // gets its own statement rather than one in use.
        bool busy = false;
    };
    // Statements are kept for the connection's life; list queries vary by the members they name, so
    // the number kept is bounded and any beyond it are made for one use.
    static constexpr size_t MaxCached = 256;

    sqlite3 *FDb = nullptr;
    std::unordered_map<std::string, Cached> FCache;
};

// A prepared statement with its parameters; reset for its next use when it goes out of scope.
class Statement
{
  public:
    Statement(sqlite3 *db, sqlite3_stmt *stmt, SqlConnection::Cached *cached) : FDb(db), FStmt(stmt), FCached(cached) {}
    ~Statement()
    {
        if (!FStmt)
            return;
        if (FCached) {
            // A cached statement is reset and its parameters cleared so its next use starts with
            // none left over; a one-use statement is finalized.
            sqlite3_reset(FStmt);
            sqlite3_clear_bindings(FStmt);
            FCached->busy = false;
        } else {
            sqlite3_finalize(FStmt);
        }
    }
    // The source is left with no statement, so only one of the two destructors acts on it.
    Statement(Statement &&other) noexcept : FDb(other.FDb), FStmt(other.FStmt), FCached(other.FCached)
    {
        other.FStmt = nullptr;
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    Statement &Bind(int index, const std::string &text)
    {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the string may go away right after Bind;
        // the explicit size keeps any NUL bytes.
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
        // Any other result, such as busy after the timeout or a broken UNIQUE constraint, throws
        // with the connection's message.
        throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(FDb));
    }
    std::string Text(int col) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, col));
        // The length comes from column_bytes, so the text is taken whole; a NULL column gives an
        // empty string.
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, col))) : std::string();
    }
    // Appends the column's text; false when it is NULL.
    bool AppendText(int col, std::string &out) const
    {
        const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(FStmt, col));
        if (!p)
            return false;
        out.append(p, static_cast<size_t>(sqlite3_column_bytes(FStmt, col)));
        return true;
    }
    // Tests the column's type, so an empty text is not taken for NULL.
    bool IsNull(int col) const { return sqlite3_column_type(FStmt, col) == SQLITE_NULL; }

  private:
    sqlite3 *FDb;
    sqlite3_stmt *FStmt;
    SqlConnection::Cached *FCached;
};

Statement SqlConnection::Prepare(const std::string &sql)
{
    auto it = FCache.find(sql);
    // A new statement is made when the SQL is unknown or its cached statement is in use. For
    // example, preparing one SQL twice while the first Statement lives gives the cached statement
    // and then a one-use statement. Once 256 texts are cached, every further new text also gets a
    // one-use statement.
    if (it == FCache.end() || it->second.busy) {
        sqlite3_stmt *stmt = nullptr;
        const bool keep = it == FCache.end() && FCache.size() < MaxCached;
        if (sqlite3_prepare_v3(FDb, sql.c_str(), static_cast<int>(sql.size()), keep ? SQLITE_PREPARE_PERSISTENT : 0,
                               &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string("SQLite: ") + sqlite3_errmsg(FDb));
        if (!keep)
            return Statement(FDb, stmt, nullptr);
        // References to unordered_map elements survive rehashing, so the Cached address handed to
        // the Statement stays valid while the entry exists.
        it = FCache.emplace(sql, Cached{stmt, false}).first;
    }
    it->second.busy = true;
    return Statement(FDb, it->second.stmt, &it->second);
}

namespace {

// The connection a transaction or snapshot of this thread holds, for the calls made inside it.
struct Scope
{
    const SqliteDatabase *db = nullptr;
    SqlConnection *connection = nullptr;
    bool writing = false;
    uint64_t generation = 0; // of the name memo when the scope began
};
// A default Scope, with no database, means this thread is in no transaction or snapshot.
thread_local Scope CurrentScope;

class ScopeGuard
{
  public:
    // The guard saves the scope it replaces and restores it on destruction, also on an exception,
    // so nested scopes unwind in order.
    ScopeGuard(const SqliteDatabase *db, SqlConnection *connection, bool writing, uint64_t generation)
        : FSaved(CurrentScope)
    {
        CurrentScope = {db, connection, writing, generation};
    }
    ~ScopeGuard() { CurrentScope = FSaved; }
    ScopeGuard(const ScopeGuard &) = delete;
    ScopeGuard &operator=(const ScopeGuard &) = delete;

  private:
    Scope FSaved;
};

StoredAction ReadAction(const Statement &s)
{
    // Columns must come as key, protocol, event, answer; event and answer hold JSON text written
    // by InsertAction, and text that does not parse throws.
    return {s.Text(0), s.Text(1), json::parse(s.Text(2)), json::parse(s.Text(3))};
}

// The path literal of an indexed reference: the same text as in the index, so SQLite uses it.
const char *IndexedPath(RefIndex member)
{
    switch (member) {
    case RefIndex::Protocol:
        return "'$.protocol._ID'";
    case RefIndex::Tournament:
        return "'$.tournament._ID'";
    }
    throw std::logic_error("unknown index");
}

} // namespace

// The connection for one call: the one of the scope this thread is in, else a reader of the pool.
class Lease : public ConnectionLease<SqliteDatabase, SqlConnection>
{
  public:
    explicit Lease(SqliteDatabase &db) : ConnectionLease(db, CurrentScope) {}
};

// ---- Name memo -----------------------------------------------------------------------------------

uint64_t NameMemo::Generation()
{
    std::lock_guard lock(FMutex);
    return FGeneration;
}

// True when the key is known; the name may then be nullopt, which records that no such record
// exists.
bool NameMemo::Find(const std::string &key, std::optional<std::string> &name)
{
    std::lock_guard lock(FMutex);
    auto it = FNames.find(key);
    if (it == FNames.end())
        return false;
    name = it->second;
    return true;
}

void NameMemo::Keep(uint64_t seen, std::vector<std::pair<std::string, std::optional<std::string>>> names)
{
    constexpr size_t MaxNames = 100000;
    std::lock_guard lock(FMutex);
    // A transaction has ended since the names were read, so they may be out of date and are
    // dropped.
    if (seen != FGeneration)
        return;
    // When the new names would pass the cap, the memo starts over: with 99,990 names kept and 20
    // new ones, all are cleared and only the 20 are kept.
    if (FNames.size() + names.size() > MaxNames)
        FNames.clear();
    for (auto &[key, name] : names)
        FNames[std::move(key)] = std::move(name);
}

void NameMemo::Forget()
{
    std::lock_guard lock(FMutex);
    // The new generation makes Keep drop any names that were read before this call.
    ++FGeneration;
    FNames.clear();
}

// ---- Database ------------------------------------------------------------------------------------

SqliteDatabase::SqliteDatabase(const std::string &file)
    : FFile(file), FWriter(std::make_unique<SqlConnection>(file, true))
{
    SqlConnection &w = *FWriter;
    // WAL lets readers keep reading while the writer changes the file; FULL syncs at each commit.
    w.Exec("PRAGMA journal_mode=WAL");
    w.Exec("PRAGMA synchronous=FULL");
    // seq gives the order of creation, which breaks ties in lists. The UNIQUE pair makes a second
    // Insert of the same collection and id fail in Step.
    w.Exec("CREATE TABLE IF NOT EXISTS records ("
           " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
           " collection TEXT NOT NULL, id TEXT NOT NULL, body TEXT NOT NULL, origin TEXT,"
           " UNIQUE (collection, id))");
    w.Exec("CREATE INDEX IF NOT EXISTS records_origin ON records(origin)");
    // The records of one protocol (events, results) and of one tournament (protocols, applications).
    w.Exec("CREATE INDEX IF NOT EXISTS records_protocol ON records(collection, json_extract(body, '$.protocol._ID'))");
    w.Exec("CREATE INDEX IF NOT EXISTS records_tournament"
           " ON records(collection, json_extract(body, '$.tournament._ID'))");
    w.Exec("CREATE TABLE IF NOT EXISTS actions ("
           " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
           " key TEXT NOT NULL UNIQUE, protocol TEXT NOT NULL, event TEXT NOT NULL, answer TEXT NOT NULL)");
    w.Exec("CREATE INDEX IF NOT EXISTS actions_protocol ON actions(protocol)");
    // The last event timestamp handed out: kept here, so it keeps growing after a restart even when
    // the clock has gone back meanwhile.
    w.Exec("CREATE TABLE IF NOT EXISTS stamps (last INTEGER NOT NULL)");
    // Adds the single counter row only when the table is new, so a restart keeps the last stamp.
    w.Exec("INSERT INTO stamps (last) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM stamps)");
}

SqliteDatabase::~SqliteDatabase() = default;

SqlConnection &SqliteDatabase::Writer()
{
    // Changes are allowed only inside a Transaction of this same database on this thread.
    if (CurrentScope.db != this || !CurrentScope.writing)
        throw std::logic_error("a change outside a transaction");
    return *FWriter;
}

SqlConnection *SqliteDatabase::Borrow()
{
    std::lock_guard lock(FPoolMutex);
    // An idle reader is reused, else a new one is opened, so the pool grows to the most readers in
    // use at once; nothing here closes them.
    if (!FIdle.empty()) {
        SqlConnection *c = FIdle.back();
        FIdle.pop_back();
        return c;
    }
    FReaders.push_back(std::make_unique<SqlConnection>(FFile, false));
    // query_only makes any write through a reader fail.
    FReaders.back()->Exec("PRAGMA query_only=1");
    return FReaders.back().get();
}

void SqliteDatabase::Return(SqlConnection *connection)
{
    std::lock_guard lock(FPoolMutex);
    FIdle.push_back(connection);
}

void SqliteDatabase::Transaction(const std::function<void()> &work)
{
    // Inside this database's transaction the work simply runs, so its changes commit or roll back
    // with the outer transaction; inside a snapshot it is refused.
    if (CurrentScope.db == this) {
        if (!CurrentScope.writing)
            throw std::logic_error("a change inside a snapshot");
        work();
        return;
    }
    // The mutex lets one thread at a time own the writer. BEGIN IMMEDIATE takes the write lock at
    // once, so a conflict with another writing connection shows at the start rather than at a
    // later write.
    std::lock_guard lock(FWriteMutex);
    SqlConnection &w = *FWriter;
    ScopeGuard scope(this, &w, true, 0);
    w.Exec("BEGIN IMMEDIATE");
    try {
        work();
        w.Exec("COMMIT");
    } catch (...) {
        // ROLLBACK runs through sqlite3_exec without a check, so the work's own exception is the
        // one that goes on.
        sqlite3_exec(w.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        // The memo is emptied on both outcomes while the write mutex is still held, so names read
        // before this point are not kept.
        FNames.Forget();
        throw;
    }
    FNames.Forget();
}

void SqliteDatabase::Snapshot(const std::function<void()> &work)
{
    // Inside any scope of this database the work runs on that scope's connection, which inside a
    // transaction sees the uncommitted changes.
    if (CurrentScope.db == this) {
        work();
        return;
    }
    // Taken before the snapshot begins: a change committed meanwhile makes its names too new to keep,
    // never too old.
    const uint64_t generation = FNames.Generation();
    Lease lease(*this);
    ScopeGuard scope(this, &*lease, false, generation);
    // With a plain BEGIN on a reader, every read of the work sees the same committed state until
    // the COMMIT.
    lease->Exec("BEGIN");
    try {
        work();
    } catch (...) {
        sqlite3_exec(lease->Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    lease->Exec("COMMIT");
}

// The stored body text, or nullopt when no such record exists.
std::optional<std::string> SqliteDatabase::FindText(const std::string &collection, const std::string &id)
{
    Lease c(*this);
    Statement s = c->Prepare("SELECT body FROM records WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id);
    if (!s.Step())
        return std::nullopt;
    return s.Text(0);
}

std::vector<std::pair<std::string, std::string>> SqliteDatabase::NamesOf(const std::string &collection,
                                                                         const std::vector<std::string> &ids)
{
    // A transaction may have changed names that others must not see yet: it reads without the memo.
    const bool writing = CurrentScope.db == this && CurrentScope.writing;
    // A snapshot compares against the generation taken when it began; a call outside any scope
    // takes the current one.
    const uint64_t seen = CurrentScope.db == this ? CurrentScope.generation : FNames.Generation();
    std::vector<std::pair<std::string, std::string>> out;
    std::vector<std::string> unknown;
    for (const auto &id : ids) {
        std::optional<std::string> name;
        // The key joins collection and id with a control character. A memo entry of nullopt is a
        // known missing record and is left out of the answer.
        if (!writing && FNames.Find(collection + '\x1f' + id, name)) {
            if (name)
                out.emplace_back(id, std::move(*name));
        } else {
            unknown.push_back(id);
        }
    }
    if (unknown.empty())
        return out;

    Lease c(*this);
    // Every looked-up id starts as missing, so ids without a row are remembered as missing too.
    std::unordered_map<std::string, std::optional<std::string>> found;
    for (const auto &id : unknown)
        found[id] = std::nullopt;
    // A single id is compared directly; several ids are passed as one JSON array text, such as
    // ["a","b"], and expanded by json_each.
    if (unknown.size() == 1) {
        Statement s =
            c->Prepare("SELECT id, json_extract(body, '$.name') FROM records WHERE collection = ?1 AND id = ?2");
        s.Bind(1, collection).Bind(2, unknown.front());
        while (s.Step())
            found[s.Text(0)] = s.IsNull(1) ? std::string() : s.Text(1);
    } else {
        Statement s = c->Prepare("SELECT id, json_extract(body, '$.name') FROM records WHERE collection = ?1"
                                 " AND id IN (SELECT value FROM json_each(?2))");
        s.Bind(1, collection).Bind(2, json(unknown).dump());
        while (s.Step())
            found[s.Text(0)] = s.IsNull(1) ? std::string() : s.Text(1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> keep;
    // Memo hits come first, in the order of ids, and looked-up names follow in hash order. A
    // repeated id found in the memo appears once per repeat, while a repeated id that was looked
    // up appears once.
    for (auto &[id, name] : found) {
        if (name)
            out.emplace_back(id, *name);
        if (!writing)
            keep.emplace_back(collection + '\x1f' + id, std::move(name));
    }
    if (!writing)
        FNames.Keep(seen, std::move(keep));
    return out;
}

// True when no collection has any record.
bool SqliteDatabase::Empty()
{
    Lease c(*this);
    Statement s = c->Prepare("SELECT 1 FROM records LIMIT 1");
    return !s.Step();
}

std::vector<StoredRecord> SqliteDatabase::Referring(const std::string &collection, RefIndex member,
                                                    const std::string &id)
{
    Lease c(*this);
    // The path text matches the index expression, so the lookup can use the index; rows come in
    // order of creation.
    Statement s = c->Prepare(std::string("SELECT id, body FROM records WHERE collection = ?1 AND json_extract(body, ") +
                             IndexedPath(member) + ") = ?2 ORDER BY seq");
    s.Bind(1, collection).Bind(2, id);
    std::vector<StoredRecord> out;
    while (s.Step())
        out.push_back({s.Text(0), json::parse(s.Text(1))});
    return out;
}

void SqliteDatabase::Insert(const std::string &collection, const std::string &id, const json &doc,
                            const std::string &origin)
{
    Statement s =
        Writer().Prepare("INSERT INTO records (collection, id, body, origin) VALUES (?1, ?2, ?3, NULLIF(?4, ''))");
    s.Bind(1, collection).Bind(2, id).Bind(3, doc.dump()).Bind(4, origin);
    s.Step();
}

bool SqliteDatabase::Update(const std::string &collection, const std::string &id, const json &doc)
{
    SqlConnection &w = Writer();
    Statement s = w.Prepare("UPDATE records SET body = ?3 WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id).Bind(3, doc.dump());
    s.Step();
    // False when no record of that collection and id existed.
    return w.Changes() > 0;
}

bool SqliteDatabase::Remove(const std::string &collection, const std::string &id)
{
    SqlConnection &w = Writer();
    Statement s = w.Prepare("DELETE FROM records WHERE collection = ?1 AND id = ?2");
    s.Bind(1, collection).Bind(2, id);
    s.Step();
    return w.Changes() > 0;
}

int SqliteDatabase::RemoveByOrigin(const std::string &origin)
{
    SqlConnection &w = Writer();
    Statement s = w.Prepare("DELETE FROM records WHERE origin = ?1");
    s.Bind(1, origin);
    s.Step();
    // The number of records removed. An empty origin matches nothing, since Insert stored it as
    // NULL.
    return w.Changes();
}

int SqliteDatabase::RemoveReferring(const std::string &collection, RefIndex member, const std::string &id)
{
    SqlConnection &w = Writer();
    Statement s = w.Prepare(std::string("DELETE FROM records WHERE collection = ?1 AND json_extract(body, ") +
                            IndexedPath(member) + ") = ?2");
    s.Bind(1, collection).Bind(2, id);
    s.Step();
    // The number of records of that collection whose indexed reference points at id.
    return w.Changes();
}

std::optional<StoredAction> SqliteDatabase::FindAction(const std::string &key)
{
    Lease c(*this);
    Statement s = c->Prepare("SELECT key, protocol, event, answer FROM actions WHERE key = ?1");
    s.Bind(1, key);
    if (!s.Step())
        return std::nullopt;
    return ReadAction(s);
}

// The actions of that protocol in the order they were inserted.
std::vector<StoredAction> SqliteDatabase::ActionsOfProtocol(const std::string &protocol)
{
    Lease c(*this);
    Statement s = c->Prepare("SELECT key, protocol, event, answer FROM actions WHERE protocol = ?1 ORDER BY seq");
    s.Bind(1, protocol);
    std::vector<StoredAction> out;
    while (s.Step())
        out.push_back(ReadAction(s));
    return out;
}

void SqliteDatabase::InsertAction(const StoredAction &action)
{
    // A second action with the same key fails in Step through the UNIQUE constraint.
    Statement s = Writer().Prepare("INSERT INTO actions (key, protocol, event, answer) VALUES (?1, ?2, ?3, ?4)");
    s.Bind(1, action.key).Bind(2, action.protocol).Bind(3, action.event.dump()).Bind(4, action.answer.dump());
    s.Step();
}

bool SqliteDatabase::RemoveAction(const std::string &key)
{
    SqlConnection &w = Writer();
    Statement s = w.Prepare("DELETE FROM actions WHERE key = ?1");
    s.Bind(1, key);
    s.Step();
    return w.Changes() > 0;
}

std::string SqliteDatabase::NewId()
{
    Lease c(*this);
    // 12 random bytes written as 24 lowercase hex digits.
    Statement s = c->Prepare("SELECT lower(hex(randomblob(12)))");
    s.Step();
    return s.Text(0);
}

long long SqliteDatabase::NextTimestamp()
{
    const long long now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    // Must run inside a transaction, and each stamp is above the last. With last at 1000, a clock
    // of 900 gives 1001 and a clock of 5000 gives 5000.
    Statement s = Writer().Prepare("UPDATE stamps SET last = max(?1, last + 1) RETURNING last");
    s.Bind(1, now);
    if (!s.Step())
        throw std::runtime_error("SQLite: the table of timestamps is empty");
    const long long stamp = std::stoll(s.Text(0));
    // Steps on to the end, so the statement finishes before it is reset.
    while (s.Step()) {
    }
    return stamp;
}

// ---- Lists ---------------------------------------------------------------------------------------

namespace {

// A schema member's name put into SQL as part of a path literal; a name of another form would
// be a fault of ours, so it is refused loudly.
std::string PathLiteral(const std::string &member, const char *tail = "")
{
    // Only letters, digits and underscores pass, so the name cannot close the quoted literal;
    // member season with tail ._ID gives '$.season._ID'.
    for (char c : member)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw std::logic_error("member name unfit for SQL: " + member);
    return "'$." + member + tail + "'";
}

// Collections are named in SQL by parameter; the target of a name lookup too.
struct Query
{
    std::string sql;
    std::vector<std::variant<std::string, long long>> params;

    // Each Param appends its value and returns that value's numbered placeholder, so placeholders
    // may sit anywhere in the SQL text.
    std::string Param(std::string value)
    {
        params.emplace_back(std::move(value));
        return "?" + std::to_string(params.size());
    }
    std::string Param(long long value)
    {
        params.emplace_back(value);
        return "?" + std::to_string(params.size());
    }
    void BindTo(Statement &s) const
    {
        // SQLite numbers parameters from 1.
        for (size_t i = 0; i < params.size(); ++i)
            std::visit([&](const auto &v) { s.Bind(static_cast<int>(i + 1), v); }, params[i]);
    }
};

std::string Extract(const std::string &member, const char *tail = "")
{
    return "json_extract(r.body, " + PathLiteral(member, tail) + ")";
}

std::string TypeOf(const std::string &member)
{
    return "json_type(r.body, " + PathLiteral(member) + ")";
}

// Each filter becomes one SQL condition; a wanted value that cannot match gives "0", which no row
// passes.
std::string Condition(const StoredFilter &f, Query &q)
{
    using On = StoredFilter::On;
    switch (f.on) {
    case On::Id:
        return "r.id = " + q.Param(f.wanted);
    case On::Text:
        return Extract(f.member) + " = " + q.Param(f.wanted);
    case On::Number:
        // Only JSON integers match a number filter, and only when WholeNumber gives a value for
        // the wanted text.
        if (const auto n = WholeNumber(f.wanted))
            return "(" + TypeOf(f.member) + " = 'integer' AND " + Extract(f.member) + " = " + q.Param(*n) + ")";
        return "0";
    case On::Boolean:
        // 1 or true and 0 or false are accepted; any other text matches nothing.
        if (f.wanted == "1" || f.wanted == "true")
            return TypeOf(f.member) + " = 'true'";
        if (f.wanted == "0" || f.wanted == "false")
            return TypeOf(f.member) + " = 'false'";
        return "0";
    case On::Reference:
        if (f.wanted.empty())
            return "0";
        // null matches a member that is JSON null or whose _ID is the text null; a missing member
        // matches neither.
        if (f.wanted == "null")
            return "(" + TypeOf(f.member) + " = 'null' OR " + Extract(f.member, "._ID") + " = 'null')";
        return Extract(f.member, "._ID") + " = " + q.Param(f.wanted);
    case On::RefId:
        // Unlike a Reference filter, an empty wanted value here is compared as it stands.
        return Extract(f.member, "._ID") + " = " + q.Param(f.wanted);
    }
    throw std::logic_error("unknown filter");
}

// The referenced record's name as text ("" when it has none), NULL when there is no such record.
std::string NameText(const std::string &member, const std::string &target, Query &q)
{
    // A subquery per row: COALESCE gives '' for a record without a name, and a missing record
    // gives NULL, which sorts first.
    return "(SELECT COALESCE(CAST(json_extract(n.body, '$.name') AS TEXT), '') FROM records n WHERE n.collection = " +
           q.Param(target) + " AND n.id = " + Extract(member, "._ID") + ")";
}

// The same name as JSON text.
std::string NameJson(const std::string &member, const std::string &target, Query &q)
{
    // -> copies a text name as its JSON text; any other name is turned into text and quoted, so a
    // number 5 becomes "5".
    return "(SELECT CASE WHEN json_type(n.body, '$.name') = 'text' THEN n.body -> '$.name'"
           " ELSE json_quote(COALESCE(CAST(json_extract(n.body, '$.name') AS TEXT), '')) END"
           " FROM records n WHERE n.collection = " +
           q.Param(target) + " AND n.id = " + Extract(member, "._ID") + ")";
}

// FROM, WHERE, ORDER BY and LIMIT of a selection; `columns` come before it.
void Complete(Query &q, const Selection &selection)
{
    // The collection is the first parameter, and the filters follow in their order.
    q.sql += " FROM records r WHERE r.collection = " + q.Param(selection.collection);
    for (const auto &f : selection.filters)
        q.sql += " AND " + Condition(f, q);
    q.sql += " ORDER BY ";
    for (const auto &o : selection.order) {
        const char *dir = o.descending ? " DESC, " : ", ";
        switch (o.by) {
        case StoredOrder::By::Id:
            q.sql += std::string("r.id") + dir;
            break;
        case StoredOrder::By::Text:
        case StoredOrder::By::Number:
        case StoredOrder::By::Boolean:
            // One kind per member: SQLite's order of its values (numbers by value, texts by bytes,
            // false before true, NULL first) is the order of that kind.
            q.sql += Extract(o.member) + dir;
            break;
        case StoredOrder::By::Reference:
            // A reference sorts first by whether it is an object, with others first when
            // ascending, then by the referenced name, then by _ID.
            q.sql += "(" + TypeOf(o.member) + " IS 'object')" + dir + NameText(o.member, o.target, q) + dir +
                     Extract(o.member, "._ID") + dir;
            break;
        }
    }
    // Ties keep the order of creation, also when descending.
    q.sql += "r.seq LIMIT " + q.Param(selection.limit > 0 ? static_cast<long long>(selection.limit) : -1LL);
}

} // namespace

// Each row's id and body text, in the selection's order.
std::vector<RecordText> SqliteDatabase::Select(const Selection &selection)
{
    Query q;
    q.sql = "SELECT r.id, r.body";
    Complete(q, selection);
    Lease c(*this);
    Statement s = c->Prepare(q.sql);
    q.BindTo(s);
    std::vector<RecordText> out;
    while (s.Step())
        out.push_back({s.Text(0), s.Text(1)});
    return out;
}

std::string SqliteDatabase::SelectColumns(const Selection &selection, const std::vector<StoredColumn> &columns)
{
    using Show = StoredColumn::Show;
    Query q;
    q.sql = "SELECT r.id";
    for (const auto &col : columns) {
        switch (col.show) {
        case Show::Value:
            // -> gives the member's JSON text, or NULL when the member is absent; the path is
            // bound as a parameter, not passed through PathLiteral.
            q.sql += ", r.body -> " + q.Param("$." + col.path);
            break;
        case Show::Reference:
            // A reference adds two result columns, its _ID and its name as JSON; Id and Null add
            // none.
            q.sql += ", " + Extract(col.path, "._ID") + ", " + NameJson(col.path, col.target, q);
            break;
        case Show::RefName:
            q.sql += ", " + NameJson(col.path, col.target, q);
            break;
        case Show::Id:
        case Show::Null:
            break;
        }
    }
    Complete(q, selection);
    Lease c(*this);
    Statement s = c->Prepare(q.sql);
    q.BindTo(s);

    // Written as nlohmann writes the same rows: stored values are the text it wrote, kept as they stand.
    std::string out = "[";
    while (s.Step()) {
        if (out.size() > 1)
            out += ',';
        out += '[';
        // at is the next result column after r.id. With columns Id, Reference and Value, the reads
        // use column 0, then 1 and 2, then 3, so at goes 1, 3, 4.
        int at = 1;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out += ',';
            switch (columns[i].show) {
            case Show::Id:
                out += JsonText(s.Text(0));
                break;
            case Show::Value:
            case Show::RefName:
                // A missing value, or the name of a record that no longer exists, is written as
                // null.
                if (!s.AppendText(at++, out))
                    out += "null";
                break;
            case Show::Reference:
                if (s.IsNull(at)) {
                    out += "null";
                } else {
                    out += "{\"_ID\":" + JsonText(s.Text(at));
                    // The name is added only when the referenced record exists, so a reference to
                    // a removed record reads as {"_ID"} alone.
                    if (!s.IsNull(at + 1)) {
                        out += ",\"name\":";
                        s.AppendText(at + 1, out);
                    }
                    out += '}';
                }
                // Both columns are passed over whether or not the reference was null.
                at += 2;
                break;
            case Show::Null:
                out += "null";
                break;
            }
        }
        out += ']';
    }
    out += ']';
    return out;
}

} // namespace hockeys::server
