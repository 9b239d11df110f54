/*
 * Decides how an error that no code caught is treated, and builds the texts of the message box and
 * the API error window. ClassifyUncaught and UncaughtMessage look at the exception's concrete type
 * with dynamic_cast. ApplicationErrorTexts reads the HTTP client's last method, address, status
 * and body.
 */
#include "shell/ErrorDisplay.h"

#include "backend/kestalAPI.h"

namespace {
// Strips spaces, tabs, CR and LF from both ends; text made only of these gives an empty string.
std::string Trimmed(const std::string &Text)
{
    const auto first = Text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    const auto last = Text.find_last_not_of(" \t\r\n");
    return Text.substr(first, last - first + 1);
}
} // namespace

TUncaughtAction ClassifyUncaught(const std::exception &Error)
{
    // The types are checked in this order and the first match decides; every other error is shown.
    if (dynamic_cast<const EDateTimeConversionError *>(&Error))
        return TUncaughtAction::Ignore;
    if (dynamic_cast<const ESocketError *>(&Error))
        return TUncaughtAction::CloseConnectionAndShow;
    return TUncaughtAction::Show;
}

std::string UncaughtMessage(const std::exception &Error)
{
    std::string message = Error.what();
    // The backend's body is added after a blank line only for an EProtocolError, and only when the
    // body is not empty after trimming.
    if (const auto *refused = dynamic_cast<const EProtocolError *>(&Error)) {
        const std::string body = Trimmed(refused->Body);
        if (!body.empty())
            message += "\n\n" + body;
    }
    // An empty what() falls back to the generic unknown-error text.
    return message.empty() ? std::string(UnknownErrorMessage) : message;
}

TApplicationErrorTexts ApplicationErrorTexts(const std::string &Error, const std::string &Extra,
                                             const THttpClient &Http)
{
    TApplicationErrorTexts texts;
    texts.Message = Extra.empty() ? std::string(ApiErrorMessage) : Extra;
    texts.Error = Error;
    texts.RequestText = Http.RequestText;
    texts.RequestLine = Http.LastMethod + " " + Http.LastURL;
    // No status at all means the server never answered; "0 " would only puzzle the user.
    texts.AnswerLine = Http.LastStatusCode == 0 ? std::string("Нет ответа от сервера")
                                                : std::to_string(Http.LastStatusCode) + " " + Http.LastStatusText;
    return texts;
}

std::string UrlPathAndQuery(const std::string &URL)
{
    const auto scheme = URL.find("://");
    if (scheme == std::string::npos)
        return URL;
    const auto path = URL.find('/', scheme + 3);
    return path == std::string::npos ? std::string("/") : URL.substr(path);
}
