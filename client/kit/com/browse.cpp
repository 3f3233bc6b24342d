#include "client/kit/com/browse.h"

#include <algorithm>

#include "client/kit/com/apartment.h"
#include "client/kit/com/opc_interfaces.h"
#include "client/kit/com/pointers.h"

namespace OpcKitClient::com {
namespace {

WString toText(REFCLSID classId) {
    WCHAR text[39] = {};
    StringFromGUID2(classId, text, static_cast<int>(std::size(text)));
    return text;
}

// `enumerate` gives the classes of one category, and `findProgId` the ProgID of one class.
template <class Enumerate, class FindProgId>
HRESULT listServers(const WString& host, std::vector<ServerUrl>& servers, Enumerate enumerate, FindProgId findProgId) {
    std::vector<CLSID> classes;
    HRESULT outcome = E_FAIL;
    // One category at a time: catalogues disagree on whether a list of them means "any" or "all".
    for (CATID category : {kDa2Servers, kDa3Servers}) {
        ComPtr<IEnumGUID> members;
        HRESULT result = obtain(members, [&](IEnumGUID** out) { return enumerate(category, out); });
        while (SUCCEEDED(result)) {
            CLSID classId{};
            ULONG fetched = 0;
            result = members->Next(1, &classId, &fetched);
            if (result != S_OK || fetched == 0)
                break;
            if (std::find(classes.begin(), classes.end(), classId) == classes.end())
                classes.push_back(classId);
        }
        // A machine may know nothing of one of the two categories.
        if (FAILED(outcome))
            outcome = result;
    }
    if (FAILED(outcome))
        return outcome;

    for (const CLSID& classId : classes) {
        TaskMemory<WCHAR> progId;
        if (SUCCEEDED(findProgId(classId, progId.out())) && progId.get() && *progId.get())
            servers.push_back({ServerUrl::kDataAccess, host, progId.get(), toText(classId)});
    }
    return S_OK;
}

HRESULT askEnumerator(const WString& host, std::vector<ServerUrl>& servers) {
    ComPtr<IOPCServerList> list;
    if (const HRESULT result = activate(host, kServerEnumerator, list); FAILED(result))
        return result;
    return listServers(
        host, servers,
        // No category is required, but a proxy refuses a null array even where it is empty.
        [&](CATID& category, IEnumGUID** out) {
            return list->EnumClassesOfCategories(1, &category, 0, &category, out);
        },
        [&](REFCLSID classId, WCHAR** progId) {
            TaskMemory<WCHAR> description;
            return list->GetClassDetails(classId, progId, description.out());
        });
}

HRESULT askCategoryManager(const WString& host, std::vector<ServerUrl>& servers) {
    constexpr auto kDoNotFilter = static_cast<ULONG>(-1);
    ComPtr<ICatInformation> manager;
    if (const HRESULT result = activate(host, CLSID_StdComponentCategoriesMgr, manager, IID_ICatInformation);
        FAILED(result))
        return result;
    return listServers(
        host, servers,
        [&](CATID& category, IEnumGUID** out) {
            return manager->EnumClassesOfCategories(1, &category, kDoNotFilter, nullptr, out);
        },
        ProgIDFromCLSID);
}

}  // namespace

HRESULT browse(const WString& host, std::vector<ServerUrl>& servers) {
    return callInApartment([&] {
        const HRESULT result = askEnumerator(host, servers);
        return FAILED(result) && isLocalHost(host) ? askCategoryManager(host, servers) : result;
    });
}

}  // namespace OpcKitClient::com
