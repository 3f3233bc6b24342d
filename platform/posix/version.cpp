#include "platform/version.h"

#include <dlfcn.h>

#include <cstring>

#include "platform/text.h"

namespace {

WString OwnPath() {
    Dl_info info;
    return dladdr(&platform::kBuiltInVersion, &info) ? platform::FromUtf8(info.dli_fname) : WString();
}

}  // namespace

DWORD GetModuleFileNameW(HINSTANCE, WCHAR* path, DWORD size) {
    const size_t length = OwnPath().copy(path, size - 1);
    path[length] = 0;
    return static_cast<DWORD>(length);
}

DWORD GetFileVersionInfoSizeW(const WCHAR* path, DWORD*) { return path == OwnPath() ? sizeof(VS_FIXEDFILEINFO) : 0; }

BOOL GetFileVersionInfoW(const WCHAR* path, DWORD, DWORD size, void* block) {
    if (path != OwnPath() || size < sizeof(VS_FIXEDFILEINFO))
        return FALSE;
    std::memcpy(block, &platform::kBuiltInVersion, sizeof(VS_FIXEDFILEINFO));
    return TRUE;
}

BOOL VerQueryValueW(const void* block, const WCHAR* subBlock, void** value, UINT* length) {
    if (WStringView(subBlock) != WTEXT("\\"))
        return FALSE;
    *value = const_cast<void*>(block);
    *length = sizeof(VS_FIXEDFILEINFO);
    return TRUE;
}
