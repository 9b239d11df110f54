#pragma once
// Routing of every request the program makes to its handler; each handler answers a Reply or
// throws HttpError, which becomes a short plain-text answer.

#include <string>

#include "server/Database.h"

namespace httplib {
struct Request;
}

namespace hockeys::server {

struct Reply
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

// Largest uploaded file kept by the storage.
constexpr size_t MaxUploadBytes = 10 * 1024 * 1024;
// Largest request body read at all (the library answers 413 above it).
constexpr size_t MaxPayloadBytes = 16 * 1024 * 1024;

class Api
{
public:
    Api(Database &db, std::string storageDir) : FDb(db), FStorage(std::move(storageDir)) {}

    // Never throws: refusals and failures become plain-text replies.
    Reply Handle(const httplib::Request &req);

private:
    Reply Route(const httplib::Request &req);
    Reply List(const httplib::Request &req, const std::string &collection,
               const std::vector<std::pair<std::string, std::string>> &query);
    Reply Read(const std::string &collection, const std::string &id);
    Reply Create(const std::string &collection, const std::string &body);
    Reply Change(const std::string &collection, const std::string &id, const std::string &body);
    Reply Delete(const std::string &collection, const std::string &id);
    Reply Upload(const httplib::Request &req);
    Reply Download(const std::string &id);

    Database &FDb;
    std::string FStorage;
};

} // namespace hockeys::server
