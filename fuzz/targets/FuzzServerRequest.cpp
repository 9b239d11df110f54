// The server's request handling in-process, without sockets: the request target (path, query,
// percent escapes), the list headers, and the JSON bodies of records and match events, through
// the same Api::Handle the server's connections call, over a database holding the demo league.
// The input is a request written as on the wire, without the framing the library checks:
//
//   PUT /apiv1/persons/<id>?a=b
//   columns: _ID,name
//
//   {"name": ...}
//
// Promised whatever the request: no failure but a refusal with a reason (never "internal error"),
// a JSON answer that is JSON, and a record the server said it created can be read back.
//
// The league is put back as it was before each request (HOCKEYS_FUZZ_RESET_EVERY=<n> does it
// only every n requests, faster but a crash may then need the requests before it).

#include "FuzzTarget.h"

#include "server/Api.h"
#include "server/Database.h"
#include "server/Demo.h"

#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace hockeys::server;

struct TLeague
{
    std::string Folder = fuzz::ScratchFolder() + "/league";
    std::string Pristine = fuzz::ScratchFolder() + "/pristine.db";
    std::unique_ptr<Database> Db;
    std::unique_ptr<Api> Handler;
    unsigned Since = 0;
    unsigned Every = 1;

    TLeague()
    {
        if (const char *every = std::getenv("HOCKEYS_FUZZ_RESET_EVERY"); every && std::atoi(every) > 0)
            Every = static_cast<unsigned>(std::atoi(every));
        {
            // Closing the only connection folds the write-ahead log into the file, so one file is
            // the whole league.
            Database db(Pristine);
            FillDemoLeague(db);
        }
        Reset();
    }

    void Reset()
    {
        Handler.reset();
        Db.reset();
        fs::remove_all(Folder);
        fs::create_directories(Folder);
        fs::copy_file(Pristine, Folder + "/league.db");
        Db = std::make_unique<Database>(Folder + "/league.db");
        Handler = std::make_unique<Api>(*Db, Folder + "/storage");
        Since = 0;
    }

    Api &Next()
    {
        if (++Since > Every)
            Reset();
        return *Handler;
    }
};

std::string Trimmed(const std::string &s)
{
    const auto b = s.find_first_not_of(" \t\r");
    const auto e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// The request as cpp-httplib hands it to the handlers: method, raw target, path, headers.
httplib::Request Request(const std::string &input, RequestBody &body)
{
    httplib::Request req;
    const auto headEnd = input.find("\n\n");
    const std::string head = input.substr(0, headEnd);
    body.text = headEnd == std::string::npos ? std::string() : input.substr(headEnd + 2);
    std::size_t lineEnd = head.find('\n');
    const std::string first = head.substr(0, lineEnd);
    const auto blank = first.find(' ');
    req.method = first.substr(0, blank);
    req.target = blank == std::string::npos ? "/" : first.substr(blank + 1);
    req.path = req.target.substr(0, req.target.find('?'));
    while (lineEnd != std::string::npos) {
        const std::size_t from = lineEnd + 1;
        lineEnd = head.find('\n', from);
        const std::string line = head.substr(from, lineEnd == std::string::npos ? lineEnd : lineEnd - from);
        const auto colon = line.find(':');
        if (colon != std::string::npos)
            req.headers.emplace(line.substr(0, colon), Trimmed(line.substr(colon + 1)));
    }
    if (req.get_header_value("Content-Type").rfind("multipart/form-data", 0) == 0)
        body.file = body.text;
    return req;
}

void CheckReply(const Reply &reply, const httplib::Request &req)
{
    if (reply.status == 500)
        std::fprintf(stderr, "%s %s -> 500 %s\n", req.method.c_str(), req.target.c_str(), reply.body.c_str());
    FUZZ_CHECK(reply.status != 500);
    FUZZ_CHECK(reply.status == 200 || reply.status == 400 || reply.status == 404 || reply.status == 405 ||
               reply.status == 413);
    if (reply.contentType.rfind("application/json", 0) == 0)
        FUZZ_CHECK(!json::parse(reply.body, nullptr, false).is_discarded());
    else
        FUZZ_CHECK(reply.status != 200 || reply.contentType == "application/octet-stream");
}

} // namespace

HOCKEYS_FUZZ_ENTRY(FuzzServerRequest)
{
    static TLeague league;
    Api &api = league.Next();
    RequestBody body;
    const httplib::Request req = Request(std::string(reinterpret_cast<const char *>(data), size), body);
    const Reply reply = api.Handle(req, body);
    CheckReply(reply, req);

    // A record created is there to be read and listed.
    const bool create = req.method == "PUT" && req.path.rfind("/apiv1/", 0) == 0 && reply.status == 200 &&
                        req.path.find('/', 7) == std::string::npos && req.path.find('.') == std::string::npos &&
                        req.path.find('%') == std::string::npos && req.target.find('?') == std::string::npos;
    if (create) {
        const json id = json::parse(reply.body);
        FUZZ_CHECK(id.is_string());
        httplib::Request read;
        read.method = "GET";
        read.target = read.path = req.path + "/" + id.get<std::string>();
        const Reply back = api.Handle(read);
        CheckReply(back, read);
        FUZZ_CHECK(back.status == 200);
        FUZZ_CHECK(json::parse(back.body).value("_ID", std::string()) == id.get<std::string>());
    }
    return 0;
}
