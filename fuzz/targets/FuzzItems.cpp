// The separated item lists every filter, ordering, column list and collection path goes through
// (CountItems, GetItem), and the small text readers next to them: dates and times from the wire,
// the row key's cut. The input's first byte picks the separator, the rest is the text.
//
// Promised whatever the text: no failure at all; an index outside the list gives the empty text;
// without quotes the items are exactly the pieces between the separators of the framed text
// (a separator put in front and at the end unless one stands there); an item is a piece of that
// framed text; a date or time that reads is written back the same.

#include "FuzzTarget.h"

#include "backend/kestalJSON.h"
#include "backend/kestalRecords.h"

#include <cmath>

namespace {

std::vector<std::string> Split(const std::string &text, char sep)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

// Whether `piece` is a prefix of `text` that ends on a character boundary of UTF-8.
bool WholePrefix(const std::string &piece, const std::string &text)
{
    if (text.compare(0, piece.size(), piece) != 0)
        return false;
    return piece.size() == text.size() || (static_cast<unsigned char>(text[piece.size()]) & 0xC0) != 0x80;
}

// Whether the text has the shape, "d" standing for any decimal digit.
bool Shaped(const std::string &text, const std::string &shape)
{
    if (text.size() != shape.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (shape[i] == 'd' ? text[i] < '0' || text[i] > '9' : text[i] != shape[i])
            return false;
    return true;
}

} // namespace

HOCKEYS_FUZZ_ENTRY(FuzzItems)
{
    if (size == 0)
        return 0;
    static const char separators[] = {',', '=', '.', ';', ' ', '&'};
    const char sep = data[0] < sizeof separators ? separators[data[0]] : static_cast<char>(data[0]);
    const std::string text(reinterpret_cast<const char *>(data + 1), size - 1);
    // Lists are short by nature; GetItem walks the text once per index, so very long texts only
    // cost time.
    if (text.size() > 4096)
        return 0;

    const int count = CountItems(text, sep);
    FUZZ_CHECK((count == 0) == text.empty());
    FUZZ_CHECK(GetItem(text, 0, sep).empty());
    FUZZ_CHECK(GetItem(text, -1, sep).empty());
    FUZZ_CHECK(GetItem(text, count + 1, sep).empty());

    // The text framed as GetItem frames it: with a separator in front and at the end.
    std::string framed = text;
    if (!framed.empty() && framed.front() != sep)
        framed.insert(framed.begin(), sep);
    if (!framed.empty() && framed.back() != sep)
        framed.push_back(sep);
    const bool quoteFree = text.find('"') == std::string::npos && sep != '"';
    const std::vector<std::string> pieces = Split(framed, sep);
    if (quoteFree)
        FUZZ_CHECK(count == static_cast<int>(Split(text, sep).size()) || text.empty());
    for (int i = 1; i <= count; ++i) {
        const std::string item = GetItem(text, i, sep);
        // With quotes that do not pair up, an item may run on to the framing separator.
        FUZZ_CHECK(framed.find(item) != std::string::npos);
        if (quoteFree)
            FUZZ_CHECK(item == (static_cast<std::size_t>(i) < pieces.size() ? pieces[i] : std::string()));
    }

    const std::string unquoted = Unquote(text);
    FUZZ_CHECK(text.find(unquoted) != std::string::npos && unquoted.size() + 2 >= text.size());

    const TDateTime when = JSONToDateTime(text);
    FUZZ_CHECK(std::isfinite(when));
    if (when != 0) {
        if (Shaped(text, "dddd-dd-dd"))
            FUZZ_CHECK(DateToJSON(when) == text);
        if (Shaped(text, "dd:dd:dd"))
            FUZZ_CHECK(TimeToJSON(when) == text);
        if (Shaped(text, "dddd-dd-dd dd:dd:dd"))
            FUZZ_CHECK(DateToJSON(when) + " " + TimeToJSON(when) == text);
        (void)DateToJSON(when);
        (void)TimeToJSON(when);
    }

    const TEntryKey key(text, text);
    FUZZ_CHECK(WholePrefix(key.ID(), text) && WholePrefix(key.Code(), text));
    FUZZ_CHECK(key.ID().size() <= text.size() && key.Code().size() <= key.ID().size());
    return 0;
}
