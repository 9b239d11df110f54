#pragma once
// What the server knows about each collection: the kind of every known member and which members
// refer to which collection (also inside the arrays of applications, protocols and results).
// Members not listed here are stored as sent; records may carry members the program does not know.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hockeys::server {

enum class Kind
{
    String,
    Date,     // "yyyy-mm-dd", a calendar date (or empty)
    Time,     // "hh:nn:ss", a time of day (or empty)
    Duration, // "hh:nn:ss", a rule duration (or empty)
    Number,
    Boolean,
    Reference, // {"_ID": ...} or null; read back as {"_ID", "name"}
    Array,     // array of objects whose members follow `element`
};

struct MemberRule
{
    std::string name;
    Kind kind;
    std::string target;              // referenced collection (Reference)
    std::vector<MemberRule> element; // element members (Array)
};

struct CollectionSchema
{
    std::string name;
    std::vector<MemberRule> members;
    const MemberRule *find(std::string_view member) const;

    std::unordered_map<std::string_view, const MemberRule *> index; // by name, into `members`
};

// The collection of that exact name, or nullptr.
const CollectionSchema *FindCollection(const std::string &name);
const std::vector<CollectionSchema> &Collections();

} // namespace hockeys::server
