#include "client/kit/application.h"

#include "client/kit/backend.h"
#include "client/kit/trace_file.h"
#include "platform/files.h"
#include "platform/memory.h"

namespace OpcKitClient {

Application* getApplication() {
    static Application* const application = new Application;
    return application;
}

AT_UNLOAD void deleteApplication() { delete static_cast<ObjectSpaceElement*>(getApplication()); }

void releaseApplication() { getApplication()->m_traceFile->stopBuffering(); }

Application::Application() : m_traceFile(std::make_unique<TraceFile>()) {}

Application::~Application() = default;

HRESULT Application::initialize() { return open(); }

void Application::terminate() {
    disconnect(nullptr);
    m_traceFile->flush();
    getBackend()->terminate();
}

HRESULT Application::open() {
    const HRESULT result = getBackend()->initialize();
    if (SUCCEEDED(result))
        m_initialized = true;
    return result;
}

HRESULT Application::close() noexcept {
    m_initialized = false;
    return S_OK;
}

HRESULT Application::processCommandLine(const WString& /*commandLine*/) { return S_OK; }

void Application::setServiceName(const WString& name) {
    trace(tagEnumTraceLevel::Information, kTraceGroupKit, WTEXT("Application::setServiceName"), WTEXT("%s"),
          name.c_str());
}

void Application::enableTracing(tagEnumTraceGroup errors, tagEnumTraceGroup warnings, tagEnumTraceGroup information,
                                tagEnumTraceGroup debug, const WString& fileName, uint32_t maximumSize,
                                uint32_t /*backups*/) {
    const bool usable = m_traceFile->open(platform::NativePath(fileName), maximumSize);
    const std::array<uint32_t, 4> masks{errors, warnings, information, debug};
    for (size_t level = 0; level < masks.size(); ++level)
        m_traceMasks[level] = usable ? masks[level] : 0;
}

void Application::trace(tagEnumTraceLevel level, tagEnumTraceGroup group, const WCHAR* objectId, const WCHAR* format,
                        ...) noexcept {
    if (!isTracing(level, group))
        return;
    va_list arguments;
    va_start(arguments, format);
    m_traceFile->write(static_cast<int>(level), objectId, format, arguments);
    va_end(arguments);
}

void Application::setBackend(std::shared_ptr<Backend> backend) {
    const std::scoped_lock lock(m_backendMutex);
    m_backend = std::move(backend);
}

std::shared_ptr<Backend> Application::getBackend() {
    const std::scoped_lock lock(m_backendMutex);
    if (!m_backend)
        m_backend = makeDefaultBackend();
    return m_backend;
}

}  // namespace OpcKitClient
