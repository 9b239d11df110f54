#pragma once
// SelfSigned: a certificate and key for "localhost" and 127.0.0.1, made for one test with the
// openssl command line, valid for a day, removed with the object.
//
//   hockeys::test::SelfSigned tls;
//   ServerProcess server({.tlsCert = tls.certificate(), .tlsKey = tls.key()});
//   client.set_ca_cert_path(tls.certificate()); // trusts exactly this certificate
//
// POSIX and the standard library only, like ServerProcess.h.

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace hockeys::test {

class SelfSigned
{
  public:
    explicit SelfSigned(const std::string &commonName = "localhost")
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "hockeys-tls-XXXXXX").string();
        if (!mkdtemp(tmpl.data()))
            throw std::runtime_error("SelfSigned: cannot create a temp folder");
        FDir = tmpl;
        const std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=" + commonName +
                                    " -addext subjectAltName=DNS:localhost,IP:127.0.0.1 -keyout '" + key() +
                                    "' -out '" + certificate() + "' 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("SelfSigned: openssl failed: " + command);
    }
    ~SelfSigned()
    {
        std::error_code ec;
        std::filesystem::remove_all(FDir, ec);
    }
    SelfSigned(const SelfSigned &) = delete;
    SelfSigned &operator=(const SelfSigned &) = delete;

    std::string certificate() const { return FDir + "/cert.pem"; }
    std::string key() const { return FDir + "/key.pem"; }

  private:
    std::string FDir;
};

} // namespace hockeys::test
