/*
 * Carries a libmpv handle from creation to release. The constructor sets options, initialises and
 * only then stores the handle; Start runs the event loop on its own thread, and Dispose ends that
 * thread before letting the handle go. Property and command methods test the handle first;
 * libmpv's error codes become MpvException for writes and an empty optional for reads.
 */
#include "KelvarinViewModel/Mpv/MpvContext.h"

#include "KelvarinViewModel/Mpv/MpvException.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

namespace Kelvarin::Mpv {

namespace {

// A path from a project names one local file: libmpv must not follow it to scripts, other
// files, URLs or a downloader.
const MpvOption ConfinedOptions[] = {
    {"load-scripts", "no"},
    {"ytdl", "no"},
    {"access-references", "no"},
    {"load-unsafe-playlists", "no"},
    // Built-in scripts for mpv's own window, which the program never shows; each would start a
    // script thread that the handle's start waits for.
    {"load-stats-overlay", "no"},
    {"load-osd-console", "no"},
    {"load-auto-profiles", "no"},
};

// libmpv reports failure as a negative code; zero and above mean success.
void Check(int code)
{
    if (code < 0) {
        throw MpvException(code);
    }
}

} // namespace

MpvContext::MpvContext(std::span<const MpvOption> options)
{
    mpv_handle* handle = mpv_create();
    if (handle == nullptr) {
        throw MpvException("Unable to create mpv handle", MPV_ERROR_NOMEM);
    }
    auto setUp = [&] {
        for (const MpvOption& option : ConfinedOptions) {
            Check(mpv_set_option_string(handle, option.Name.c_str(), option.Value.c_str()));
        }
        for (const MpvOption& option : options) {
            Check(mpv_set_option_string(handle, option.Name.c_str(), option.Value.c_str()));
        }
        // Comes after the options because libmpv reads some of them, such as those that load
        // scripts, only while it initialises.
        Check(mpv_initialize(handle));
    };
    try {
        setUp();
    } catch (...) {
        // No MpvHandle owns the raw handle yet, so a refused option or a failed start would leak
        // it without this.
        mpv_destroy(handle);
        throw;
    }
    m_handle = std::make_shared<MpvHandle>(handle);
}

MpvContext::~MpvContext()
{
    Dispose();
}

void MpvContext::Start(EventHandler onEvent, FaultHandler onFault)
{
    // A second Start does nothing while the first thread is unjoined; assigning over a joinable
    // std::thread would terminate the program.
    if (!m_handle || m_eventThread.joinable()) {
        return;
    }
    m_eventThread = std::thread([this, onEvent = std::move(onEvent), onFault = std::move(onFault)] {
        RunEventLoop(onEvent, onFault);
    });
}

void MpvContext::RunEventLoop(const EventHandler& onEvent, const FaultHandler& onFault)
{
    try {
        while (!m_stopping.load()) {
            // The event belongs to libmpv and is valid only until the next wait on this handle, so
            // a handler must copy whatever it wants to keep.
            const mpv_event* event = mpv_wait_event(m_handle->Get(), -1);
            // The flag is read again because it may have been set during the wait, which Dispose
            // ends with a wakeup.
            if (m_stopping.load() || event->event_id == MPV_EVENT_SHUTDOWN) {
                return;
            }
            if (event->event_id != MPV_EVENT_NONE) {
                onEvent(*event);
            }
        }
    } catch (...) {
        // An exception leaving the thread's function would terminate the program, so it stops
        // here: passed to onFault, or dropped when there is none.
        if (onFault) {
            onFault(std::current_exception());
        }
    }
}

void MpvContext::Dispose()
{
    if (!m_handle) {
        return;
    }
    // Set before the wakeup. The other way round, the loop could wake, see no request to stop and
    // block again, and the join would never return.
    m_stopping.store(true);
    mpv_wakeup(m_handle->Get());
    if (m_eventThread.joinable()) {
        m_eventThread.join();
    }
    // Only after the join, because the loop reads m_handle without a lock. A holder of a pointer
    // from Handle keeps the handle alive beyond this.
    m_handle.reset();
}

void MpvContext::Command(std::initializer_list<std::string> arguments) const
{
    if (!m_handle) {
        return;
    }
    std::vector<const char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        argv.push_back(argument.c_str());
    }
    // mpv_command finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    Check(mpv_command(m_handle->Get(), argv.data()));
}

void MpvContext::SetString(const char* name, const std::string& value) const
{
    if (m_handle) {
        Check(mpv_set_property_string(m_handle->Get(), name, value.c_str()));
    }
}

void MpvContext::SetFlag(const char* name, bool value) const
{
    if (m_handle) {
        // MPV_FORMAT_FLAG makes libmpv read an int through the pointer, so the address of the bool
        // would not do.
        int flag = value ? 1 : 0;
        Check(mpv_set_property(m_handle->Get(), name, MPV_FORMAT_FLAG, &flag));
    }
}

void MpvContext::SetInt64(const char* name, std::int64_t value) const
{
    if (m_handle) {
        Check(mpv_set_property(m_handle->Get(), name, MPV_FORMAT_INT64, &value));
    }
}

void MpvContext::SetDouble(const char* name, double value) const
{
    if (m_handle) {
        Check(mpv_set_property(m_handle->Get(), name, MPV_FORMAT_DOUBLE, &value));
    }
}

void MpvContext::Observe(std::uint64_t id, const char* name, mpv_format format) const
{
    if (m_handle) {
        Check(mpv_observe_property(m_handle->Get(), id, name, format));
    }
}

std::optional<double> MpvContext::GetDouble(const char* name) const
{
    double value = 0;
    if (m_handle && mpv_get_property(m_handle->Get(), name, MPV_FORMAT_DOUBLE, &value) >= 0) {
        return value;
    }
    return std::nullopt;
}

std::optional<std::int64_t> MpvContext::GetInt64(const char* name) const
{
    std::int64_t value = 0;
    if (m_handle && mpv_get_property(m_handle->Get(), name, MPV_FORMAT_INT64, &value) >= 0) {
        return value;
    }
    return std::nullopt;
}

std::optional<bool> MpvContext::GetFlag(const char* name) const
{
    int value = 0;
    if (m_handle && mpv_get_property(m_handle->Get(), name, MPV_FORMAT_FLAG, &value) >= 0) {
        return value != 0;
    }
    return std::nullopt;
}

std::optional<std::string> MpvContext::GetString(const char* name) const
{
    if (!m_handle) {
        return std::nullopt;
    }
    char* value = mpv_get_property_string(m_handle->Get(), name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::string text(value);
    // The text was allocated by libmpv and must go back through mpv_free, after it has been
    // copied.
    mpv_free(value);
    return text;
}

std::string MpvContext::LocalFilePath(const QString& path)
{
    // With /data as the current folder, "videos/../clip.mp4" becomes "/data/clip.mp4"; encodeName
    // then gives the bytes used for file names on the platform.
    return QFile::encodeName(QDir::cleanPath(QFileInfo(path).absoluteFilePath())).toStdString();
}

bool MpvContext::IsVideoFile(const QString& path)
{
    const QFileInfo file(path);
    return !path.trimmed().isEmpty() && file.exists() && !file.isDir();
}

} // namespace Kelvarin::Mpv
