/*
 * Defines the mpv_* functions the program calls and passes each one on to libmpv, which is opened
 * at run time. The first call to any of them, or to Load, reaches TheApi, which runs LoadApi once
 * and keeps the resulting table of function pointers for the rest of the process. LoadInBackground
 * only moves that first call to a pool thread. Callers have to start with mpv_create, because its
 * null answer is what keeps them away from the forwarders that use their pointer unchecked.
 */
#include "KelvarinViewModel/Mpv/MpvLibrary.h"

#include <QThreadPool>

#include <mpv/client.h>
#include <mpv/render.h>

#include <spdlog/spdlog.h>

#include <dlfcn.h>

namespace Kelvarin::Mpv {
namespace {

// The library's entry points the program uses, resolved once.
struct Api {
    // Each type is taken from the header's declaration, so a pointer can't drift from the
    // signature it is called with; decltype doesn't evaluate its operand and so needs no link to
    // the library.
    decltype(&::mpv_create) Create = nullptr;
    decltype(&::mpv_initialize) Initialize = nullptr;
    decltype(&::mpv_destroy) Destroy = nullptr;
    decltype(&::mpv_terminate_destroy) TerminateDestroy = nullptr;
    decltype(&::mpv_error_string) ErrorString = nullptr;
    decltype(&::mpv_free) Free = nullptr;
    decltype(&::mpv_set_option_string) SetOptionString = nullptr;
    decltype(&::mpv_set_property) SetProperty = nullptr;
    decltype(&::mpv_set_property_string) SetPropertyString = nullptr;
    decltype(&::mpv_get_property) GetProperty = nullptr;
    decltype(&::mpv_get_property_string) GetPropertyString = nullptr;
    decltype(&::mpv_observe_property) ObserveProperty = nullptr;
    decltype(&::mpv_command) Command = nullptr;
    decltype(&::mpv_wait_event) WaitEvent = nullptr;
    decltype(&::mpv_wakeup) Wakeup = nullptr;
    decltype(&::mpv_render_context_create) RenderContextCreate = nullptr;
    decltype(&::mpv_render_context_free) RenderContextFree = nullptr;
    decltype(&::mpv_render_context_render) RenderContextRender = nullptr;
    decltype(&::mpv_render_context_set_update_callback) RenderContextSetUpdateCallback = nullptr;
    // True only when every pointer above was found; a partly filled table counts as not loaded.
    bool Loaded = false;
};

// The pointer type is deduced from the field passed in, so dlsym's untyped address is cast to that
// function's own signature. False for a missing symbol ends the && chain in LoadApi.
template <typename Function>
bool Resolve(void* library, const char* name, Function& function)
{
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

Api LoadApi()
{
    Api api;
    // Local: its many dependencies stay out of the look-ups of the program's own symbols.
    void* library = ::dlopen("libmpv.so.2", RTLD_NOW | RTLD_LOCAL);
    // The table returned here has null pointers and Loaded false, which mpv_create and
    // mpv_error_string test.
    if (library == nullptr) {
        spdlog::error("libmpv could not be loaded: {Error}", fmt::arg("Error", ::dlerror()));
        return api;
    }
    // The chain stops at the first missing symbol: without mpv_free, the five pointers before it
    // are set, those after it stay null and Loaded is false. The look-ups go through the library's
    // handle, so they find its functions and not the forwarders of the same names below. The
    // handle is never closed, which keeps the pointers valid.
    api.Loaded = Resolve(library, "mpv_create", api.Create) && Resolve(library, "mpv_initialize", api.Initialize) &&
                 Resolve(library, "mpv_destroy", api.Destroy) &&
                 Resolve(library, "mpv_terminate_destroy", api.TerminateDestroy) &&
                 Resolve(library, "mpv_error_string", api.ErrorString) && Resolve(library, "mpv_free", api.Free) &&
                 Resolve(library, "mpv_set_option_string", api.SetOptionString) &&
                 Resolve(library, "mpv_set_property", api.SetProperty) &&
                 Resolve(library, "mpv_set_property_string", api.SetPropertyString) &&
                 Resolve(library, "mpv_get_property", api.GetProperty) &&
                 Resolve(library, "mpv_get_property_string", api.GetPropertyString) &&
                 Resolve(library, "mpv_observe_property", api.ObserveProperty) &&
                 Resolve(library, "mpv_command", api.Command) && Resolve(library, "mpv_wait_event", api.WaitEvent) &&
                 Resolve(library, "mpv_wakeup", api.Wakeup) &&
                 Resolve(library, "mpv_render_context_create", api.RenderContextCreate) &&
                 Resolve(library, "mpv_render_context_free", api.RenderContextFree) &&
                 Resolve(library, "mpv_render_context_render", api.RenderContextRender) &&
                 Resolve(library, "mpv_render_context_set_update_callback", api.RenderContextSetUpdateCallback);
    if (!api.Loaded) {
        // Since no look-up follows the failed one, dlerror still describes the symbol that was
        // missing.
        spdlog::error("libmpv lacks a function the program needs: {Error}", fmt::arg("Error", ::dlerror()));
    }
    return api;
}

const Api& TheApi()
{
    // The language runs this initialisation once, and other threads arriving meanwhile wait for
    // it. A failed load is kept too, so it is not tried again.
    static const Api api = LoadApi();
    return api;
}

} // namespace

bool MpvLibrary::Load()
{
    return TheApi().Loaded;
}

void MpvLibrary::LoadInBackground()
{
    // The result can be dropped: LoadApi logs a failure, and a later Load returns the same answer.
    QThreadPool::globalInstance()->start([] { Load(); });
}

} // namespace Kelvarin::Mpv

// The functions every other file calls, as libmpv declares them. Only mpv_create and
// mpv_error_string can be reached before the library is loaded; every other one takes a handle
// or context that only the loaded library makes.
extern "C" {

using Kelvarin::Mpv::TheApi;

mpv_handle* mpv_create(void)
{
    // This may block for the whole load when it is the first call or when the background load is
    // still running.
    return TheApi().Loaded ? TheApi().Create() : nullptr;
}

const char* mpv_error_string(int error)
{
    return TheApi().Loaded ? TheApi().ErrorString(error) : "libmpv could not be loaded";
}

int mpv_initialize(mpv_handle* ctx)
{
    return TheApi().Initialize(ctx);
}

void mpv_destroy(mpv_handle* ctx)
{
    TheApi().Destroy(ctx);
}

void mpv_terminate_destroy(mpv_handle* ctx)
{
    TheApi().TerminateDestroy(ctx);
}

// Memory handed out by the library, such as the string from mpv_get_property_string, has to come
// back here and not go to the program's own free or delete.
void mpv_free(void* data)
{
    TheApi().Free(data);
}

int mpv_set_option_string(mpv_handle* ctx, const char* name, const char* data)
{
    return TheApi().SetOptionString(ctx, name, data);
}

int mpv_set_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    return TheApi().SetProperty(ctx, name, format, data);
}

int mpv_set_property_string(mpv_handle* ctx, const char* name, const char* data)
{
    return TheApi().SetPropertyString(ctx, name, data);
}

int mpv_get_property(mpv_handle* ctx, const char* name, mpv_format format, void* data)
{
    return TheApi().GetProperty(ctx, name, format, data);
}

char* mpv_get_property_string(mpv_handle* ctx, const char* name)
{
    return TheApi().GetPropertyString(ctx, name);
}

int mpv_observe_property(mpv_handle* mpv, uint64_t reply_userdata, const char* name, mpv_format format)
{
    return TheApi().ObserveProperty(mpv, reply_userdata, name, format);
}

int mpv_command(mpv_handle* ctx, const char** args)
{
    return TheApi().Command(ctx, args);
}

// The event belongs to the library and is overwritten by the next wait on the same handle, so
// callers copy what they want to keep.
mpv_event* mpv_wait_event(mpv_handle* ctx, double timeout)
{
    return TheApi().WaitEvent(ctx, timeout);
}

void mpv_wakeup(mpv_handle* ctx)
{
    TheApi().Wakeup(ctx);
}

int mpv_render_context_create(mpv_render_context** res, mpv_handle* mpv, mpv_render_param* params)
{
    return TheApi().RenderContextCreate(res, mpv, params);
}

void mpv_render_context_free(mpv_render_context* ctx)
{
    TheApi().RenderContextFree(ctx);
}

int mpv_render_context_render(mpv_render_context* ctx, mpv_render_param* params)
{
    return TheApi().RenderContextRender(ctx, params);
}

// The library may call back on any of its threads; callback_ctx is passed through untouched and
// must stay valid while the callback is set.
void mpv_render_context_set_update_callback(mpv_render_context* ctx, mpv_render_update_fn callback, void* callback_ctx)
{
    TheApi().RenderContextSetUpdateCallback(ctx, callback, callback_ctx);
}

} // extern "C"
