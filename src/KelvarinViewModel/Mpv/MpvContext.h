#pragma once
// One libmpv context: the handle, set up so that opening a file is all it can do, and the
// thread that waits for its events. Every kind of context of the program (the player, the
// duration probe, each audio extraction) is one of these.
//
// Threads: the event thread blocks in mpv_wait_event without time-out and runs the event
// handler; Dispose wakes it, joins it and then lets go of the handle. Commands and properties
// may be used from any one thread at a time besides the event thread, which may use them in
// its handler; after Dispose writes do nothing and reads have no value. Dispose must not be
// called from the handler.

#include "KelvarinViewModel/Mpv/MpvHandle.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>

namespace Kelvarin::Mpv {

struct MpvOption {
    std::string Name;
    std::string Value;
};

class MpvContext {
public:
    using EventHandler = std::function<void(const mpv_event& event)>;
    // Told once, on the event thread, of an exception that ended the loop.
    using FaultHandler = std::function<void(std::exception_ptr fault)>;

    // Creates and initialises the handle: no scripts, no web-video helper, no references to
    // other files from playlists or EDLs, then the given options (before initialisation).
    // Throws MpvException ("Unable to create mpv handle" when there is no handle at all).
    explicit MpvContext(std::span<const MpvOption> options = {});
    ~MpvContext();
    MpvContext(const MpvContext&) = delete;
    MpvContext& operator=(const MpvContext&) = delete;

    // Starts the event thread; once only.
    void Start(EventHandler onEvent, FaultHandler onFault = {});
    // Stops and joins the event thread, then drops this context's share of the handle.
    // Idempotent.
    void Dispose();
    bool IsDisposed() const { return m_handle == nullptr; }
    // The handle for a render context; empty after Dispose.
    std::shared_ptr<MpvHandle> Handle() const { return m_handle; }

    // Each throws MpvException when libmpv answers with an error; nothing after Dispose.
    void Command(std::initializer_list<std::string> arguments) const;
    void SetString(const char* name, const std::string& value) const;
    void SetFlag(const char* name, bool value) const;
    void SetInt64(const char* name, std::int64_t value) const;
    void SetDouble(const char* name, double value) const;
    void Observe(std::uint64_t id, const char* name, mpv_format format) const;

    // No value when libmpv has none or the context is disposed.
    std::optional<double> GetDouble(const char* name) const;
    std::optional<std::int64_t> GetInt64(const char* name) const;
    std::optional<bool> GetFlag(const char* name) const;
    std::optional<std::string> GetString(const char* name) const;

    // What "loadfile" is given for a path from a project: the absolute, cleaned local path, so
    // that libmpv reads it as a file and never as a URL or protocol.
    static std::string LocalFilePath(const QString& path);
    // Whether the path is worth giving to libmpv: not blank, and something that is not a
    // folder is there (a pipe counts).
    static bool IsVideoFile(const QString& path);

private:
    void RunEventLoop(const EventHandler& onEvent, const FaultHandler& onFault);

    std::shared_ptr<MpvHandle> m_handle;
    std::atomic<bool> m_stopping{false};
    std::thread m_eventThread;
};

} // namespace Kelvarin::Mpv
