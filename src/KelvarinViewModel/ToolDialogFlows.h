#pragma once
// The curve editor's tool dialog flows: each checks what it needs, builds its dialog, shows it
// through the message-box manager and, when the dialog closes with the confirm button
// (Result 1), applies the tool to the open track or to the tracks the dialog chose, several
// tracks in one undo step. The flow resumes on the editor's thread once the dialog has
// closed; nothing waits or runs a nested event loop meanwhile.
//
// Every flow returns a future that finishes when the flow has ended, whether it applied the
// tool, was cancelled or failed its preconditions. Nothing escapes a flow: an error while
// building, showing or applying is reported to the exception handler with the flow's name,
// and an undo batch it had begun is closed.
// UI thread only.

#include "KelvarinViewModel/ToolDialogBuilder.h"

#include <QFuture>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Kelvarin {

class CurveEditorViewModel;
class DataTrack;

class ToolDialogFlows {
public:
    // Both outlive the flows; the editor's thread is where they resume.
    ToolDialogFlows(CurveEditorViewModel& editor, const ToolDialogBuilder& builder,
                    MessageBox::Shared::MessageBoxManager& manager);

    QFuture<void> SwitchToDirectAsync();
    QFuture<void> SwitchToControlPointsAsync();
    QFuture<void> InsertDelayAsync();
    QFuture<void> TrackMathAsync();
    QFuture<void> ClipLibraryAsync();
    QFuture<void> GenerateWaveformAsync();
    QFuture<void> TimeScaleAsync();
    QFuture<void> AmplitudeScaling();
    QFuture<void> SmoothAsync();
    QFuture<void> OffsetYAsync();

private:
    using DialogPtr = ToolDialogBuilder::DialogPtr;
    using Apply = std::function<void()>;
    // The dialog and what confirming it does; the action keeps the dialog's view model alive.
    // When given, Settle's future is awaited between the confirmation and the action, without
    // blocking the UI thread.
    struct Prepared {
        DialogPtr Dialog;
        Apply OnConfirm;
        std::function<QFuture<void>()> Settle = nullptr;
    };

    // Runs `prepare` (which builds nothing when a precondition fails), shows its dialog and
    // applies on confirmation; reports any error as "<flowName> failed.".
    QFuture<void> Run(const char* flowName, const std::function<std::optional<Prepared>()>& prepare);
    // Runs `apply` for every track, in order, inside one undo batch of the editor's project
    // when it has one; the batch closes also when `apply` throws.
    void ApplyInBatch(std::vector<std::shared_ptr<DataTrack>> tracks,
                      const std::function<void(DataTrack&)>& apply) const;

    CurveEditorViewModel& m_editor;
    const ToolDialogBuilder& m_builder;
    MessageBox::Shared::MessageBoxManager& m_manager;
};

} // namespace Kelvarin
