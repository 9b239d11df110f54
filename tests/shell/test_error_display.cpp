// What the program shows for a failure: the API error window's texts and the treatment of errors
// no code caught.

#include <gtest/gtest.h>

#include "backend/kestalAPI.h"
#include "shell/ErrorDisplay.h"

namespace {

// The error window only reads what the client recorded; nothing is sent.
class TNoTransport : public HttpTransport
{
  public:
    // Any attempt to send fails at once, so the tests can only pass on what the client already
    // holds.
    THttpResponse send(const THttpRequest &) override { throw ESocketError("not connected"); }
};

TEST(ApplicationErrorTexts, ShowTheLastExchangeWithAmpersandsAsTyped)
{
    TNoTransport transport;
    THttpClient http(transport);
    http.LastMethod = "GET";
    http.LastURL = "http://h/apiv1/persons?&filters[city]=A&B&orderBy[name]=asc";
    http.LastStatusCode = 404;
    http.LastStatusText = "Not Found";
    http.RequestText = "{\n    \"name\": \"x\"\n}";

    // With an empty second argument the window gets the general message; the URL is shown raw,
    // with its & signs unchanged.
    const TApplicationErrorTexts texts = ApplicationErrorTexts("no such collection\n", "", http);
    EXPECT_EQ(texts.Message, "Ошибка в API");
    EXPECT_EQ(texts.Error, "no such collection\n");
    EXPECT_EQ(texts.RequestLine, "GET http://h/apiv1/persons?&filters[city]=A&B&orderBy[name]=asc");
    EXPECT_EQ(texts.AnswerLine, "404 Not Found");
    EXPECT_EQ(texts.RequestText, http.RequestText);

    const TApplicationErrorTexts field =
        ApplicationErrorTexts("{}\n", "Failed to assign to TCheckBox for is_judge", http);
    // A non-empty second argument becomes the message itself.
    EXPECT_EQ(field.Message, "Failed to assign to TCheckBox for is_judge");

    // A server that never answered has no status to show.
    http.LastStatusCode = 0;
    http.LastStatusText.clear();
    // Status 0 means no answer was received, so a fixed text replaces the status line.
    EXPECT_EQ(ApplicationErrorTexts("Connection refused\n", "", http).AnswerLine, "Нет ответа от сервера");
}

TEST(UncaughtErrors, DateErrorsAreIgnoredSocketErrorsDropTheConnectionOthersAreShown)
{
    // Date conversion errors are dropped silently, socket errors also close the connection, and
    // every other kind shown here is displayed.
    EXPECT_EQ(ClassifyUncaught(EDateTimeConversionError("31.02.2024")), TUncaughtAction::Ignore);
    EXPECT_EQ(ClassifyUncaught(ESocketError("Connection refused")), TUncaughtAction::CloseConnectionAndShow);
    EXPECT_EQ(ClassifyUncaught(EProtocolError(404, "no record")), TUncaughtAction::Show);
    EXPECT_EQ(ClassifyUncaught(EJSONConversionError("Cannot convert")), TUncaughtAction::Show);
    EXPECT_EQ(ClassifyUncaught(std::runtime_error("x")), TUncaughtAction::Show);

    EXPECT_EQ(UncaughtMessage(ESocketError("Connection refused")), "Connection refused");
    // The text is trimmed and placed after the status line and a blank line.
    EXPECT_EQ(UncaughtMessage(EProtocolError(404, "  Record 7 not found\n", "Not Found")),
              "404 Not Found\n\nRecord 7 not found");
    EXPECT_EQ(UncaughtMessage(EProtocolError(500, "", "Internal Server Error")), "500 Internal Server Error");
    // An empty message falls back to a fixed text.
    EXPECT_EQ(UncaughtMessage(std::runtime_error("")), "Неизвестная ошибка");
}

TEST(LoadingLine, ShowsThePathAndQueryOfTheAddress)
{
    EXPECT_EQ(UrlPathAndQuery("http://127.0.0.1:8080/apiv1/persons?&filters[a]=1&b"), "/apiv1/persons?&filters[a]=1&b");
    // With no path the result is "/"; an address without a scheme comes back unchanged.
    EXPECT_EQ(UrlPathAndQuery("http://host"), "/");
    EXPECT_EQ(UrlPathAndQuery("apiv1/x"), "apiv1/x");
}

} // namespace
