// The texts the live game reads: an event record as it comes back from game.bin (the row's time
// and action, the record sent again), and the backend's answer to it (the messages, their tags,
// the answer rows). The input is the event text, a NUL byte, and the answer's body.
//
// Promised whatever the texts: the quick reading of "time" and "action" gives what a full parse
// and two lookups give; the only failures are JSON's own errors; and the list the secretary sees
// after the answer is the list a resume rebuilds from the file.

#include "FuzzTarget.h"

#include "backend/kestalAPI.h"
#include "game/EventList.h"
#include "game/GameFile.h"

#include <filesystem>

namespace {

class TAnswerTransport : public HttpTransport
{
  public:
    explicit TAnswerTransport(std::string body) : FBody(std::move(body)) {}
    THttpResponse send(const THttpRequest &) override { return {200, "OK", FBody}; }

  private:
    std::string FBody;
};

// "time" and "action" the long way: the whole text parsed, then looked up.
bool FullParse(const std::string &text, std::uint32_t &time, std::string &action)
{
    if (JSONNestingDepth(text) > JSONMaxDepth)
        return false;
    const TJSON j = TJSON::parse(text, nullptr, false);
    if (!j.is_object())
        return false;
    const TJSON *t = JSONFindMember(j, "time");
    const TJSON *a = JSONFindMember(j, "action");
    if (!t || !a || !a->is_string())
        return false;
    if (t->is_number_unsigned())
        time = static_cast<std::uint32_t>(t->get<std::uint64_t>());
    else if (t->is_number_integer())
        time = static_cast<std::uint32_t>(t->get<std::int64_t>());
    else
        return false;
    action = a->get<std::string>();
    return true;
}

struct TRowView
{
    std::string Number, DateTime, Event;
    int ActionIcon;
    std::uint32_t Block;
    TRowGroup Group;
    bool operator==(const TRowView &) const = default;
};

std::vector<TRowView> View(const TEventList &list)
{
    std::vector<TRowView> rows;
    for (const TEventRow &r : list.Rows())
        rows.push_back({r.Number, r.DateTime, r.Event, r.ActionIcon, r.Block, r.Group});
    return rows;
}

} // namespace

HOCKEYS_FUZZ_ENTRY(FuzzEventTexts)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    const auto nul = input.find('\0');
    // What the file gives back: its texts pass through UTF-16, which mends broken UTF-8.
    const std::string event = Utf16leToUtf8(Utf8ToUtf16le(input.substr(0, nul)));
    const std::string answer = nul == std::string::npos ? std::string() : input.substr(nul + 1);

    std::uint32_t time = 7, fullTime = 0;
    std::string action = "x", fullAction;
    const bool quick = GetPrimaryDataAsVariables(event, time, action);
    const bool full = FullParse(event, fullTime, fullAction);
    FUZZ_CHECK(quick == full);
    if (quick)
        FUZZ_CHECK(time == fullTime && action == fullAction);
    else
        FUZZ_CHECK(time == 0 && action.empty());
    int icon = -2;
    const std::string primary = GetPrimaryData(event, icon);
    FUZZ_CHECK(primary == TGameLogic::SecondsToMinSec(time) + "\r\n" + action);
    FUZZ_CHECK(icon == ActionIconOf(action));

    // Tags: nothing between "<" and a later ">" survives, and a second pass changes nothing.
    const std::string clean = RemoveTags(answer);
    const auto open = clean.find('<');
    FUZZ_CHECK(open == std::string::npos || clean.find('>', open) == std::string::npos);
    FUZZ_CHECK(RemoveTags(clean) == clean);

    // The event registered, sent, answered; then the same file resumed.
    const std::string path = fuzz::ScratchFolder() + "/events.bin";
    std::filesystem::remove(path);
    TGameRecord r{};
    std::vector<TRowView> live;
    {
        auto file = TGameFile::Create(path, r);
        TAnswerTransport transport(answer);
        THttpClient http(transport);
        http.BaseAddress = "http://backend/";
        TEventList list(*file, http);
        const std::string guid = "{00000000-0000-4000-8000-000000000001}";
        list.AppendEvent(guid, event);
        try {
            list.UploadLast();
        } catch (const EJSONError &) {
            FUZZ_CHECK(!TJSON::parse(event, nullptr, false).is_object() || JSONNestingDepth(event) > JSONMaxDepth);
        }
        FUZZ_CHECK(!list.InUpload);
        FUZZ_CHECK(list.Count() >= 1);
        live = View(list);
    }
    TGameRecord again{};
    auto file = TGameFile::Open(path, again);
    TAnswerTransport none("");
    THttpClient http(none);
    TEventList resumed(*file, http);
    resumed.LoadFromFile();
    FUZZ_CHECK(View(resumed) == live);
    return 0;
}
