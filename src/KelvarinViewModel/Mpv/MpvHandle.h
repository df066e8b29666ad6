#pragma once
// One libmpv handle, ended with mpv_terminate_destroy when its last owner lets go. A render
// context shares the ownership, so the handle always outlives the render context made on it,
// whichever of the player and the video surface goes first.

#include <mpv/client.h>

#include <memory>

namespace Kelvarin::Mpv {

class MpvHandle {
public:
    // Takes over a handle that mpv_initialize accepted.
    explicit MpvHandle(mpv_handle* handle) : m_handle(handle) {}
    ~MpvHandle() { mpv_terminate_destroy(m_handle); }
    MpvHandle(const MpvHandle&) = delete;
    MpvHandle& operator=(const MpvHandle&) = delete;

    mpv_handle* Get() const { return m_handle; }

private:
    mpv_handle* m_handle;
};

} // namespace Kelvarin::Mpv
