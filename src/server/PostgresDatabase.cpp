#include "server/PostgresDatabase.h"

#include "server/ConnectionLease.h"

#include <libpq-fe.h>

#include <cctype>
#include <cstdlib>
#include <stdexcept>

#include "server/ListQuery.h"

namespace hockeys::server {

// ---- Connections and results ---------------------------------------------------------------------

namespace {

std::string Trimmed(const char *message)
{
    std::string text = message ? message : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.pop_back();
    return text;
}

// One key for every writer of the league, so changes run one at a time across all instances; the
// lock is taken inside each change's transaction and ends with it.
constexpr const char *BeginChange = "BEGIN; SELECT pg_advisory_xact_lock(7308604897068083968)";

const char *const SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS records ("
    " seq bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " collection text NOT NULL, id text NOT NULL, body text NOT NULL,"
    // The text is the record; this copy of it only answers filters and orderings.
    " doc jsonb GENERATED ALWAYS AS (body::jsonb) STORED,"
    " origin text,"
    " UNIQUE (collection, id))",
    "CREATE INDEX IF NOT EXISTS records_collection ON records (collection, seq)",
    "CREATE INDEX IF NOT EXISTS records_origin ON records (origin)",
    // Filters on any member (texts, numbers, booleans, references) are containment tests.
    "CREATE INDEX IF NOT EXISTS records_doc ON records USING gin (doc jsonb_path_ops)",
    // The records of one protocol (events, results) and of one tournament (protocols, applications).
    "CREATE INDEX IF NOT EXISTS records_protocol ON records (collection, (doc->'protocol'->>'_ID'))",
    "CREATE INDEX IF NOT EXISTS records_tournament ON records (collection, (doc->'tournament'->>'_ID'))",
    // The orderings the program asks for: names, a game's events in time, protocols by date. Missing
    // values first, as the lists order them, so a scan either way gives either direction.
    "CREATE INDEX IF NOT EXISTS records_name ON records (collection, (doc->>'name') COLLATE \"C\" NULLS FIRST)",
    "CREATE INDEX IF NOT EXISTS records_timestamp ON records (((doc->>'timestamp')::numeric) NULLS FIRST)"
    " WHERE collection = 'stats_events'",
    "CREATE INDEX IF NOT EXISTS records_play_date"
    " ON records ((doc->>'play_date') COLLATE \"C\" NULLS FIRST, (doc->>'play_time') COLLATE \"C\" NULLS FIRST)"
    " WHERE collection = 'protocols'",
    "CREATE TABLE IF NOT EXISTS actions ("
    " seq bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " key text NOT NULL UNIQUE, protocol text NOT NULL, event text NOT NULL, answer text NOT NULL)",
    "CREATE INDEX IF NOT EXISTS actions_protocol ON actions (protocol)",
    // Uploaded files, served by every instance.
    "CREATE TABLE IF NOT EXISTS files (id text PRIMARY KEY, content bytea NOT NULL)",
    // The last event timestamp handed out by any instance.
    "CREATE TABLE IF NOT EXISTS stamps (last bigint NOT NULL)",
    "INSERT INTO stamps (last) SELECT 0 WHERE NOT EXISTS (SELECT 1 FROM stamps)",
};

} // namespace

// The rows of one statement, freed when it goes out of scope.
class PgResult
{
  public:
    explicit PgResult(PGresult *result) : FResult(result) {}
    ~PgResult() { PQclear(FResult); }
    PgResult(PgResult &&other) noexcept : FResult(other.FResult) { other.FResult = nullptr; }
    PgResult(const PgResult &) = delete;
    PgResult &operator=(const PgResult &) = delete;

    int Rows() const { return PQntuples(FResult); }
    std::string Text(int row, int col) const
    {
        return std::string(PQgetvalue(FResult, row, col), static_cast<size_t>(PQgetlength(FResult, row, col)));
    }
    bool IsNull(int row, int col) const { return PQgetisnull(FResult, row, col) != 0; }
    bool Failed() const
    {
        const ExecStatusType status = PQresultStatus(FResult);
        return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
    }
    std::string Error() const { return Trimmed(PQresultErrorMessage(FResult)); }
    // Rows an INSERT, UPDATE or DELETE touched.
    int Changes() const
    {
        const char *n = PQcmdTuples(FResult);
        return n && *n ? std::atoi(n) : 0;
    }

  private:
    PGresult *FResult;
};

// One connection to the database, used by one thread at a time.
class PgConnection
{
  public:
    explicit PgConnection(const std::string &address) : FConn(Connect(address))
    {
        if (PQstatus(FConn) != CONNECTION_OK) {
            const std::string message = FConn ? Trimmed(PQerrorMessage(FConn)) : "out of memory";
            PQfinish(FConn);
            throw std::runtime_error("cannot connect to PostgreSQL: " + message);
        }
        Prepare();
    }
    ~PgConnection() { PQfinish(FConn); }
    PgConnection(const PgConnection &) = delete;
    PgConnection &operator=(const PgConnection &) = delete;

    // Statements without parameters, one or several.
    void Run(const char *sql)
    {
        Check(Send([&] { return PQexec(FConn, sql); }));
    }

    // One statement; its parameters are texts (NUL-free, valid UTF-8) and go apart from the SQL.
    // With `binary` the last parameter is bytes, and so is every column of the answer.
    PgResult Exec(const std::string &sql, const std::vector<std::string> &params = {}, bool binary = false)
    {
        std::vector<const char *> values;
        std::vector<int> lengths, formats;
        for (const auto &p : params) {
            values.push_back(p.c_str());
            lengths.push_back(static_cast<int>(p.size()));
            formats.push_back(0);
        }
        if (binary && !formats.empty())
            formats.back() = 1;
        PgResult r = Send([&] {
            return PQexecParams(FConn, sql.c_str(), static_cast<int>(params.size()), nullptr, values.data(),
                                lengths.data(), formats.data(), binary ? 1 : 0);
        });
        Check(r);
        return r;
    }

    // Ends a transaction that failed, if the connection still has one.
    void Abandon()
    {
        if (PQtransactionStatus(FConn) != PQTRANS_IDLE)
            PQclear(PQexec(FConn, "ROLLBACK"));
    }

    // A connection the database closed (a restart, a dropped link) is opened again before it serves.
    void Renew()
    {
        if (PQstatus(FConn) == CONNECTION_OK)
            return;
        PQreset(FConn);
        if (PQstatus(FConn) != CONNECTION_OK)
            throw std::runtime_error("PostgreSQL: connection lost: " + Trimmed(PQerrorMessage(FConn)));
        Prepare();
    }

  private:
    // Runs a statement; one that found the connection gone (the database restarted, a failover)
    // outside a transaction runs once more on a new one: nothing of it was done.
    template <typename Statement> PgResult Send(const Statement &statement)
    {
        const bool idle = PQtransactionStatus(FConn) == PQTRANS_IDLE;
        PgResult r(statement());
        if (r.Failed() && idle && PQstatus(FConn) == CONNECTION_BAD) {
            Renew();
            return PgResult(statement());
        }
        return r;
    }

    // A database that does not answer fails a request within seconds rather than holding it, and
    // the server names itself to the database's views; the address may say otherwise for both.
    static PGconn *Connect(const std::string &address)
    {
        const char *keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
        const char *values[] = {"10", "hockeys-server", address.c_str(), nullptr};
        return PQconnectdbParams(keys, values, 1);
    }

    void Prepare()
    {
        // Texts go both ways as UTF-8, and only a UTF-8 database stores every name a league has.
        if (PQsetClientEncoding(FConn, "UTF8") != 0)
            throw std::runtime_error("PostgreSQL: " + Trimmed(PQerrorMessage(FConn)));
        const char *encoding = PQparameterStatus(FConn, "server_encoding");
        if (!encoding || std::string(encoding) != "UTF8")
            throw std::runtime_error(std::string("the PostgreSQL database must have the encoding UTF8, not ") +
                                     (encoding ? encoding : "unknown"));
        // "already exists, skipping" and the like are no news for the log.
        PQsetNoticeProcessor(
            FConn, [](void *, const char *) {}, nullptr);
    }

    void Check(const PgResult &r) const
    {
        if (!r.Failed())
            return;
        const std::string error = r.Error();
        throw std::runtime_error("PostgreSQL: " + (error.empty() ? Trimmed(PQerrorMessage(FConn)) : error));
    }

    PGconn *FConn;
};

namespace {

// The connection a transaction or snapshot of this thread holds, for the calls made inside it.
struct PgScope
{
    const PostgresDatabase *db = nullptr;
    PgConnection *connection = nullptr;
    bool writing = false;
};
thread_local PgScope CurrentPgScope;

class PgScopeGuard
{
  public:
    PgScopeGuard(const PostgresDatabase *db, PgConnection *connection, bool writing) : FSaved(CurrentPgScope)
    {
        CurrentPgScope = {db, connection, writing};
    }
    ~PgScopeGuard() { CurrentPgScope = FSaved; }
    PgScopeGuard(const PgScopeGuard &) = delete;
    PgScopeGuard &operator=(const PgScopeGuard &) = delete;

  private:
    PgScope FSaved;
};

// The indexed reference's _ID, written as in its index so the planner uses it.
const char *IndexedId(RefIndex member)
{
    switch (member) {
    case RefIndex::Protocol:
        return "(doc->'protocol'->>'_ID')";
    case RefIndex::Tournament:
        return "(doc->'tournament'->>'_ID')";
    }
    throw std::logic_error("unknown index");
}

StoredAction ReadAction(const PgResult &r, int row)
{
    return {r.Text(row, 0), r.Text(row, 1), json::parse(r.Text(row, 2)), json::parse(r.Text(row, 3))};
}

} // namespace

// The connection for one call: the one of the scope this thread is in, else one of the pool.
class PgLease : public ConnectionLease<PostgresDatabase, PgConnection>
{
  public:
    explicit PgLease(PostgresDatabase &db) : ConnectionLease(db, CurrentPgScope) {}
};

// ---- PostgresDatabase ----------------------------------------------------------------------------

PostgresDatabase::PostgresDatabase(const std::string &address) : FAddress(address)
{
    PgLease c(*this);
    // Instances starting together on a new database create the tables once, one after the other.
    try {
        c->Run(BeginChange);
        for (const char *statement : SchemaStatements)
            c->Run(statement);
        c->Run("COMMIT");
    } catch (...) {
        c->Abandon();
        throw;
    }
}

PostgresDatabase::~PostgresDatabase() = default;

PgConnection &PostgresDatabase::Writer()
{
    if (CurrentPgScope.db != this || !CurrentPgScope.writing)
        throw std::logic_error("a change outside a transaction");
    return *CurrentPgScope.connection;
}

PgConnection *PostgresDatabase::Borrow()
{
    PgConnection *c = nullptr;
    {
        std::lock_guard lock(FPoolMutex);
        if (!FIdle.empty()) {
            c = FIdle.back();
            FIdle.pop_back();
        }
    }
    if (!c) {
        auto made = std::make_unique<PgConnection>(FAddress);
        std::lock_guard lock(FPoolMutex);
        FConnections.push_back(std::move(made));
        return FConnections.back().get();
    }
    try {
        c->Renew();
    } catch (...) {
        Return(c); // tried again by the next request
        throw;
    }
    return c;
}

void PostgresDatabase::Return(PgConnection *connection)
{
    connection->Abandon();
    std::lock_guard lock(FPoolMutex);
    FIdle.push_back(connection);
}

void PostgresDatabase::Transaction(const std::function<void()> &work)
{
    if (CurrentPgScope.db == this) {
        if (!CurrentPgScope.writing)
            throw std::logic_error("a change inside a snapshot");
        work();
        return;
    }
    PgLease lease(*this);
    PgScopeGuard scope(this, &*lease, true);
    try {
        lease->Run(BeginChange);
        work();
        lease->Run("COMMIT");
    } catch (...) {
        lease->Abandon();
        throw;
    }
}

void PostgresDatabase::Snapshot(const std::function<void()> &work)
{
    if (CurrentPgScope.db == this) {
        work();
        return;
    }
    PgLease lease(*this);
    PgScopeGuard scope(this, &*lease, false);
    try {
        lease->Run("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        work();
        lease->Run("COMMIT");
    } catch (...) {
        lease->Abandon();
        throw;
    }
}

// Texts the server never stores (a NUL, broken UTF-8: a hand-made address may hold them) equal no
// stored text, so lookups by them answer nothing without asking the database, which refuses them.

std::optional<std::string> PostgresDatabase::FindText(const std::string &collection, const std::string &id)
{
    if (!StorableText(id))
        return std::nullopt;
    PgLease c(*this);
    const PgResult r = c->Exec("SELECT body FROM records WHERE collection = $1 AND id = $2", {collection, id});
    if (r.Rows() == 0)
        return std::nullopt;
    return r.Text(0, 0);
}

std::vector<std::pair<std::string, std::string>> PostgresDatabase::NamesOf(const std::string &collection,
                                                                           const std::vector<std::string> &ids)
{
    json wanted = json::array();
    for (const auto &id : ids)
        if (StorableText(id))
            wanted.push_back(id);
    std::vector<std::pair<std::string, std::string>> out;
    if (wanted.empty())
        return out;
    PgLease c(*this);
    const PgResult r = wanted.size() == 1
                           ? c->Exec("SELECT id, doc->>'name' FROM records WHERE collection = $1 AND id = $2",
                                     {collection, wanted.front().get<std::string>()})
                           : c->Exec("SELECT id, doc->>'name' FROM records WHERE collection = $1"
                                     " AND id IN (SELECT jsonb_array_elements_text($2::jsonb))",
                                     {collection, wanted.dump()});
    for (int i = 0; i < r.Rows(); ++i)
        out.emplace_back(r.Text(i, 0), r.IsNull(i, 1) ? std::string() : r.Text(i, 1));
    return out;
}

bool PostgresDatabase::Empty()
{
    PgLease c(*this);
    return c->Exec("SELECT 1 FROM records LIMIT 1").Rows() == 0;
}

std::vector<StoredRecord> PostgresDatabase::Referring(const std::string &collection, RefIndex member,
                                                      const std::string &id)
{
    std::vector<StoredRecord> out;
    if (!StorableText(id))
        return out;
    PgLease c(*this);
    const PgResult r = c->Exec(std::string("SELECT id, body FROM records WHERE collection = $1 AND ") +
                                   IndexedId(member) + " = $2 ORDER BY seq",
                               {collection, id});
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({r.Text(i, 0), json::parse(r.Text(i, 1))});
    return out;
}

void PostgresDatabase::Insert(const std::string &collection, const std::string &id, const json &doc,
                              const std::string &origin)
{
    Writer().Exec("INSERT INTO records (collection, id, body, origin) VALUES ($1, $2, $3, NULLIF($4, ''))",
                  {collection, id, doc.dump(), origin});
}

bool PostgresDatabase::Update(const std::string &collection, const std::string &id, const json &doc)
{
    PgConnection &w = Writer();
    if (!StorableText(id))
        return false;
    return w.Exec("UPDATE records SET body = $3 WHERE collection = $1 AND id = $2", {collection, id, doc.dump()})
               .Changes() > 0;
}

bool PostgresDatabase::Remove(const std::string &collection, const std::string &id)
{
    PgConnection &w = Writer();
    if (!StorableText(id))
        return false;
    return w.Exec("DELETE FROM records WHERE collection = $1 AND id = $2", {collection, id}).Changes() > 0;
}

int PostgresDatabase::RemoveByOrigin(const std::string &origin)
{
    PgConnection &w = Writer();
    if (!StorableText(origin))
        return 0;
    return w.Exec("DELETE FROM records WHERE origin = $1", {origin}).Changes();
}

int PostgresDatabase::RemoveReferring(const std::string &collection, RefIndex member, const std::string &id)
{
    PgConnection &w = Writer();
    if (!StorableText(id))
        return 0;
    return w
        .Exec(std::string("DELETE FROM records WHERE collection = $1 AND ") + IndexedId(member) + " = $2",
              {collection, id})
        .Changes();
}

std::optional<StoredAction> PostgresDatabase::FindAction(const std::string &key)
{
    if (!StorableText(key))
        return std::nullopt;
    PgLease c(*this);
    const PgResult r = c->Exec("SELECT key, protocol, event, answer FROM actions WHERE key = $1", {key});
    if (r.Rows() == 0)
        return std::nullopt;
    return ReadAction(r, 0);
}

std::vector<StoredAction> PostgresDatabase::ActionsOfProtocol(const std::string &protocol)
{
    std::vector<StoredAction> out;
    if (!StorableText(protocol))
        return out;
    PgLease c(*this);
    const PgResult r =
        c->Exec("SELECT key, protocol, event, answer FROM actions WHERE protocol = $1 ORDER BY seq", {protocol});
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back(ReadAction(r, i));
    return out;
}

void PostgresDatabase::InsertAction(const StoredAction &action)
{
    // The key is unique: should two instances ever store one event at once, the second fails whole.
    Writer().Exec("INSERT INTO actions (key, protocol, event, answer) VALUES ($1, $2, $3, $4)",
                  {action.key, action.protocol, action.event.dump(), action.answer.dump()});
}

bool PostgresDatabase::RemoveAction(const std::string &key)
{
    PgConnection &w = Writer();
    if (!StorableText(key))
        return false;
    return w.Exec("DELETE FROM actions WHERE key = $1", {key}).Changes() > 0;
}

void PostgresDatabase::StoreFile(const std::string &id, const std::string &content)
{
    PgLease c(*this);
    c->Exec("INSERT INTO files (id, content) VALUES ($1, $2)", {id, content}, true);
}

std::optional<std::string> PostgresDatabase::ReadFile(const std::string &id)
{
    if (!StorableText(id))
        return std::nullopt;
    PgLease c(*this);
    const PgResult r = c->Exec("SELECT content FROM files WHERE id = $1", {id}, true);
    if (r.Rows() == 0)
        return std::nullopt;
    return r.Text(0, 0);
}

std::string PostgresDatabase::NewId()
{
    PgLease c(*this);
    return c->Exec("SELECT substr(md5(gen_random_uuid()::text), 1, 24)").Text(0, 0);
}

long long PostgresDatabase::NextTimestamp()
{
    // The database's clock, so instances on machines whose clocks differ still agree.
    const PgResult r = Writer().Exec(
        "UPDATE stamps SET last = GREATEST(floor(extract(epoch FROM clock_timestamp()) * 1000)::bigint, last + 1)"
        " RETURNING last");
    if (r.Rows() != 1)
        throw std::runtime_error("PostgreSQL: the table of timestamps is empty");
    return std::stoll(r.Text(0, 0));
}

// ---- Lists ---------------------------------------------------------------------------------------

namespace {

// A schema member's name put into SQL as a literal; a name of another form would be a fault of
// ours, so it is refused loudly.
std::string Literal(const std::string &member)
{
    for (char c : member)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
            throw std::logic_error("member name unfit for SQL: " + member);
    return "'" + member + "'";
}

struct PgQuery
{
    std::string sql;
    std::vector<std::string> params;

    std::string Param(std::string value)
    {
        params.push_back(std::move(value));
        return "$" + std::to_string(params.size());
    }
    // A containment test of the record's document, which the GIN index answers.
    std::string Contains(const json &part) { return "r.doc @> " + Param(part.dump()) + "::jsonb"; }
};

std::string Member(const std::string &member)
{
    return "r.doc->" + Literal(member);
}

std::string MemberText(const std::string &member)
{
    return "(r.doc->>" + Literal(member) + ")";
}

std::string RefIdText(const std::string &member)
{
    return "(r.doc->" + Literal(member) + "->>'_ID')";
}

std::string Condition(const StoredFilter &f, PgQuery &q)
{
    using On = StoredFilter::On;
    if (!StorableText(f.wanted) && f.on != On::Number && f.on != On::Boolean)
        return "false";
    switch (f.on) {
    case On::Id:
        return "r.id = " + q.Param(f.wanted);
    case On::Text:
        return q.Contains(json{{f.member, f.wanted}});
    case On::Number:
        // Containment compares by value (7 = 7.0); the written form tells a whole number from 7.0.
        if (const auto n = WholeNumber(f.wanted))
            return "(" + q.Contains(json{{f.member, *n}}) + " AND " + MemberText(f.member) + " = " +
                   q.Param(std::to_string(*n)) + ")";
        return "false";
    case On::Boolean:
        if (f.wanted == "1" || f.wanted == "true")
            return q.Contains(json{{f.member, true}});
        if (f.wanted == "0" || f.wanted == "false")
            return q.Contains(json{{f.member, false}});
        return "false";
    case On::Reference:
        if (f.wanted.empty())
            return "false";
        if (f.wanted == "null")
            return "(" + q.Contains(json{{f.member, nullptr}}) + " OR " +
                   q.Contains(json{{f.member, {{"_ID", "null"}}}}) + ")";
        return q.Contains(json{{f.member, {{"_ID", f.wanted}}}});
    case On::RefId:
        return q.Contains(json{{f.member, {{"_ID", f.wanted}}}});
    }
    throw std::logic_error("unknown filter");
}

// The referenced record's name as text ("" when it has none), NULL when there is no such record.
std::string NameText(const std::string &member, const std::string &target, PgQuery &q)
{
    return "(SELECT COALESCE(n.doc->>'name', '') FROM records n WHERE n.collection = " + q.Param(target) +
           " AND n.id = " + RefIdText(member) + ")";
}

// FROM, WHERE, ORDER BY and LIMIT of a selection; `columns` come before it. Texts sort by their
// bytes ("C"), and missing values come first ascending and last descending, as in SQLite.
void Complete(PgQuery &q, const Selection &selection)
{
    q.sql += " FROM records r WHERE r.collection = " + q.Param(selection.collection);
    for (const auto &f : selection.filters)
        q.sql += " AND " + Condition(f, q);
    q.sql += " ORDER BY ";
    for (const auto &o : selection.order) {
        const std::string dir = o.descending ? " DESC NULLS LAST, " : " ASC NULLS FIRST, ";
        switch (o.by) {
        case StoredOrder::By::Id:
            q.sql += "r.id COLLATE \"C\"" + dir;
            break;
        case StoredOrder::By::Text:
            q.sql += MemberText(o.member) + " COLLATE \"C\"" + dir;
            break;
        case StoredOrder::By::Number:
            q.sql += "(" + MemberText(o.member) + "::numeric)" + dir;
            break;
        case StoredOrder::By::Boolean:
            q.sql += "(" + MemberText(o.member) + "::boolean)" + dir;
            break;
        case StoredOrder::By::Reference:
            q.sql += "(jsonb_typeof(" + Member(o.member) + ") IS NOT DISTINCT FROM 'object')" + dir +
                     NameText(o.member, o.target, q) + " COLLATE \"C\"" + dir + RefIdText(o.member) + " COLLATE \"C\"" +
                     dir;
            break;
        }
    }
    // Ties keep the order of creation, also when descending.
    q.sql += "r.seq";
    if (selection.limit > 0)
        q.sql += " LIMIT " + q.Param(std::to_string(selection.limit)) + "::bigint";
}

} // namespace

std::vector<RecordText> PostgresDatabase::Select(const Selection &selection)
{
    PgQuery q;
    q.sql = "SELECT r.id, r.body";
    Complete(q, selection);
    PgLease c(*this);
    const PgResult r = c->Exec(q.sql, q.params);
    std::vector<RecordText> out;
    out.reserve(static_cast<size_t>(r.Rows()));
    for (int i = 0; i < r.Rows(); ++i)
        out.push_back({r.Text(i, 0), r.Text(i, 1)});
    return out;
}

std::string PostgresDatabase::SelectColumns(const Selection &selection, const std::vector<StoredColumn> &columns)
{
    using Show = StoredColumn::Show;
    PgQuery q;
    q.sql = "SELECT r.id, r.body";
    for (const auto &col : columns)
        if (col.show == Show::Reference || col.show == Show::RefName)
            q.sql += ", " + NameText(col.path, col.target, q);
    Complete(q, selection);
    PgLease c(*this);
    const PgResult r = c->Exec(q.sql, q.params);

    // The values are taken from the stored text, which is what the server wrote: written again as
    // they stand. jsonb would give numbers and member order of its own.
    std::string out = "[";
    for (int row = 0; row < r.Rows(); ++row) {
        const json doc = json::parse(r.Text(row, 1));
        if (out.size() > 1)
            out += ',';
        out += '[';
        int at = 2;
        for (size_t i = 0; i < columns.size(); ++i) {
            if (i > 0)
                out += ',';
            switch (columns[i].show) {
            case Show::Id:
                out += JsonText(r.Text(row, 0));
                break;
            case Show::Value:
                if (const json *v = ValueAt(doc, columns[i].path))
                    out += v->dump(-1, ' ', false, json::error_handler_t::replace);
                else
                    out += "null";
                break;
            case Show::Reference: {
                const json *v = ValueAt(doc, columns[i].path + "._ID");
                if (!v || v->is_null()) {
                    out += "null";
                } else {
                    out += "{\"_ID\":" + JsonText(v->is_string() ? v->get<std::string>() : v->dump());
                    if (!r.IsNull(row, at))
                        out += ",\"name\":" + JsonText(r.Text(row, at));
                    out += '}';
                }
                ++at;
                break;
            }
            case Show::RefName:
                out += r.IsNull(row, at) ? std::string("null") : JsonText(r.Text(row, at));
                ++at;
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
