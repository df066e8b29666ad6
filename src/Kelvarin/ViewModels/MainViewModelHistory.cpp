// The main view model's reactions to the current project's undo history.

#include "Kelvarin/ViewModels/MainViewModel.h"

#include "KelvarinViewModel/Services/IKinematicsAnalysisService.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

namespace Kelvarin {

// A new edit only makes an autosave due; nothing is written here.
void MainViewModel::History_Pushed()
{
    m_autosave->MarkDue();
}

// Brings everything derived from the project back in line after an undo or redo. An exception is
// reported here and does not reach the history, but the steps after the failing one are skipped.
void MainViewModel::History_Replayed()
{
    m_autosave->MarkDue();
    if (!m_currentProject) {
        return;
    }
    try {
        m_kinematicsAnalysisService.Initialize(m_currentProject.get());
        // The replayed step may have removed the track being edited, for example by undoing its
        // addition, so the editor is closed.
        if (m_editorDataTrack && !m_currentProject->DataTracks().Contains(m_editorDataTrack)) {
            ClosePopupOut();
        }
        PlaybackControl().SyncVideoWithProject(m_currentProject->ReferenceVideoText());
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(
            "Following an undo or redo failed.");
    }
}

} // namespace Kelvarin
