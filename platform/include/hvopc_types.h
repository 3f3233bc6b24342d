/* The few things in the public headers that differ between Windows and other systems. */
#ifndef HVOPC_TYPES_H
#define HVOPC_TYPES_H

#include <stddef.h>
#include <stdint.h>

/* Wide text is UTF-16 everywhere. WTEXT("...") spells a literal of it. */
#ifdef _WIN32
typedef wchar_t WCHAR;
#define WTEXT(text) L##text
#define HVOPC_EXPORT __declspec(dllexport)
#define HVOPC_IMPORT __declspec(dllimport)
#else
#ifndef __cplusplus
#include <uchar.h>
#endif
typedef char16_t WCHAR;
#define WTEXT(text) u##text
#define HVOPC_EXPORT __attribute__((visibility("default")))
#define HVOPC_IMPORT HVOPC_EXPORT
#endif

#endif
