#include "platform/console.h"

#include <io.h>

#include "platform/text.h"

#include <shellapi.h>

namespace platform {
namespace {

BOOL WINAPI OnControlEvent(DWORD event) {
    return (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) && NoteInterrupt();
}

template <class Text, class Writer>
WriteResult WriteAll(HANDLE handle, Text text, Writer write) {
    for (DWORD written = 0; !text.empty(); text.remove_prefix(written)) {
        if (!write(handle, text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) {
            const DWORD error = GetLastError();
            const bool closed =
                error == ERROR_BROKEN_PIPE || error == ERROR_NO_DATA || error == ERROR_PIPE_NOT_CONNECTED;
            return closed ? WriteResult::PipeClosed : WriteResult::Failed;
        }
    }
    return WriteResult::Written;
}

}  // namespace

WriteResult Write(Stream stream, std::string_view text) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(static_cast<int>(stream)));
    // A console would take the bytes for its own code page.
    if (DWORD mode; GetConsoleMode(handle, &mode))
        return WriteAll(handle, WStringView(FromUtf8(text)), WriteConsoleW);
    return WriteAll(handle, text, WriteFile);
}

std::vector<std::string> Arguments(int, char**) {
    // What main gets has already lost every character outside the code page.
    int count = 0;
    WCHAR** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

void CatchInterrupts() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }

}  // namespace platform
