#pragma once

// Transports for the upload tests: a real HTTP exchange over cpp-httplib (talking to the real
// hockeys-server), and a scripted one only for what that server never does (error statuses of our
// choosing, a broken connection, answers of odd shapes).

#include "backend/HttpTransport.h"

#include <httplib.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

class THttplibTransport : public HttpTransport
{
  public:
    THttpResponse send(const THttpRequest &req) override
    {
        // "http://host:port/path"
        const std::string prefix = "http://";
        if (req.URL.rfind(prefix, 0) != 0)
            throw ESocketError("unsupported address " + req.URL);
        const auto slash = req.URL.find('/', prefix.size());
        const std::string hostPort = req.URL.substr(prefix.size(), slash - prefix.size());
        const std::string path = slash == std::string::npos ? "/" : req.URL.substr(slash);
        const auto colon = hostPort.rfind(':');
        httplib::Client cli(hostPort.substr(0, colon),
                            colon == std::string::npos ? 80 : std::stoi(hostPort.substr(colon + 1)));
        cli.set_url_encode(false);
        httplib::Headers headers;
        for (const auto &h : req.Headers)
            headers.emplace(h.Name, h.Value);
        httplib::Result res = req.Method == "PUT"      ? cli.Put(path, headers, req.Body, req.ContentType)
                              : req.Method == "DELETE" ? cli.Delete(path, headers)
                                                       : cli.Get(path, headers);
        if (!res)
            throw ESocketError("connection failed: " + httplib::to_string(res.error()));
        Requests.push_back(req);
        return {res->status, res->reason, res->body};
    }
    std::vector<THttpRequest> Requests;
};

class TScriptedTransport : public HttpTransport
{
  public:
    // Each step answers one request; a step may throw (a broken connection).
    std::deque<std::function<THttpResponse(const THttpRequest &)>> Steps;
    std::vector<THttpRequest> Requests;

    void Answer(int status, const std::string &body)
    {
        Steps.push_back([=](const THttpRequest &) {
            return THttpResponse{status, status == 200 ? "OK" : "Error", body};
        });
    }
    void Break()
    {
        Steps.push_back([](const THttpRequest &) -> THttpResponse { throw ESocketError("Connection reset by peer"); });
    }

    THttpResponse send(const THttpRequest &req) override
    {
        Requests.push_back(req);
        if (Steps.empty())
            throw ESocketError("no scripted answer");
        auto step = std::move(Steps.front());
        Steps.pop_front();
        return step(req);
    }
};
