// A library's entry point and its version information. The build gives a file its version: see cmake/Targets.cmake.
#pragma once

#include "platform/types.h"

#ifndef _WIN32

inline constexpr DWORD DLL_PROCESS_ATTACH = 1;

struct VS_FIXEDFILEINFO {
    DWORD dwProductVersionMS;
    DWORD dwProductVersionLS;
};

// These know only the file that they are linked into.
DWORD GetModuleFileNameW(HINSTANCE module, WCHAR* path, DWORD size);
DWORD GetFileVersionInfoSizeW(const WCHAR* path, DWORD* unused);
BOOL GetFileVersionInfoW(const WCHAR* path, DWORD unused, DWORD size, void* block);
BOOL VerQueryValueW(const void* block, const WCHAR* subBlock, void** value, UINT* length);

namespace platform {
extern const VS_FIXEDFILEINFO kBuiltInVersion;
}

#endif

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved);
