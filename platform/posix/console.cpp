#include "platform/console.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace platform {
namespace {

void OnSignal(int signal) {
    if (NoteInterrupt())
        return;
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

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
        std::signal(signal, OnSignal);
    std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
