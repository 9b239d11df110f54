/*
 * Holds the engine-independent parts of the storage. Find parses the text that FindText returns,
 * NameOf narrows NamesOf to one record, and the file calls refuse work on storage that keeps no
 * files. OpenDatabase picks the engine from the address text alone. WholeNumber, StorableText and
 * JsonText are text helpers: the first two tell whether a filter value is a whole number or a text
 * any engine can store, and the last writes a string as compact JSON directly when it is valid
 * UTF-8.
 */
#include "server/Database.h"

#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "server/PostgresDatabase.h"
#include "server/SqliteDatabase.h"

namespace hockeys::server {

std::optional<json> Database::Find(const std::string &collection, const std::string &id)
{
    // A missing record gives nullopt. A found one is parsed from its stored compact text into the
    // ordered json type, so members come back in the order they were written.
    if (auto text = FindText(collection, id))
        return json::parse(*text);
    return std::nullopt;
}

std::optional<std::string> Database::NameOf(const std::string &collection, const std::string &id)
{
    // NamesOf leaves missing records out, so an empty answer means no such record. A record
    // without a name gives "" rather than nullopt.
    auto names = NamesOf(collection, {id});
    if (names.empty())
        return std::nullopt;
    return std::move(names.front().second);
}

// The base storage answers false to KeepsFiles, so storing or reading a file here always throws
// std::logic_error.
void Database::StoreFile(const std::string &, const std::string &)
{
    throw std::logic_error("this storage keeps no files");
}

std::optional<std::string> Database::ReadFile(const std::string &)
{
    throw std::logic_error("this storage keeps no files");
}

bool IsPostgresAddress(const std::string &where)
{
    // rfind(prefix, 0) == 0 is a starts-with test. A key counts only at the start or after a
    // space: "host=db dbname=league" matches, while "league.sqlite" matches nothing and goes to
    // SQLite.
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return true;
    // A connection string: "key=value" pairs, of which a file name has none.
    for (const char *key : {"host=", "hostaddr=", "dbname=", "service=", "user=", "port="})
        if (where.rfind(key, 0) == 0 || where.find(std::string(" ") + key) != std::string::npos)
            return true;
    return false;
}

std::unique_ptr<Database> OpenDatabase(const std::string &where)
{
    // There is no fallback: an address that looks like PostgreSQL is never opened as an SQLite
    // file.
    if (IsPostgresAddress(where))
        return std::make_unique<PostgresDatabase>(where);
    return std::make_unique<SqliteDatabase>(where);
}

std::optional<long long> WholeNumber(const std::string &text)
{
    long long n = 0;
    const char *end = text.data() + text.size();
    // from_chars takes an optional "-" and digits, with no "+" or spaces. "12" gives 12. "12a"
    // stops before "a", so stop differs from end. An out-of-range value sets ec, and "" is
    // refused, so each of these gives nullopt.
    auto [stop, ec] = std::from_chars(text.data(), end, n);
    if (ec != std::errc() || stop != end || text.empty())
        return std::nullopt;
    return n;
}

bool StorableText(const std::string &text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == 0)
            return false;
        if (c < 0x80)
            continue;
        // The lead byte fixes the sequence length: F0 and up take four bytes, E0 and up three, and
        // C2 and up two. Bytes 80 to C1 are continuations or overlong two-byte leads, so they get
        // length 0 and fail.
        const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
        // Once this passes, length is at least 2 and fits, so reading text[i + 1] below stays
        // inside the text.
        if (length == 0 || i + length > text.size() || c > 0xF4)
            return false;
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // Overlong forms, surrogates and code points beyond U+10FFFF are no UTF-8.
        if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
            (c == 0xF4 && second > 0x8F))
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        // Skips the continuation bytes, and the loop's ++i lands on the next lead. For example,
        // "é" (C3 A9) takes length 2 and A9 & C0 is 80.
        i += length - 1;
    }
    return true;
}

std::string JsonText(const std::string &text)
{

    // nlohmann's writing of a string: quotes, backslashes and control characters escaped, the rest
    // as it stands. Text that is not valid UTF-8 is left to nlohmann, which replaces what is broken.
    std::string out;
    // The reserve covers the text plus two quotes; escapes may still grow the string.
    out.reserve(text.size() + 2);
    out += '"';
    size_t plain = 0; // start of the stretch copied as it stands
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Printable ASCII other than a quote or backslash stays in the plain stretch and costs
        // nothing here.
        if (c >= 0x20 && c != '"' && c != '\\' && c < 0x80)
            continue;
        if (c >= 0x80) {
            const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 ? 2 : 0;
            if (length == 0 || i + length > text.size() || c > 0xF4)
                return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
            const auto second = static_cast<unsigned char>(text[i + 1]);
            // Overlong forms, surrogates and code points beyond U+10FFFF are no UTF-8.
            if ((c == 0xE0 && second < 0xA0) || (c == 0xED && second > 0x9F) || (c == 0xF0 && second < 0x90) ||
                (c == 0xF4 && second > 0x8F))
                return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
            for (size_t k = 1; k < length; ++k)
                if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                    return json(text).dump(-1, ' ', false, json::error_handler_t::replace);
            // A valid multi-byte sequence also stays in the plain stretch and is later copied
            // unescaped.
            i += length - 1;
            continue;
        }
        // Flushes the plain stretch before writing the escape, then starts a new one after this
        // byte. For a"b this copies a, writes \", and the final append copies b.
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        }
    }
    // Copies the last stretch; when plain equals the size it appends nothing.
    out.append(text, plain, std::string::npos);
    out += '"';
    return out;
}

} // namespace hockeys::server
