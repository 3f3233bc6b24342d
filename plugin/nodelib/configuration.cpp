#include "plugin/nodelib/configuration.h"

#include <algorithm>
#include <mutex>
#include <utility>

#include "platform/console.h"
#include "platform/memory.h"
#include "plugin/nodelib/document.h"

using platform::ToUtf8;

namespace {

struct TraceState {
    std::mutex mutex;  // also keeps the lines of different threads apart
    std::string prefix;
};

TraceState& g_trace = *new TraceState;

AT_UNLOAD void DeleteTraceState() { delete &g_trace; }

std::atomic<bool> g_errorTraced = false;

HRESULT SetTracePrefix(std::string prefix) {
    const std::scoped_lock lock(g_trace.mutex);
    g_trace.prefix = std::move(prefix);
    return S_OK;
}

void WriteTrace(const char* kind, const WCHAR* source, const WCHAR* message) {
    std::string line = kind + ToUtf8(source) + ": " + ToUtf8(message);
    std::ranges::replace_if(
        line, [](unsigned char c) { return c < ' '; }, ' ');
    const std::scoped_lock lock(g_trace.mutex);
    platform::Write(platform::Stream::Error, g_trace.prefix + line + '\n');
}

HRESULT Fail(const std::string& message) {
    CZelConfiguration::TraceError(WTEXT("configuration"), platform::FromUtf8(message).c_str());
    return E_FAIL;
}

}  // namespace

HRESULT CZelNode::InitLibrary(const WCHAR* hostName) {
    return SetTracePrefix(hostName && *hostName ? ToUtf8(hostName) + ": " : "");
}

HRESULT CZelNode::ExitLibrary() { return SetTracePrefix(""); }

void CZelConfiguration::TraceError(const WCHAR* source, const WCHAR* message) {
    g_errorTraced = true;
    WriteTrace("error: ", source, message);
}

void CZelConfiguration::TraceInformation(const WCHAR* source, const WCHAR* message) {
    WriteTrace("info: ", source, message);
}

bool CZelConfiguration::HasTracedError() { return g_errorTraced; }

CZelConfigurationBase::CZelConfigurationBase() = default;

CZelConfigurationBase::~CZelConfigurationBase() { Clear(); }

void CZelConfigurationBase::Clear() {
    m_children.clear();
    m_document.reset();
}

HRESULT CZelConfiguration::Load(const WCHAR* path, const WCHAR* driverId) {
    if (!path)
        return Fail("no file was named");

    std::unique_ptr<Document> document;
    auto earlierChildren = std::exchange(m_children, {});
    std::optional<std::string> error;
    try {
        document = std::make_unique<Document>(path);
        Table& root = document->Root();
        if (root.Text("driver").value_or(driverId) != driverId)
            root.Refuse("driver", "names another driver than this one, which is " + ToUtf8(driverId));
        ReadChildNodeList(root.Handle());
        root.RefuseUnreadKeys();
        error = document->Error();
    } catch (const std::exception& exception) {
        error = ToUtf8(path) + ": " + exception.what();
    }

    if (error) {
        m_children = std::move(earlierChildren);
        return Fail(*error);
    }
    earlierChildren.clear();
    m_document = std::move(document);
    return S_OK;
}

HRESULT CZelConfiguration::Save(const WCHAR* path) {
    if (!m_document || !m_document->IsChanged())
        return S_OK;
    if (!path)
        return Fail("no file was named");
    try {
        m_document->Save(path);
        return S_OK;
    } catch (const std::exception& exception) {
        return Fail(ToUtf8(path) + ": " + exception.what());
    }
}
