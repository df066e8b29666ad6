/*
 * Draws libmpv's picture into a Qt Quick framebuffer item and repaints when libmpv announces a new
 * frame. SetPlayer only stores the player and schedules an update; synchronize then picks up its
 * handle while the UI thread is blocked, and swaps the render context before render runs. In the
 * other direction libmpv's callback goes through OnMpvUpdate to the UpdateTarget, which item and
 * renderer share, so the callback still has a live object when the item is destroyed before its
 * renderer.
 */
#include "Kelvarin/Views/MpvVideoSurface.h"

#include "KelvarinViewModel/Video/VideoViewModel.h"

#include <QMetaObject>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QQuickOpenGLUtils>
#include <QQuickWindow>

#include <mpv/render_gl.h>
#include <spdlog/spdlog.h>

#include <mutex>

namespace Kelvarin::Views {

class MpvVideoSurface::UpdateTarget {
public:
    explicit UpdateTarget(MpvVideoSurface* item) : m_item(item) {}

    // Any thread.
    void RequestUpdate()
    {
        // The lock is held while the call is posted, so Forget, and with it the item's destructor,
        // waits until the pointer is no longer in use.
        const std::lock_guard lock(m_mutex);
        if (m_item != nullptr) {
            // Queued with the item as context: dropped if the item goes before it runs.
            QMetaObject::invokeMethod(m_item, &QQuickItem::update, Qt::QueuedConnection);
        }
    }

    // UI thread, as the item goes.
    void Forget()
    {
        const std::lock_guard lock(m_mutex);
        m_item = nullptr;
    }

private:
    std::mutex m_mutex;
    MpvVideoSurface* m_item;
};

namespace {

// libmpv looks up its OpenGL functions here. The lookup needs a context current on the calling
// thread; without one every name gives null.
void* GetProcAddress(void*, const char* name)
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void*>(context->getProcAddress(name)) : nullptr;
}

void OnMpvUpdate(void* target)
{
    static_cast<MpvVideoSurface::UpdateTarget*>(target)->RequestUpdate();
}

class MpvRenderer : public QQuickFramebufferObject::Renderer {
public:
    explicit MpvRenderer(std::shared_ptr<MpvVideoSurface::UpdateTarget> updateTarget)
        : m_updateTarget(std::move(updateTarget))
    {
    }
    ~MpvRenderer() override { FreeRenderContext(); }

    void synchronize(QQuickFramebufferObject* item) override
    {
        auto* surface = static_cast<MpvVideoSurface*>(item);
        auto handle = surface->Player() ? surface->Player()->PlayerHandle() : nullptr;
        // An unchanged handle, null included, keeps what is there. After a failed creation
        // m_handle is null, so the next synchronize tries again.
        if (handle == m_handle) {
            return;
        }
        FreeRenderContext();
        m_handle = std::move(handle);
        if (m_handle) {
            CreateRenderContext();
        }
    }

    void render() override
    {
        // Without a player, or after a failed creation, nothing is drawn into the framebuffer.
        if (m_renderContext == nullptr) {
            return;
        }
        QOpenGLFramebufferObject* fbo = framebufferObject();
        mpv_opengl_fbo target{static_cast<int>(fbo->handle()), std::max(1, fbo->width()), std::max(1, fbo->height()), 0};
        int flipY = 0;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_OPENGL_FBO, &target},
            {MPV_RENDER_PARAM_FLIP_Y, &flipY},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        mpv_render_context_render(m_renderContext, params);
        // libmpv leaves its own OpenGL state behind, which would disturb what the scene graph
        // draws next.
        QQuickOpenGLUtils::resetOpenGLState();
    }

    QOpenGLFramebufferObject* createFramebufferObject(const QSize& size) override
    {
        QOpenGLFramebufferObjectFormat format;
        // An item with no width or height still gets a 1 x 1 framebuffer, as an empty one cannot
        // be made.
        return new QOpenGLFramebufferObject(size.expandedTo(QSize(1, 1)), format);
    }

private:
    void CreateRenderContext()
    {
        mpv_opengl_init_params glInit{&GetProcAddress, nullptr};
        char api[] = MPV_RENDER_API_TYPE_OPENGL;
        mpv_render_param params[] = {
            {MPV_RENDER_PARAM_API_TYPE, api},
            {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
            {MPV_RENDER_PARAM_INVALID, nullptr},
        };
        const int result = mpv_render_context_create(&m_renderContext, m_handle->Get(), params);
        if (result < 0) {
            spdlog::error("The video picture cannot be shown: {Error}", fmt::arg("Error", mpv_error_string(result)));
            m_renderContext = nullptr;
            m_handle.reset();
            return;
        }
        // libmpv gets a raw pointer. It stays valid because this renderer holds a share of the
        // target and frees the context, which ends the callbacks, before its members are
        // destroyed.
        mpv_render_context_set_update_callback(m_renderContext, &OnMpvUpdate, m_updateTarget.get());
    }

    // The render context goes before this renderer's share of the handle.
    void FreeRenderContext()
    {
        if (m_renderContext != nullptr) {
            mpv_render_context_free(m_renderContext);
            m_renderContext = nullptr;
        }
        m_handle.reset();
    }

    std::shared_ptr<MpvVideoSurface::UpdateTarget> m_updateTarget;
    std::shared_ptr<Mpv::MpvHandle> m_handle;
    mpv_render_context* m_renderContext = nullptr;
};

} // namespace

MpvVideoSurface::MpvVideoSurface(QQuickItem* parent)
    : QQuickFramebufferObject(parent)
    , m_updateTarget(std::make_shared<UpdateTarget>(this))
{
}

MpvVideoSurface::~MpvVideoSurface()
{
    // A callback arriving from here on finds null and does nothing; the renderer may still be
    // alive on its own thread.
    m_updateTarget->Forget();
}

void MpvVideoSurface::SetPlayer(Video::VideoViewModel* player)
{
    if (player == m_player) {
        return;
    }
    // Otherwise the destruction of a replaced player would still signal a change here.
    if (m_player) {
        disconnect(m_player.data(), nullptr, this, nullptr);
    }
    m_player = player;
    if (player) {
        // The render context holds the player's handle until the next frame frees it.
        connect(player, &QObject::destroyed, this, [this] {
            // Qt clears QPointers before it emits destroyed, so Player() already reads null and
            // the next synchronize releases the handle.
            emit playerChanged();
            update();
        });
    }
    emit playerChanged();
    update();
}

QQuickFramebufferObject::Renderer* MpvVideoSurface::createRenderer() const
{
    // The scene graph owns the returned renderer.
    return new MpvRenderer(m_updateTarget);
}

} // namespace Kelvarin::Views
