/*
 * Keeps a list of canvases in step with the tracks of the shown project and spreads time changes
 * over them. A project arrives through SetCurrentProjectVM, which ends the old subscriptions,
 * swaps the pointer and then binds to the new collections. A seek made on a canvas comes in
 * through the event aggregator and is copied to the project's tracks, while SetTimePos goes
 * through the canvases. The first canvas stands for the zoom and scroll of the list.
 */
#include "KelvarinViewModel/DataTracksViewModel.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EditorEvents.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/ObservableCollectionMirror.h"

#include <cmath>

namespace Kelvarin {

DataTracksViewModel::DataTracksViewModel(Mvvm::EventAggregator& eventAggregator, QObject* parent)
    : ViewModelBase(parent)
    , m_eventAggregator(eventAggregator)
{
    m_eventAggregator.GetEvent<OnManualSeekTimePos>().Subscribe(
        this, [this](CurveCoreViewModel* canvas) { OnManualSeek(canvas); });
}

DataTracksViewModel::~DataTracksViewModel() = default;

void DataTracksViewModel::SetCurrentProjectVM(ProjectPtr value)
{
    if (value == m_currentProjectVM) {
        return;
    }
    // The old subscriptions end before the pointer is replaced, because that assignment may
    // release the last owner of the collections they watch.
    m_mirrorSubscription.Dispose();
    m_marksSubscription.Dispose();
    m_tracksSubscription.Dispose();
    m_currentProjectVM = std::move(value);
    // These values are read through the project pointer, so the swap changes them even when the
    // new project is null.
    RaisePropertyChanged({{&DataTracksViewModel::marksChanged, u"Marks"},
                          {&DataTracksViewModel::anyMarksChanged, u"AnyMarks"},
                          {&DataTracksViewModel::dataTracksChanged, u"DataTracks"},
                          {&DataTracksViewModel::isHorizontalRulerVisibleChanged, u"IsHorizontalRulerVisible"},
                          {&DataTracksViewModel::currentProjectVMChanged, u"CurrentProjectVM"}});
    if (!m_currentProjectVM) {
        return;
    }
    // The factory captures only the aggregator, so making a canvas for a track added later does
    // not touch this object.
    Mvvm::EventAggregator& aggregator = m_eventAggregator;
    m_mirrorSubscription = ObservableCollectionMirror::Bind(
        &m_curveCoreViewModelList, &m_currentProjectVM->DataTracks(),
        [&aggregator](const std::shared_ptr<DataTrack>& track) {
            return std::make_shared<CurveCoreViewModel>(track, aggregator);
        });
    m_marksSubscription = m_currentProjectVM->Marks().Subscribe(
        [this](const auto&) { RaisePropertyChanged({&DataTracksViewModel::anyMarksChanged, u"AnyMarks"}); });
    m_tracksSubscription = m_currentProjectVM->DataTracks().Subscribe(
        [this](const auto&) {
            RaisePropertyChanged(
                {&DataTracksViewModel::isHorizontalRulerVisibleChanged, u"IsHorizontalRulerVisible"});
        });
}

const DataTracksViewModel::MarkCollection& DataTracksViewModel::Marks() const
{
    // Both branches must be lvalues for a reference to be returned, hence the empty member. The
    // reference is good only while its project lives.
    return m_currentProjectVM ? m_currentProjectVM->Marks() : m_emptyMarks;
}

bool DataTracksViewModel::IsHorizontalRulerVisible() const
{
    // Asks the project and not the canvas list, since canvases can remain after the project is
    // gone.
    return m_currentProjectVM && !m_currentProjectVM->DataTracks().IsEmpty();
}

double DataTracksViewModel::ScaleX() const
{
    return m_curveCoreViewModelList.Count() > 0 ? m_curveCoreViewModelList.At(0)->ScaleX() : 1.0;
}

void DataTracksViewModel::ApplyProject(ProjectPtr project)
{
    SetCurrentProjectVM(std::move(project));
    ApplyScrollState(1, 0);
}

void DataTracksViewModel::ApplyScrollState(double scaleX, double hScroll)
{
    if (m_curveCoreViewModelList.Count() == 0) {
        return;
    }
    const auto& first = m_curveCoreViewModelList.At(0);
    first->SetScaleX(scaleX);
    // ScaleX() reads through to the first canvas, so a zoom set there has to be announced here as
    // well.
    RaisePropertyChanged({&DataTracksViewModel::scaleXChanged, u"ScaleX"});
    // The offset is in pixels of the zoomed content, so it marks a point in time only together
    // with scaleX.
    first->SetHScrollValue(hScroll);
}

void DataTracksViewModel::SetTimePos(double seconds)
{
    for (const auto& canvas : m_curveCoreViewModelList.Items()) {
        DataTrack& track = *canvas->DataTrack();
        if (std::abs(track.TimePosInSecond() - seconds) > TimePosTolerance) {
            track.SetTimePosInSecond(seconds);
        }
    }
    if (m_curveCoreViewModelList.Count() == 0) {
        return;
    }
    CurveCoreViewModel& first = *m_curveCoreViewModelList.At(0);
    // The right edge in content pixels; HScrollValue is 0 or negative.
    const double rightEdge = first.Width() - first.HScrollValue();
    // Sample position times zoom is the cursor's content pixel. With a width of 800 and scroll 0
    // the edge is 800; reaching it scrolls to -800, and the next edge is 1600. One call moves at
    // most one page.
    if (seconds * Caldrevo::Core::Script::SamplesPerSecond * first.ScaleX() >= rightEdge) {
        first.SetHScrollValue(-rightEdge);
    }
}

void DataTracksViewModel::RequestEditing(CurveCoreViewModel* canvas)
{
    if (canvas == nullptr) {
        return;
    }
    m_eventAggregator.GetEvent<OnRequestEditing>().Publish(canvas);
}

Mvvm::DelegateCommand* DataTracksViewModel::RequestEditingCommand()
{
    return m_requestEditingCommand.Get([this] {
        return std::make_unique<Mvvm::DelegateCommand>([this](const QVariant& parameter) {
            // A parameter that holds no canvas becomes null through the casts, and RequestEditing
            // drops it.
            RequestEditing(qobject_cast<CurveCoreViewModel*>(parameter.value<QObject*>()));
        });
    });
}

void DataTracksViewModel::OnManualSeek(CurveCoreViewModel* canvas)
{
    // Canvases left over from a closed project may still report a seek, so the project is checked
    // too.
    if (!m_currentProjectVM || canvas == nullptr) {
        return;
    }
    const DataTrack& clicked = *canvas->DataTrack();
    const double timePos = clicked.TimePosInSecond();
    const double startTimePos = clicked.StartTimePosInSecond();
    // The clicked track may be in this loop as well; its difference is 0, so it is not set again.
    // Another track at 2.0005 s stays when the seek is to 2 s, one at 2.002 s is moved.
    for (const auto& track : m_currentProjectVM->DataTracks()) {
        if (std::abs(track->TimePosInSecond() - timePos) > SeekTolerance) {
            track->SetTimePosInSecond(timePos);
        }
        if (std::abs(track->StartTimePosInSecond() - startTimePos) > SeekTolerance) {
            track->SetStartTimePosInSecond(startTimePos);
        }
    }
}

} // namespace Kelvarin
