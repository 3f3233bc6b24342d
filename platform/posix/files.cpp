#include "platform/files.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

namespace platform {

std::filesystem::path NativePath(WStringView windowsPath) {
    std::string path = ToUtf8(windowsPath);
    std::ranges::replace(path, '\\', '/');
    if (path.size() >= 2 && path[1] == ':')
        return std::filesystem::path(path.substr(2)).relative_path();
    return path;
}

std::filesystem::path ProgramFolder() { return std::filesystem::read_symlink("/proc/self/exe").parent_path(); }

bool SyncFile(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = fsync(descriptor) == 0;
    close(descriptor);
    return synced;
}

SharedLibrary::SharedLibrary(const std::filesystem::path& file) : m_module(dlopen(file.c_str(), RTLD_NOW)) {
    if (!m_module)
        throw std::runtime_error(dlerror());
}

SharedLibrary::~SharedLibrary() { dlclose(m_module); }

bool SharedLibrary::IsLoaded(const std::filesystem::path& file) {
    void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (module)
        dlclose(module);
    return module != nullptr;
}

SharedLibrary::AnyFunction SharedLibrary::Lookup(const char* name) const {
    return reinterpret_cast<AnyFunction>(dlsym(m_module, name));
}

}  // namespace platform
