/*
 * The reference editors' decisions that need no window: building and splitting full names,
 * trimming blanks, reading the photo storage's reply, choosing a picture's content type, and
 * building a statistics address. Blanks are only space, tab, carriage return and line feed.
 */
#include "references/ReferenceRules.h"

#include <algorithm>
#include <cctype>

#include "backend/kestalJSON.h"

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

std::string FullName(const std::string &Family, const std::string &Given, const std::string &Patronymic)
{
    // Empty parts still get their blanks: "Smith", "" and "" give "Smith" followed by two blanks.
    return Family + " " + Given + " " + Patronymic;
}

std::array<std::optional<std::string>, 3> ParseFullName(const std::string &Value)
{
    std::array<std::optional<std::string>, 3> parts;
    std::size_t part = 0;
    std::size_t at = 0;
    // Each pass skips a run of blanks, then takes one word. The loop stops after three words or at
    // the end of the text. For example, "  Ivanov   Ivan" gives "Ivanov", "Ivan" and nullopt.
    while (part < parts.size()) {
        while (at < Value.size() && IsBlank(Value[at]))
            ++at;
        if (at >= Value.size())
            break;
        const std::size_t start = at;
        while (at < Value.size() && !IsBlank(Value[at]))
            ++at;
        parts[part++] = Value.substr(start, at - start);
    }
    return parts;
}

std::string TrimBlanks(const std::string &Value)
{
    std::size_t begin = 0;
    std::size_t end = Value.size();
    // A value made only of blanks comes back empty.
    while (begin < end && IsBlank(Value[begin]))
        ++begin;
    while (end > begin && IsBlank(Value[end - 1]))
        --end;
    return Value.substr(begin, end - begin);
}

std::string StorageIDFromAnswer(const std::string &Answer)
{
    const TJSON answer = ParseJSON(Answer);
    const TJSON &elements = JSONAsArray(answer);
    // An empty array is an error, because no stored file exists that the record could point at.
    if (elements.empty())
        throw EJSONError("The photo storage named no stored file");
    std::string id;
    // Each element overwrites id, so the last element's "ID" is the one returned.
    for (const TJSON &element : elements)
        id = JSONValueText(JSONMember(JSONAsObject(element), "ID"));
    return id;
}

std::string PictureContentType(const std::string &FileName)
{
    std::string extension;
    // Only the text after the last dot counts, compared in lower case. "photo.JPG" gives
    // "image/jpeg", and a name with no dot gives octet-stream.
    if (const std::size_t dot = FileName.rfind('.'); dot != std::string::npos)
        extension = FileName.substr(dot + 1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == "jpg" || extension == "jpeg")
        return "image/jpeg";
    if (extension == "png")
        return "image/png";
    if (extension == "gif")
        return "image/gif";
    if (extension == "bmp")
        return "image/bmp";
    return "application/octet-stream";
}

std::string StatisticsAddress(const std::string &Host, const std::string &Kind, const std::string &ID)
{
    std::string host = TrimBlanks(Host);
    // Every trailing slash is removed, so a host ending in "//" loses both. A host made only of
    // blanks and slashes ends up empty, and so does the address.
    while (!host.empty() && host.back() == '/')
        host.pop_back();
    if (host.empty())
        return {};
    return host + "/hockey/stats.php?r=" + Kind + "/" + ID;
}
