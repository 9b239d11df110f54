#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "server/Api.h"
#include "server/Database.h"
#include "server/Demo.h"
#include "server/HttpError.h"
#include "server/HttpServer.h"
#include "server/Options.h"
#include "server/Tls.h"

using namespace hockeys::server;

namespace {

const char *const AuthorizationValue = "Bauer Qw7Lp2-hrtne_vbcz4";

void Answer(httplib::Response &res, const Reply &reply)
{
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType);
    // A refused body may still be coming: the client must not send the next request behind it.
    const Connection *conn = HttpServer::Current();
    if (conn && !conn->Reusable())
        res.set_header("Connection", "close");
}

void Configure(HttpServer &svr, Api &api)
{
    svr.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        if (req.get_header_value("Authorization") != AuthorizationValue) {
            Answer(res, {401, "Нет доступа: нужен заголовок Authorization с ключом лиги", "text/plain; charset=utf-8"});
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    svr.Get(".*", [&api](const httplib::Request &req, httplib::Response &res) { Answer(res, api.Handle(req)); });
    // Bodies are read here, under their bounds, never by the library on its own.
    const auto withBody = [&api](const httplib::Request &req, httplib::Response &res,
                                 const httplib::ContentReader &reader) {
        Reply reply;
        try {
            reply = api.Handle(req, ReadBody(req, reader, MaxJsonBytes, MaxUploadBytes));
        } catch (const HttpError &e) {
            reply = {e.status, e.what(), "text/plain; charset=utf-8"};
        }
        Answer(res, reply);
    };
    svr.Put(".*", withBody);
    svr.Post(".*", withBody);
    svr.Delete(".*", withBody);
    svr.Patch(".*", withBody);
    // Refusals made by the library itself (bad request line, unknown method) still get a text to show.
    svr.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        std::string text = "Ошибка запроса";
        if (res.status == 413)
            text = "Слишком большой запрос";
        else if (res.status == 404)
            text = "Не найдено";
        else if (res.status == 405)
            text = "Метод не поддерживается";
        res.set_content(text, "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    }));
    // Each request is timed from its own first byte, also one the library refuses by itself.
    svr.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        const Connection *conn = HttpServer::Current();
        const auto ms = conn ? std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                     conn->RequestStart())
                                   .count()
                             : 0;
        std::fprintf(stderr, "%s %s %d %lld ms\n", req.method.c_str(),
                     (req.target.empty() ? req.path : req.target).c_str(), res.status, static_cast<long long>(ms));
    });
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    try {
        options = ParseOptions(argc, argv);
    } catch (const std::exception &e) {
        std::cerr << "hockeys-server: " << e.what() << "\n\n" << UsageText;
        return 2;
    }
    if (options.help) {
        std::cout << UsageText;
        return 0;
    }

    // SIGTERM and SIGINT end the server cleanly from a thread of their own; broken client
    // connections must not kill it.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    try {
        // A certificate that cannot be used stops the start before anything is written.
        std::shared_ptr<TlsContext> tls;
        if (!options.tlsCert.empty())
            tls = std::make_shared<TlsContext>(options.tlsCert, options.tlsKey);
        const std::unique_ptr<Database> db = OpenDatabase(options.db);
        // A PostgreSQL address may hold a password: it is not repeated in the log.
        if (options.demo && FillDemoLeague(*db))
            std::cerr << "demo league created in "
                      << (IsPostgresAddress(options.db) ? std::string("the PostgreSQL database") : options.db) << "\n";
        Api api(*db, options.storage);
        HttpServer svr;
        Configure(svr, api);
        if (tls)
            svr.UseTls(tls);
        else if (!IsLoopbackHost(options.host))
            std::cerr << "hockeys-server: warning: plain HTTP on " << options.host
                      << ", which is no loopback address: the league's key and data cross the network readable by "
                         "anyone. Serve HTTPS with --tls-cert and --tls-key, or only behind a proxy that does.\n";

        int port = options.port;
        if (port == 0)
            port = svr.bind_to_any_port(options.host);
        else if (!svr.bind_to_port(options.host, port))
            port = -1;
        if (port <= 0) {
            std::cerr << "hockeys-server: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        std::cout << "listening on " << options.host << ":" << port << std::endl;

        std::thread stopper([&svr, stopSignals] {
            int sig = 0;
            sigwait(&stopSignals, &sig);
            // A signal that comes before the listening loop has begun would find nothing to
            // stop, and the loop would then run for ever: ask again until the process ends.
            for (;;) {
                svr.Shutdown();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        stopper.detach();
        svr.listen_after_bind();
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "hockeys-server: " << e.what() << "\n";
        return 1;
    }
}
