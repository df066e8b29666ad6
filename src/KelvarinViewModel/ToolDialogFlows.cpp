/*
 * Carries each tool from opening its dialog to the edit it confirms. A flow gives Run a prepare
 * step that checks the editor, fills a view model and returns the dialog with a confirm action, or
 * nothing when the tool cannot be used. Run shows the dialog and calls the action only after a
 * confirming close. The action then reads the final settings and hands them to the track, the
 * editor, TimeEdits or ValueEdits, with edits of several tracks going through ApplyInBatch.
 * Confirm actions share ownership of their view model, which keeps it alive while the dialog is
 * open.
 */
#include "KelvarinViewModel/ToolDialogFlows.h"

#include "KelvarinViewModel/AmplitudeScalingViewModel.h"
#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/InsertDelayViewModel.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeEdits.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"
#include "KelvarinViewModel/ValueEdits.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/Clamp.h"
#include "Quennick/CommonModule/ExceptionHandler.h"
#include "Quennick/CommonModule/TaskExtensions.h"

#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Kelvarin {

namespace {

using Caldrevo::Core::Script::EditModes;
using TrackPtr = CurveEditorViewModel::TrackPtr;

// Call it only from inside a catch block, since it reports the exception being handled. The text
// is the flow's name plus a suffix, such as "TrackMathAsync failed."
void ReportFlowFailure(const char* flowName)
{
    Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException(std::string(flowName) + " failed.");
}

// 500 samples give 499; an empty track gives -1.
int LastSampleIndex(const DataTrack& track)
{
    return static_cast<int>(std::ssize(track.Points())) - 1;
}

} // namespace

// The three references are kept, not owned. Callbacks of an open dialog also hold this object by
// raw pointer and are bound only to the editor's life, so this object must live as long as the
// editor does.
ToolDialogFlows::ToolDialogFlows(CurveEditorViewModel& editor, const ToolDialogBuilder& builder,
                                 MessageBox::Shared::MessageBoxManager& manager)
    : m_editor(editor)
    , m_builder(builder)
    , m_manager(manager)
{
}

// The common path of the flows: prepare, show, wait for the close, settle if asked, confirm.
// flowName is captured as a bare pointer and read long after this call returns, so it must be a
// string literal, as the callers pass.
QFuture<void> ToolDialogFlows::Run(const char* flowName, const std::function<std::optional<Prepared>()>& prepare)
{
    // Covers prepare and the showing of the dialog. A failure here is reported and the caller
    // still gets a finished future, so starting a tool does not throw.
    try {
        // An empty result means the tool has nothing to work on: no dialog appears and the future
        // is already finished.
        std::optional<Prepared> prepared = prepare();
        if (!prepared) {
            return QtFuture::makeReadyFuture();
        }
        // Has its own catch because it runs after Run has returned, when the outer handler no
        // longer applies. The future it receives only marks that settling is over and is not
        // looked at.
        auto confirm = [flowName, onConfirm = std::move(prepared->OnConfirm)](const QFuture<void>&) {
            try {
                onConfirm();
            } catch (...) {
                ReportFlowFailure(flowName);
            }
        };
        // Bound to the editor, which may close while its dialog is still open.
        auto closed = [this, flowName, settle = std::move(prepared->Settle),
                       confirm = std::move(confirm)](const DialogPtr& dialog) mutable -> QFuture<void> {
            // This body also runs later than Run itself, so errors from the settle step need
            // catching here.
            try {
                // Anything but the confirm button's result, such as the 4 stored by Cancel, ends
                // the flow before settling, so a cancelled dialog waits for nothing and changes
                // nothing.
                if (dialog->Result() != ToolDialogBuilder::ConfirmResult) {
                    return QtFuture::makeReadyFuture();
                }
                // Flows without a settle step get a finished future, so both kinds reach confirm
                // by the same route.
                QFuture<void> settled = settle ? settle() : QtFuture::makeReadyFuture();
                // Ties the confirm action to the editor across the wait, since the action may use
                // the editor or this object. Both callables are moved out here, so the close
                // callback is good for one call only.
                return Quennick::CommonModule::TaskExtensions::WhileAlive(std::move(settled), &m_editor,
                                                                          std::move(confirm));
            } catch (...) {
                ReportFlowFailure(flowName);
                return QtFuture::makeReadyFuture();
            }
        };
        // The close callback itself returns a future, so the result is a future inside a future.
        // Unwrapping it makes the returned future finish after the confirm step, not merely when
        // the dialog closes.
        return m_manager.ShowUntilClosed(prepared->Dialog, &m_editor, std::move(closed))
            .unwrap();
    } catch (...) {
        ReportFlowFailure(flowName);
        return QtFuture::makeReadyFuture();
    }
}

// Applies one edit to several tracks as a single undo batch. The list is taken by value, so its
// shared pointers keep the tracks alive and the loop is unaffected if the edit alters the
// project's own list.
void ToolDialogFlows::ApplyInBatch(std::vector<TrackPtr> tracks, const std::function<void(DataTrack&)>& apply) const
{
    // Declared outside the if so that the scope stays open through the loop and ends on return,
    // also when apply throws. Without a project the edits run unbatched.
    std::optional<Undo::UndoHistory::BatchScope> batch;
    if (Project::ProjectViewModel* project = m_editor.ParentProject()) {
        batch.emplace(project->UndoHistory().BeginBatch());
    }
    for (const TrackPtr& track : tracks) {
        apply(*track);
    }
}

// Needs a track but no project. The confirm action holds the track itself, so it changes the track
// the dialog was opened for even if the editor has moved to another.
QFuture<void> ToolDialogFlows::SwitchToDirectAsync()
{
    return Run("SwitchToDirectAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!track) {
            return std::nullopt;
        }
        return Prepared{m_builder.BuildSwitchToDirectDialog(), [track] {
                            // The mode is changed first so that the snapshot is taken with the
                            // track already in Direct mode.
                            track->SetEditMode(EditModes::Direct);
                            track->NewSnapshot();
                        }};
    });
}

// The only flow with a settle step. The model works on the track's samples and value limits as
// they were passed at opening, and Result is read after LatestResultAsync has finished.
QFuture<void> ToolDialogFlows::SwitchToControlPointsAsync()
{
    return Run("SwitchToControlPointsAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!track) {
            return std::nullopt;
        }
        auto model = std::make_shared<Simplifier::SimplifyViewModel>(track->Points(), track->Minimum(),
                                                                     track->Maximum());
        // The proposal must match the settings the user confirmed: a search still running then
        // is awaited, and the window stays responsive meanwhile.
        return Prepared{m_builder.BuildSimplifyDialog(*model),
                        [track, model] { track->SwitchToControlPoints(model->Result()); },
                        [model] { return model->LatestResultAsync(); }};
    });
}

// Asks for a pause and inserts it at the track's current time position, in the open track or in
// all tracks of the project.
QFuture<void> ToolDialogFlows::InsertDelayAsync()
{
    return Run("InsertDelayAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!m_editor.ParentProject() || !track) {
            return std::nullopt;
        }
        auto model = std::make_shared<InsertDelayViewModel>();
        model->SetCurrentDataTrack(true);
        // The proposal and the confirm step use the same scale: a selection worth 250 ms is
        // proposed as 250 and comes back as a shift of 25 samples.
        model->SetDelay(TimeEdits::DefaultDelayMs(*track));
        return Prepared{m_builder.BuildInsertDelayDialog(*model), [this, track, model] {
                            // A pause of 0, the proposal when nothing is selected, leaves the
                            // tracks untouched.
                            if (model->Delay() == 0) {
                                return;
                            }
                            // Seconds to samples at 10 ms each: 2.5 s is position 250. It is read
                            // at confirm, so it follows a position moved while the dialog was
                            // open, and is then shared by all tracks.
                            const double position = track->StartTimePosInSecond() * 100;
                            // Whole samples: 15 ms is 1 sample, 9 ms none.
                            const double shift = model->Delay() / 10;
                            // The current-track choice is tested first and wins if both flags are
                            // set. The project is checked again because it was last seen when the
                            // dialog opened; if it has gone, the all-tracks choice does nothing.
                            if (model->CurrentDataTrack()) {
                                TimeEdits::InsertDelay(*track, position, shift);
                            } else if (model->AllDataTracks() && m_editor.ParentProject()) {
                                ApplyInBatch(m_editor.ParentProject()->DataTracks().Items(), [&](DataTrack& each) {
                                    TimeEdits::InsertDelay(each, position, shift);
                                });
                            }
                        }};
    });
}

QFuture<void> ToolDialogFlows::TrackMathAsync()
{
    return Run("TrackMathAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!m_editor.ParentProject() || !track) {
            return std::nullopt;
        }
        // The list of sources is drawn up once, at opening, and serves the dialog until it closes.
        auto model = std::make_shared<TrackMathViewModel>(m_editor.TrackMathSources());
        return Prepared{m_builder.BuildTrackMathDialog(*model), [track, model] {
                            // The selection may be empty, and then the track stays as it is. The
                            // chosen source is only read as the second operand; the result goes to
                            // the track the dialog was opened for.
                            if (const OverlayChoice* source = model->SelectedSource()) {
                                ValueEdits::ApplyTrackMath(*track, *source->DataTrack(), model->Operation(),
                                                           model->Factor());
                            }
                        }};
    });
}

QFuture<void> ToolDialogFlows::ClipLibraryAsync()
{
    return Run("ClipLibraryAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!track) {
            return std::nullopt;
        }
        // Lets the library take a clip from the editor on demand, and yields null when there is
        // nothing to capture. It holds the editor by reference, so the model must not call it once
        // the editor is gone.
        auto capture = [&editor = m_editor]() -> Clips::ClipLibraryViewModel::ClipPtr {
            auto clip = editor.CaptureClip();
            return clip ? std::make_shared<Clips::ClipStorage>(std::move(*clip)) : nullptr;
        };
        // The edit mode and the selection state are passed as they are at opening.
        auto model = std::make_shared<Clips::ClipLibraryViewModel>(Clips::ClipLibrary(), track->EditMode(),
                                                                   track->IsEditAreaSelected(), std::move(capture));
        return Prepared{m_builder.BuildClipLibraryDialog(*model), [this, model] {
                            // Repeats the test behind the Paste button, so that the clip is not
                            // dereferenced when none is selected.
                            const auto& clip = model->SelectedClip();
                            if (!clip || !model->CanPaste()) {
                                return;
                            }
                            // Paste takes no arguments, so the clip travels through the editor's
                            // temporary data, replacing what was held there. Points, span and mode
                            // belong together and must all be set before the paste.
                            m_editor.SetTempData(
                                std::make_shared<const CurveEditorViewModel::TempDataPoints>(clip->ToPoints()));
                            m_editor.SetTempDataSpan(clip->Span);
                            m_editor.SetTempDataMode(clip->Mode);
                            // The command's state depends on data just replaced, so its listeners
                            // are told before the paste runs.
                            m_editor.PasteCommand()->RaiseCanExecuteChanged();
                            m_editor.Paste();
                        }};
    });
}

QFuture<void> ToolDialogFlows::GenerateWaveformAsync()
{
    return Run("GenerateWaveformAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!track) {
            return std::nullopt;
        }
        // The editor supplies this model instead of the flow making one, and gets it back on
        // confirm as the last confirmed waveform.
        std::shared_ptr<EffectGeneratorViewModel> model = m_editor.NewEffectGeneratorViewModel();
        return Prepared{m_builder.BuildEffectGeneratorDialog(*model), [this, track, model] {
                            // Recorded before generating, so the settings are remembered even if a
                            // later step throws. The start is the selection's first sample if
                            // there is one, else the time position in samples: 0.125 s is 12.5 and
                            // becomes 12. Saturation keeps a huge position within int.
                            m_editor.SetLastConfirmedWaveform(model);
                            // nearbyint rounds ties to even in the default rounding mode.
                            const int start =
                                track->IsEditAreaSelected()
                                    ? track->EditAreaStart()
                                    : Quennick::CommonModule::SaturateToInt32(
                                          std::nearbyint(track->StartTimePosInSecond() * 100));
                            const auto points = model->Generate();
                            ValueEdits::ApplyWaveform(*track, points, start, model->Placement());
                        }};
    });
}

// Starts at 100 percent, the present duration, with the range option set when the open track has a
// selection.
QFuture<void> ToolDialogFlows::TimeScaleAsync()
{
    return Run("TimeScaleAsync", [this]() -> std::optional<Prepared> {
        const TrackPtr track = m_editor.DataTrack();
        if (!m_editor.ParentProject() || !track) {
            return std::nullopt;
        }
        auto model = std::make_shared<TimeScaleViewModel>();
        model->SetScalingFactor(100);
        model->SetCurrentDataTrack(true);
        model->SetIsSelectedRange(track->IsEditAreaSelected());
        return Prepared{m_builder.BuildTimeScaleDialog(*model), [this, track, model] {
                            // Both must hold: the user may have switched the option off, or the
                            // selection may have been cleared while the dialog was open. Otherwise
                            // the whole track is scaled, 0 to 499 for 500 samples.
                            const bool selected = model->IsSelectedRange() && track->IsEditAreaSelected();
                            const int start = selected ? track->EditAreaStart() : 0;
                            const int end = selected ? track->EditAreaEnd() : LastSampleIndex(*track);
                            const double percent = model->ScalingFactor();
                            // Here the all-tracks choice is tested first, the reverse of
                            // InsertDelayAsync, and everything else falls to the open track. All
                            // tracks get the range measured on the open one; ApplyTimeScale clips
                            // its end for shorter tracks.
                            if (model->AllDataTracks() && m_editor.ParentProject()) {
                                ApplyInBatch(m_editor.ParentProject()->DataTracks().Items(), [&](DataTrack& each) {
                                    TimeEdits::ApplyTimeScale(each, start, end, percent);
                                });
                            } else {
                                TimeEdits::ApplyTimeScale(*track, start, end, percent);
                            }
                        }};
    });
}

// Needs only an open track, because ApplyInBatch also works without a project. The confirm action
// does not hold that track but asks the editor for its targets.
QFuture<void> ToolDialogFlows::AmplitudeScaling()
{
    return Run("AmplitudeScaling", [this]() -> std::optional<Prepared> {
        if (!m_editor.DataTrack()) {
            return std::nullopt;
        }
        auto model = std::make_shared<AmplitudeScalingViewModel>();
        model->SetScalingFactor(100);
        model->SetIsSelectedRange(true);
        model->SetCurrentDataTrack(true);
        model->SetHasOverlays(m_editor.HasOverlayTracks());
        return Prepared{m_builder.BuildAmplitudeScalingDialog(*model), [this, model] {
                            // Resolved once, before the first edit, so each target gets the same
                            // range and no edit can shift it for the next track.
                            const auto range = m_editor.TargetRange(model->IsSelectedRange());
                            const auto targets =
                                m_editor.TargetTracks(model->AllDataTracks(), model->IncludeOverlays());
                            // The settings are captured by reference, which holds because
                            // ApplyInBatch finishes before this action returns.
                            ApplyInBatch(targets.Items(), [&](DataTrack& each) {
                                ValueEdits::ApplyAmplitudeScaling(each, model->ScalingFactor(), range);
                            });
                        }};
    });
}

// Opens with the Butterworth kind, and with a window size and a cutoff both filled in, so
// switching the kind in the dialog starts from usable values.
QFuture<void> ToolDialogFlows::SmoothAsync()
{
    return Run("SmoothAsync", [this]() -> std::optional<Prepared> {
        if (!m_editor.DataTrack()) {
            return std::nullopt;
        }
        auto model = std::make_shared<SmoothViewModel>();
        model->SetKind(Effects::SmoothKinds::Butterworth);
        model->SetWindowSize(5);
        model->SetCutoffHz(5.0);
        model->SetIsSelectedRange(true);
        model->SetHasOverlays(m_editor.HasOverlayTracks());
        return Prepared{m_builder.BuildSmoothDialog(*model), [this, model] {
                            // The fixed false leaves out the all-tracks choice, which this flow
                            // does not read; only overlays can widen the targets.
                            const auto targets = m_editor.TargetTracks(false, model->IncludeOverlays());
                            ApplyInBatch(targets.Items(), [&](DataTrack& each) {
                                // Passes the range option itself instead of a resolved range,
                                // unlike amplitude scaling and offset, so the range is settled
                                // inside ApplySmooth for each track.
                                ValueEdits::ApplySmooth(each, model->Kind(), model->WindowSize(), model->CutoffHz(),
                                                        model->IsSelectedRange());
                            });
                        }};
    });
}

// Follows the same pattern as AmplitudeScaling: the range and the targets come from the editor at
// confirm, not at opening.
QFuture<void> ToolDialogFlows::OffsetYAsync()
{
    return Run("OffsetYAsync", [this]() -> std::optional<Prepared> {
        if (!m_editor.DataTrack()) {
            return std::nullopt;
        }
        auto model = std::make_shared<OffsetYViewModel>();
        model->SetOffset(0);
        model->SetIsSelectedRange(true);
        model->SetCurrentDataTrack(true);
        model->SetHasOverlays(m_editor.HasOverlayTracks());
        return Prepared{m_builder.BuildOffsetYDialog(*model), [this, model] {
                            const auto range = m_editor.TargetRange(model->IsSelectedRange());
                            const auto targets =
                                m_editor.TargetTracks(model->AllDataTracks(), model->IncludeOverlays());
                            // One batch covers the open track and any further targets, so the
                            // offset is grouped for undo when there is a project.
                            ApplyInBatch(targets.Items(), [&](DataTrack& each) {
                                ValueEdits::ApplyOffsetY(each, model->Offset(), range);
                            });
                        }};
    });
}

} // namespace Kelvarin
