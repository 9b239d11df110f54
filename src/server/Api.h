#pragma once
// Routing of every request the program makes to its handler; each handler answers a Reply or
// throws HttpError, which becomes a short plain-text answer.

#include <string>

#include "server/Database.h"
#include "server/HttpServer.h"

namespace hockeys::server {

struct Reply
{
    int status = 200;
    std::string body;
    std::string contentType = "application/json; charset=utf-8";
};

// Largest uploaded file kept by the storage.
constexpr size_t MaxUploadBytes = 10 * 1024 * 1024;
// Largest JSON body, once decoded. The largest real one (an application with full rosters) is tens
// of KB; parsed JSON takes tens of times its text, so this also bounds a request's memory.
constexpr size_t MaxJsonBytes = 1024 * 1024;

class Api
{
  public:
    Api(Database &db, std::string storageDir) : FDb(db), FStorage(std::move(storageDir)) {}

    // Never throws: refusals and failures become plain-text replies.
    Reply Handle(const httplib::Request &req, const RequestBody &body = {});

  private:
    Reply Route(const httplib::Request &req, const RequestBody &body);
    Reply List(const httplib::Request &req, const std::string &collection,
               const std::vector<std::pair<std::string, std::string>> &query);
    Reply Read(const std::string &collection, const std::string &id);
    Reply Create(const std::string &collection, const std::string &body);
    Reply Change(const std::string &collection, const std::string &id, const std::string &body);
    Reply Delete(const std::string &collection, const std::string &id);
    Reply Upload(const RequestBody &body);
    Reply Download(const std::string &id);

    Database &FDb;
    std::string FStorage;
};

} // namespace hockeys::server
