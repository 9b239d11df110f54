#pragma once
// ServerProcess: runs the real hockeys-server for a test.
//
//   hockeys::test::ServerProcess server;                   // temp db + storage, empty league
//   hockeys::test::ServerProcess demo({.demo = true});     // with the demo league
//   server.baseUrl();   // "http://127.0.0.1:<port>/" (ends in "/", as the program's backend_path)
//   server.port();      // the port the server picked (it listens on port 0)
//   server.kill();      // SIGKILL, as a crash; server.start() brings it back on the same db
//   server.stop();      // SIGTERM and wait; the destructor does this and removes the temp folder
//   server.stopWithin(std::chrono::seconds(3)); // SIGTERM; false (and SIGKILL) if it is still running then
//   server.peakMemoryKb(); // the most memory the server has held so far (VmHWM)
//   ServerProcess second({.database = server.database()}); // another instance on the same database
//   ServerProcess tls({.tlsCert = "cert.pem", .tlsKey = "key.pem"}); // baseUrl() is "https://..."
//
// Storage: an SQLite file in the temp folder, unless the test run has a PostgreSQL cluster
// (HOCKEYS_TEST_POSTGRES, see TestDatabase.h): then each server gets a fresh database of its own
// there, dropped with it. The CTest runs labelled "postgres" run the server tests that way.
//
// The binary is taken from the environment variable HOCKEYS_SERVER (CTest sets it for every test).
// The server prints "listening on HOST:PORT" as its first line on standard output; start() reads
// that line, so there is no race with the bind and no port guessing. Its request log (stderr) goes
// to <dir>/server.log, readable with log(). Failures throw std::runtime_error.
// Self-contained: POSIX and the standard library only, no test framework, so GoogleTest and Qt Test
// suites can both use it.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/TestDatabase.h"

namespace hockeys::test {

struct ServerOptions
{
    bool demo = false;  // pass --demo (fills an empty database with the demo league)
    std::string dir;    // working folder for db/storage/log; empty = a fresh temp folder
    std::string binary; // empty = $HOCKEYS_SERVER
    int startTimeoutMs = 15000;
    std::string database;                 // --db; empty = an SQLite file in `dir` or a fresh PostgreSQL database
    std::string listenHost = "127.0.0.1"; // --listen HOST:0
    std::string tlsCert, tlsKey;          // --tls-cert, --tls-key: serve HTTPS
};

class ServerProcess
{
  public:
    explicit ServerProcess(ServerOptions options = {}) : FOptions(std::move(options))
    {
        if (FOptions.dir.empty()) {
            std::string tmpl = (std::filesystem::temp_directory_path() / "hockeys-server-XXXXXX").string();
            if (!mkdtemp(tmpl.data()))
                throw std::runtime_error("ServerProcess: cannot create a temp folder");
            FOptions.dir = tmpl;
            FOwnsDir = true;
        }
        if (FOptions.binary.empty()) {
            const char *env = std::getenv("HOCKEYS_SERVER");
            if (!env || !*env)
                throw std::runtime_error("ServerProcess: HOCKEYS_SERVER is not set");
            FOptions.binary = env;
        }
        if (FOptions.database.empty() && TestDatabase::Available()) {
            FDatabase = std::make_unique<TestDatabase>();
            FOptions.database = FDatabase->url();
        }
        start();
    }

    ServerProcess(const ServerProcess &) = delete;
    ServerProcess &operator=(const ServerProcess &) = delete;

    ~ServerProcess()
    {
        stop();
        FDatabase.reset();
        if (FOwnsDir) {
            std::error_code ec;
            std::filesystem::remove_all(FOptions.dir, ec);
        }
    }

    // Starts the server (again) on the same database; the port may differ after a restart.
    void start()
    {
        if (FPid > 0)
            return;
        int out[2];
        // Close-on-exec, so a server started meanwhile from another thread does not hold this pipe open.
        if (pipe2(out, O_CLOEXEC) != 0)
            throw std::runtime_error("ServerProcess: pipe failed");
        std::vector<std::string> args = {FOptions.binary, "--listen",   FOptions.listenHost + ":0", "--db", database(),
                                         "--storage",     storagePath()};
        if (FOptions.demo)
            args.push_back("--demo");
        if (!FOptions.tlsCert.empty())
            args.insert(args.end(), {"--tls-cert", FOptions.tlsCert, "--tls-key", FOptions.tlsKey});
        const std::string logFile = logPath();

        pid_t pid = fork();
        if (pid < 0)
            throw std::runtime_error("ServerProcess: fork failed");
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            if (FILE *log = std::fopen(logFile.c_str(), "a"))
                dup2(fileno(log), STDERR_FILENO);
            std::vector<char *> argv;
            for (auto &a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        FPid = pid;
        std::string line;
        const bool ok = readLine(out[0], line);
        close(out[0]); // the server writes nothing else to stdout; a closed pipe does not bother it
        const auto colon = line.rfind(':');
        if (!ok || line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
            kill();
            throw std::runtime_error("ServerProcess: server did not start: '" + line + "'; log:\n" + log());
        }
        FPort = std::stoi(line.substr(colon + 1));
    }

    // SIGTERM and wait for the exit; a server that has not ended after 10 s is killed, so a test
    // never hangs on a server that would not stop (test_server_stop checks that it does).
    void stop() { stopWithin(std::chrono::seconds(10)); }
    // SIGTERM and wait at most `limit`; a server still running then is killed and false answered.
    bool stopWithin(std::chrono::milliseconds limit)
    {
        if (FPid <= 0)
            return true;
        ::kill(FPid, SIGTERM);
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(FPid, &status, WNOHANG) == FPid) {
                FPid = -1;
                FPort = 0;
                return true;
            }
            usleep(10000);
        }
        kill();
        return false;
    }

    // Peak resident memory of the running server in KB (0 when unknown).
    long peakMemoryKb() const
    {
        std::ifstream in("/proc/" + std::to_string(FPid) + "/status");
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("VmHWM:", 0) == 0)
                return std::stol(line.substr(6));
        return 0;
    }
    // SIGKILL and wait: a crash in the middle of work.
    void kill() { signalAndWait(SIGKILL); }

    bool running() const { return FPid > 0; }
    pid_t pid() const { return FPid; }
    int port() const { return FPort; }
    std::string host() const { return "127.0.0.1"; }
    std::string baseUrl() const
    {
        return (FOptions.tlsCert.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(FPort) + "/";
    }
    const std::string &dir() const { return FOptions.dir; }
    std::string dbPath() const { return FOptions.dir + "/league.db"; }
    // What the server gets as --db: dbPath() or a PostgreSQL address.
    std::string database() const { return FOptions.database.empty() ? dbPath() : FOptions.database; }
    std::string storagePath() const { return FOptions.dir + "/storage"; }
    std::string logPath() const { return FOptions.dir + "/server.log"; }

    std::string log() const
    {
        std::ifstream in(logPath());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The header every request needs.
    static const char *authorization() { return "Bauer Qw7Lp2-hrtne_vbcz4"; }

  private:
    bool readLine(int fd, std::string &line)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(FOptions.startTimeoutMs);
        char c;
        while (true) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{fd, POLLIN, 0};
            const int r = poll(&p, 1, static_cast<int>(left.count()));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            const ssize_t n = read(fd, &c, 1);
            if (n <= 0)
                return false;
            if (c == '\n')
                return true;
            line += c;
        }
    }

    void signalAndWait(int sig)
    {
        if (FPid <= 0)
            return;
        ::kill(FPid, sig);
        int status = 0;
        while (waitpid(FPid, &status, 0) < 0 && errno == EINTR) {
        }
        FPid = -1;
        FPort = 0;
    }

    ServerOptions FOptions;
    std::unique_ptr<TestDatabase> FDatabase; // the PostgreSQL database made for this server
    bool FOwnsDir = false;
    pid_t FPid = -1;
    int FPort = 0;
};

} // namespace hockeys::test
