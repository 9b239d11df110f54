#include "server/Options.h"

#include <charconv>
#include <stdexcept>

namespace hockeys::server {

const char *const UsageText =
    "Usage: hockeys-server [--listen HOST:PORT] [--db FILE|ADDRESS] [--storage DIR]\n"
    "                      [--tls-cert FILE --tls-key FILE] [--demo]\n"
    "\n"
    "The league backend of the hockeys program.\n"
    "\n"
    "  --listen HOST:PORT  address to serve on (default 127.0.0.1:8080); port 0 picks a free port\n"
    "  --db FILE           SQLite database file, created when missing (default hockeys.db)\n"
    "  --db ADDRESS        a PostgreSQL database instead, as a libpq URI or connection string:\n"
    "                      postgresql://USER:PASSWORD@HOST:PORT/DBNAME or \"host=... dbname=...\";\n"
    "                      its tables are created on first start. Several servers may share one.\n"
    "  --storage DIR       folder of uploaded files (default storage)\n"
    "  --tls-cert FILE     serve HTTPS with this certificate chain (PEM) ...\n"
    "  --tls-key FILE      ... and this private key (PEM)\n"
    "  --demo              fill an empty database with a demo league\n"
    "  --help              show this text\n"
    "\n"
    "The first line on standard output is \"listening on HOST:PORT\"; one line per request goes to\n"
    "standard error. Without TLS on an address other than loopback the server warns: the league's\n"
    "key would cross the network readable by anyone.\n";

Options ParseOptions(int argc, char **argv)
{
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                throw std::invalid_argument(arg + " needs a value");
            return argv[++i];
        };
        if (arg == "--listen") {
            const std::string listen = value();
            const auto colon = listen.rfind(':');
            if (colon == std::string::npos || colon == 0)
                throw std::invalid_argument("--listen expects HOST:PORT, got " + listen);
            o.host = listen.substr(0, colon);
            const std::string port = listen.substr(colon + 1);
            auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), o.port);
            if (ec != std::errc() || end != port.data() + port.size() || o.port < 0 || o.port > 65535)
                throw std::invalid_argument("--listen: bad port " + port);
        } else if (arg == "--db") {
            o.db = value();
        } else if (arg == "--tls-cert") {
            o.tlsCert = value();
        } else if (arg == "--tls-key") {
            o.tlsKey = value();
        } else if (arg == "--storage") {
            o.storage = value();
        } else if (arg == "--demo") {
            o.demo = true;
        } else if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else {
            throw std::invalid_argument("unknown option " + arg);
        }
    }
    if (o.tlsCert.empty() != o.tlsKey.empty())
        throw std::invalid_argument("--tls-cert and --tls-key go together");
    return o;
}

} // namespace hockeys::server
