// HTTPS with a certificate made for the test, and the server's word about plain HTTP: answers over
// TLS on a kept connection, no answer to a client that does not trust the certificate or speaks
// plain HTTP to that port, a handshake that never comes holding nobody, an unusable certificate
// stopping the start, and the warning for plain HTTP off loopback.
#include <gtest/gtest.h>

#include <httplib.h>

#include <thread>

#include "server/ApiClient.h"
#include "server/RawClient.h"
#include "server/SelfSigned.h"

using namespace hockeys::test;

namespace {

// A client trusting exactly the test's certificate, on one kept connection.
void Trust(httplib::SSLClient &cli, const SelfSigned &tls)
{
    cli.set_ca_cert_path(tls.certificate().c_str());
    cli.enable_server_certificate_verification(true);
    cli.set_keep_alive(true);
    cli.set_default_headers({{"Authorization", ServerProcess::authorization()}});
    cli.set_connection_timeout(std::chrono::seconds(5));
    cli.set_read_timeout(std::chrono::seconds(5));
}

// Waits a little for a line the server writes to its log.
bool LogHas(const ServerProcess &server, const std::string &text)
{
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (server.log().find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

TEST(Https, RecordsGoBothWaysOverTlsWithASelfSignedCertificate)
{
    SelfSigned tls;
    ServerProcess server({.tlsCert = tls.certificate(), .tlsKey = tls.key()});
    EXPECT_EQ(server.baseUrl().rfind("https://127.0.0.1:", 0), 0u);

    // A stalled handshake holds one worker only: the others answer meanwhile.
    RawClient silent(server.port());

    httplib::SSLClient cli(server.host(), server.port());
    Trust(cli, tls);
    const auto created = cli.Put("/apiv1/teams", R"({"name":"Зашифрованные","city":"Ухта"})", "application/json");
    ASSERT_TRUE(created) << httplib::to_string(created.error());
    ASSERT_EQ(created->status, 200) << created->body;
    const std::string id = json::parse(created->body).get<std::string>();
    // Several requests on the one kept connection, a large answer among them.
    for (int i = 0; i < 5; ++i) {
        const auto read = cli.Get("/apiv1/teams/" + id);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->body, R"({"_ID":")" + id + R"(","name":"Зашифрованные","city":"Ухта"})");
    }
    const std::string big(300 * 1024, 'x');
    ASSERT_EQ(cli.Put("/apiv1/teams/" + id, json{{"note", big}}.dump(), "application/json")->status, 200);
    const auto large = cli.Get("/apiv1/teams?&&", {{"columns", "note"}});
    ASSERT_TRUE(large);
    EXPECT_EQ(large->body, json::array({json::array({big})}).dump());
    const auto refused = cli.Get("/apiv1/teams/" + id, {{"Authorization", "Bauer wrong"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);

    // No trust in the certificate, no exchange; plain HTTP on the TLS port gets no answer.
    httplib::SSLClient stranger(server.host(), server.port());
    stranger.enable_server_certificate_verification(true);
    stranger.set_ca_cert_path("/nonexistent");
    EXPECT_FALSE(stranger.Get("/apiv1/teams/" + id));
    ApiClient plain(server);
    EXPECT_EQ(plain.Get("/apiv1/teams/" + id).status, 0);

    EXPECT_EQ(cli.Get("/apiv1/teams/" + id)->status, 200); // still serving
    EXPECT_FALSE(LogHas(server, "warning"));
}

TEST(Https, AnUnusableCertificateOrKeyStopsTheStart)
{
    SelfSigned tls, other;
    const std::string binary = std::getenv("HOCKEYS_SERVER");
    struct Case
    {
        std::string cert, key, named;
    };
    for (const auto &c : std::vector<Case>{{"/nonexistent/cert.pem", tls.key(), "/nonexistent/cert.pem"},
                                           {tls.certificate(), "/nonexistent/key.pem", "/nonexistent/key.pem"},
                                           {tls.certificate(), other.key(), other.key()},
                                           {tls.key(), tls.key(), tls.key()}}) {
        const std::string command = binary + " --listen 127.0.0.1:0 --db /nonexistent/never.db --tls-cert '" + c.cert +
                                    "' --tls-key '" + c.key + "' 2>&1";
        FILE *p = popen(command.c_str(), "r");
        ASSERT_TRUE(p);
        std::string out;
        char buf[512];
        while (size_t n = fread(buf, 1, sizeof buf, p))
            out.append(buf, n);
        EXPECT_NE(pclose(p), 0) << command;
        EXPECT_NE(out.find(c.named), std::string::npos) << out;
        EXPECT_EQ(out.find("listening on"), std::string::npos) << out;
    }
}

TEST(Https, PlainHttpOffLoopbackIsWarnedAbout)
{
    SelfSigned tls;
    struct Case
    {
        std::string host;
        bool tls;
        bool warned;
    };
    for (const auto &c : std::vector<Case>{{"0.0.0.0", false, true},
                                           {"127.0.0.1", false, false},
                                           {"localhost", false, false},
                                           {"0.0.0.0", true, false}}) {
        ServerOptions o{.listenHost = c.host};
        if (c.tls) {
            o.tlsCert = tls.certificate();
            o.tlsKey = tls.key();
        }
        ServerProcess server(o);
        EXPECT_EQ(server.log().find("warning: plain HTTP on " + c.host) != std::string::npos, c.warned)
            << c.host << " tls " << c.tls << "\n"
            << server.log();
    }
}

} // namespace
