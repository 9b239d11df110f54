#pragma once
// What one game event says to the secretary (the answered messages) and to the statistics (the
// "stats_events" row), read member by member from the event record of its kind.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/Database.h"
#include "server/HttpError.h"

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

// The score an event reports: goals and 12-metre shots after their effect, time events before it.
std::optional<std::pair<long long, long long>> ReportedScore(const json &event);

// The current score of the protocol: the saved result's, else the highest score its events reported.
std::pair<long long, long long> ProtocolScore(Database &db, const std::string &protocolId);

// The numbers of an event (times, scores, durations, counters) are whole and never negative; the game
// holds them in 32 bits. Anything else (text, a fraction, -1, 1e300) is no such count.
std::optional<long long> EventCount(const json &value);
// The refusal of an event member that is missing or no such count.
HttpError NotACount(const std::string &member);

std::string MinSec(long long seconds);          // 75 → "01:15"
std::string PlainText(const std::string &text); // no markup brackets, "|" or line breaks

} // namespace hockeys::server
