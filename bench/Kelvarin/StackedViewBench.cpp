// The stacked track view of a 13-track, 30-minute project in an off-screen 1920 × 1080 window
// at the widest zoom, scrolled to its middle.
// - BM_StackedViewScrollStep: one wheel step over the first row's canvas, handled as the view
//   handles it (that row scrolls, the others and the strips follow), then every picture of the
//   view made again: each canvas's drawing state taken and painted, the time ruler and the
//   waveform strip painted (the mark bar is made of Qt Quick items that only move).

#include "Fixtures/ProjectGenerator.h"
#include "Kelvarin/Pellmark2D/UI/Tools/SkElement.h"
#include "KelvarinViewModel/Audio/AudioPeaks.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"

#include "Support/GuiApplication.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickPaintedItem>
#include <QQuickWindow>
#include <QWheelEvent>
#include <QtQml/qqmlextensionplugin.h>

#include <cmath>
#include <memory>
#include <vector>

Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

namespace {

constexpr int Tracks = 13;
constexpr double Minutes = 30;

// Every item under `root` in the visual tree; Repeater-made rows have no QObject parent that
// findChildren could follow.
void CollectItems(QQuickItem* root, std::vector<QQuickItem*>& items)
{
    for (QQuickItem* child : root->childItems()) {
        items.push_back(child);
        CollectItems(child, items);
    }
}

class StackedView {
public:
    StackedView()
    {
        // The video's audio: one bin per sample of the tracks.
        std::vector<float> bins(static_cast<std::size_t>(Minutes * 6000));
        for (std::size_t i = 0; i < bins.size(); ++i) {
            bins[i] = static_cast<float>(0.5 + 0.5 * std::sin(static_cast<double>(i) * 0.013));
        }
        project->SetAudioPeaks(std::make_shared<const Kelvarin::Audio::AudioPeaks>(std::move(bins)));
        tracks.ApplyProject(project);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\nimport Kelvarin.ViewModel\n"
                          "Window { id: host; required property DataTracksViewModel tracks\n"
                          "  width: 1920; height: 1080\n"
                          "  DataTracksView { anchors.fill: parent; viewModel: host.tracks } }",
                          QUrl());
        window.reset(qobject_cast<QQuickWindow*>(
            component.createWithInitialProperties({{"tracks", QVariant::fromValue(&tracks)}})));
        if (!window) {
            qFatal("%s", qPrintable(component.errorString()));
        }
        window->show();
        QCoreApplication::processEvents();
        Row(0).SetScaleX(Kelvarin::CurveCoreViewModel::MinZoomScaleX);
        QCoreApplication::processEvents();
        Row(0).SetHScrollValue(-Row(0).MaxHScrollValue() / 2);
        std::vector<QQuickItem*> items;
        CollectItems(window->contentItem(), items);
        for (QQuickItem* item : items) {
            auto* painted = qobject_cast<QQuickPaintedItem*>(item);
            if (painted && painted->isVisible() && painted->width() > 0 && painted->height() > 0) {
                pictures.push_back({painted, QImage(painted->size().toSize(), QImage::Format_ARGB32_Premultiplied)});
            }
            if (!firstCanvas && item->objectName() == QLatin1String("CurveCore0294")) {
                firstCanvas = item;
            }
        }
        if (!firstCanvas) {
            qFatal("The view shows no rows.");
        }
    }

    Kelvarin::CurveCoreViewModel& Row(qsizetype index) { return *tracks.CurveCoreViewModelList().At(index); }

    // One notch of horizontal wheel over the first row's canvas.
    void Wheel(int notches)
    {
        const QPointF at = firstCanvas->mapToScene(QPointF(firstCanvas->width() / 2, firstCanvas->height() / 2));
        QWheelEvent event(at, window->mapToGlobal(at), {}, QPoint(120 * notches, 0), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &event);
    }

    void PaintAll()
    {
        for (auto& [item, image] : pictures) {
            if (auto* surface = qobject_cast<Pellmark2D::UI::Tools::SkElement*>(item)) {
                emit surface->BeforeRender();
            }
            image.fill(Qt::black);
            QPainter painter(&image);
            item->paint(&painter);
            painter.end();
            benchmark::DoNotOptimize(image.constBits());
        }
    }

    struct Picture {
        QQuickPaintedItem* Item;
        QImage Image;
    };

    // First: the engine and the window need the application object.
    bool applicationReady = KelvarinBench::EnsureGuiApplication();
    Kelvarin::Mvvm::EventAggregator aggregator;
    std::shared_ptr<Kelvarin::Project::ProjectViewModel> project{
        KelvarinTests::MakeProject(aggregator, Tracks, Minutes, 7)};
    Kelvarin::DataTracksViewModel tracks{aggregator};
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::vector<Picture> pictures;
    QQuickItem* firstCanvas = nullptr;
};

void BM_StackedViewScrollStep(benchmark::State& state)
{
    StackedView view;
    int step = 0;
    double before = view.Row(0).HScrollValue();
    bool followed = true;
    for (auto _ : state) {
        // Back and forth, so that the rows stay mid-track.
        view.Wheel(step++ % 2 == 0 ? -1 : 1);
        const double offset = view.Row(Tracks - 1).HScrollValue();
        followed = followed && offset != before && view.Row(0).HScrollValue() == offset;
        before = offset;
        view.PaintAll();
    }
    state.counters["pictures"] = static_cast<double>(view.pictures.size());
    if (!followed || view.tracks.CurveCoreViewModelList().Count() != Tracks) {
        state.SkipWithError("the rows did not scroll together");
    }
}
BENCHMARK(BM_StackedViewScrollStep)->Unit(benchmark::kMillisecond);

} // namespace
