#pragma once
// The live game's events: "hockey-match/action" stores one event, keeps the protocol's
// "stats_events" rows and answers messages for the secretary; the remove calls undo what events
// added. Events are recognised by their GUID, so a resent event is stored once and answered again
// with the messages it got the first time.

#include <string>

#include "server/Database.h"

namespace hockeys::server {

// The key of an event: its GUID without braces, in upper case.
std::string ActionKey(const std::string &guid);

// Stores the event (unless already stored) and answers the JSON array of messages.
// Throws HttpError 400 with the reason for an event it cannot understand.
json HandleAction(Database &db, const json &event);

// Removes one event and what it added; false when no event has that GUID.
bool RemoveEvent(Database &db, const std::string &guid);

// Removes every event of a protocol and all its "stats_events" rows.
void RemoveProtocolEvents(Database &db, const std::string &protocolId);

// Text helpers shared with the printable protocol.
std::string MinSec(long long seconds);             // 75 → "01:15"
std::string PlainText(const std::string &text);    // no markup brackets, "|" or line breaks

} // namespace hockeys::server
