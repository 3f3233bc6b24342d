#include "platform/files.h"

namespace platform {

std::filesystem::path NativePath(WStringView windowsPath) { return windowsPath; }

std::filesystem::path ProgramFolder() {
    WString path(32768, 0);
    path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
    return std::filesystem::path(path).parent_path();
}

bool SyncFile(const std::filesystem::path& file) {
    const HANDLE handle = CreateFileW(file.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool synced = FlushFileBuffers(handle);
    CloseHandle(handle);
    return synced;
}

SharedLibrary::SharedLibrary(const std::filesystem::path& file) : m_module(LoadLibraryW(file.c_str())) {
    if (!m_module) {
        const DWORD error = GetLastError();
        throw std::runtime_error(ToUtf8(file.native()) + ": cannot be loaded (error " + ToDecimal(error) + ")");
    }
}

SharedLibrary::~SharedLibrary() { FreeLibrary(m_module); }

bool SharedLibrary::IsLoaded(const std::filesystem::path& file) { return GetModuleHandleW(file.c_str()) != nullptr; }

SharedLibrary::AnyFunction SharedLibrary::Lookup(const char* name) const {
    return reinterpret_cast<AnyFunction>(GetProcAddress(m_module, name));
}

}  // namespace platform
