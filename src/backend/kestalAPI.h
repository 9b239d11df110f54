#pragma once

// The REST client: every exchange with the league backend goes through here.
//
// How to use it
//   #include "backend/kestalAPI.h"           // pulls in kestalJSON.h, kestalRecords.h, HttpTransport.h
//   QtHttpTransport transport;                // the program's transport (backend/QtHttpTransport.h),
//                                             // or any HttpTransport
//   THttpClient http(transport);              // not owning; one shared client for the whole run
//   http.BaseAddress = "http://host/";        // literal prefix of every address, ends in "/"
//   http.OnParseErrors = [](const std::string &Error, const std::string &Extra) { ... };
//   TJSON protocol = RequestObject(http, "apiv1/protocols", id);
//   std::string answer;
//   RequestPut(http, "", event, "", "hockey-match/action", false, answer);   // quiet
//   TJSON messages = ParseJSON(answer);
//
// How errors arrive
//   - A status outside 2xx becomes EProtocolError{Code, Body, StatusText}.
//   - No connection / broken connection: ESocketError (text from the transport).
//   - An answer that is not JSON or not of the kind asked for: EJSONError (or a subclass).
//   RequestList raises nothing: it shows protocol and socket errors through http.OnParseErrors
//   (answer body / error text, no extra text) and closes the connection on any other failure.
//   Every other operation raises to its caller. RequestEntryToControls reports a field that cannot
//   be loaded through OnParseErrors (record as indented JSON, "Failed to assign to <class> for
//   <field>") and carries on with the next field.
//   After any request, LastMethod/LastURL/LastStatusCode/LastStatusText and RequestText describe
//   the exchange for the error window.

#include <chrono>
#include <functional>
#include <string>

#include "backend/HttpTransport.h"
#include "backend/kestalJSON.h"
#include "backend/kestalRecords.h"
#include "framework/EntryRecordClass.h"

// The scheme word is "Bauer", as the backend expects.
inline constexpr const char *KestalAuthorization = "Bauer Qw7Lp2-hrtne_vbcz4";
inline constexpr const char *KestalAccept = "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8";
inline constexpr const char *KestalJSONContentType = "application/json; charset=utf-8";

class THttpClient
{
  public:
    explicit THttpClient(HttpTransport &Transport);
    THttpClient(const THttpClient &) = delete;
    THttpClient &operator=(const THttpClient &) = delete;

    std::string BaseAddress;

    // Custom headers stay on the client until the next operation that clears them.
    const THttpHeaders &CustomHeaders() const { return FCustomHeaders; }
    void ClearCustomHeaders() { FCustomHeaders.clear(); }
    // Replaces a header of that name (case-insensitive) or appends it.
    void SetCustomHeader(const std::string &Name, const std::string &Value);

    // 1 while a quiet request runs: the loading indicator stays hidden.
    int Quiet = 0;

    // The last exchange, for the error window.
    std::string LastMethod;
    std::string LastURL; // also the request in progress while one waits
    int LastStatusCode = 0;
    std::string LastStatusText;
    // Indented text of the last body sent by RequestPut; overwritten by each, never cleared.
    std::string RequestText;

    // Observers supplied by the shell; each may be empty.
    // Begin/end of a piece of work (nested requests announce once); the argument is the quiet mark.
    std::function<void(bool Quiet)> OnWorkBegin;
    std::function<void(bool Quiet)> OnWorkEnd;
    // Shows a backend failure (the main window's ParseErrors).
    std::function<void(const std::string &ErrorMessage, const std::string &ExtraErrorInfo)> OnParseErrors;
    // Processes pending window events; called through ProcessMessages(), at most once per interval.
    std::function<void()> OnProcessMessages;
    std::chrono::milliseconds ProcessMessagesInterval{15};

    // Calls OnProcessMessages when at least ProcessMessagesInterval passed since it last did.
    void ProcessMessages();
    // Reports through OnParseErrors when set.
    void ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) const;

    // One request with the fixed Accept header and the current custom headers. Records the last
    // method, address and status; raises EProtocolError on a status outside 2xx, ESocketError when
    // the transport fails. Announces work around it.
    THttpResponse Execute(const std::string &Method, const std::string &URL, const std::string &Body = {},
                          const std::string &ContentType = {}, const std::vector<THttpPart> &Parts = {});
    // Drops the connection (after failures).
    void CloseConnection();

    // Announces begin/end of work around a scope; nested scopes announce once.
    class TWorkScope
    {
      public:
        explicit TWorkScope(THttpClient &Client);
        ~TWorkScope();
        TWorkScope(const TWorkScope &) = delete;
        TWorkScope &operator=(const TWorkScope &) = delete;

      private:
        THttpClient &FClient;
    };

  private:
    HttpTransport &FTransport;
    THttpHeaders FCustomHeaders;
    int FWorkDepth = 0;
    std::chrono::steady_clock::time_point FLastProcessed{};
};

// GET B + Path + "/" + ID; the answer must be a JSON object.
TJSON RequestObject(THttpClient &http, const std::string &Path, const std::string &ID);
// DELETE B + "apiv1/" + CollectionName + "/" + ID; true when accepted (failures raise).
bool RequestDelete(THttpClient &http, const std::string &CollectionName, const std::string &ID);
// GET B + "apiv1/" + CollectionName + "?" + filters + "&" + orders, poured into Target. Limit < 0
// asks for at most -Limit rows. MapMethod formats row values (empty: plain text). Raises nothing.
void RequestList(THttpClient &http, TRowTarget &Target, const std::string &CollectionName, int Limit,
                 const std::string &Columns, const std::string &Filters = {}, const std::string &OrderBy = {},
                 const TMapMethod &MapMethod = {});
// Reads one record and pours it into one list row by the row rules. False when the row left its
// list while the record was on its way (the row is then left alone, and so must the caller).
bool RequestEntryInto(THttpClient &http, TListRow &Target, const std::string &CollectionName,
                      const TMapMethod &MapMethod, const std::string &Columns, const std::string &ID);
// PUT compact Body to B + Prefix + Path (+ "/" + ID when ID is not empty), with the custom headers
// the previous request left. Answer: Unquote of the answer text, or ID when ID is not empty.
// Loud false sets the quiet mark for the request. A protocol error closes the connection and is
// raised again with the same code and body. Authorization is added only if no header carries it.
void RequestPut(THttpClient &http, const std::string &Path, const TJSON &Body, const std::string &ID,
                const std::string &Prefix, bool Loud, std::string &Answer);
// Reads the record and sets each bound object from its member; a field that fails is reported
// and the next one tried. A failing read raises.
void RequestEntryToControls(THttpClient &http, const std::string &CollectionName, const std::string &ID,
                            const TFormDefinitions &FormDefinitions);
// The JSON object of the bindings (in order, nullopt values left out), as it would be sent.
TJSON BuildControlsObject(const TFormDefinitions &FormDefinitions);
// Sends BuildControlsObject with RequestPut(CollectionName, object, ID, "apiv1/", false, NewID).
void RequestSaveControls(THttpClient &http, const std::string &CollectionName, const std::string &ID,
                         std::string &NewID, const TFormDefinitions &FormDefinitions);
// POST of one file as the multipart part FieldName to B + Path, with the custom headers the
// previous request left (Authorization added if missing); returns the answer text. Failures raise.
std::string RequestUpload(THttpClient &http, const std::string &Path, const std::string &FieldName,
                          const std::string &FileName, const std::string &ContentType, const std::string &Data);
