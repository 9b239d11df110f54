/*
 * Sends the backend's REST exchanges through an HttpTransport and turns the answers into JSON,
 * list rows and form controls. Execute puts the Accept header first and the custom headers after
 * it, records the exchange in the Last* fields, and throws EProtocolError for any status outside
 * 2xx. TWorkScope counts nested work so the begin and end callbacks fire once per outermost
 * request. The Request* functions set the Authorization header first and build each address from
 * BaseAddress. RequestList reports failures through ParseErrors and returns, while RequestObject,
 * RequestPut and RequestUpload let them propagate.
 */
#include "backend/kestalAPI.h"

#include <algorithm>
#include <cctype>

// The message is the code, then the reason phrase if there is one: "404 Not Found", or just "500"
// when StatusText is empty.
EProtocolError::EProtocolError(int Code, std::string Body, std::string StatusText)
    : std::runtime_error(std::to_string(Code) + (StatusText.empty() ? std::string() : " " + StatusText)), Code(Code),
      Body(std::move(Body)), StatusText(std::move(StatusText))
{
}

THttpClient::THttpClient(HttpTransport &Transport) : FTransport(Transport) {}

void THttpClient::SetCustomHeader(const std::string &Name, const std::string &Value)
{
    // Header names match without regard to case, so "Columns" replaces "columns" in place; the
    // header keeps its first spelling and its sending position.
    auto same = [&](const THttpHeader &h) {
        return std::equal(h.Name.begin(), h.Name.end(), Name.begin(), Name.end(), [](char a, char b) {
            return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        });
    };
    auto it = std::find_if(FCustomHeaders.begin(), FCustomHeaders.end(), same);
    if (it != FCustomHeaders.end())
        it->Value = Value;
    else
        FCustomHeaders.push_back({Name, Value});
}

void THttpClient::ProcessMessages()
{
    if (!OnProcessMessages)
        return;
    const auto now = std::chrono::steady_clock::now();
    // The first call always runs, because the stored time starts as the default time point; later
    // calls run only once ProcessMessagesInterval has passed since the last one that ran.
    if (FLastProcessed != std::chrono::steady_clock::time_point{} && now - FLastProcessed < ProcessMessagesInterval)
        return;
    FLastProcessed = now;
    OnProcessMessages();
}

void THttpClient::ParseErrors(const std::string &ErrorMessage, const std::string &ExtraErrorInfo) const
{
    if (OnParseErrors)
        OnParseErrors(ErrorMessage, ExtraErrorInfo);
}

THttpResponse THttpClient::Execute(const std::string &Method, const std::string &URL, const std::string &Body,
                                   const std::string &ContentType, const std::vector<THttpPart> &Parts)
{
    THttpRequest request;
    request.Method = Method;
    request.URL = URL;
    request.Headers.push_back({"Accept", KestalAccept});
    request.Headers.insert(request.Headers.end(), FCustomHeaders.begin(), FCustomHeaders.end());
    request.Body = Body;
    request.ContentType = ContentType;
    request.Parts = Parts;

    // Opened before send so OnWorkBegin fires before the caller starts waiting.
    TWorkScope work(*this);
    LastMethod = Method;
    LastURL = URL;
    THttpResponse response;
    try {
        response = FTransport.send(request);
    } catch (const ESocketError &) {
        LastMethod = Method;
        LastURL = URL;
        LastStatusCode = 0;
        LastStatusText.clear();
        throw;
    }
    // A request made while this one waited may have overwritten these; the error window must
    // describe the exchange whose failure it shows.
    LastMethod = Method;
    LastURL = URL;
    LastStatusCode = response.StatusCode;
    LastStatusText = response.StatusText;
    // 1xx and 3xx also throw; the exception carries the body so callers can show the backend's own
    // message.
    if (response.StatusCode < 200 || response.StatusCode > 299)
        throw EProtocolError(response.StatusCode, response.Body, response.StatusText);
    return response;
}

void THttpClient::CloseConnection()
{
    FTransport.close();
}

THttpClient::TWorkScope::TWorkScope(THttpClient &Client) : FClient(Client)
{
    // Only the outermost scope calls OnWorkBegin. RequestObject's scope wraps Execute's own, and
    // the inner one only counts. Quiet is passed as a flag: any value other than zero means quiet.
    if (FClient.FWorkDepth++ == 0 && FClient.OnWorkBegin)
        FClient.OnWorkBegin(FClient.Quiet != 0);
}

THttpClient::TWorkScope::~TWorkScope()
{
    // Mirrors the constructor: only the scope that brings the depth back to zero calls OnWorkEnd.
    if (--FClient.FWorkDepth == 0 && FClient.OnWorkEnd) {
        try {
            FClient.OnWorkEnd(FClient.Quiet != 0);
        } catch (...) {
            // Hiding the loading window must not turn a finished request into a crash.
        }
    }
}

namespace {
void Authorize(THttpClient &http)
{
    // Clearing first drops the array, limit and columns headers a previous RequestList left, so
    // they do not go out with this request.
    http.ClearCustomHeaders();
    http.SetCustomHeader("Authorization", KestalAuthorization);
}

// Writes go out with the headers the previous request left. Should nothing have been read yet in
// this run, the backend would refuse the write for want of the token, so add it then (and only then).
void EnsureAuthorization(THttpClient &http)
{
    // Unlike SetCustomHeader, this matches only the exact spelling "Authorization".
    for (const THttpHeader &h : http.CustomHeaders())
        if (h.Name == "Authorization")
            return;
    http.SetCustomHeader("Authorization", KestalAuthorization);
}

// "k=v,k2=v2" -> "&<name>[k]=v&<name>[k2]=v2", put in as written.
std::string QueryPart(const std::string &List, const char *name)
{
    std::string part;
    const int count = CountItems(List, ',');
    for (int i = 1; i <= count; ++i) {
        const std::string item = GetItem(List, i, ',');
        // An example with name "filters": "a=1,b=2" gives "&filters[a]=1&filters[b]=2". An item
        // without '=' such as "k" gives "&filters[k]=", because GetItem past the end returns empty
        // text. An empty list gives an empty string.
        part += std::string("&") + name + "[" + GetItem(item, 1, '=') + "]=" + GetItem(item, 2, '=');
    }
    return part;
}
} // namespace

TJSON RequestObject(THttpClient &http, const std::string &Path, const std::string &ID)
{
    Authorize(http);
    THttpClient::TWorkScope work(http);
    const THttpResponse response = http.Execute("GET", http.BaseAddress + Path + "/" + ID);
    TJSON answer = ParseJSON(response.Body);
    JSONAsObject(answer);
    return answer;
}

bool RequestDelete(THttpClient &http, const std::string &CollectionName, const std::string &ID)
{
    Authorize(http);
    THttpClient::TWorkScope work(http);
    http.Execute("DELETE", http.BaseAddress + "apiv1/" + CollectionName + "/" + ID);
    return true;
}

void RequestList(THttpClient &http, TRowTarget &Target, const std::string &CollectionName, int Limit,
                 const std::string &Columns, const std::string &Filters, const std::string &OrderBy,
                 const TMapMethod &MapMethod)
{
    Authorize(http);
    http.SetCustomHeader("array", Columns);
    // Only a negative Limit sends the header, with its sign dropped: -50 sends "50". Zero or a
    // positive value sends none.
    if (Limit < 0)
        http.SetCustomHeader("limit", std::to_string(-static_cast<long long>(Limit)));
    http.SetCustomHeader("columns", Columns);
    // With no filters and no ordering the address still ends in "?&", for example
    // "apiv1/persons?&".
    const std::string url = http.BaseAddress + "apiv1/" + CollectionName + "?" + QueryPart(Filters, "filters") + "&" +
                            QueryPart(OrderBy, "orderBy");

    THttpClient::TWorkScope work(http);
    // The load begins with its request: should another load into the same target begin while
    // this one waits for its answer, that answer is stale and is dropped.
    const unsigned load = Target.BeginLoad();
    // No failure leaves this function. A refusal shows the backend's body. A broken connection is
    // dropped and its text shown. Any other error, such as an answer that is not JSON, only drops
    // the connection.
    try {
        const THttpResponse response = http.Execute("GET", url);
        const TJSON answer = ParseJSON(response.Body);
        FillFromJSONArray(
            answer, Target, Columns, MapMethod, [&http] { http.ProcessMessages(); }, load);
    } catch (const EProtocolError &e) {
        http.ParseErrors(e.Body, {});
    } catch (const ESocketError &e) {
        http.CloseConnection();
        http.ParseErrors(e.what(), {});
    } catch (const std::exception &) {
        // An answer we cannot use: the list keeps what it got, and the connection is dropped.
        http.CloseConnection();
    }
}

bool RequestEntryInto(THttpClient &http, TListRow &Target, const std::string &CollectionName,
                      const TMapMethod &MapMethod, const std::string &Columns, const std::string &ID)
{
    const TJSON record = RequestObject(http, "apiv1/" + CollectionName, ID);
    // Checked after the answer arrives, because the row may be gone while the request waited;
    // nothing is assigned then.
    if (Target.IsGone())
        return false;
    AssignJSONValue(record, Target, Columns, MapMethod);
    return true;
}

void RequestPut(THttpClient &http, const std::string &Path, const TJSON &Body, const std::string &ID,
                const std::string &Prefix, bool Loud, std::string &Answer)
{
    const std::string body = JSONCompact(Body);
    http.RequestText = JSONIndented(Body);

    // Restores the caller's Quiet value on every exit, including when Execute throws.
    struct QuietGuard
    {
        THttpClient &http;
        int previous;
        ~QuietGuard() { http.Quiet = previous; }
    } quiet{http, http.Quiet};
    if (!Loud)
        http.Quiet = 1;

    EnsureAuthorization(http);
    const std::string url = http.BaseAddress + Prefix + Path + (ID.empty() ? std::string() : "/" + ID);
    THttpResponse response;
    try {
        response = http.Execute("PUT", url, body, KestalJSONContentType);
    } catch (const EProtocolError &e) {
        // A refusal also drops the connection before it is thrown again; socket errors pass
        // through untouched.
        http.CloseConnection();
        throw EProtocolError(e.Code, e.Body, e.StatusText);
    }
    // With no ID the answer is the server's body without its quotes, the new record's ID; with an
    // ID given, Answer is that ID whatever the body says.
    Answer = Unquote(response.Body);
    if (!ID.empty())
        Answer = ID;
}

void RequestEntryToControls(THttpClient &http, const std::string &CollectionName, const std::string &ID,
                            const TFormDefinitions &FormDefinitions)
{
    const TJSON record = RequestObject(http, "apiv1/" + CollectionName, ID);
    for (const TFormDefinition &binding : FormDefinitions) {
        // Each binding fails on its own: it is reported with the whole record, and the remaining
        // bindings are still filled.
        try {
            if (!binding.Object)
                throw EJSONError("Nothing bound to \"" + binding.Name + "\"");
            binding.Object->SetFromJSON(JSONMember(record, binding.Name));
        } catch (const std::exception &) {
            const std::string className = binding.Object ? binding.Object->ClassName() : std::string();
            http.ParseErrors(JSONIndented(record), "Failed to assign to " + className + " for " + binding.Name);
        }
    }
}

TJSON BuildControlsObject(const TFormDefinitions &FormDefinitions)
{
    TJSON object = TJSON::object();
    for (const TFormDefinition &binding : FormDefinitions) {
        if (!binding.Object)
            continue;
        // Bindings with no object, or whose control gives no value, are left out of the body; if a
        // name appears twice, the later binding's value replaces the earlier one.
        if (std::optional<TJSON> value = binding.Object->GetToJSON())
            object[binding.Name] = std::move(*value);
    }
    return object;
}

void RequestSaveControls(THttpClient &http, const std::string &CollectionName, const std::string &ID,
                         std::string &NewID, const TFormDefinitions &FormDefinitions)
{
    RequestPut(http, CollectionName, BuildControlsObject(FormDefinitions), ID, "apiv1/", false, NewID);
}

std::string RequestUpload(THttpClient &http, const std::string &Path, const std::string &FieldName,
                          const std::string &FileName, const std::string &ContentType, const std::string &Data)
{
    // Keeps the headers of the previous request, adding only the token if none is there; errors
    // reach the caller, and the raw body is returned unparsed.
    EnsureAuthorization(http);
    THttpClient::TWorkScope work(http);
    return http.Execute("POST", http.BaseAddress + Path, {}, {}, {{FieldName, FileName, ContentType, Data}}).Body;
}
