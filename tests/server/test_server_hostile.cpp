// Hostile requests over real sockets: numbers beyond a double, bodies past their bound however they
// are framed or encoded, many ranges, clients that trickle, a stop while they do, and the request
// log's timing. Every wait is bounded, so each test ends within seconds whatever the server does.
#include <gtest/gtest.h>
#include <zlib.h>

#include <atomic>
#include <thread>

#include "server/ApiClient.h"
#include "server/RawClient.h"

using namespace hockeys::test;
using namespace std::chrono_literals;

namespace {

std::string Head(const std::string &method, const std::string &path, const std::string &more = {})
{
    return method + " " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: " + ServerProcess::authorization() +
           "\r\n" + more + "\r\n";
}

std::string Nested(int levels)
{
    // One object around levels - 1 arrays.
    return R"({"x":)" + std::string(static_cast<size_t>(levels - 1), '[') +
           std::string(static_cast<size_t>(levels - 1), ']') + "}";
}

std::string Gzip(const std::string &start, char filler, size_t fillerBytes, const std::string &end)
{
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::string out;
    const std::string chunk(64 * 1024, filler);
    auto feed = [&](const std::string &data, int flush) {
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.data()));
        z.avail_in = static_cast<uInt>(data.size());
        char buf[64 * 1024];
        do {
            z.next_out = reinterpret_cast<Bytef *>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    };
    feed(start, Z_NO_FLUSH);
    for (size_t sent = 0; sent < fillerBytes; sent += chunk.size())
        feed(chunk.substr(0, std::min(chunk.size(), fillerBytes - sent)), Z_NO_FLUSH);
    feed(end, Z_FINISH);
    deflateEnd(&z);
    return out;
}

size_t Persons(ApiClient &api)
{
    return api.List("persons", "&&", "_ID").parsed().size();
}

TEST(Hostile, NumbersBeyondADoubleAreMalformedInput)
{
    ServerProcess server({.demo = true});
    ApiClient api(server);
    const std::string pid = api.List("protocols", "&&", "_ID").parsed()[0][0];
    const size_t before = Persons(api);
    const size_t events = api.List("stats_events", "&&", "_ID").parsed().size(); // the demo's played game
    for (const std::string &number : {std::string("1e400"), std::string("-1e400"), std::string(5000, '7')}) {
        const std::string event = R"({"GUID":"{1}","action":"0. Common","mode":"custom","text":"x","round":0,)"
                                  R"("protocol":{"_ID":")" +
                                  pid + R"("},"time":)" + number + "}";
        for (const auto &[path, body] : std::vector<std::pair<std::string, std::string>>{
                 {"/apiv1/persons", R"({"name":)" + number + "}"},
                 {"/apiv1/persons", R"({"name":"Пётр","city":[1,{"deep":)" + number + "}]}"},
                 {"/hockey-match/action", event}}) {
            const Answer a = api.Put(path, body);
            EXPECT_EQ(a.status, 400) << path << " " << body.substr(0, 80);
            EXPECT_NE(a.contentType.find("text/plain"), std::string::npos);
            EXPECT_NE(a.body.find("число"), std::string::npos) << a.body;
            EXPECT_LT(a.body.size(), 200u) << a.body; // a short text of ours, not the parser's
        }
    }
    EXPECT_EQ(Persons(api), before);
    EXPECT_EQ(api.List("stats_events", "&&", "_ID").parsed().size(), events);
}

TEST(Hostile, JsonDeeperThan64LevelsIsRefused)
{
    ServerProcess server;
    ApiClient api(server);
    EXPECT_EQ(api.Put("/apiv1/persons", Nested(64)).status, 200);
    const Answer deeper = api.Put("/apiv1/persons", Nested(65));
    EXPECT_EQ(deeper.status, 400);
    EXPECT_NE(deeper.body.find("64"), std::string::npos) << deeper.body;
    EXPECT_EQ(Persons(api), 1u);
}

TEST(Hostile, EveryBodyIsBoundedBeforeItIsHeld)
{
    ServerProcess server;
    ApiClient api(server);
    const long startKb = server.peakMemoryKb();
    ASSERT_GT(startKb, 0);

    // A chunked body of 40 MB: no length announced, so only counting the bytes stops it.
    {
        RawClient c(server.port());
        ASSERT_TRUE(c.Send(Head("PUT", "/apiv1/persons", "Transfer-Encoding: chunked\r\n")));
        std::atomic<bool> done{false};
        std::thread sender([&] {
            const std::string piece(64 * 1024, 'a');
            char size[16];
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size() + 9);
            c.Send(std::string(size) + R"({"name":")" + piece + "\r\n");
            std::snprintf(size, sizeof size, "%zx\r\n", piece.size());
            for (int i = 0; i < 640 && !done; ++i)
                if (!c.Send(size + piece + "\r\n"))
                    break;
        });
        const auto r = c.ReadResponse(10s);
        done = true;
        sender.join();
        EXPECT_EQ(r.status, 413) << r.head;
        EXPECT_NE(r.head.find("Connection: close"), std::string::npos) << r.head;
    }
    // A gzip body of a few hundred KB that inflates to 200 MB: bounded after decoding.
    const std::string bomb = Gzip(R"({"name":")", 'a', 200u * 1024 * 1024, R"("})");
    ASSERT_LT(bomb.size(), 1024u * 1024);
    {
        auto res = api.raw().Put("/apiv1/persons", {{"Content-Encoding", "gzip"}}, bomb, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 413) << res->body;
    }
    // A length announced beyond the bound is refused before a byte of the body is sent.
    {
        RawClient c(server.port());
        ASSERT_TRUE(c.Send(Head("PUT", "/apiv1/persons", "Content-Length: 2000000000\r\n")));
        EXPECT_EQ(c.ReadResponse(2s).status, 413);
        EXPECT_TRUE(c.WaitClosed(3s));
    }
    // Within the bound, a body of empty arrays would cost tens of times its size once parsed.
    std::string arrays = R"({"x":[)";
    for (int i = 0; i < 200000; ++i)
        arrays += "[],";
    arrays += "[]]}";
    const Answer many = api.Put("/apiv1/persons", arrays);
    EXPECT_EQ(many.status, 400);
    EXPECT_NE(many.body.find("значений"), std::string::npos) << many.body;

    EXPECT_EQ(Persons(api), 0u);
    EXPECT_LT(server.peakMemoryKb() - startKb, 32 * 1024) << "peak memory grew from " << startKb << " KB";

    // A small compressed body is read as any other.
    const std::string small = Gzip(R"({"name":"Сжатый )", 'x', 3, R"("})");
    auto res = api.raw().Put("/apiv1/persons", {{"Content-Encoding", "gzip"}}, small, "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200) << res->body;
    EXPECT_EQ(api.List("persons", "&&", "name").parsed(), json::parse(R"([["Сжатый xxx"]])"));
}

TEST(Hostile, RangesAreIgnored)
{
    ServerProcess server;
    ApiClient api(server);
    const std::string file(1024 * 1024, 'f');
    const std::string id = api.Upload(file).parsed()[0]["ID"];
    std::string many = "bytes=";
    for (int i = 0; i < 100; ++i)
        many += "0-,";
    many += "0-";
    for (const std::string &range : {many, std::string("bytes=0-9")}) {
        RawClient c(server.port());
        ASSERT_TRUE(c.Send(Head("GET", "/storage/" + id, "Range: " + range + "\r\n")));
        const auto r = c.ReadResponse(10s);
        EXPECT_EQ(r.status, 200) << r.head;
        EXPECT_EQ(r.body.size(), file.size());
    }
}

TEST(Hostile, TricklingClientsNeitherHoldTheServerNorItsStop)
{
    ServerProcess server;
    // More slow connections than the library's own pool had workers, each sending its request line
    // one byte at a time.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 12; ++i)
        slow.push_back(std::make_unique<RawClient>(server.port()));
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        const std::string line = "GET /apiv1/seasons HTTP/1.1\r\n";
        for (size_t i = 0; i < line.size() && !done; ++i) {
            for (auto &c : slow)
                c->Send(std::string(1, line[i]));
            for (int k = 0; k < 5 && !done; ++k)
                std::this_thread::sleep_for(100ms);
        }
    });
    std::this_thread::sleep_for(300ms);

    ApiClient api(server);
    api.raw().set_read_timeout(3, 0);
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(api.Get("/apiv1/seasons?&&").status, 200);
    EXPECT_LT(std::chrono::steady_clock::now() - started, 3s);

    // A connection in the middle of its body does not hold the stop either.
    RawClient body(server.port());
    ASSERT_TRUE(body.Send(Head("PUT", "/apiv1/persons", "Content-Length: 1000\r\n") + R"({"name":)"));
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(server.stopWithin(3s)) << "still running 3 s after SIGTERM";
    done = true;
    trickle.join();
}

TEST(Hostile, HeadersMustArriveWithinTenSeconds)
{
    ServerProcess server;
    RawClient c(server.port());
    std::atomic<bool> done{false};
    std::thread trickle([&] {
        // A header line that never ends, one byte every half second.
        c.Send("GET /apiv1/seasons HTTP/1.1\r\nX-Slow: ");
        while (!done && c.Send("a"))
            for (int k = 0; k < 5 && !done; ++k)
                std::this_thread::sleep_for(100ms);
    });
    const auto started = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.WaitClosed(14s)) << "the connection is still open";
    const auto took = std::chrono::steady_clock::now() - started;
    EXPECT_GE(took, 9s);
    EXPECT_LT(took, 13s);
    done = true;
    trickle.join();
}

TEST(Hostile, TheLogTimesEachRequestFromItsOwnStart)
{
    ServerProcess server;
    RawClient c(server.port());
    ASSERT_TRUE(c.Send(Head("GET", "/apiv1/seasons?&&")));
    ASSERT_EQ(c.ReadResponse(2s).status, 200);
    std::this_thread::sleep_for(1500ms);
    // Refused by the library itself, on the worker that served the request before.
    ASSERT_TRUE(c.Send(Head("GET", "/apiv1/seasons?&&refused", "Range: bytes=x-y\r\n")));
    ASSERT_EQ(c.ReadResponse(2s).status, 416);

    std::string log, line;
    for (int attempt = 0; attempt < 100 && line.empty(); ++attempt) {
        log = server.log();
        const auto at = log.find("GET /apiv1/seasons?&&refused 416 ");
        if (at != std::string::npos)
            line = log.substr(at, log.find('\n', at) - at);
        else
            std::this_thread::sleep_for(50ms);
    }
    ASSERT_FALSE(line.empty()) << log;
    const long ms = std::stol(line.substr(line.rfind("416 ") + 4));
    EXPECT_LT(ms, 1000) << line;
}

} // namespace
