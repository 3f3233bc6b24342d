#include "platform/console.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {
namespace {

std::atomic<bool> g_interrupted = false;

}  // namespace

WriteResult Write(Stream stream, std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = write(static_cast<int>(stream), text.data(), text.size());
        if (written >= 0)
            text.remove_prefix(static_cast<size_t>(written));
        else if (errno != EINTR)
            return errno == EPIPE ? WriteResult::PipeClosed : WriteResult::Failed;
    }
    return WriteResult::Written;
}

std::vector<std::string> Arguments(int argc, char** argv) { return {argv + (argc > 0), argv + argc}; }

void CatchInterrupts() {
    for (const int signal : {SIGINT, SIGTERM})
        std::signal(signal, [](int) { g_interrupted = true; });
    std::signal(SIGPIPE, SIG_IGN);
}

bool IsInterrupted() { return g_interrupted; }

}  // namespace platform
