#pragma once

// What the program shows when something fails: the texts of the API error window (a failed
// backend request) and the treatment of any other error that no code caught (the application-wide
// handler of the shell). Knows no window.

#include <stdexcept>
#include <string>

class THttpClient;

// A date or time that could not be converted. Such errors come from values typed into or shown
// by date and time controls; the program ignores them where they escape, as it always has.
class EDateTimeConversionError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

enum class TUncaughtAction
{
    Ignore,                 // a date or time conversion error
    Show,                   // a plain message box with the message
    CloseConnectionAndShow, // a socket error: the shared client's connection is dropped first
};

TUncaughtAction ClassifyUncaught(const std::exception &Error);
// The text of the message box: the error's message; for a refused request also the backend's
// explanation, which says far more to the user than "404 Not Found".
std::string UncaughtMessage(const std::exception &Error);
// For anything thrown that is not a std::exception.
inline constexpr const char *UnknownErrorMessage = "Неизвестная ошибка";

// The texts of the API error window.
struct TApplicationErrorTexts
{
    std::string Message;     // "Ошибка в API", or Extra when given
    std::string Error;       // the "Ответ" tab's text
    std::string RequestLine; // "<method> <address>" of the last request, "&" as typed
    std::string AnswerLine;  // "<status code> <status text>" of the last answer
    std::string RequestText; // the last JSON body sent, indented
};

inline constexpr const char *ApiErrorMessage = "Ошибка в API";

TApplicationErrorTexts ApplicationErrorTexts(const std::string &Error, const std::string &Extra,
                                             const THttpClient &Http);

// The path and query of an address ("http://h:8080/apiv1/x?y" -> "/apiv1/x?y"): the loading
// window's second line.
std::string UrlPathAndQuery(const std::string &URL);
