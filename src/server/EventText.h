#pragma once
// What one game event says to the secretary (the answered messages) and to the statistics (the
// "stats_events" row), read member by member from the event record of its kind.

#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"

namespace hockeys::server {

struct Described
{
    std::string type; // "eventType": the action code
    std::string text; // "eventText"
    std::vector<std::string> messages;
};

// Describes the event; throws HttpError 400 naming the member that is missing or of another kind,
// or the action it does not know.
Described DescribeEvent(Database &db, const json &event, const std::string &protocolId, const json &protocol);

// The current score of the protocol: the saved result's, else the highest score its events reported.
std::pair<long long, long long> ProtocolScore(Database &db, const std::string &protocolId);

std::string MinSec(long long seconds);          // 75 → "01:15"
std::string PlainText(const std::string &text); // no markup brackets, "|" or line breaks

} // namespace hockeys::server
