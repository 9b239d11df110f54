/*
 * Each request is copied into the record list under the mutex and answered with the oldest queued
 * canned answer. When nothing is queued, it gets a default 200 with an empty JSON body. The
 * constructor returns only once the listening thread is running, so a test can send right away.
 * Tests queue answers with Answer before sending, then inspect Requests or Last. The transport
 * sends a real client request to whatever URL it is given and turns a missing result into
 * ESocketError.
 */
#pragma once

// A small HTTP server on a free loopback port that records what it receives and answers what the
// test queued, and a transport over cpp-httplib's client: a real HTTP exchange without Qt, for
// checking exactly what the REST client puts on the wire and how it takes the answers.

#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "backend/HttpTransport.h"

// Headers use httplib's case-insensitive key order, so a lookup finds a header whatever case the
// client sent it in.
struct TRecordedRequest
{
    std::string Method;
    std::string Target; // path and query as sent
    std::multimap<std::string, std::string, httplib::detail::ci> Headers;
    std::string Body;
    std::vector<httplib::MultipartFormData> Files;

    std::string Header(const std::string &name) const
    {
        auto it = Headers.find(name);
        // A missing header reads as "<absent>" rather than "", so an expected empty value does not
        // match a header that was never sent.
        return it == Headers.end() ? std::string("<absent>") : it->second;
    }
    bool HasHeader(const std::string &name) const { return Headers.count(name) > 0; }
};

struct TCannedAnswer
{
    // The defaults answer 200 with an empty JSON body; an empty SetCookie adds no Set-Cookie
    // header.
    int Status = 200;
    std::string Body;
    std::string ContentType = "application/json";
    std::string SetCookie;
};

class TRecordingServer
{
  public:
    TRecordingServer()
    {
        // Runs on httplib's worker threads, so several calls can overlap; FActive and FMaxActive
        // are atomics for that reason.
        auto handler = [this](const httplib::Request &req, httplib::Response &res) {
            const int active = ++FActive;
            // Raises FMaxActive to this call's count only if it is larger, retrying when another
            // thread changed it first; two overlapping requests give active 2 and a maximum of 2.
            for (int seen = FMaxActive; active > seen && !FMaxActive.compare_exchange_weak(seen, active);)
                ;
            // Called before the mutex is taken, so a hook that blocks one request does not stop
            // others from being recorded.
            if (BeforeAnswer)
                BeforeAnswer(req);
            TCannedAnswer answer;
            {
                std::lock_guard<std::mutex> lock(FMutex);
                TRecordedRequest r{req.method, req.target, {}, req.body, {}};
                for (const auto &h : req.headers)
                    r.Headers.insert(h);
                // Only the multipart values are kept; the field-name keys of req.files are
                // dropped, though each value still carries its own name.
                for (const auto &f : req.files)
                    r.Files.push_back(f.second);
                FRequests.push_back(std::move(r));
                if (!FAnswers.empty()) {
                    answer = FAnswers.front();
                    FAnswers.pop_front();
                }
            }
            // Status, cookie and body are set outside the lock from the local copy of the answer.
            res.status = answer.Status;
            if (!answer.SetCookie.empty())
                res.set_header("Set-Cookie", answer.SetCookie);
            res.set_content(answer.Body, answer.ContentType.c_str());
            --FActive;
        };
        // Registers the same handler for all four methods with the ".*" pattern, so every path on
        // each method is recorded.
        for (const char *m : {"GET", "PUT", "DELETE", "POST"}) {
            const std::string method = m;
            if (method == "GET")
                FServer.Get(".*", handler);
            else if (method == "PUT")
                FServer.Put(".*", handler);
            else if (method == "DELETE")
                FServer.Delete(".*", handler);
            else
                FServer.Post(".*", handler);
        }
        // Port 0 is never used: bind_to_any_port picks a free port, and listening starts on the
        // separate thread.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        while (!FServer.is_running())
            std::this_thread::yield();
    }
    ~TRecordingServer()
    {
        // stop makes listen_after_bind return, which lets join finish.
        FServer.stop();
        FThread.join();
    }

    // Runs on the server's thread before each answer (e.g. to hold one back); set before requests.
    std::function<void(const httplib::Request &)> BeforeAnswer;
    // The most requests that were being handled at the same moment.
    int MaxConcurrent() const { return FMaxActive; }

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(FPort) + "/"; }
    int Port() const { return FPort; }
    // Answers are consumed first in, first out, one per request in the order the server handles
    // them.
    void Answer(TCannedAnswer a)
    {
        std::lock_guard<std::mutex> lock(FMutex);
        FAnswers.push_back(std::move(a));
    }
    void Answer(int status, std::string body) { Answer(TCannedAnswer{status, std::move(body)}); }
    std::vector<TRecordedRequest> Requests()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // Returns a copy, so the test can read it while the server keeps recording.
        return FRequests;
    }
    TRecordedRequest Last()
    {
        std::lock_guard<std::mutex> lock(FMutex);
        // An empty record when nothing has arrived yet.
        return FRequests.empty() ? TRecordedRequest{} : FRequests.back();
    }

  private:
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    std::mutex FMutex;
    std::vector<TRecordedRequest> FRequests;
    std::deque<TCannedAnswer> FAnswers;
    std::atomic<int> FActive{0};
    std::atomic<int> FMaxActive{0};
};

// HttpTransport over httplib::Client; counts close() so tests can see the connection dropped.
class THttplibTransport : public HttpTransport
{
  public:
    int CloseCount = 0;

    THttpResponse send(const THttpRequest &Request) override
    {
        // "http://host:port/rest"
        const std::string url = Request.URL;
        const std::size_t hostStart = url.find("://") + 3;
        const std::size_t pathStart = url.find('/', hostStart);
        const std::string hostPort = url.substr(hostStart, pathStart - hostStart);
        const std::string path = pathStart == std::string::npos ? "/" : url.substr(pathStart);
        const std::size_t colon = hostPort.find(':');
        httplib::Client client(hostPort.substr(0, colon), std::stoi(hostPort.substr(colon + 1)));
        // Sends the path exactly as built, so the server's recorded Target shows the client's own
        // encoding.
        client.set_url_encode(false);
        httplib::Headers headers;
        for (const THttpHeader &h : Request.Headers)
            headers.emplace(h.Name, h.Value);
        auto exchange = [&]() -> httplib::Result {
            // Any parts turn the request into a multipart POST whatever Request.Method says.
            if (!Request.Parts.empty()) {
                httplib::MultipartFormDataItems items;
                for (const THttpPart &p : Request.Parts)
                    items.push_back({p.Name, p.Data, p.FileName, p.ContentType});
                return client.Post(path.c_str(), headers, items);
            }
            httplib::Request req;
            req.method = Request.Method;
            req.path = path;
            req.headers = headers;
            req.body = Request.Body;
            if (!Request.ContentType.empty())
                req.set_header("Content-Type", Request.ContentType);
            return client.send(req);
        };
        httplib::Result result = exchange();
        // Only a failed exchange throws; HTTP error statuses come back as ordinary responses.
        if (!result)
            throw ESocketError("Socket error: " + httplib::to_string(result.error()));
        return {result->status, result->reason, result->body};
    }
    // Opens nothing to close, since each send uses a fresh client; it only counts calls.
    void close() override { ++CloseCount; }
};
