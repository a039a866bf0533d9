// The fight server's process: parses its options, listens, prints the address it listens on, and serves
// until it is interrupted or terminated.
#include <asio/io_context.hpp>
#include <asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "FightOptions.h"
#include "FightServer.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    std::string error;
    const auto options = FightServer::ParseFightOptions(arguments, error);
    if (!options) {
        std::fprintf(stderr, "fight-server: %s\n%s", error.c_str(), FightServer::FightUsage());
        return 2;
    }
    asio::io_context context;
    FightServer::FightServer server(context, *options);
    if (!server.Start()) {
        return 1;
    }
    std::printf("fight-server listening on %s:%u\n", options->host.c_str(),
                static_cast<unsigned>(server.Port()));
    std::fflush(stdout);
    asio::signal_set signals(context, SIGINT, SIGTERM);
    signals.async_wait([&](const asio::error_code&, int) {
        server.Stop();
        context.stop();
    });
    context.run();
    return 0;
}
