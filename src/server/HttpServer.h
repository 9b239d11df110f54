#pragma once
// The HTTP side of hockeys-server: cpp-httplib's request parsing and routing over connections the
// server serves itself, so that a client that has the league key or not cannot hold the server:
//
// - a request's line and headers must arrive within headerTime of its first byte and the whole
//   request within requestTime, whatever pace the bytes come at; a connection idle for idleTime
//   between requests is closed;
// - every body is bounded on the wire (chunked or not) and again after decoding (gzip), by the
//   handlers' ReadBody, before anything holds it in memory; the library never reads a body alone;
// - Range headers are ignored: the API serves no partial content;
// - `workers` threads serve connections, so one slow client holds one worker, not the server;
// - Shutdown() ends every connection within a fraction of a second, whatever its client does;
// - answers leave at once (TCP_NODELAY) and a connection serves many requests, as the program's
//   transport keeps one open;
// - with a TlsContext every connection is HTTPS: the handshake must end within headerTime, and
//   reads and writes go through OpenSSL under the same bounds.
// POSIX sockets, like the rest of the server.

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace hockeys::server {

struct ServerLimits
{
    std::chrono::milliseconds headerTime{10000};
    std::chrono::milliseconds requestTime{60000};
    std::chrono::milliseconds idleTime{5000};
    // Longest wait for the next byte in or out, and the longest an answer may take to leave.
    std::chrono::milliseconds stallTime{10000};
    std::chrono::milliseconds answerTime{60000};
    size_t workers = 32;
    size_t keepAliveRequests = 1000;
    size_t headerBytes = 64 * 1024;
    // Bytes of one body on the wire, framing included; decoded bodies have their own bounds.
    size_t wireBodyBytes = 12 * 1024 * 1024;
};

class Connection;
class TlsContext;

class HttpServer : public httplib::Server
{
  public:
    explicit HttpServer(ServerLimits limits = {});

    // Serves HTTPS with this context from now on.
    void UseTls(std::shared_ptr<TlsContext> tls) { FTls = std::move(tls); }

    // Stops accepting and ends every connection; safe from any thread.
    void Shutdown();
    const ServerLimits &Limits() const { return FLimits; }

    // The connection served by the calling thread (nullptr outside a request).
    static Connection *Current();

  private:
    bool process_and_close_socket(socket_t sock) override;

    ServerLimits FLimits;
    std::atomic<bool> FStopping{false};
    std::shared_ptr<TlsContext> FTls;
};

// One client connection as the library reads and writes it, under the limits above.
class Connection : public httplib::Stream
{
  public:
    Connection(socket_t sock, const ServerLimits &limits, const std::atomic<bool> &stopping);

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return FSock; }

    // The TLS handshake, within headerTime; false when it failed (the connection is to end).
    bool StartTls(SSL_CTX *context);
    // Waits for the first byte of the next request; false when the connection is to end.
    bool AwaitRequest();
    // The library has read the request line and headers: the body (if any) comes next.
    void HeadersRead(httplib::Request &req);
    // The handler read the whole body.
    void BodyRead() { FBodyRead = true; }
    // Ends the connection after this answer (its body was refused and may still be coming).
    void CloseAfterAnswer() { FCloseAfter = true; }
    // Whether the connection can carry another request.
    bool Reusable() const { return !FCloseAfter && !FFailed && !(FBodyExpected && !FBodyRead); }
    // Closes the connection; input still coming is read and dropped for a moment first, so that
    // the client sees the answer rather than a reset.
    void Close(bool drain);

    // Whether the body ran past wireBodyBytes.
    bool WireLimitHit() const { return FWireLimitHit; }
    std::chrono::steady_clock::time_point RequestStart() const { return FRequestStart; }

  private:
    enum class Phase
    {
        Idle,
        Head,
        Body
    };
    using Clock = std::chrono::steady_clock;

    // Waits until the socket is ready for `events` (POLLIN/POLLOUT); false at the deadline, after
    // stallTime without readiness, on shutdown or error.
    bool Wait(short events, Clock::time_point deadline) const;
    Clock::time_point ReadDeadline() const;
    // One read or write on the socket or through TLS: bytes moved, 0 at the end of input, or -1
    // with `wait` set to what to wait for (POLLIN/POLLOUT), or 0 when the connection failed.
    ssize_t Receive(char *ptr, size_t size, short &wait);
    ssize_t Send(const char *ptr, size_t size, short &wait);
    // Decrypted input already held by TLS.
    bool Pending() const;

    socket_t FSock;
    SSL *FSsl = nullptr;
    const ServerLimits &FLimits;
    const std::atomic<bool> &FStopping;
    char FBuffer[16 * 1024];
    size_t FPos = 0, FEnd = 0;
    Phase FPhase = Phase::Idle;
    Clock::time_point FRequestStart{}, FAnswerStart{};
    size_t FPhaseBytes = 0, FBodyCap = 0;
    bool FBodyExpected = false, FBodyRead = false, FCloseAfter = false, FFailed = false, FWireLimitHit = false;
};

// The body of one request, read through the library's content reader: decoded (gzip, chunked) and
// bounded before it is held. A multipart body (an upload) gives its part "file".
struct RequestBody
{
    std::string text;
    std::optional<std::string> file;
};

// Reads the body; throws HttpError 413 when the text passes `textLimit` or a file passes
// `fileLimit`, 400 when it cannot be read whole. Either way the connection closes after the answer.
RequestBody ReadBody(const httplib::Request &req, const httplib::ContentReader &reader, size_t textLimit,
                     size_t fileLimit);

} // namespace hockeys::server
