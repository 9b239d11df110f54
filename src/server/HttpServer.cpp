/*
 * Runs cpp-httplib over a Connection stream of its own, which enforces per-phase time and byte
 * limits on each client socket. process_and_close_socket serves one socket in a keep-alive loop:
 * AwaitRequest starts the header phase, and the library parses the request. The library then calls
 * back into HeadersRead, which switches to the body phase and sets its byte cap. Handlers read
 * bodies through ReadBody, which finds the connection through the thread-local Current() to mark
 * the body as read or to force a close. Every wait goes through Wait, which polls in short slices
 * and checks the shared stopping flag between them. Close drains input from connections that
 * cannot be reused.
 */
#include "server/HttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "server/HttpError.h"
#include "server/Tls.h"

namespace hockeys::server {

namespace {

// Set per worker thread only while process_and_close_socket serves a socket, so ReadBody can reach
// the connection without having it passed in.
thread_local Connection *CurrentConnection = nullptr;

// Each wait is cut into slices this long, so a shutdown is noticed however quiet the client is.
constexpr std::chrono::milliseconds WaitSlice{100};
// After a refused body: how long and how much of the rest is read and dropped before closing.
constexpr std::chrono::milliseconds DrainTime{1000};
// 64 MiB.
constexpr size_t DrainBytes = 64 * 1024 * 1024;
// Parts of an upload beyond this many are refused: the program sends one.
constexpr int MaxParts = 16;
// Room for the multipart framing around an uploaded file.
constexpr size_t MultipartFraming = 64 * 1024;

// For any other method the body cap is 0, so a body sent with GET fails its first read.
bool CarriesBody(const std::string &method)
{
    return method == "PUT" || method == "POST" || method == "PATCH" || method == "DELETE";
}

// Whole mebibytes show as MB and anything else as truncated KiB: 12 MiB gives "12 МБ", and 1.5 MiB
// gives "1536 КБ".
std::string Size(size_t bytes)
{
    constexpr size_t MB = 1024 * 1024;
    return bytes % MB == 0 ? std::to_string(bytes / MB) + " МБ" : std::to_string(bytes / 1024) + " КБ";
}

// For any other address family, ip becomes empty and port is left unchanged.
void IpAndPort(const sockaddr_storage &addr, std::string &ip, int &port)
{
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto &a = reinterpret_cast<const sockaddr_in &>(addr);
        inet_ntop(AF_INET, &a.sin_addr, text, sizeof text);
        port = ntohs(a.sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto &a = reinterpret_cast<const sockaddr_in6 &>(addr);
        inet_ntop(AF_INET6, &a.sin6_addr, text, sizeof text);
        port = ntohs(a.sin6_port);
    }
    ip = text;
}

// What a TLS call that did not finish waits for: the socket readable or writable; 0 for a failure.
short TlsWait(int error)
{
    return error == SSL_ERROR_WANT_READ ? POLLIN : error == SSL_ERROR_WANT_WRITE ? POLLOUT : 0;
}

} // namespace

// ---- HttpServer ----------------------------------------------------------------------------------

HttpServer::HttpServer(ServerLimits limits) : FLimits(limits)
{
    // Copied by value, because the library calls the lambda later to build its pool.
    const size_t workers = FLimits.workers;
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // What the library itself announces and checks; the connections below enforce the same.
    set_tcp_nodelay(true);
    set_keep_alive_max_count(FLimits.keepAliveRequests);
    // The library takes whole seconds, so 1500 ms becomes 1.
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(FLimits.idleTime).count());
    set_payload_max_length(FLimits.wireBodyBytes);
}

void HttpServer::Shutdown()
{
    FStopping = true;
    stop();
}

Connection *HttpServer::Current()
{
    return CurrentConnection;
}

bool HttpServer::process_and_close_socket(socket_t sock)
{
    // Without it a small answer written in two pieces waits for the client's delayed ACK (~40 ms).
    const int one = 1;
    setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    Connection conn(sock, FLimits, FStopping);
    // A failed handshake closes without draining, since no answer is waiting to be seen.
    if (FTls && !conn.StartTls(FTls->Get())) {
        conn.Close(false);
        return false;
    }
    CurrentConnection = &conn;
    bool ok = true;
    // The request numbered keepAliveRequests is handed over with the close flag set, so the last
    // allowed request is answered as the connection's final one.
    for (size_t n = 1; n <= FLimits.keepAliveRequests && conn.AwaitRequest(); ++n) {
        bool closed = false;
        ok = process_request(conn, n == FLimits.keepAliveRequests, closed,
                             [&conn](httplib::Request &req) { conn.HeadersRead(req); });
        if (!ok || closed || !conn.Reusable())
            break;
    }
    CurrentConnection = nullptr;
    // Draining happens only when the connection cannot be reused, for example after a refused body
    // that may still be arriving.
    conn.Close(!conn.Reusable());
    return ok;
}

// ---- Connection ----------------------------------------------------------------------------------

Connection::Connection(socket_t sock, const ServerLimits &limits, const std::atomic<bool> &stopping)
    : FSock(sock), FLimits(limits), FStopping(stopping)
{
}

bool Connection::Wait(short events, Clock::time_point deadline) const
{
    // The stall bound is measured from entry to this call, so any single wait ends after stallTime
    // at most, even when the caller's deadline is later.
    const Clock::time_point stalled = Clock::now() + FLimits.stallTime;
    while (!FStopping) {
        const auto now = Clock::now();
        const auto end = std::min(deadline, stalled);
        if (now >= end)
            return false;
        const auto slice = std::min<Clock::duration>(end - now, WaitSlice);
        pollfd p{FSock, events, 0};
        // Rounding up keeps a sub-millisecond remainder from becoming a zero timeout that would
        // spin.
        const int r = poll(&p, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(slice).count()));
        if (r > 0)
            return true; // ready, or hung up / failed, which the next call reports
        // EINTR restarts the loop, which rechecks the stop flag and the deadline.
        if (r < 0 && errno != EINTR)
            return false;
    }
    return false;
}

Connection::Clock::time_point Connection::ReadDeadline() const
{
    // Head and Body deadlines are fixed from the request's first byte, so a slow trickle cannot
    // extend them. The Idle deadline moves with each wait.
    switch (FPhase) {
    case Phase::Head:
        return FRequestStart + FLimits.headerTime;
    case Phase::Body:
        return FRequestStart + FLimits.requestTime;
    case Phase::Idle:
        break;
    }
    return Clock::now() + FLimits.idleTime;
}

bool Connection::StartTls(SSL_CTX *context)
{
    // OpenSSL reads and writes the socket itself: without blocking, so every wait is one of ours.
    const int flags = fcntl(FSock, F_GETFL, 0);
    FSsl = SSL_new(context);
    if (flags < 0 || fcntl(FSock, F_SETFL, flags | O_NONBLOCK) < 0 || !FSsl || SSL_set_fd(FSsl, FSock) != 1) {
        FFailed = true;
        return false;
    }
    const auto deadline = Clock::now() + FLimits.headerTime;
    while (true) {
        // SSL_get_error reads the thread's error queue, so stale entries must be cleared before
        // every TLS call.
        ERR_clear_error();
        const int r = SSL_accept(FSsl);
        if (r == 1)
            return true;
        const short events = TlsWait(SSL_get_error(FSsl, r));
        if (!events || !Wait(events, deadline)) {
            FFailed = true;
            return false;
        }
    }
}

bool Connection::Pending() const
{
    return FSsl && SSL_pending(FSsl) > 0;
}

ssize_t Connection::Receive(char *ptr, size_t size, short &wait)
{
    wait = 0;
    if (!FSsl) {
        // An empty recv (n == 0) is returned as the end of input; errors other than a would-block
        // or interrupted call leave wait at 0, meaning the connection failed.
        const ssize_t n = recv(FSock, ptr, size, MSG_DONTWAIT);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            wait = POLLIN;
        return n;
    }
    ERR_clear_error();
    const int n = SSL_read(FSsl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
    if (n > 0)
        return n;
    const int error = SSL_get_error(FSsl, n);
    // A clean TLS close from the client is reported as the end of input, like a plain socket.
    if (error == SSL_ERROR_ZERO_RETURN)
        return 0;
    wait = TlsWait(error);
    return -1;
}

ssize_t Connection::Send(const char *ptr, size_t size, short &wait)
{
    wait = 0;
    if (!FSsl) {
        const ssize_t n = send(FSock, ptr, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            wait = POLLOUT;
        // A send that moves nothing is turned into -1 with no wait, which callers treat as a
        // failure.
        return n == 0 ? -1 : n;
    }
    ERR_clear_error();
    const int n = SSL_write(FSsl, ptr, static_cast<int>(std::min<size_t>(size, INT_MAX)));
    if (n > 0)
        return n;
    wait = TlsWait(SSL_get_error(FSsl, n));
    return -1;
}

bool Connection::AwaitRequest()
{
    FPhase = Phase::Idle;
    // Bytes already buffered, either plain or decrypted by TLS, belong to a pipelined request, so
    // no wait is needed.
    if (FPos == FEnd && !Pending() && !Wait(POLLIN, Clock::now() + FLimits.idleTime))
        return false;
    FPhase = Phase::Head;
    FRequestStart = Clock::now();
    FAnswerStart = {};
    FPhaseBytes = 0;
    FBodyCap = 0;
    // Every per-request flag is reset, so a previous request's refusal or body state never carries
    // over.
    FBodyExpected = FBodyRead = FCloseAfter = FWireLimitHit = false;
    return true;
}

void Connection::HeadersRead(httplib::Request &req)
{
    FPhase = Phase::Body;
    // Header bytes and body bytes are counted against separate caps.
    FPhaseBytes = 0;
    // Methods without a body get none read: the library would read one into memory unbounded.
    FBodyCap = CarriesBody(req.method) ? FLimits.wireBodyBytes : 0;
    // Content-Length read with the library's default of 0 when absent; chunked bodies are expected
    // through Transfer-Encoding.
    FBodyExpected = req.has_header("Transfer-Encoding") || req.get_header_value<uint64_t>("Content-Length") > 0;
    // The answer is always the whole body; the library would build one part per range asked for.
    req.ranges.clear();
}

bool Connection::is_readable() const
{
    // After a failure, nothing more is waited for; only data that is already buffered can still be
    // read.
    return FPos < FEnd || Pending() || (!FFailed && Wait(POLLIN, ReadDeadline()));
}

bool Connection::is_writable() const
{
    return Wait(POLLOUT, Clock::now() + FLimits.stallTime);
}

ssize_t Connection::read(char *ptr, size_t size)
{
    if (FFailed)
        return -1;
    // The cap depends on the phase: headerBytes while reading headers, FBodyCap for the body, and
    // no cap while idle.
    const size_t cap = FPhase == Phase::Head ? FLimits.headerBytes : FPhase == Phase::Body ? FBodyCap : SIZE_MAX;
    // The read that reaches the cap still returns its bytes, and the next read fails. With
    // headerBytes of 64 KiB, 70 KiB of headers gives 64 KiB and then -1.
    if (FPhaseBytes >= cap) {
        FFailed = true;
        // Only the body phase marks the wire limit, so ReadBody can answer 413 instead of 400.
        FWireLimitHit = FPhase == Phase::Body;
        return -1;
    }
    while (FPos == FEnd) {
        short wait = 0;
        const ssize_t n = Receive(FBuffer, sizeof FBuffer, wait);
        if (n > 0) {
            FPos = 0;
            FEnd = static_cast<size_t>(n);
        } else if (n == 0) {
            return 0;
        } else if (!wait || !Wait(wait, ReadDeadline())) {
            FFailed = true;
            return -1;
        }
    }
    const size_t n = std::min({size, FEnd - FPos, cap - FPhaseBytes});
    std::memcpy(ptr, FBuffer + FPos, n);
    FPos += n;
    FPhaseBytes += n;
    return static_cast<ssize_t>(n);
}

ssize_t Connection::write(const char *ptr, size_t size)
{
    // The answer deadline starts at the first write after AwaitRequest clears it, so every chunk
    // of one answer shares the same answerTime.
    if (FAnswerStart == Clock::time_point{})
        FAnswerStart = Clock::now();
    const auto deadline = FAnswerStart + FLimits.answerTime;
    size_t done = 0;
    while (done < size) {
        short wait = 0;
        const ssize_t n = Send(ptr + done, size - done, wait);
        if (n > 0) {
            done += static_cast<size_t>(n);
        } else if (!wait || !Wait(wait, deadline)) {
            FFailed = true;
            return -1;
        }
    }
    return static_cast<ssize_t>(size);
}

void Connection::get_remote_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getpeername(FSock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        IpAndPort(addr, ip, port);
}

void Connection::get_local_ip_and_port(std::string &ip, int &port) const
{
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (getsockname(FSock, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
        IpAndPort(addr, ip, port);
}

void Connection::Close(bool drain)
{
    if (FSsl && !FFailed) {
        // The TLS end of the conversation, sent once without waiting for the client's.
        ERR_clear_error();
        SSL_shutdown(FSsl);
    }
    if (drain) {
        // Shutting down the sending side first sends the answer's FIN before input is read and
        // dropped.
        shutdown(FSock, SHUT_WR);
        const auto deadline = Clock::now() + DrainTime;
        size_t dropped = 0;
        char sink[16 * 1024];
        // Draining stops after 1 s, after 64 MiB, at EOF, on a hard error, or through Wait's own
        // stall and stop checks.
        while (dropped < DrainBytes && Wait(POLLIN, deadline)) {
            const ssize_t n = recv(FSock, sink, sizeof sink, MSG_DONTWAIT);
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR))
                break;
            dropped += n > 0 ? static_cast<size_t>(n) : 0;
        }
    }
    shutdown(FSock, SHUT_RDWR);
    close(FSock);
    // The TLS object is freed after the socket is closed, and the pointer is cleared so Pending
    // and the other calls see no TLS.
    if (FSsl) {
        SSL_free(FSsl);
        FSsl = nullptr;
    }
}

// ---- Bodies --------------------------------------------------------------------------------------

RequestBody ReadBody(const httplib::Request &req, const httplib::ContentReader &reader, size_t textLimit,
                     size_t fileLimit)
{
    Connection *conn = HttpServer::Current();
    // Every refusal also marks the connection to close after the answer, since the rest of the
    // body may still be on the wire.
    const auto refuse = [conn](int status, const std::string &text) {
        if (conn)
            conn->CloseAfterAnswer();
        return HttpError(status, text);
    };
    const bool upload = req.is_multipart_form_data();
    const std::string tooLarge =
        upload ? "Файл больше " + Size(fileLimit) : "Слишком большой запрос: тело больше " + Size(textLimit);
    // A length announced beyond the bound is refused before any of the body is read.
    if (req.get_header_value<uint64_t>("Content-Length") > (upload ? fileLimit + MultipartFraming : textLimit))
        throw refuse(413, tooLarge);

    RequestBody body;
    bool over = false;
    bool ok = false;
    if (upload) {
        int parts = 0;
        size_t total = 0;
        bool keep = false;
        ok = reader(
            [&](const httplib::MultipartFormData &part) {
                // Returning false stops the reader, and the part count is checked again after the
                // reader returns.
                if (++parts > MaxParts)
                    return false;
                // Only the first part named "file" is kept; the contents of other parts are read
                // and dropped.
                keep = part.name == "file" && !body.file;
                if (keep)
                    body.file.emplace();
                return true;
            },
            [&](const char *data, size_t size) {
                // The total counts the bytes of every part, so parts that are dropped still count
                // toward fileLimit.
                total += size;
                if (total > fileLimit) {
                    over = true;
                    return false;
                }
                if (keep)
                    body.file->append(data, size);
                return true;
            });
        if (parts > MaxParts)
            throw refuse(400, "Слишком много частей формы: ожидается одна часть \"file\"");
    } else {
        ok = reader([&](const char *data, size_t size) {
            if (body.text.size() + size > textLimit) {
                over = true;
                return false;
            }
            body.text.append(data, size);
            return true;
        });
    }
    // Checked before ok, because a read stopped by either limit also makes the reader fail, and it
    // must be answered with 413 rather than 400.
    if (over || (conn && conn->WireLimitHit()))
        throw refuse(413, tooLarge);
    if (!ok)
        throw refuse(400, "Тело запроса не прочитано: оборвано, не распаковано или шло слишком долго");
    // Recording that the body was read whole is what lets Reusable keep the connection open for
    // the next request.
    if (conn)
        conn->BodyRead();
    return body;
}

} // namespace hockeys::server
