#pragma once
// A small HTTP client for the server tests: every call carries the league's Authorization unless
// asked not to, and answers status, body and (when it is JSON) the parsed body.

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <string>

#include "server/ServerProcess.h"

namespace hockeys::test {

using json = nlohmann::ordered_json;

struct Answer
{
    int status = 0; // 0: no answer at all (connection failed)
    std::string body;
    std::string contentType;
    json parsed() const { return json::parse(body); }
};

class ApiClient
{
public:
    explicit ApiClient(const ServerProcess &server, bool authorize = true) : FCli(server.host(), server.port())
    {
        FCli.set_url_encode(false); // the program sends addresses as they are; tests say what they mean
        if (authorize)
            FCli.set_default_headers({{"Authorization", ServerProcess::authorization()}});
    }

    httplib::Client &raw() { return FCli; }

    Answer Get(const std::string &path, const httplib::Headers &headers = {}) { return Take(FCli.Get(path, headers)); }
    Answer Put(const std::string &path, const std::string &body)
    {
        return Take(FCli.Put(path, body, "application/json; charset=utf-8"));
    }
    Answer Put(const std::string &path, const json &body) { return Put(path, body.dump()); }
    Answer Delete(const std::string &path) { return Take(FCli.Delete(path)); }
    Answer Upload(const std::string &content, const std::string &part = "file")
    {
        httplib::MultipartFormDataItems items = {{part, content, "photo.jpg", "image/jpeg"}};
        return Take(FCli.Post("/storage", items));
    }

    // A list request as the program builds it.
    Answer List(const std::string &collection, const std::string &query, const std::string &columns,
                const std::string &limit = {})
    {
        httplib::Headers h = {{"array", columns}, {"columns", columns}};
        if (!limit.empty())
            h.emplace("limit", limit);
        return Get("/apiv1/" + collection + "?" + query, h);
    }

    // Creates a record and answers its new _ID (the answer is a JSON string).
    std::string Create(const std::string &collection, const json &body)
    {
        const Answer a = Put("/apiv1/" + collection, body);
        if (a.status != 200)
            throw std::runtime_error("create " + collection + ": " + std::to_string(a.status) + " " + a.body);
        return json::parse(a.body).get<std::string>();
    }

    json Read(const std::string &collection, const std::string &id)
    {
        const Answer a = Get("/apiv1/" + collection + "/" + id);
        if (a.status != 200)
            throw std::runtime_error("read " + collection + "/" + id + ": " + std::to_string(a.status));
        return a.parsed();
    }

private:
    static Answer Take(const httplib::Result &r)
    {
        if (!r)
            return {};
        return {r->status, r->body, r->get_header_value("Content-Type")};
    }
    httplib::Client FCli;
};

inline json Ref(const std::string &id) { return json{{"_ID", id}}; }

} // namespace hockeys::test
