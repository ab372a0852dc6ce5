// yorvu_sample_server [--address <127.x.y.z>] [--port <port>] [--log <file>]
//                     [--grove-delay <s>] [--walker-delay <s>] [--once]
//                     [--limit <s>] [--stop-file <file>] <folder>
// Writes the client's protocol and platform settings into folder (the
// client's working folder) and serves the sample world on the loopback
// address (127.0.0.1 unless given; another one is written into the client's
// settings) until it is stopped (SIGINT or SIGTERM). Every message read and
// sent is logged by name on the standard output, or into the file. The
// delays hold the grove and the walkers back for that many seconds after the
// world is entered.
// --once ends the server when the first client that logged in has gone;
// --limit ends it after that many seconds in any case, --stop-file as soon as
// that file exists. With --log, nothing is written to the standard output or
// error streams it was started with (so a parent waiting on them is not held
// up) and the standard input is not read.
#include "net/message_frame.h"
#include "net/protocol_config.h"
#include "sample_server/server_loop.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

std::atomic<bool> stopRequested{false};

void RequestStop(int) { stopRequested = true; }

void Log(const std::string& line)
{
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%H:%M:%S", std::localtime(&now));
    std::printf("%s %s\n", stamp, line.c_str());
    std::fflush(stdout);
}

int Usage()
{
    std::fprintf(stderr, "usage: yorvu_sample_server [--address <127.x.y.z>] [--port <port>] [--log <file>] "
                         "[--grove-delay <seconds>] "
                         "[--walker-delay <seconds>] [--once] [--limit <seconds>] [--stop-file <file>] <folder>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    uint16_t port = SampleServerPort;
    std::string folder;
    ServerSettings settings = SampleServerSettings();
    bool once = false;
    long limit = 0;
    std::string stopFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool valued = i + 1 < argc;
        if (arg == "--address" && valued) {
            settings.address = argv[++i];
            if (!IsDottedIPv4(settings.address.c_str()) || settings.address.rfind("127.", 0) != 0)
                return Usage();
        } else if (arg == "--port" && valued) {
            const long value = std::strtol(argv[++i], nullptr, 10);
            if (value < 0 || value > 65535)
                return Usage();
            port = static_cast<uint16_t>(value);
        } else if (arg == "--log" && valued) {
            if (std::freopen(argv[++i], "w", stdout) == nullptr) {
                std::fprintf(stderr, "sample server: cannot write the log %s\n", argv[i]);
                return 1;
            }
            dup2(fileno(stdout), fileno(stderr));
            if (std::freopen("/dev/null", "r", stdin) == nullptr)
                return 1;
        } else if (arg == "--stop-file" && valued) {
            stopFile = argv[++i];
        } else if (arg == "--once") {
            once = true;
        } else if (arg == "--limit" && valued) {
            limit = std::strtol(argv[++i], nullptr, 10);
            if (limit <= 0)
                return Usage();
        } else if ((arg == "--grove-delay" || arg == "--walker-delay") && valued) {
            const double seconds = std::strtod(argv[++i], nullptr);
            if (!(seconds >= 0.0 && seconds < 3600.0))
                return Usage();
            (arg == "--grove-delay" ? settings.groveDelay : settings.walkerDelay) = seconds;
        } else if (folder.empty() && !arg.empty() && arg[0] != '-') {
            folder = arg;
        } else {
            return Usage();
        }
    }
    if (folder.empty())
        return Usage();
    std::string error;
    if (!SetScrambleKey(settings.scrambleKey.c_str())) {
        std::fprintf(stderr, "sample server: the scrambling key is not usable\n");
        return 1;
    }
    if (!WriteClientSettings(folder, settings, error)) {
        std::fprintf(stderr, "sample server: %s\n", error.c_str());
        return 1;
    }
    ServerLoop loop(settings, Log);
    if (!loop.Listen(settings.address.c_str(), port, error)) {
        std::fprintf(stderr, "sample server: %s\n", error.c_str());
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    if (limit > 0) {
        std::signal(SIGALRM, RequestStop);
        alarm(static_cast<unsigned>(limit));
    }
    Log("sample server: listening on " + settings.address + ":" + std::to_string(loop.Port()) +
        ", settings written into " + folder);
    std::thread watcher;
    if (!stopFile.empty()) {
        watcher = std::thread([&stopFile] {
            while (!stopRequested) {
                if (access(stopFile.c_str(), F_OK) == 0)
                    stopRequested = true;
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    }
    loop.Run(stopRequested, once);
    stopRequested = true;
    if (watcher.joinable())
        watcher.join();
    Log("sample server: stopped");
    return 0;
}
