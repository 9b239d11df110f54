#pragma once
// The printable protocol ("hockey-match/protocol/{id}"): one flat object of texts and numbers that
// the report template names; every member is documented in README.md.

#include <optional>
#include <string>

#include "server/Database.h"

namespace hockeys::server {

// The printable values of a protocol, or nothing when there is no such protocol.
std::optional<json> PrintableProtocol(Database &db, const std::string &protocolId);

} // namespace hockeys::server
