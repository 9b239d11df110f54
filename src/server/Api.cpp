/*
 * Routes each request by its path segments and method to a handler over the shared Database. Reads
 * run inside FDb.Snapshot and writes inside FDb.Transaction, and each handler returns a Reply or
 * throws. Handle turns HttpError into its status with plain text and any other exception into a
 * 500. Uploaded files go either into the database or into the FStorage directory, depending on
 * KeepsFiles.
 */
#include "server/Api.h"

#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/HttpError.h"
#include "server/ListAnswer.h"
#include "server/ListQuery.h"
#include "server/MatchActions.h"
#include "server/Printable.h"
#include "server/Records.h"
#include "server/Schema.h"
#include "server/Url.h"

namespace hockeys::server {

namespace {

Reply Json(const json &value, int status = 200)
{
    // Writes compact JSON with non-ASCII text kept as UTF-8, and replaces invalid UTF-8 with
    // U+FFFD instead of throwing.
    return {status, value.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8"};
}

// An unknown collection name becomes a 404 before any storage is touched.
const CollectionSchema &Collection(const std::string &name)
{
    const CollectionSchema *schema = FindCollection(name);
    if (!schema)
        throw NotFound("Неизвестная коллекция: " + name);
    return *schema;
}

json ParseBody(const std::string &body)
{
    if (body.empty())
        throw BadRequest("Пустое тело запроса: ожидается JSON");
    // No record needs more than a few levels or a few thousand values. Deeper values would later be
    // copied and written recursively, and each value costs tens of times its text once parsed, so
    // both are refused while parsing.
    constexpr int MaxDepth = 64;
    constexpr size_t MaxValues = 100000;
    size_t values = 0;
    // Every event except object and array ends counts as a value: {"a":1} counts 3 (object start,
    // key, value).
    const json::parser_callback_t guard = [&values](int depth, json::parse_event_t event, json &parsed) {
        using E = json::parse_event_t;
        // `depth` counts the levels around the one that opens: the 65th opens at depth 64.
        if ((event == E::object_start || event == E::array_start) && depth >= MaxDepth)
            throw BadRequest("JSON вложен глубже " + std::to_string(MaxDepth) + " уровней");
        if (event != E::object_end && event != E::array_end && ++values > MaxValues)
            throw BadRequest("JSON содержит больше " + std::to_string(MaxValues) + " значений");
        // No control of the program makes a U+0000, and PostgreSQL cannot hold one in a text: it is
        // refused whichever storage runs, so both store and answer the same.
        if ((event == E::key || event == E::value) && parsed.is_string() &&
            parsed.get_ref<const std::string &>().find('\0') != std::string::npos)
            throw BadRequest("Неверный JSON: символ U+0000 в строке недопустим");
        return true;
    };
    try {
        return json::parse(body, guard);
    } catch (const json::parse_error &e) {
        throw BadRequest(std::string("Неверный JSON: ") + e.what());
    } catch (const json::out_of_range &) {
        throw BadRequest("Неверный JSON: число вне допустимого диапазона");
    }
}

HttpError MethodNotAllowed(const std::string &method, const std::string &what)
{
    return HttpError(405, "Метод " + method + " не поддерживается для " + what);
}

bool SafeStorageId(const std::string &id)
{
    if (id.empty() || id.size() > 36)
        return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

} // namespace

// HttpError keeps its own status and message; any other exception becomes a 500 with its text.
Reply Api::Handle(const httplib::Request &req, const RequestBody &body)
{
    try {
        return Route(req, body);
    } catch (const HttpError &e) {
        return {e.status, e.what(), "text/plain; charset=utf-8"};
    } catch (const std::exception &e) {
        return {500, std::string("Внутренняя ошибка сервера: ") + e.what(), "text/plain; charset=utf-8"};
    }
}

Reply Api::Route(const httplib::Request &req, const RequestBody &body)
{
    // The raw request target is preferred when the server filled it, with the decoded path as the
    // fallback.
    const Target target = ParseTarget(req.target.empty() ? req.path : req.target);
    const auto &s = target.segments;
    const std::string &m = req.method;
    if (s.empty())
        throw NotFound("Не найдено: " + req.path);

    // "apiv1/persons/" asks for the record with an empty identifier (a reader that had none to
    // give), which no record has; it is not the list.
    if (s[0] == "apiv1" && s.size() == 2 && target.trailingSlash)
        throw NotFound("Запись не найдена: " + s[1] + "/ (пустой идентификатор)");
    // Two segments address a collection: GET lists it and PUT creates a record in it.
    if (s[0] == "apiv1" && s.size() == 2) {
        if (m == "GET")
            return List(req, s[1], target.query);
        if (m == "PUT")
            return Create(s[1], body.text);
        throw MethodNotAllowed(m, "коллекции " + s[1]);
    }
    if (s[0] == "apiv1" && s.size() == 3) {
        if (m == "GET")
            return Read(s[1], s[2]);
        if (m == "PUT")
            return Change(s[1], s[2], body.text);
        if (m == "DELETE")
            return Delete(s[1], s[2]);
        throw MethodNotAllowed(m, "записи");
    }
    if (s[0] == "hockey-match" && s.size() == 2 && s[1] == "action") {
        if (m != "PUT" && m != "POST")
            throw MethodNotAllowed(m, "hockey-match/action");
        return Json(HandleAction(FDb, ParseBody(body.text)));
    }
    // An event whose GUID could not be made is removed by an empty one: nothing has that GUID.
    if (s[0] == "hockey-match" && s.size() == 2 && s[1] == "remove-event" && m == "GET")
        return Json(json{{"res", false}});
    // Only GET reaches these protocol actions; other methods fall through to the final 404.
    if (s[0] == "hockey-match" && s.size() == 3 && m == "GET") {
        if (s[1] == "remove-event")
            return Json(json{{"res", RemoveEvent(FDb, s[2])}});
        if (s[1] == "remove-protocol-events") {
            RemoveProtocolEvents(FDb, s[2]);
            return Json(json{{"res", true}});
        }
        if (s[1] == "protocol") {
            // The protocol is built inside the snapshot, and the 404 is thrown only after the
            // snapshot has ended.
            std::optional<json> printable;
            FDb.Snapshot([&] { printable = PrintableProtocol(FDb, s[2]); });
            if (!printable)
                throw NotFound("Протокол не найден: " + s[2]);
            return Json(*printable);
        }
    }
    if (s[0] == "storage" && s.size() == 1) {
        if (m != "POST")
            throw MethodNotAllowed(m, "storage");
        return Upload(body);
    }
    if (s[0] == "storage" && s.size() == 2 && m == "GET")
        return Download(s[1]);
    throw NotFound("Не найдено: " + m + " " + req.path);
}

Reply Api::List(const httplib::Request &req, const std::string &collection,
                const std::vector<std::pair<std::string, std::string>> &query)
{
    // The column list comes from the "columns" header, or from "array" when "columns" is absent.
    const std::string columns =
        req.has_header("columns") ? req.get_header_value("columns") : req.get_header_value("array");
    const ListRequest request = ParseListRequest(query, columns, req.get_header_value("limit"));
    Reply reply;
    const auto dot = collection.find('.');
    if (dot == std::string::npos) {
        const CollectionSchema &schema = Collection(collection);
        FDb.Snapshot([&] { reply.body = ListAnswer(FDb, schema, request); });
        return reply;
    }
    // "applies-for-tournament.teams": the elements of an array member of the records that pass the
    // filters (for example filters[_ID]=<application>), one row per element.
    const std::string parent = collection.substr(0, dot), member = collection.substr(dot + 1);
    const CollectionSchema &schema = Collection(parent);
    const MemberRule *rule = schema.find(member);
    // Only the first dot splits the name, so "a.b.c" asks for member "b.c" of "a" and is refused
    // here.
    if (!rule || rule->kind != Kind::Array || member.find('.') != std::string::npos)
        throw NotFound("Неизвестная коллекция: " + collection + " (в записях " + parent + " нет массива " + member +
                       ")");
    FDb.Snapshot([&] { reply.body = ElementListAnswer(FDb, schema, member, request); });
    return reply;
}

Reply Api::Read(const std::string &collection, const std::string &id)
{
    const CollectionSchema &schema = Collection(collection);
    Reply reply;
    FDb.Snapshot([&] {
        const auto body = FDb.FindText(collection, id);
        if (!body)
            throw NotFound("Запись не найдена: " + collection + "/" + id);
        // Names are resolved inside the same snapshot as the record they describe.
        NameCache names(FDb);
        reply.body = RecordAnswer(schema, id, *body, names);
    });
    return reply;
}

Reply Api::Create(const std::string &collection, const std::string &body)
{
    const CollectionSchema &schema = Collection(collection);
    // The body is validated before an identifier is made, so a refused body uses none; the answer
    // is the new identifier as a JSON string.
    const json doc = ValidateBody(schema, ParseBody(body));
    const std::string id = FDb.NewId();
    FDb.Transaction([&] { FDb.Insert(collection, id, doc); });
    return Json(id);
}

Reply Api::Change(const std::string &collection, const std::string &id, const std::string &body)
{
    const CollectionSchema &schema = Collection(collection);
    // Changes are merged at the top level only: stored {"name":"A","city":"B"} with {"city":"C"}
    // sent becomes {"name":"A","city":"C"}, and a nested member sent replaces the whole stored
    // one.
    const json changes = ValidateBody(schema, ParseBody(body));
    // The read, the merge and the write run in one transaction.
    FDb.Transaction([&] {
        auto doc = FDb.Find(collection, id);
        if (!doc)
            throw NotFound("Запись не найдена: " + collection + "/" + id);
        // Members sent replace the stored ones, the others stay: the short protocol editor sends two.
        for (const auto &[key, value] : changes.items())
            (*doc)[key] = value;
        FDb.Update(collection, id, *doc);
    });
    return Json(id);
}

Reply Api::Delete(const std::string &collection, const std::string &id)
{
    // Called only for its 404 on an unknown collection; the schema itself is not needed.
    Collection(collection);
    bool removed = false;
    FDb.Transaction([&] { removed = FDb.Remove(collection, id); });
    if (!removed)
        throw NotFound("Запись не найдена: " + collection + "/" + id);
    return Json(true);
}

Reply Api::Upload(const RequestBody &body)
{
    if (!body.file)
        throw BadRequest("Нет файла: ожидается часть формы \"file\"");
    const std::string &content = *body.file;
    const std::string id = FDb.NewId();
    if (FDb.KeepsFiles()) {
        FDb.StoreFile(id, content);
        // Both storage branches answer the same shape, [{"ID": id}].
        return Json(json::array({json{{"ID", id}}}));
    }
    namespace fs = std::filesystem;
    fs::create_directories(FStorage);
    const fs::path final = fs::path(FStorage) / id;
    // The file is written under a ".part" name and then renamed, so the final name never shows a
    // half-written file; a failed flush throws before the rename.
    const fs::path temp = fs::path(FStorage) / (id + ".part");
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
        if (!out.flush())
            throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, final);
    return Json(json::array({json{{"ID", id}}}));
}

Reply Api::Download(const std::string &id)
{
    if (FDb.KeepsFiles()) {
        // Only hex digits pass SafeStorageId, so an identifier cannot hold '/' or '.', and a
        // ".part" file or a path outside FStorage is never served.
        auto content = SafeStorageId(id) ? FDb.ReadFile(id) : std::nullopt;
        if (!content)
            throw NotFound("Файл не найден: " + id);
        return {200, std::move(*content), "application/octet-stream"};
    }
    const auto path = std::filesystem::path(FStorage) / id;
    if (!SafeStorageId(id) || !std::filesystem::is_regular_file(path))
        throw NotFound("Файл не найден: " + id);
    std::ifstream in(path, std::ios::binary);
    std::stringstream data;
    data << in.rdbuf();
    return {200, data.str(), "application/octet-stream"};
}

} // namespace hockeys::server
