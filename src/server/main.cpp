#include <httplib.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <iostream>
#include <thread>

#include "server/Api.h"
#include "server/Database.h"
#include "server/Demo.h"
#include "server/Options.h"

using namespace hockeys::server;

namespace {

const char *const AuthorizationValue = "Bauer Qw7Lp2-hrtne_vbcz4";

thread_local std::chrono::steady_clock::time_point RequestStart;

void Configure(httplib::Server &svr, Api &api)
{
    svr.set_payload_max_length(MaxPayloadBytes);
    svr.set_pre_routing_handler([](const httplib::Request &req, httplib::Response &res) {
        RequestStart = std::chrono::steady_clock::now();
        if (req.get_header_value("Authorization") != AuthorizationValue) {
            res.status = 401;
            res.set_content("Нет доступа: нужен заголовок Authorization с ключом лиги", "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    auto handler = [&api](const httplib::Request &req, httplib::Response &res) {
        const Reply reply = api.Handle(req);
        res.status = reply.status;
        res.set_content(reply.body, reply.contentType);
    };
    svr.Get(".*", handler);
    svr.Put(".*", handler);
    svr.Post(".*", handler);
    svr.Delete(".*", handler);
    // Refusals made by the library itself (too large, unknown method) still get a text to show.
    svr.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request &, httplib::Response &res) {
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        std::string text = "Ошибка запроса";
        if (res.status == 413)
            text = "Слишком большой запрос (больше 16 МБ)";
        else if (res.status == 404)
            text = "Не найдено";
        else if (res.status == 405)
            text = "Метод не поддерживается";
        res.set_content(text, "text/plain; charset=utf-8");
        return httplib::Server::HandlerResponse::Handled;
    }));
    svr.set_logger([](const httplib::Request &req, const httplib::Response &res) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                              RequestStart)
                            .count();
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
        Database db(options.db);
        if (options.demo && FillDemoLeague(db))
            std::cerr << "demo league created in " << options.db << "\n";
        Api api(db, options.storage);
        httplib::Server svr;
        Configure(svr, api);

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
            svr.stop();
        });
        stopper.detach();
        svr.listen_after_bind();
        return 0;
    } catch (const std::exception &e) {
        std::cerr << "hockeys-server: " << e.what() << "\n";
        return 1;
    }
}
