// What a console program needs. All text is UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The values are the file descriptors.
enum class Stream { Output = 1, Error = 2 };

enum class WriteResult { Written, PipeClosed, Failed };

// Unbuffered, and with no change to line ends.
WriteResult Write(Stream stream, std::string_view text);

// Without the program's name.
std::vector<std::string> Arguments(int argc, char** argv);

// From now on neither Ctrl-C nor a closed pipe ends the process: IsInterrupted and Write tell of them.
void CatchInterrupts();
bool IsInterrupted();

// For the handlers of CatchInterrupts. False for a Ctrl-C that comes a second or more after the first: the program is
// stuck, and the system should end it. One that comes sooner is an echo, as from a signal to a whole process group.
bool NoteInterrupt();

}  // namespace platform
