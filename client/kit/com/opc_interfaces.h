// The COM interfaces of OPC Data Access 2.05a that a synchronous client uses. A method that the kit never calls only
// holds its slot, and is declared without its arguments.
#pragma once

#include "platform/variant.h"

#include <comcat.h>

namespace OpcKitClient::com {

inline constexpr CATID kDa2Servers{0x63D5F432, 0xCFE4, 0x11D1, {0xB2, 0xC8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};
inline constexpr CATID kDa3Servers{0xCC603642, 0x66D7, 0x48F1, {0xB6, 0x9A, 0xB6, 0x25, 0xE7, 0x36, 0x52, 0xD7}};
inline constexpr CLSID kServerEnumerator{0x13486D51, 0x4821, 0x11D2, {0xA4, 0x94, 0x3C, 0xB3, 0x06, 0xC1, 0x00, 0x00}};

enum class DataSource : int32_t { Cache = 1, Device = 2 };

struct ItemDefinition {
    const WCHAR* accessPath;
    const WCHAR* itemId;
    BOOL active;
    DWORD clientHandle;
    DWORD blobSize;
    BYTE* blob;
    VARTYPE requestedType;
    WORD reserved;
};

struct ItemResult {
    DWORD serverHandle;
    VARTYPE ownType;
    WORD reserved;
    DWORD accessRights;
    DWORD blobSize;
    BYTE* blob;
};

struct ItemState {
    DWORD clientHandle;
    FILETIME timeStamp;
    WORD quality;
    WORD reserved;
    VARIANT value;
};

static_assert(sizeof(ItemDefinition) == (sizeof(void*) == 4 ? 28 : 48));
static_assert(sizeof(ItemResult) == (sizeof(void*) == 4 ? 20 : 24));
static_assert(sizeof(ItemState) == (sizeof(void*) == 4 ? 32 : 40));

struct IOPCServerList : IUnknown {
    static constexpr IID kId{0x13486D50, 0x4821, 0x11D2, {0xA4, 0x94, 0x3C, 0xB3, 0x06, 0xC1, 0x00, 0x00}};

    virtual HRESULT STDMETHODCALLTYPE EnumClassesOfCategories(ULONG implementedCount, const CATID* implemented,
                                                              ULONG requiredCount, const CATID* required,
                                                              IEnumGUID** classes) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClassDetails(REFCLSID classId, WCHAR** progId, WCHAR** description) = 0;
    virtual HRESULT STDMETHODCALLTYPE CLSIDFromProgID() = 0;
};

struct IOPCServer : IUnknown {
    static constexpr IID kId{0x39C13A4D, 0x011E, 0x11D0, {0x96, 0x75, 0x00, 0x20, 0xAF, 0xD8, 0xAD, 0xB3}};

    virtual HRESULT STDMETHODCALLTYPE AddGroup(const WCHAR* name, BOOL active, DWORD updateRate, DWORD clientHandle,
                                               LONG* timeBias, FLOAT* deadband, DWORD locale, DWORD* serverHandle,
                                               DWORD* revisedRate, REFIID interfaceId, IUnknown** group) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetErrorString() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetGroupByName() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatus() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveGroup(DWORD serverHandle, BOOL force) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateGroupEnumerator() = 0;
};

struct IOPCItemMgt : IUnknown {
    static constexpr IID kId{0x39C13A54, 0x011E, 0x11D0, {0x96, 0x75, 0x00, 0x20, 0xAF, 0xD8, 0xAD, 0xB3}};

    virtual HRESULT STDMETHODCALLTYPE AddItems(DWORD count, const ItemDefinition* items, ItemResult** results,
                                               HRESULT** errors) = 0;
    virtual HRESULT STDMETHODCALLTYPE ValidateItems() = 0;
    virtual HRESULT STDMETHODCALLTYPE RemoveItems(DWORD count, const DWORD* serverHandles, HRESULT** errors) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetActiveState() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetClientHandles() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDatatypes() = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateEnumerator() = 0;
};

struct IOPCSyncIO : IUnknown {
    static constexpr IID kId{0x39C13A52, 0x011E, 0x11D0, {0x96, 0x75, 0x00, 0x20, 0xAF, 0xD8, 0xAD, 0xB3}};

    virtual HRESULT STDMETHODCALLTYPE Read(DataSource source, DWORD count, const DWORD* serverHandles,
                                           ItemState** states, HRESULT** errors) = 0;
    virtual HRESULT STDMETHODCALLTYPE Write(DWORD count, const DWORD* serverHandles, const VARIANT* values,
                                            HRESULT** errors) = 0;
};

struct IOPCShutdown : IUnknown {
    static constexpr IID kId{0xF31DFDE1, 0x07B6, 0x11D2, {0xB2, 0xD8, 0x00, 0x60, 0x08, 0x3B, 0xA1, 0xFB}};

    virtual HRESULT STDMETHODCALLTYPE ShutdownRequest(const WCHAR* reason) = 0;
};

}  // namespace OpcKitClient::com
