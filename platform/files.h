// Paths, and libraries loaded at run time.
#pragma once

#include <filesystem>

#include "platform/text.h"

namespace platform {

// A Windows path as this system can use it: elsewhere the drive is dropped and the rest is relative.
std::filesystem::path NativePath(WStringView windowsPath);

std::filesystem::path ProgramFolder();

// Has the system write a closed file through to the disk.
bool SyncFile(const std::filesystem::path& file);

// Throws std::runtime_error where it cannot load the library or find a function.
class SharedLibrary {
public:
    explicit SharedLibrary(const std::filesystem::path& file);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    static bool IsLoaded(const std::filesystem::path& file);

    template <class Function>
    Function* Find(const char* name) const {
        if (const AnyFunction function = Lookup(name))
            return reinterpret_cast<Function*>(function);
        throw std::runtime_error(std::string("the library does not export ") + name);
    }

private:
    using AnyFunction = void (*)();
    AnyFunction Lookup(const char* name) const;

    HINSTANCE m_module;
};

}  // namespace platform

// The library's function of that name, with the type that a header declares it with.
#define FIND_EXPORT(library, name) (library).Find<decltype(::name)>(#name)
