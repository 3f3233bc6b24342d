// The basic Windows types and result codes.
#pragma once

#include <cstdint>

#include "hvopc_types.h"

#ifdef _WIN32

#include <windows.h>

#else

using BOOL = int32_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using DWORD_PTR = uintptr_t;
using BOOLEAN = uint8_t;
using HANDLE = void*;
using HINSTANCE = void*;
using HRESULT = int32_t;

#define WINAPI
#define CALLBACK
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(-1))

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT S_FALSE = 1;
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
inline constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>(value >> 16); }
constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value); }

#endif
