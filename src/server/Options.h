#pragma once
// Command line of hockeys-server.

#include <string>

namespace hockeys::server {

struct Options
{
    std::string host = "127.0.0.1";
    int port = 8080; // 0 picks a free port, printed on the first line of standard output
    std::string db = "hockeys.db"; // an SQLite file, or a PostgreSQL address (IsPostgresAddress)
    std::string tlsCert, tlsKey;   // both or neither: HTTPS with this certificate chain and key
    std::string storage = "storage";
    bool demo = false;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
Options ParseOptions(int argc, char **argv);

extern const char *const UsageText;

} // namespace hockeys::server
