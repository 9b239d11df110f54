#pragma once
// Reading request targets by hand: the program puts filter keys and values into the address as
// they are (Cyrillic, quotes, "&&"), while other clients percent-encode them; both must read the same.

#include <string>
#include <utility>
#include <vector>

namespace hockeys::server {

// Decodes %XX escapes; "+" stays "+" (the program never encodes blanks that way). Malformed
// escapes are kept as they stand.
std::string PercentDecode(const std::string &text);

struct Target
{
    std::vector<std::string> segments;                      // decoded path pieces, empty ones dropped
    bool trailingSlash = false;                             // the path ends in "/" (an empty last piece)
    std::vector<std::pair<std::string, std::string>> query; // decoded key/value pairs in order
};

// Splits a raw request target ("/apiv1/persons?&filters[is_player]=1&") into its pieces.
Target ParseTarget(const std::string &raw);

} // namespace hockeys::server
