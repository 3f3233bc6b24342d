// Linked into a library that has a DllMain, to call it as the Windows loader would.
#include "platform/version.h"

namespace {

[[gnu::constructor]] void Attach() { DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr); }

}  // namespace
