#include "server/MatchActions.h"

#include <cctype>

#include "server/EventText.h"
#include "server/HttpError.h"
#include "server/Records.h"

namespace hockeys::server {

namespace {

bool IsEndEvent(const json &ev)
{
    return ev.value("action", std::string()) == "0. Common" && ev.value("mode", std::string()) == "end";
}

void SetCompleted(Database &db, const std::string &protocolId, bool completed)
{
    if (auto doc = db.Find("protocols", protocolId)) {
        (*doc)["completed"] = completed;
        db.Update("protocols", protocolId, *doc);
    }
}

void RemoveStored(Database &db, const StoredAction &action)
{
    db.RemoveByOrigin(action.key);
    db.RemoveAction(action.key);
    if (IsEndEvent(action.event))
        SetCompleted(db, action.protocol, false);
}

} // namespace

std::string ActionKey(const std::string &guid)
{
    std::string key = guid;
    if (!key.empty() && key.front() == '{')
        key.erase(0, 1);
    if (!key.empty() && key.back() == '}')
        key.pop_back();
    for (char &c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

json HandleAction(Database &db, const json &event)
{
    if (!event.is_object())
        throw BadRequest("Событие должно быть объектом JSON");
    const json &ref = event.contains("protocol") ? event["protocol"] : json();
    const std::string protocolId = RefId(ref);
    if (protocolId.empty())
        throw BadRequest("Событие: поле \"protocol\" должно быть объектом с \"_ID\"");
    const auto time = event.contains("time") ? EventCount(event["time"]) : std::nullopt;
    if (!time)
        throw NotACount("time");
    // "round" is read back for the score by period.
    if (event.contains("round") && !EventCount(event["round"]))
        throw NotACount("round");
    std::string key;
    if (event.contains("GUID") && !event["GUID"].is_null()) {
        if (!event["GUID"].is_string())
            throw BadRequest("Событие: поле \"GUID\" должно быть строкой");
        key = ActionKey(event["GUID"].get<std::string>());
    }

    json answer;
    db.Transaction([&] {
        if (!key.empty())
            if (auto stored = db.FindAction(key)) {
                answer = stored->answer;
                return;
            }
        const auto protocol = db.Find("protocols", protocolId);
        if (!protocol)
            throw BadRequest("Событие: протокол " + protocolId + " не найден");
        const Described d = DescribeEvent(db, event, protocolId, *protocol);
        if (key.empty()) // an event without GUID cannot be recognised again; it is stored as new
            key = "NOGUID-" + db.NewId();
        json row{{"protocol", {{"_ID", protocolId}}},
                 {"timestamp", db.NextTimestamp()},
                 {"eventTime", *time},
                 {"eventType", d.type},
                 {"eventText", d.text}};
        db.Insert("stats_events", db.NewId(), row, key);
        answer = json::array();
        for (const auto &m : d.messages)
            answer.push_back(m);
        db.InsertAction({key, protocolId, event, answer});
        if (IsEndEvent(event))
            SetCompleted(db, protocolId, true);
    });
    return answer;
}

bool RemoveEvent(Database &db, const std::string &guid)
{
    const std::string key = ActionKey(guid);
    bool found = false;
    db.Transaction([&] {
        if (auto stored = db.FindAction(key)) {
            RemoveStored(db, *stored);
            found = true;
        }
    });
    return found;
}

void RemoveProtocolEvents(Database &db, const std::string &protocolId)
{
    db.Transaction([&] {
        for (const auto &action : db.ActionsOfProtocol(protocolId))
            RemoveStored(db, action);
        db.RemoveReferring("stats_events", RefIndex::Protocol, protocolId);
    });
}

} // namespace hockeys::server
