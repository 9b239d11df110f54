#pragma once
// Checking record bodies against the schema and expanding references for reading.

#include <map>
#include <string>
#include <utility>

#include "server/Database.h"
#include "server/Schema.h"

namespace hockeys::server {

// Checks a PUT body and gives the document to store: an object, members of known kinds, references
// reduced to {"_ID"} (a name sent along is dropped, it is looked up on reading), "_ID" removed.
// Throws HttpError 400 naming the first offending member.
json ValidateBody(const CollectionSchema &schema, const json &body);

// Looks up names of referenced records, remembering them for one request.
class NameCache
{
  public:
    explicit NameCache(Database &db) : FDb(db) {}
    std::optional<std::string> Name(const std::string &collection, const std::string &id);
    // The names of those of the records that exist, looked up together.
    std::vector<std::pair<std::string, std::string>> Names(const std::string &collection,
                                                           const std::vector<std::string> &ids);

  private:
    Database &FDb;
    std::map<std::pair<std::string, std::string>, std::optional<std::string>> FCache;
};

// The record as it is read: "_ID" first, every reference expanded to {"_ID", "name"}; a reference
// to a record that no longer exists reads as {"_ID"} alone.
json ExpandRecord(const CollectionSchema &schema, const std::string &id, json doc, NameCache &names);

// The record's answer text: ExpandRecord written as the server writes JSON. The stored text is what
// nlohmann wrote for the document, so it is copied as it stands and only the references get their
// names put in; a text of any other form is read the long way.
std::string RecordAnswer(const CollectionSchema &schema, const std::string &id, const std::string &body,
                         NameCache &names);

// Text of a reference's "_ID" ("" when the value is no reference).
std::string RefId(const json &value);

} // namespace hockeys::server
