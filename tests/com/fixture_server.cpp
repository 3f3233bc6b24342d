#include "tests/com/fixture_server.h"

#include <map>
#include <optional>
#include <utility>

#include "client/kit/api.h"
#include "client/kit/com/opc_interfaces.h"

#include <ocidl.h>

using namespace OpcKitClient;
using namespace OpcKitClient::com;

// A method that no client of ours may call.
#define UNUSED(method, ...) \
    STDMETHODIMP method(__VA_ARGS__) override { std::abort(); }

#define ENTER(method)                                       \
    if (const HRESULT fault = Enter(method); fault != S_OK) \
        return fault;                                       \
    const std::scoped_lock lock(g_fixture->mutex)

namespace {

struct Item {
    VARTYPE type;
    int64_t data = 0;
    bool writable = true;
};

std::optional<Fixture> g_fixture;
std::map<WString, Item> g_items;
IOPCShutdown* g_sink = nullptr;

HRESULT Enter(const std::string& method) {
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    if (FAILED(CoGetApartmentType(&type, &qualifier)) || type != APTTYPE_MTA)
        ++g_fixture->callsOutsideTheMta;
    {
        const std::scoped_lock lock(g_fixture->mutex);
        g_fixture->calls.push_back(method);
    }
    return g_fixture->fault ? g_fixture->fault(method) : S_OK;
}

template <class Element>
Element* Allocate(size_t count) {
    void* buffer = std::memset(CoTaskMemAlloc(count * sizeof(Element)), 0, count * sizeof(Element));
    const std::scoped_lock lock(g_fixture->buffersMutex);
    g_fixture->buffers.insert(buffer);
    return static_cast<Element*>(buffer);
}

WCHAR* AllocateText(WStringView text) {
    WCHAR* copy = Allocate<WCHAR>(text.size() + 1);
    text.copy(copy, text.size());
    return copy;
}

// For objects that last as long as the library.
template <class Interface>
struct Permanent : Interface {
    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        *object = id == IID_IUnknown || id == __uuidof(Interface) ? this : nullptr;
        return *object ? S_OK : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
};

// Strikes a buffer off the fixture's list when the client frees it.
struct Spy : Permanent<IMallocSpy> {
    STDMETHODIMP_(void*) PreFree(void* buffer, BOOL) override {
        const std::scoped_lock lock(g_fixture->buffersMutex);
        g_fixture->buffers.erase(buffer);
        return buffer;
    }
    STDMETHODIMP_(SIZE_T) PreAlloc(SIZE_T size) override { return size; }
    STDMETHODIMP_(void*) PostAlloc(void* buffer) override { return buffer; }
    STDMETHODIMP_(void) PostFree(BOOL) override {}
    STDMETHODIMP_(SIZE_T) PreRealloc(void* buffer, SIZE_T size, void** out, BOOL) override {
        return *out = buffer, size;
    }
    STDMETHODIMP_(void*) PostRealloc(void* buffer, BOOL) override { return buffer; }
    STDMETHODIMP_(void*) PreGetSize(void* buffer, BOOL) override { return buffer; }
    STDMETHODIMP_(SIZE_T) PostGetSize(SIZE_T size, BOOL) override { return size; }
    STDMETHODIMP_(void*) PreDidAlloc(void* buffer, BOOL) override { return buffer; }
    STDMETHODIMP_(int) PostDidAlloc(void*, BOOL, int actual) override { return actual; }
    STDMETHODIMP_(void) PreHeapMinimize() override {}
    STDMETHODIMP_(void) PostHeapMinimize() override {}
} g_spy;

template <class First, class... Others>
class Counted : public First, public Others... {
public:
    Counted() { ++g_fixture->objects; }
    virtual ~Counted() { --g_fixture->objects; }

    STDMETHODIMP QueryInterface(REFIID id, void** object) override {
        *object = id == IID_IUnknown ? static_cast<First*>(this) : Find(id);
        return *object ? (AddRef(), S_OK) : E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }
    STDMETHODIMP_(ULONG) Release() override {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT HandOver(REFIID id, void** object) {
        const HRESULT result = QueryInterface(id, object);
        Release();
        return result;
    }

private:
    virtual void* Find(REFIID) { return nullptr; }

    std::atomic<ULONG> m_references = 1;
};

class Group final : public Counted<IOPCItemMgt, IOPCSyncIO> {
public:
    STDMETHODIMP AddItems(DWORD count, const ItemDefinition* items, ItemResult** results, HRESULT** errors) override {
        ENTER("AddItems");
        *results = Allocate<ItemResult>(count);
        return ForEach(count, errors, [&](DWORD i) {
            static DWORD lastHandle = 7000;
            const auto item = g_items.find(items[i].itemId);
            if (item == g_items.end() || !items[i].accessPath || items[i].requestedType != VT_EMPTY)
                return kUnknownItem;
            m_ids[lastHandle += 3] = item->first;
            (*results)[i] = {lastHandle, item->second.type, 0, 3, 4, Allocate<BYTE>(4)};
            return S_OK;
        });
    }

    STDMETHODIMP RemoveItems(DWORD count, const DWORD* handles, HRESULT** errors) override {
        ENTER("RemoveItems");
        return ForEach(count, errors, [&](DWORD i) { return m_ids.erase(handles[i]) ? S_OK : kInvalidHandle; });
    }

    STDMETHODIMP Read(DataSource source, DWORD count, const DWORD* handles, ItemState** states,
                      HRESULT** errors) override {
        ENTER("Read");
        *states = Allocate<ItemState>(count);
        return ForEach(count, errors, [&](DWORD i) {
            (*states)[i].quality = 0x1C;  // The groups are inactive, so their cache is empty.
            return source == DataSource::Device ? ReadDevice(m_ids.at(handles[i]), (*states)[i]) : S_OK;
        });
    }

    STDMETHODIMP Write(DWORD count, const DWORD* handles, const VARIANT* values, HRESULT** errors) override {
        ENTER("Write");
        return ForEach(count, errors, [&](DWORD i) {
            Item& item = g_items.at(m_ids.at(handles[i]));
            VARIANT converted{};
            if (!item.writable)
                return kBadRights;
            if (FAILED(VariantChangeType(&converted, const_cast<VARIANT*>(&values[i]), 0, item.type)))
                return kOutOfRange;
            item.data = converted.llVal;
            return S_OK;
        });
    }

    UNUSED(ValidateItems, void)
    UNUSED(SetActiveState, void)
    UNUSED(SetClientHandles, void)
    UNUSED(SetDatatypes, void)
    UNUSED(CreateEnumerator, void)

private:
    void* Find(REFIID id) override {
        if (id == IOPCSyncIO::kId && g_fixture->offersSyncIo)
            return static_cast<IOPCSyncIO*>(this);
        return id == IOPCItemMgt::kId ? static_cast<IOPCItemMgt*>(this) : nullptr;
    }

    static HRESULT ForEach(DWORD count, HRESULT** errors, const std::function<HRESULT(DWORD)>& action) {
        *errors = Allocate<HRESULT>(count);
        HRESULT result = count == 0 ? E_INVALIDARG : S_OK;
        for (DWORD i = 0; i < count; ++i) {
            if (FAILED((*errors)[i] = action(i)))
                result = S_FALSE;
        }
        return result;
    }

    static HRESULT ReadDevice(const WString& id, ItemState& state) {
        const Item& item = g_items.at(id);
        VARIANT& value = state.value;
        value = platform::MakeVariant(item.data, item.type);
        platform::VisitNumber(value, [&](auto number) {
            std::memset(&value.llVal, 0xAB, sizeof value.llVal);
            std::memcpy(&value.llVal, &number, sizeof number);
        });
        if (item.type == VT_BSTR)
            value = platform::MakeTextVariant(L"Grüße ✓");
        else if (id == L"array")
            value.parray = SafeArrayCreateVector(VT_I4, 0, 3);
        else if (id == L"object")
            value.punkVal = new Counted<IUnknown>;
        else if (id == L"liar")
            value.vt = VT_R4;
        state.quality = id == L"bad" ? 0x18 : id == L"uncertain" ? 0x44 : 0xC0;
        GetSystemTimeAsFileTime(&state.timeStamp);
        return id == L"failing" ? E_FAIL : S_OK;
    }

    std::map<DWORD, WString> m_ids;
};

class Server final : public Counted<IOPCServer, IConnectionPointContainer, IConnectionPoint> {
public:
    STDMETHODIMP AddGroup(const WCHAR* name, BOOL active, DWORD, DWORD, LONG*, FLOAT*, DWORD, DWORD* handle,
                          DWORD* revisedRate, REFIID id, IUnknown** group) override {
        constexpr HRESULT kRateRevised = 0x0004000D;
        if (const HRESULT fault = Enter("AddGroup"); fault != S_OK)
            return fault;
        if (!name || active || FAILED((new Group)->HandOver(id, reinterpret_cast<void**>(group))))
            return E_INVALIDARG;
        const std::scoped_lock lock(g_fixture->mutex);
        m_groups.insert(*handle = ++m_lastHandle);
        ++g_fixture->groups;
        *revisedRate = 50;
        return kRateRevised;
    }

    STDMETHODIMP RemoveGroup(DWORD handle, BOOL) override {
        ENTER("RemoveGroup");
        return m_groups.erase(handle) ? (--g_fixture->groups, S_OK) : E_INVALIDARG;
    }

    STDMETHODIMP FindConnectionPoint(REFIID id, IConnectionPoint** point) override {
        return id == IOPCShutdown::kId ? QueryInterface(IID_IConnectionPoint, reinterpret_cast<void**>(point)) : E_FAIL;
    }

    STDMETHODIMP Advise(IUnknown* sink, DWORD* cookie) override {
        ENTER("Advise");
        *cookie = kCookie;
        const HRESULT result = sink->QueryInterface(IOPCShutdown::kId, reinterpret_cast<void**>(&m_sink));
        g_sink = m_sink;
        return result;
    }

    STDMETHODIMP Unadvise(DWORD cookie) override {
        ENTER("Unadvise");
        if (cookie != kCookie)
            return E_INVALIDARG;
        g_sink = nullptr;
        std::exchange(m_sink, nullptr)->Release();
        return S_OK;
    }

    UNUSED(GetErrorString, void)
    UNUSED(GetGroupByName, void)
    UNUSED(GetStatus, void)
    UNUSED(CreateGroupEnumerator, void)
    UNUSED(EnumConnectionPoints, IEnumConnectionPoints**)
    UNUSED(GetConnectionInterface, IID*)
    UNUSED(GetConnectionPointContainer, IConnectionPointContainer**)
    UNUSED(EnumConnections, IEnumConnections**)

private:
    static constexpr DWORD kCookie = 42;

    void* Find(REFIID id) override {
        if (id == IID_IConnectionPointContainer && g_fixture->offersShutdown)
            return static_cast<IConnectionPointContainer*>(this);
        if (id == IID_IConnectionPoint)
            return static_cast<IConnectionPoint*>(this);
        return id == IOPCServer::kId ? static_cast<IOPCServer*>(this) : nullptr;
    }

    DWORD m_lastHandle = 500;
    std::set<DWORD> m_groups;
    IOPCShutdown* m_sink = nullptr;
};

class Classes final : public Counted<IEnumGUID> {
public:
    STDMETHODIMP Next(ULONG, GUID* classId, ULONG* fetched) override {
        ENTER("Next");
        *fetched = m_next < 2;
        if (*fetched)
            *classId = m_next++ == 0 ? kBrokenClass : kFixtureClass;
        return *fetched ? S_OK : S_FALSE;
    }

    UNUSED(Skip, ULONG)
    UNUSED(Reset, void)
    UNUSED(Clone, IEnumGUID**)

private:
    int m_next = 0;
};

class Enumerator final : public Counted<IOPCServerList> {
public:
    STDMETHODIMP EnumClassesOfCategories(ULONG, const CATID*, ULONG, const CATID*, IEnumGUID** classes) override {
        ENTER("EnumClassesOfCategories");
        *classes = new Classes;
        return S_OK;
    }

    STDMETHODIMP GetClassDetails(REFCLSID classId, WCHAR** progId, WCHAR** description) override {
        ENTER("GetClassDetails");
        if (classId != kFixtureClass)
            return REGDB_E_CLASSNOTREG;
        *progId = AllocateText(L"Enumerated.Fixture");
        *description = AllocateText(L"A server for tests");
        return S_OK;
    }

    UNUSED(CLSIDFromProgID, void)

private:
    void* Find(REFIID id) override { return id == kId ? static_cast<IOPCServerList*>(this) : nullptr; }
};

template <class Object>
struct Factory : Permanent<IClassFactory> {
    STDMETHODIMP CreateInstance(IUnknown*, REFIID id, void** object) override {
        const HRESULT fault = Enter("CreateInstance");
        return fault != S_OK ? fault : (new Object)->HandOver(id, object);
    }
    STDMETHODIMP LockServer(BOOL) override { return S_OK; }
};

Factory<Server> g_serverFactory;
Factory<Enumerator> g_enumeratorFactory;

}  // namespace

Fixture& ResetFixture() {
    g_fixture.emplace();
    g_sink = nullptr;
    g_items = {{L"static.Bool", {VT_BOOL}},  {L"static.INT8", {VT_I1}},      {L"static.UINT8", {VT_UI1}},
               {L"static.INT16", {VT_I2}},   {L"static.UINT16", {VT_UI2}},   {L"static.INT32", {VT_I4}},
               {L"static.UINT32", {VT_UI4}}, {L"static.Float", {VT_R4}},     {L"static.Float64", {VT_R8}},
               {L"empty", {VT_EMPTY}},       {L"array", {VT_ARRAY | VT_I4}}, {L"object", {VT_UNKNOWN}}};
    g_items[L"static.String"] = {VT_BSTR, 0, false};
    for (const WCHAR* id : {L"readOnly", L"uncertain", L"bad", L"liar", L"failing"})
        g_items[id] = {VT_I4, 7, false};
    CoRegisterMallocSpy(&g_spy);
    return *g_fixture;
}

HRESULT RequestShutdown(const WCHAR* reason) { return g_sink ? g_sink->ShutdownRequest(reason) : E_NOINTERFACE; }

IUnknown& EnumeratorClassObject() { return g_enumeratorFactory; }

extern "C" HRESULT WINAPI DllGetClassObject(REFCLSID classId, REFIID id, void** object) {
    return classId == kFixtureClass ? g_serverFactory.QueryInterface(id, object) : CLASS_E_CLASSNOTAVAILABLE;
}
