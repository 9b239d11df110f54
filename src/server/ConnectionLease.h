#pragma once

// The connection for one call on a storage with a pool of connections: the one of the transaction
// or snapshot this thread is already in on that storage (so the call sees what the scope has done
// and takes part in it), else one borrowed from the pool for the call and given back after it.
//
//   class Lease : public ConnectionLease<SqliteDatabase, SqlConnection>
//   { public: explicit Lease(SqliteDatabase &db) : ConnectionLease(db, CurrentScope) {} };
//
// The storage grants access to its Borrow() and Return(connection).

namespace hockeys::server {

template <typename Storage, typename Connection> class ConnectionLease
{
  public:
    // `current` is this thread's scope: its `db` and the `connection` it holds.
    template <typename Scope> ConnectionLease(Storage &db, const Scope &current) : FDb(db)
    {
        if (current.db == &db) {
            FConnection = current.connection;
        } else {
            FConnection = db.Borrow();
            FBorrowed = true;
        }
    }
    ~ConnectionLease()
    {
        if (FBorrowed)
            FDb.Return(FConnection);
    }
    ConnectionLease(const ConnectionLease &) = delete;
    ConnectionLease &operator=(const ConnectionLease &) = delete;
    Connection &operator*() const { return *FConnection; }
    Connection *operator->() const { return FConnection; }

  private:
    Storage &FDb;
    Connection *FConnection = nullptr;
    bool FBorrowed = false;
};

} // namespace hockeys::server
