#pragma once

// The one seam between the REST client and the network. The client builds every address, header
// and body itself; a transport only carries the exchange. The program's transport is
// QtHttpTransport (backend/QtHttpTransport.h); tests use a real server on loopback.

#include <stdexcept>
#include <string>
#include <vector>

struct THttpHeader
{
    std::string Name;
    std::string Value;
};
using THttpHeaders = std::vector<THttpHeader>;

// One part of a multipart/form-data body.
struct THttpPart
{
    std::string Name;
    std::string FileName;
    std::string ContentType;
    std::string Data;
};

struct THttpRequest
{
    std::string Method;      // "GET", "PUT", "DELETE", "POST"
    std::string URL;         // full address, sent as given (the client escapes nothing)
    THttpHeaders Headers;    // in sending order
    std::string Body;        // bytes; empty for GET/DELETE
    std::string ContentType; // e.g. "application/json; charset=utf-8"; empty when there is no body
    std::vector<THttpPart> Parts; // when not empty: a multipart body (Body and ContentType unused)
};

struct THttpResponse
{
    int StatusCode = 0;
    std::string StatusText; // the reason phrase, e.g. "Not Found"
    std::string Body;
};

// The connection could not be made or broke. The text is the transport's own description.
class ESocketError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The backend answered with a status outside 2xx. Raised by the client, never by a transport.
class EProtocolError : public std::runtime_error
{
public:
    EProtocolError(int Code, std::string Body, std::string StatusText = {});
    int Code;
    std::string Body;
    std::string StatusText;
};

class HttpTransport
{
public:
    virtual ~HttpTransport() = default;
    // Sends one request and returns the answer whatever its status. Throws ESocketError when no
    // answer could be had. Blocking for the caller; a second call made while one waits (from an
    // event processed meanwhile) is served after it, never at the same time.
    virtual THttpResponse send(const THttpRequest &Request) = 0;
    // Drops the connection; the next request opens a new one. Safe to call at any time.
    virtual void close() {}
};
