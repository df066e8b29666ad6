// The curve canvas with its control-point thumbs, in an off-screen window: a 180,000-sample
// (30-minute) Bezier track with 2,000 control points on a 1920 × 300 canvas, scrolled to its
// middle.
// - BM_CanvasDragStep: one mouse move sent to the window over a dragged thumb, handled as a
//   drag step (point moved, track re-interpolated, thumbs and handles placed), then the
//   canvas picture made again (drawing state taken and painted into an image).
// - BM_LoadThumbs: the thumbs reloaded for 2,000 control points that are new objects, as after
//   each undo.

#include "Kelvarin/CurveCoreBase.h"
#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"
#include "Kelvarin/PointThumb.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include "Support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)

namespace {

using Caldrevo::Core::Script::RPoint;
using Kelvarin::CurveCoreBase;
using Kelvarin::DataTrack;

constexpr int Width = 1920;
constexpr int Height = 300;
constexpr int ControlPointCount = 2000;
constexpr double Spacing = 90; // samples between control points: 180,000 samples in all

std::vector<RPoint> ControlPoints()
{
    std::vector<RPoint> points;
    for (int i = 0; i < ControlPointCount; ++i) {
        points.push_back({i * Spacing, 10 * std::sin(i * 0.7)});
    }
    return points;
}

class CanvasWindow {
public:
    CanvasWindow()
    {
        track->LoadControlPoints(ControlPoints());
        track->SetIsReadonly(false);
        project.DataTracks().Add(track);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\n"
                          "Window { width: 1920; height: 300; CurveCore { anchors.fill: parent } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        if (!window) {
            qFatal("%s", qPrintable(component.errorString()));
        }
        canvas = window->findChild<CurveCoreBase*>();
        canvas->SetViewModel(&viewModel);
        viewModel.SetScaleY(8);
        viewModel.SetHScrollValue(-static_cast<double>(track->DataLength()) / 2);
        window->show();
        QCoreApplication::processEvents();
    }

    QPointF ScenePositionOf(std::size_t index) const
    {
        const auto* thumb = canvas->ThumbOf(track->ControlPoints().at(index).get());
        return thumb->mapToScene(QPointF(thumb->width() / 2, thumb->height() / 2));
    }
    void Send(QEvent::Type type, QPointF position, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, position, position, window->mapToGlobal(position), button, buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    // First: the engine and the window need the application object.
    bool applicationReady = KelvarinBench::EnsureGuiApplication();
    Kelvarin::Mvvm::EventAggregator aggregator;
    Kelvarin::Project::ProjectViewModel project;
    std::shared_ptr<DataTrack> track = std::make_shared<DataTrack>(aggregator);
    Kelvarin::CurveCoreViewModel viewModel{track, aggregator};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    CurveCoreBase* canvas = nullptr;
};

void BM_CanvasDragStep(benchmark::State& state)
{
    CanvasWindow view;
    auto* surface = view.canvas->Surface();
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    const std::size_t dragged = ControlPointCount / 2 + 5;
    const QPointF start = view.ScenePositionOf(dragged);
    const int snapshots = view.track->SnapshotCount();
    view.Send(QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    // One step first, to see that the drag runs: the point and its thumb follow the pointer.
    view.Send(QEvent::MouseMove, start + QPointF(1, -1), Qt::NoButton, Qt::LeftButton);
    const bool followed = view.track->IsDragging() &&
                          view.track->ControlPoints().at(dragged)->X() == static_cast<double>(dragged) * Spacing + 1 &&
                          view.ScenePositionOf(dragged) == start + QPointF(1, -1);
    int step = 0;
    for (auto _ : state) {
        // Up and down by a pixel, so that the point stays in view.
        const QPointF position = start + QPointF(step % 2 == 0 ? 0 : 1, step % 2 == 0 ? 0 : -1);
        ++step;
        view.Send(QEvent::MouseMove, position, Qt::NoButton, Qt::LeftButton);
        emit surface->BeforeRender();
        image.fill(Qt::black);
        QPainter painter(&image);
        surface->paint(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
    view.Send(QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    if (!followed || view.track->IsDragging() || view.track->SnapshotCount() != snapshots + 1) {
        state.SkipWithError("the drag did not run as expected");
    }
}
BENCHMARK(BM_CanvasDragStep)->Unit(benchmark::kMillisecond);

void BM_LoadThumbs(benchmark::State& state)
{
    CanvasWindow view;
    for (auto _ : state) {
        state.PauseTiming();
        Kelvarin::Interpolation::ControlPointList fresh;
        for (const auto& point : view.track->ControlPoints()) {
            fresh.push_back(DataTrack::CloneControlPoint(*point));
        }
        view.track->SetControlPoints(std::move(fresh));
        state.ResumeTiming();
        view.canvas->LoadThumbsForAllControlPoints();
    }
    if (view.canvas->ThumbCount() != ControlPointCount ||
        view.canvas->ThumbOf(view.track->ControlPoints().front().get()) == nullptr) {
        state.SkipWithError("the thumbs do not follow the new points");
    }
}
BENCHMARK(BM_LoadThumbs)->Unit(benchmark::kMillisecond);

} // namespace
