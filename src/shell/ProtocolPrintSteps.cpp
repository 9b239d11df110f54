/*
 * Carries out the Qt-free printing steps and words their failures as Russian sentences.
 * FetchPrintableProtocol catches any exception of the request and hands it to PrintRequestFailure.
 * ExpandProtocolTemplate refuses a template that did not load, and it turns a template error into
 * a sentence naming the file. Every reason for a failed print starts with PrintFailurePrefix. Only
 * TemplateOpenFailure, which the designer raises, has no prefix.
 */
#include "shell/ProtocolPrintSteps.h"

#include "backend/kestalAPI.h"
#include "shell/ReportDataset.h"
#include "shell/ReportTemplate.h"

namespace {

// The first line of a server's text, if it is short enough for a status line.
std::string ShortText(const std::string &Text)
{
    // When the text has no line break, find_first_of gives npos and substr keeps the whole text.
    std::string line = Text.substr(0, Text.find_first_of("\r\n"));
    // Trailing spaces and dots are dropped, so the caller's own closing dot is never doubled.
    while (!line.empty() && (line.back() == ' ' || line.back() == '.'))
        line.pop_back();
    // Text over 120 characters, or text containing '<' as markup does, answers empty, so the
    // caller leaves the detail out.
    if (line.size() > 120 || line.find('<') != std::string::npos)
        return {};
    return line;
}

std::string FileName(const std::string &Path)
{
    const std::size_t slash = Path.find_last_of("/\\");
    return slash == std::string::npos ? Path : Path.substr(slash + 1);
}

} // namespace

std::string PrintRequestFailure(const std::exception &Failure)
{
    std::string why = PrintFailurePrefix;
    if (const auto *status = dynamic_cast<const EProtocolError *>(&Failure)) {
        if (status->Code == 404)
            return why + "на сервере лиги нет такого протокола.";
        // The body is tried first and the status text second. E.g. code 500 with an HTML body and
        // status text "Internal Server Error" ends in "ошибкой 500 (Internal Server Error).".
        std::string detail = ShortText(status->Body);
        if (detail.empty())
            detail = ShortText(status->StatusText);
        return why + "сервер лиги ответил ошибкой " + std::to_string(status->Code) +
               (detail.empty() ? "" : " (" + detail + ")") + ".";
    }
    if (dynamic_cast<const ESocketError *>(&Failure))
        return why + "нет связи с сервером лиги.";
    if (dynamic_cast<const EJSONError *>(&Failure))
        return why + "сервер лиги прислал вместо протокола не объект JSON.";
    return why + Failure.what() + ".";
}

std::string PrintTemplateFailure(const TTemplateSource &Source)
{
    switch (Source.Status) {
    case TTemplateSource::tsMissing:
        return PrintFailurePrefix + std::string("нет шаблона ") + Source.Path + ".";
    case TTemplateSource::tsUnreadable:
        return PrintFailurePrefix + std::string("не удалось прочитать шаблон ") + Source.Path + ".";
    case TTemplateSource::tsRead:
        break;
    }
    // Reached only for tsRead, which is no failure, so the answer is the empty text.
    return {};
}

std::string TemplateOpenFailure(const TTemplateSource &Source)
{
    if (Source.Status == TTemplateSource::tsMissing)
        return "Нет шаблона протокола " + Source.Path + ".";
    return "Не удалось прочитать шаблон протокола " + Source.Path + ".";
}

bool FetchPrintableProtocol(THttpClient &Http, const std::string &ProtocolID, TReportDataset &Dataset, std::string &Why)
{
    // The data set is emptied first, so a failed request never leaves an earlier protocol's values
    // behind. An answer that is no object appends nothing.
    Dataset.Clear();
    Why.clear();
    try {
        const TJSON answer = RequestObject(Http, PrintableProtocolPath, ProtocolID);
        Dataset.AddMembers(answer);
    } catch (const std::exception &e) {
        Why = PrintRequestFailure(e);
        return false;
    }
    return true;
}

bool ExpandProtocolTemplate(const TTemplateSource &Source, const TReportDataset &Dataset, std::string &Html,
                            std::string &Why)
{
    Html.clear();
    Why.clear();
    // A template that is missing or unreadable fails here, before any parsing, with the sentence
    // PrintTemplateFailure gives for its status.
    if (Source.Status != TTemplateSource::tsRead) {
        Why = PrintTemplateFailure(Source);
        return false;
    }
    try {
        Html = TReportTemplate(Source.Text).Expand(Dataset);
    } catch (const EReportTemplateError &e) {
        // Only the file name is shown, not the full path, e.g. "…ошибка в шаблоне protocol.fr3,
        // <the engine's message>.".
        Why = PrintFailurePrefix + std::string("ошибка в шаблоне ") + FileName(Source.Path) + ", " + e.what() + ".";
        return false;
    }
    return true;
}
