#pragma once
// The demo league that --demo puts into an empty database, so the program is usable at once.

#include "server/Database.h"

namespace hockeys::server {

// Fills the database when it holds no record at all; answers whether it did.
bool FillDemoLeague(Database &db);

} // namespace hockeys::server
