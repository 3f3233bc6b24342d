#include "plugin/product_version.h"

#include <cstring>
#include <memory>
#include <new>

#include "platform/version.h"

// What a file without version information reports.
uint16_t g_usVersionMajor = 0;
uint16_t g_usVersionMinor = 0;
uint16_t g_usVersionSub = 3;
uint16_t g_usVersionBuild = 1;

namespace {

void ReadProductVersion(HINSTANCE module) {
    constexpr DWORD kLongestPath = 20000;
    WCHAR wszPathName[kLongestPath];
    if (GetModuleFileNameW(module, wszPathName, kLongestPath) == 0)
        return;

    DWORD ulDummy = 0;
    const DWORD size = GetFileVersionInfoSizeW(wszPathName, &ulDummy);
    if (size == 0)
        return;
    const std::unique_ptr<std::byte[]> block(new (std::nothrow) std::byte[size]);
    void* lpvi = nullptr;
    UINT iLen = 0;
    VS_FIXEDFILEINFO FileInfo;
    if (!block || !GetFileVersionInfoW(wszPathName, 0, size, block.get()) ||
        !VerQueryValueW(block.get(), WTEXT("\\"), &lpvi, &iLen) || iLen < sizeof FileInfo)
        return;

    std::memcpy(&FileInfo, lpvi, sizeof FileInfo);
    g_usVersionMajor = HIWORD(FileInfo.dwProductVersionMS);
    g_usVersionMinor = LOWORD(FileInfo.dwProductVersionMS);
    g_usVersionSub = HIWORD(FileInfo.dwProductVersionLS);
    g_usVersionBuild = LOWORD(FileInfo.dwProductVersionLS);
}

}  // namespace

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* /*reserved*/) {
    if (reason == DLL_PROCESS_ATTACH)
        ReadProductVersion(module);
    return TRUE;
}
