#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <mutex>

#include "client/kit/object_space.h"

namespace OpcKitClient {

class Backend;
class TraceFile;

enum class tagEnumTraceLevel : int32_t { Error = 0, Warning = 1, Information = 2, Debug = 3 };

// A set of bits. A line is written if it shares one with the mask that is enabled for its level.
enum tagEnumTraceGroup : uint32_t { kTraceGroupKit = 0x00000001 };

// The root of all sessions, "connected" from initialize to terminate. It lives as long as the kit is loaded, so it
// may be used after terminate and releaseApplication.
class OPCKIT_API Application final : public ObjectSpaceElement {
public:
    HRESULT initialize();
    // Disconnects every session, however many calls of initialize came before.
    void terminate();
    bool isConnected() const override { return m_initialized; }

    // A client has neither options nor a service to register: the command line is ignored, and the name is traced.
    HRESULT processCommandLine(const WString& commandLine);
    void setServiceName(const WString& name);

    // One mask for each level. Tracing is on only if the file's folder exists. A file that would outgrow
    // `maximumSize` bytes starts again; no backups are kept.
    void enableTracing(tagEnumTraceGroup errors, tagEnumTraceGroup warnings, tagEnumTraceGroup information,
                       tagEnumTraceGroup debug, const WString& fileName, uint32_t maximumSize, uint32_t backups);

    // Lets a caller skip composing a message that would go nowhere.
    bool isTracing(tagEnumTraceLevel level, tagEnumTraceGroup group) const {
        const auto index = static_cast<size_t>(level);
        return index < m_traceMasks.size() && (m_traceMasks[index].load(std::memory_order_relaxed) & group) != 0;
    }

    // From any thread. The format is that of platform::AppendFormatted.
    void trace(tagEnumTraceLevel level, tagEnumTraceGroup group, const WCHAR* objectId, const WCHAR* format,
               ...) noexcept;

    // A new backend serves browsing and connecting from then on. Null brings back the default one.
    void setBackend(std::shared_ptr<Backend> backend);
    std::shared_ptr<Backend> getBackend();

private:
    friend OPCKIT_API Application* getApplication();
    friend OPCKIT_API void releaseApplication();

    Application();
    ~Application() override;

    HRESULT open() override;
    HRESULT close() noexcept override;

    std::atomic<bool> m_initialized = false;

    std::array<std::atomic<uint32_t>, 4> m_traceMasks{};
    const std::unique_ptr<TraceFile> m_traceFile;

    std::mutex m_backendMutex;
    std::shared_ptr<Backend> m_backend;
};

OPCKIT_API Application* getApplication();

// No terminate follows that would flush the trace, so from here on each line is written at once.
OPCKIT_API void releaseApplication();

}  // namespace OpcKitClient
