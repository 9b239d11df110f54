#pragma once

// The game file as JSON, for hockeys-journal: the record with the engine's field names, the
// blocks in file order and the damaged tail, if any.

#include "game/GameFile.h"

#include <nlohmann/json.hpp>

#include <vector>

nlohmann::ordered_json GameRecordToJson(const TGameRecord &r);
nlohmann::ordered_json JournalToJson(const TGameRecord &r, const TJournal &journal);
// The records of the action blocks still undelivered (type 160), in file order; a block whose
// text is not JSON, or is nested deeper than any record (JSONMaxDepth), is kept as its text, so
// nothing undelivered goes unseen. The offsets of such blocks, and why each was not read, are
// given to whoever asks.
nlohmann::ordered_json PendingEvents(const TJournal &journal, std::vector<std::uint32_t> *unparsedOffsets = nullptr,
                                     std::vector<std::string> *unparsedReasons = nullptr);
