/*
 * Splits a raw request target into decoded path segments, a trailing-slash flag and ordered query
 * pairs. ParseTarget cuts at the first '?', Split cuts the path on '/' and the query on '&', and
 * the first '=' separates each key from its value. Every piece is decoded only after this
 * splitting, so an encoded "%26" or "%2F" stays inside its own key or value.
 */
#include "server/Url.h"

namespace hockeys::server {

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Keeps empty pieces: "a//b" gives "a", "", "b", and "" gives one empty piece; the callers drop
// them.
std::vector<std::string> Split(const std::string &text, char sep)
{
    std::vector<std::string> parts;
    std::string::size_type start = 0;
    while (true) {
        const auto pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos)
            return parts;
        start = pos + 1;
    }
}

} // namespace

std::string PercentDecode(const std::string &text)
{
    std::string out;
    out.reserve(text.size());
    for (std::string::size_type i = 0; i < text.size(); ++i) {
        // Needs two characters after the '%': "%41" (size 3, i = 0) becomes "A", while a trailing
        // "%4" is copied as it stands.
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = HexValue(text[i + 1]);
            const int lo = HexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                // "%D0" gives 13 * 16 + 0 = 208; bytes are appended one at a time, so a multibyte
                // UTF-8 letter is rebuilt from its escapes.
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

Target ParseTarget(const std::string &raw)
{
    Target target;
    const auto q = raw.find('?');
    const std::string path = raw.substr(0, q);
    // Taken before empty pieces are dropped: "/" gives no segments but a true flag.
    target.trailingSlash = !path.empty() && path.back() == '/';
    for (const auto &piece : Split(path, '/'))
        if (!piece.empty())
            target.segments.push_back(PercentDecode(piece));
    if (q == std::string::npos)
        return target;
    for (const auto &item : Split(raw.substr(q + 1), '&')) {
        if (item.empty())
            continue;
        // An item without '=' gets an empty value; "a=b=c" gives the key "a" and the value "b=c".
        const auto eq = item.find('=');
        std::string key = PercentDecode(item.substr(0, eq));
        std::string value = eq == std::string::npos ? std::string() : PercentDecode(item.substr(eq + 1));
        target.query.emplace_back(std::move(key), std::move(value));
    }
    return target;
}

} // namespace hockeys::server
