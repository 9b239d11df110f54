#pragma once
// RawClient: a bare TCP connection to the server, for what no HTTP library would send: a header
// trickled byte by byte, a body that never ends, a length that lies.
//
//   hockeys::test::RawClient c(server.port());
//   c.Send("GET /apiv1/seasons HTTP/1.1\r\nHost: x\r\n\r\n"); // false once the server has gone
//   auto r = c.ReadResponse(std::chrono::seconds(2));          // r.status 0: nothing whole in time
//   bool gone = c.WaitClosed(std::chrono::seconds(2));         // the server closed the connection
//
// Every read waits at most the time given, so a test over it ends in seconds whatever the server
// does. POSIX sockets and the standard library only, no test framework.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string>

namespace hockeys::test {

class RawClient
{
  public:
    struct Response
    {
        int status = 0;
        std::string head; // status line and headers
        std::string body;
    };

    explicit RawClient(int port)
    {
        FSock = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (FSock < 0 || ::connect(FSock, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            throw std::runtime_error("RawClient: cannot connect to port " + std::to_string(port));
    }
    ~RawClient() { ::close(FSock); }
    RawClient(const RawClient &) = delete;
    RawClient &operator=(const RawClient &) = delete;

    bool Send(const std::string &data)
    {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(FSock, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

    // Reads one answer (headers and a body of Content-Length bytes).
    Response ReadResponse(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        Response r;
        size_t end;
        while ((end = FIn.find("\r\n\r\n")) == std::string::npos)
            if (!Fill(deadline))
                return r;
        r.head = FIn.substr(0, end + 2);
        FIn.erase(0, end + 4);
        size_t length = 0;
        const auto at = Lower(r.head).find("\r\ncontent-length:");
        if (at != std::string::npos)
            length = std::stoul(r.head.substr(at + 17));
        while (FIn.size() < length)
            if (!Fill(deadline))
                return r;
        r.body = FIn.substr(0, length);
        FIn.erase(0, length);
        r.status = std::stoi(r.head.substr(r.head.find(' ') + 1));
        return r;
    }

    // True when the server closed the connection within the time (what it still sent is dropped).
    bool WaitClosed(std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (Fill(deadline))
            FIn.clear();
        return FClosed;
    }

    int fd() const { return FSock; }

  private:
    static std::string Lower(std::string s)
    {
        for (char &c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }

    // Reads what arrives before the deadline; false at the deadline or when the connection ended.
    bool Fill(std::chrono::steady_clock::time_point deadline)
    {
        while (true) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return false;
            pollfd p{FSock, POLLIN, 0};
            const int r = ::poll(&p, 1, static_cast<int>(left.count()));
            if (r < 0 && errno == EINTR)
                continue;
            if (r <= 0)
                return false;
            char buf[64 * 1024];
            const ssize_t n = ::recv(FSock, buf, sizeof buf, 0);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                FClosed = true;
                return false;
            }
            FIn.append(buf, static_cast<size_t>(n));
            return true;
        }
    }

    int FSock = -1;
    std::string FIn;
    bool FClosed = false;
};

} // namespace hockeys::test
