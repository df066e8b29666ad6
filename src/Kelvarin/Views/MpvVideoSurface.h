#pragma once
// The reference video's picture: libmpv renders the player's current frame with its OpenGL
// render API into this item's framebuffer. The render context is made on the render thread
// once the player and the OpenGL context are both there, and freed when the player is
// replaced or the item goes; it keeps the player's libmpv handle alive until it is freed.
// The window must use OpenGL (Program sets the graphics API before any window exists).
//
// Threads: properties on the UI thread; the renderer on the scene graph's render thread;
// libmpv's update callback, on a thread of libmpv's, only schedules update().

#include "KelvarinViewModel/Video/VideoViewModel.h"

#include <QPointer>
#include <QQuickFramebufferObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin::Views {

class MpvVideoSurface : public QQuickFramebufferObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Kelvarin::Video::VideoViewModel* player READ Player WRITE SetPlayer NOTIFY playerChanged)

public:
    // What libmpv's update callback reaches: the item while it lives.
    class UpdateTarget;

    explicit MpvVideoSurface(QQuickItem* parent = nullptr);
    ~MpvVideoSurface() override;

    Video::VideoViewModel* Player() const { return m_player; }
    void SetPlayer(Video::VideoViewModel* player);

    Renderer* createRenderer() const override;

signals:
    void playerChanged();

private:
    // Guarded: the view model may go before the item.
    QPointer<Video::VideoViewModel> m_player;
    std::shared_ptr<UpdateTarget> m_updateTarget;
};

} // namespace Kelvarin::Views
