#include "client/kit/com/pointers.h"

#include "client/kit/server_url.h"

namespace OpcKitClient::com {
namespace {

// Windows refuses remote activation below this level. It is asked for call by call, because the security of the
// process as a whole belongs to the host application.
constexpr DWORD kAuthenticationLevel = RPC_C_AUTHN_LEVEL_PKT_INTEGRITY;

HRESULT setBlanket(IUnknown& object) {
    const HRESULT result = CoSetProxyBlanket(&object, RPC_C_AUTHN_DEFAULT, RPC_C_AUTHZ_DEFAULT, COLE_DEFAULT_PRINCIPAL,
                                             kAuthenticationLevel, RPC_C_IMP_LEVEL_DEFAULT, nullptr, EOAC_NONE);
    const bool hasNoSecurityToSet = result == E_NOINTERFACE || result == E_NOTIMPL;
    return hasNoSecurityToSet ? S_OK : result;
}

}  // namespace

HRESULT secure(IUnknown& object) {
    // QueryInterface and Release travel under the blanket of the object's IUnknown, not that of the interface.
    void* identity = nullptr;
    if (SUCCEEDED(object.QueryInterface(IID_IUnknown, &identity)) && identity) {
        const ComPtr<IUnknown> unknown(static_cast<IUnknown*>(identity));
        if (const HRESULT result = setBlanket(*unknown); FAILED(result))
            return result;
    }
    return setBlanket(object);
}

HRESULT createInstance(const WString& host, REFCLSID classId, REFIID id, void** object) {
    if (isLocalHost(host))
        return CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, id, object);

    COAUTHINFO authentication{};
    authentication.dwAuthnSvc = RPC_C_AUTHN_WINNT;
    authentication.dwAuthzSvc = RPC_C_AUTHZ_NONE;
    authentication.dwAuthnLevel = kAuthenticationLevel;
    authentication.dwImpersonationLevel = RPC_C_IMP_LEVEL_IMPERSONATE;  // the least that activation accepts

    WString name = host;
    COSERVERINFO server{};
    server.pwszName = name.data();
    server.pAuthInfo = &authentication;

    MULTI_QI wanted{&id, nullptr, E_FAIL};
    const HRESULT result = CoCreateInstanceEx(classId, nullptr, CLSCTX_REMOTE_SERVER, &server, 1, &wanted);
    *object = wanted.pItf;
    return FAILED(result) ? result : wanted.hr;
}

}  // namespace OpcKitClient::com
