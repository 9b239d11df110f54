/*
 * Builds the server's OpenSSL context from a PEM certificate chain and private key, turning every
 * OpenSSL failure into a std::runtime_error that carries the text of OpenSSL's error queue, and
 * tells whether a listen host is a loopback one.
 */
#include "server/Tls.h"

#include <openssl/err.h>

#include <stdexcept>

namespace hockeys::server {

namespace {

// Drains the whole OpenSSL error queue so that no old entry is left for a later call, keeping only
// the text of the last entry; an empty queue gives "unknown reason".
std::string OpenSslReason()
{
    std::string reason;
    while (const unsigned long e = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(e, text, sizeof text);
        reason = text; // the last one is the nearest to the call
    }
    return reason.empty() ? "unknown reason" : reason;
}

} // namespace

TlsContext::TlsContext(const std::string &certificateFile, const std::string &keyFile)
    : FContext(SSL_CTX_new(TLS_server_method()))
{
    if (!FContext)
        throw std::runtime_error("TLS: " + OpenSslReason());
    // Anything older than TLS 1.2 is refused, and renegotiation and compression are off for every
    // connection made from this context.
    SSL_CTX_set_min_proto_version(FContext, TLS1_2_VERSION);
    SSL_CTX_set_options(FContext, SSL_OP_NO_RENEGOTIATION | SSL_OP_NO_COMPRESSION);
    std::string failure;
    if (SSL_CTX_use_certificate_chain_file(FContext, certificateFile.c_str()) != 1)
        failure = "cannot use the certificate " + certificateFile + ": " + OpenSslReason();
    else if (SSL_CTX_use_PrivateKey_file(FContext, keyFile.c_str(), SSL_FILETYPE_PEM) != 1)
        failure = "cannot use the private key " + keyFile + ": " + OpenSslReason();
    else if (SSL_CTX_check_private_key(FContext) != 1)
        failure = "the private key " + keyFile + " does not belong to the certificate " + certificateFile;
    // The three checks stop at the first failure; the context is freed here because a constructor
    // that throws never runs its destructor.
    if (!failure.empty()) {
        SSL_CTX_free(FContext);
        throw std::runtime_error(failure);
    }
}

TlsContext::~TlsContext()
{
    SSL_CTX_free(FContext);
}

bool IsLoopbackHost(const std::string &host)
{
    return host == "localhost" || host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]";
}

} // namespace hockeys::server
