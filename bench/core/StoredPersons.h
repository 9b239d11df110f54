#pragma once

// Persons written straight into a hockeys-server SQLite file, as the server stores records:
// creating 10,000 over HTTP one by one would take longer than every figure measured with them.
//
//   StorePersons(server.databaseFile(), 10000, 42, [&](int i, std::mt19937_64 &engine) { return json{...}; });

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace bench {

inline void ExecOrDie(sqlite3 *db, const char *sql)
{
    char *err = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: %s\n", err ? err : "?");
        std::exit(1);
    }
}

// `person(i, engine)` gives the i-th person's record as JSON (anything with dump()); each gets a
// random 24-digit identifier from the same engine, seeded with `seed` so every run stores the same.
template <typename MakePerson> void StorePersons(const std::string &file, int count, unsigned seed, MakePerson person)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "SQLite: cannot open %s\n", file.c_str());
        std::exit(1);
    }
    sqlite3_busy_timeout(db, 5000);
    ExecOrDie(db, "BEGIN");
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO records (collection, id, body) VALUES ('persons', ?1, ?2)", -1, &s, nullptr);
    std::mt19937_64 engine{seed};
    for (int i = 0; i < count; ++i) {
        const std::string body = person(i, engine).dump();
        std::string id;
        for (int d = 0; d < 24; ++d)
            id += "0123456789abcdef"[engine() & 15];
        sqlite3_bind_text(s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, body.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    ExecOrDie(db, "COMMIT");
    sqlite3_close(db);
}

} // namespace bench
