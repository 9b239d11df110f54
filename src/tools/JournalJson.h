#pragma once

// The game file as JSON, for hockeys-journal: the record with the engine's field names, the
// blocks in file order and the damaged tail, if any.

#include "game/GameFile.h"

#include <nlohmann/json.hpp>

#include <vector>

nlohmann::ordered_json GameRecordToJson(const TGameRecord &r);
nlohmann::ordered_json JournalToJson(const TGameRecord &r, const TJournal &journal);
// The records of the action blocks still undelivered (type 160), in file order; a block whose
// text is not JSON is kept as its text, so nothing undelivered goes unseen.
nlohmann::ordered_json PendingEvents(const TJournal &journal, std::vector<std::uint32_t> *unparsedOffsets = nullptr);
