#pragma once
// Answering list requests. What the storage can answer exactly (filters, orderings and columns on
// the members the schema knows, the limit) is answered there, over only the rows that pass; the
// rest (members the server does not know, paths into arrays) is applied by ListQuery to the
// expanded records that passed the storage's part. Either way the answer is the same text.

#include <string>

#include "server/Database.h"
#include "server/ListQuery.h"
#include "server/Schema.h"

namespace hockeys::server {

// The JSON answer to a list of the collection `schema`.
std::string ListAnswer(Database &db, const CollectionSchema &schema, const ListRequest &request);

// The JSON answer to "collection.member": the elements of that array member of the records passing
// the request's filters, one row per element, ordered, capped and shaped by the rest of the request.
std::string ElementListAnswer(Database &db, const CollectionSchema &schema, const std::string &member,
                              const ListRequest &request);

} // namespace hockeys::server
