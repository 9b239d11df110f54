#pragma once
// TestDatabase: a fresh, empty PostgreSQL database for one test, on the cluster of the test run.
//
//   if (hockeys::test::TestDatabase::Available()) {
//       hockeys::test::TestDatabase db;  // CREATE DATABASE hockeys_<pid>_<n>
//       db.url();                         // "postgresql://postgres@127.0.0.1:<port>/hockeys_<pid>_<n>"
//   }                                     // dropped again, also while servers are still connected
//
// The cluster comes from the environment variable HOCKEYS_TEST_POSTGRES: its address ending in "/"
// ("postgresql://postgres@127.0.0.1:5432/"), or the name of a file holding it, as the CTest fixture
// that starts a throw-away cluster writes it (tests/server/postgres-cluster.sh). Without it the
// tests use SQLite files. Databases are made and dropped with psql from Debian's PostgreSQL client.
// POSIX and the standard library only, like ServerProcess.h.

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace hockeys::test {

class TestDatabase
{
  public:
    // The cluster's address ending in "/", or "" when the run has none.
    static std::string Cluster()
    {
        const char *env = std::getenv("HOCKEYS_TEST_POSTGRES");
        std::string value = env ? env : "";
        if (!value.empty() && value.rfind("postgres", 0) != 0) {
            std::ifstream in(value);
            if (!std::getline(in, value))
                throw std::runtime_error("TestDatabase: no cluster address in " + std::string(env));
        }
        return value;
    }
    static bool Available() { return !Cluster().empty(); }

    TestDatabase() : FCluster(Cluster())
    {
        if (FCluster.empty())
            throw std::runtime_error("TestDatabase: HOCKEYS_TEST_POSTGRES is not set");
        static std::atomic<int> made{0};
        FName = "hockeys_" + std::to_string(getpid()) + "_" + std::to_string(++made);
        Psql("CREATE DATABASE " + FName);
    }
    ~TestDatabase()
    {
        try {
            Psql("DROP DATABASE IF EXISTS " + FName + " WITH (FORCE)");
        } catch (const std::exception &) {
            // The cluster goes away after the run anyway.
        }
    }
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    std::string url() const { return FCluster + FName; }

    // Ends every connection to the database, as a restart of the database server does.
    void DropConnections() const
    {
        Psql("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = '" + FName +
             "' AND pid <> pg_backend_pid()");
    }
    const std::string &name() const { return FName; }

  private:
    void Psql(const std::string &sql) const
    {
        std::vector<std::string> args = {"psql", "-X", "-q", "-v", "ON_ERROR_STOP=1", "-d", FCluster + "postgres",
                                         "-c",   sql};
        const pid_t pid = fork();
        if (pid < 0)
            throw std::runtime_error("TestDatabase: fork failed");
        if (pid == 0) {
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("TestDatabase: psql failed: " + sql);
    }

    std::string FCluster;
    std::string FName;
};

} // namespace hockeys::test
