// The main view model's switch between the track rows and the curve editor, mark deletion and
// the reference video's audio peaks.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "Kelvarin/Regions/RegionManager.h"

#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Services/IAudioWaveformService.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>

namespace Kelvarin {
namespace {

const QString DataTracksRegion = QStringLiteral("DataTracksViewRegion");

} // namespace

void MainViewModel::DataTrackViewModel_OnRequestEditing(CurveCoreViewModel* row)
{
    if (!m_currentProject || !row || !row->DataTrack()) {
        return;
    }
    const std::shared_ptr<DataTrack>& track = row->DataTrack();
    track->SetIsReadonly(false);
    track->SetParentProject(m_currentProject.get(), &m_currentProject->UndoHistory());
    m_editorDataTrack = track;
    RaisePropertyChanged({&MainViewModel::editorDataTrackViewModelChanged, u"EditorDataTrackViewModel"});
    m_curveEditorViewModel.ApplyEditContext(track, m_currentProject.get(), row->ScaleX(), row->HScrollValue());
    m_regionManager.RequestNavigate(DataTracksRegion, QStringLiteral("CurveEditorView"));
}

void MainViewModel::ClosePopupOut()
{
    const CurveCoreViewModel* editor = m_curveEditorViewModel.CurveCoreViewModelObject();
    const double scaleX = editor ? editor->ScaleX() : 1.0;
    const double hScroll = editor ? editor->HScrollValue() : 0.0;
    m_curveEditorViewModel.ClearEditContext();
    m_regionManager.RequestNavigate(DataTracksRegion, QStringLiteral("DataTracksView"));
    m_dataTracksViewModel.ApplyScrollState(scaleX, hScroll);
    if (m_editorDataTrack) {
        m_editorDataTrack->SetIsReadonly(true);
        m_editorDataTrack.reset();
        RaisePropertyChanged({&MainViewModel::editorDataTrackViewModelChanged, u"EditorDataTrackViewModel"});
    }
}

void MainViewModel::EnterEditor(qsizetype index)
{
    const auto& rows = m_dataTracksViewModel.CurveCoreViewModelList();
    if (index < 0 || index >= rows.Count()) {
        throw Quennick::CommonModule::ArgumentOutOfRangeException("index", std::to_string(index),
                                                                  "There is no track row at that position.");
    }
    if (m_editorDataTrack) {
        m_editorDataTrack->SetIsReadonly(true);
        m_editorDataTrack.reset();
    }
    DataTrackViewModel_OnRequestEditing(rows.At(index).get());
}

void MainViewModel::SwitchToAdjacentDataTrack(DataTrack* track, int delta)
{
    if (!m_currentProject) {
        return;
    }
    const auto& tracks = m_currentProject->DataTracks().Items();
    const auto found = std::find_if(tracks.begin(), tracks.end(), [track](const auto& item) { return item.get() == track; });
    if (found == tracks.end()) {
        return;
    }
    const auto n = static_cast<qsizetype>(tracks.size());
    const qsizetype next = ((found - tracks.begin() + delta) % n + n) % n;
    if (m_editorDataTrack) {
        m_editorDataTrack->SetIsReadonly(true);
        m_editorDataTrack.reset();
    }
    const auto& rows = m_dataTracksViewModel.CurveCoreViewModelList();
    if (next < rows.Count()) {
        DataTrackViewModel_OnRequestEditing(rows.At(next).get());
    }
}

void MainViewModel::DeleteMark(Mark* mark)
{
    if (!m_currentProject || !mark) {
        return;
    }
    auto& marks = m_currentProject->Marks();
    const qsizetype index = std::distance(
        marks.begin(), std::find_if(marks.begin(), marks.end(), [mark](const auto& item) { return item.get() == mark; }));
    if (index < marks.Count()) {
        marks.RemoveAt(index);
    }
}

void MainViewModel::LoadAudioPeaks(Project::ProjectViewModel& project, const QString& videoPath)
{
    if (m_peaksCancellation) {
        m_peaksCancellation->request_stop();
        m_peaksCancellation.reset();
    }
    if (project.AudioPeaks()) {
        project.SetAudioPeaks(nullptr);
    }
    if (videoPath.trimmed().isEmpty() || !QFileInfo(videoPath).isFile()) {
        return;
    }
    std::stop_source& request = m_peaksCancellation.emplace();
    const std::stop_token stop = request.get_token();
    QFuture<Services::IAudioWaveformService::AudioPeaksPtr> peaks = m_audioWaveformService.GetPeaksAsync(videoPath, stop);
    Services::IDispatcherService& dispatcher = m_dispatcherService;
    peaks.then([&dispatcher, guard = QPointer(this), requested = &project, videoPath,
                stop](QFuture<Services::IAudioWaveformService::AudioPeaksPtr> finished) {
        Services::IAudioWaveformService::AudioPeaksPtr result;
        try {
            if (!finished.isCanceled() && finished.resultCount() > 0) {
                result = finished.result();
            }
        } catch (...) {
            // A failed extraction leaves the strip empty.
        }
        dispatcher.Post([guard, requested, videoPath, stop, result] {
            if (!guard || stop.stop_requested() || guard->m_currentProject.get() != requested ||
                requested->ReferenceVideoText() != videoPath) {
                return;
            }
            requested->SetAudioPeaks(result);
        });
    });
}

} // namespace Kelvarin
