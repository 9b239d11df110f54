#pragma once
// TLS for the server's own connections (OpenSSL): the certificate chain and private key are read
// once from PEM files at start. The handshake and every read and write after it run inside the
// connection's bounds (HttpServer.h), so a client that stalls a handshake holds one worker for at
// most the header time, as a plain one does.

#include <httplib.h>

#include <string>

namespace hockeys::server {

class TlsContext
{
  public:
    // Throws std::runtime_error naming the file and OpenSSL's reason when either cannot be used.
    TlsContext(const std::string &certificateFile, const std::string &keyFile);
    ~TlsContext();
    TlsContext(const TlsContext &) = delete;
    TlsContext &operator=(const TlsContext &) = delete;

    SSL_CTX *Get() const { return FContext; }

  private:
    SSL_CTX *FContext = nullptr;
};

// Whether `host` as given to --listen is reachable from this machine only.
bool IsLoopbackHost(const std::string &host);

} // namespace hockeys::server
