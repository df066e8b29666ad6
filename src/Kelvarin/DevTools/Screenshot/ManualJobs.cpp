// The 26 screenshots of the user manual. Every job names the main window as its target; what
// a Reach opens or creates is kept in the job's state so that its Cleanup can undo it, also
// after a Reach that stopped half-way. The same jobs serve both languages, so each Reach
// replaces what the previous run of it stored.

#include "Kelvarin/DevTools/Screenshot/CaptureManifest.h"

#include "Kelvarin/CurveCoreBase.h"
#include "Kelvarin/DevTools/Screenshot/Demo/DemoProject.h"
#include "Kelvarin/PointThumb.h"
#include "Kelvarin/Services/LocalizationService.h"
#include "Kelvarin/ViewModels/MainViewModel.h"
#include "Kelvarin/ViewModels/ScriptImportFlows.h"
#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"
#include "KelvarinViewModel/CurveEditorViewModel.h"
#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/EffectGeneratorViewModel.h"
#include "KelvarinViewModel/ImportCsvViewModel.h"
#include "KelvarinViewModel/ImportIoScriptViewModel.h"
#include "KelvarinViewModel/MarkListViewModel.h"
#include "KelvarinViewModel/OffsetYViewModel.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"
#include "KelvarinViewModel/Simplifier/SimplifyViewModel.h"
#include "KelvarinViewModel/SmoothViewModel.h"
#include "KelvarinViewModel/TimeScaleViewModel.h"
#include "KelvarinViewModel/TrackMathViewModel.h"
#include "MessageBox/Shared/MessageBoxViewModel.h"
#include "Quennick/CommonModule/Exceptions.h"
#include "ScreenshotKit/FutureAwait.h"
#include "ScreenshotKit/UiWaits.h"

#include <QDir>
#include <QPointer>
#include <QQmlListReference>
#include <QQuickWindow>
#include <QUuid>

#include <functional>
#include <vector>

namespace Kelvarin::DevTools::Screenshot {
namespace {

using MessageBox::Shared::MessageBoxViewModel;
using Quennick::CommonModule::InvalidOperationException;
using Quennick::ScreenshotKit::Annotation;
using Quennick::ScreenshotKit::CaptureJob;
using Quennick::ScreenshotKit::operator co_await;

using DialogPtr = std::shared_ptr<MessageBoxViewModel>;

// The two settle times go into a job's SettleDelayMs; the other times are waited out inside the
// Reach and Cleanup coroutines. All are fixed delays, not signals that something has finished, so
// a slower animation or analysis needs a larger number here.
constexpr int ViewSettleMs = 400;
constexpr int DialogSettleMs = 500;
constexpr int EditorOpenMs = 500;
constexpr int KinematicAnalysisMs = 3600;
constexpr int PopupOpenMs = 300;
constexpr int PopupCloseMs = 200;
constexpr int WindowResizeMs = 400;
// Tall enough for every track row at once.
constexpr int AnatomyWindowHeight = 1300;

// The jobs' own waits do not stop early: only the runner's steps observe a stop request.
QFuture<void> Wait(int milliseconds)
{
    return Quennick::ScreenshotKit::UiWaits::Delay(milliseconds, {});
}

QQuickItem* Target(const CaptureContext& context)
{
    return context.Window->contentItem();
}

// The context is taken by value, here and in the other coroutines, because the coroutine goes on
// after its caller has returned; a reference could dangle after the first co_await. The row is an
// index in the demo project's row order.
QFuture<void> OpenEditor(CaptureContext context, qsizetype row, int settleMs = EditorOpenMs)
{
    context.Vm->EnterEditor(row);
    co_await Wait(settleMs);
}

// Several Reaches call this without asking whether an editor is open, since they cannot know in
// what state the job before them left the window.
void LeaveEditor(const CaptureContext& context)
{
    context.Vm->ClosePopupOut();
}

// Throws when no project is open, so callers can use the reference without a check. It belongs to
// the project that is open now and must not be kept beyond it.
Project::ProjectViewModel& CurrentProject(const CaptureContext& context)
{
    if (!context.Vm->CurrentProjectVM()) {
        throw InvalidOperationException("No project is open to capture.");
    }
    return *context.Vm->CurrentProjectVM();
}

// Call this only while a Reach runs, not while the jobs are built: the same jobs serve both
// languages, and text fetched in BuildJobs would keep the language of that moment.
QString Localized(const char* key)
{
    return Services::LocalizationService::Instance().Get(QString::fromLatin1(key));
}

// Sets only the name and the settle time. The caller adds Reach and, where the picture needs them,
// Cleanup, Annotate and Crop.
CaptureJob Job(QString fileName, int settleMs)
{
    CaptureJob job;
    job.FileName = std::move(fileName);
    job.SettleDelayMs = settleMs;
    return job;
}

Quennick::ScreenshotKit::ReachFunction ReadyReach(const CaptureContext& context)
{
    return [context](std::stop_token) { return CaptureManifest::Ready(context); };
}

Quennick::ScreenshotKit::CropFunction CropAround(QString controlName, double margin, double extraHeight)
{
    // The control is looked up when the crop runs, not when the job is built, so its position is
    // the one it has after Reach. The lambda copies the name because it outlives this call.
    return [=](QQuickItem* target) { return CaptureManifest::CropTo(target, controlName, margin, extraHeight); };
}

// The positions are worked out when the runner asks for them, after Reach has brought up the view.
// Nothing has to be waited for, so the result is wrapped in a future that is already finished.
Quennick::ScreenshotKit::AnnotateFunction CalloutsOnWindow(const CaptureContext& context, const QList<CalloutEntry>& table)
{
    return [context, table](std::stop_token) {
        return QtFuture::makeReadyFuture(CaptureManifest::Annotations(Target(context), table));
    };
}

// --- Window views -------------------------------------------------------------------------

CaptureJob MainWindowJob(const CaptureContext& context)
{
    // This Reach opens nothing, so there is no Cleanup. It does not leave the editor either, and
    // therefore relies on being the first job in BuildJobs.
    CaptureJob job = Job(QStringLiteral("main-window"), ViewSettleMs);
    job.Reach = ReadyReach(context);
    job.Annotate = CalloutsOnWindow(context, CaptureManifest::MainWindowCallouts());
    return job;
}

CaptureJob OverviewCropJob(const CaptureContext& context, const QString& fileName, const QString& controlName,
                           double extraHeight)
{
    CaptureJob job = Job(fileName, ViewSettleMs);
    // "DataTracksRegion" is also what the curve-editor picture crops to, so an editor left open
    // would appear here in place of the track rows.
    job.Reach = [context](std::stop_token) {
        LeaveEditor(context);
        return CaptureManifest::Ready(context);
    };
    job.Crop = CropAround(controlName, 12, extraHeight);
    return job;
}

// --- Menus --------------------------------------------------------------------------------

struct MenuState {
    // A QPointer turns null when the menu is destroyed, so Cleanup cannot call into a deleted
    // object.
    QPointer<QObject> Menu;
};

QFuture<QQuickItem*> ReachMenu(CaptureContext context, QString menuName, std::shared_ptr<MenuState> state)
{
    QQuickItem* target = co_await CaptureManifest::Ready(context);
    // The menu is stored before it is opened, so that Cleanup can close it even if something fails
    // from here on.
    state->Menu = CaptureManifest::FindMenu(target, menuName);
    QMetaObject::invokeMethod(state->Menu, "open");
    co_await Wait(PopupOpenMs);
    co_return target;
}

QFuture<void> CloseMenu(std::shared_ptr<MenuState> state)
{
    // Null when Reach failed before it found the menu; then only the wait remains.
    if (state->Menu) {
        QMetaObject::invokeMethod(state->Menu, "close");
    }
    co_await Wait(PopupCloseMs);
}

CaptureJob MenuJob(const CaptureContext& context, const QString& fileName, const QString& menuName)
{
    // Reach and Cleanup share this state through the pointer, which also holds when the job itself
    // is copied. The lambdas are ordinary functions that pass their captures on to a coroutine by
    // value, so the coroutine does not depend on the lambda staying alive.
    auto state = std::make_shared<MenuState>();
    CaptureJob job = Job(fileName, ViewSettleMs);
    job.Reach = [context, menuName, state](std::stop_token) { return ReachMenu(context, menuName, state); };
    job.Cleanup = [state](std::stop_token) { return CloseMenu(state); };
    // The target is ignored: the menu pictures use one fixed rectangle instead of the bounds of an
    // item.
    job.Crop = [](QQuickItem*) { return std::optional(CaptureManifest::MenuRectangle()); };
    return job;
}

CaptureJob ToolsMenuJob(const CaptureContext& context)
{
    CaptureJob job = MenuJob(context, QStringLiteral("tools-menu"), QStringLiteral("MenuItemTools"));
    // The init-capture copies the Reach made by MenuJob before the assignment replaces it, so the
    // new one calls the old one and not itself. The limit check is switched on before the menu
    // opens, so the menu shows it as on. It stays on after this job; the kinematic-warning job,
    // next in BuildJobs, needs it on and its Cleanup switches it off.
    job.Reach = [context, menuReach = job.Reach](std::stop_token stop) {
        context.Vm->SetIsKinematicLimitCheckEnabled(true);
        return menuReach(std::move(stop));
    };
    return job;
}

// --- Dialogs ------------------------------------------------------------------------------

// The shown dialog and whatever its content needs to stay alive while it is on screen.
struct DialogState {
    DialogPtr Dialog;
    std::vector<std::shared_ptr<QObject>> KeptAlive;
    // The temporary clip library of the clip-library job.
    QString ClipFolder;
};

// What a factory hands back. Many factories pass their model to the dialog builder by reference,
// so the model has to be listed in KeptAlive, or it would be destroyed on return from the factory
// while the dialog is still to be shown.
struct PreparedDialog {
    DialogPtr Dialog;
    std::vector<std::shared_ptr<QObject>> KeptAlive;
};

using DialogFactory = std::function<PreparedDialog(const CaptureContext&, DialogState&)>;

QFuture<QQuickItem*> ReachDialog(CaptureContext context, std::optional<qsizetype> editorRow, DialogFactory factory,
                                 std::shared_ptr<DialogState> state)
{
    // The editor comes first because the factories of jobs with a row work on its open track;
    // OpenTrack throws without one.
    if (editorRow) {
        co_await OpenEditor(context, *editorRow);
    }
    PreparedDialog prepared = factory(context, *state);
    // Stored before the dialog is shown, so that Cleanup has it to close if ShowDialog fails. The
    // models are not released by Cleanup; they stay until the next Reach replaces them or the job
    // goes away.
    state->Dialog = prepared.Dialog;
    state->KeptAlive = std::move(prepared.KeptAlive);
    co_return co_await CaptureManifest::ShowDialog(context, prepared.Dialog);
}

QFuture<void> CloseDialogJob(CaptureContext context, bool leaveEditor, std::shared_ptr<DialogState> state)
{
    // Undone in the reverse order of Reach: first the dialog, then the editor below it, and last
    // the files on disk.
    co_await CaptureManifest::CloseDialog(state->Dialog);
    if (leaveEditor) {
        LeaveEditor(context);
    }
    // Empty for every dialog job except the clip library's. A folder that was never created,
    // because Reach stopped early, is not an error; one that exists and cannot be deleted is.
    if (!state->ClipFolder.isEmpty()) {
        QDir folder(state->ClipFolder);
        if (folder.exists() && !folder.removeRecursively()) {
            throw Quennick::CommonModule::IOException(
                QStringLiteral("Could not delete the temporary clip folder %1").arg(state->ClipFolder).toStdString());
        }
    }
}

// A dialog over the window, or, with a row, over the curve editor opened on that row.
CaptureJob DialogJob(const CaptureContext& context, const QString& fileName, std::optional<qsizetype> editorRow,
                     DialogFactory factory)
{
    // The editor row decides two things: Reach opens the editor on it, and Cleanup leaves the
    // editor only if a row was given. A factory without a row that needs the plain window has to
    // leave the editor itself, as the mark list does.
    auto state = std::make_shared<DialogState>();
    CaptureJob job = Job(fileName, DialogSettleMs);
    job.Reach = [context, editorRow, factory = std::move(factory), state](std::stop_token) {
        return ReachDialog(context, editorRow, factory, state);
    };
    job.Cleanup = [context, leaveEditor = editorRow.has_value(), state](std::stop_token) {
        return CloseDialogJob(context, leaveEditor, state);
    };
    job.Crop = [](QQuickItem* target) { return CaptureManifest::CropToDialog(target); };
    return job;
}

CaptureJob ProjectPropertyJob(const CaptureContext& context, const QString& fileName, bool newProject)
{
    return DialogJob(context, fileName, std::nullopt, [newProject](const CaptureContext& c, DialogState&) {
        // Only the chosen branch runs, so the new-project picture works without an open project,
        // while the properties picture throws through CurrentProject.
        auto [form, view] = newProject ? c.Vm->PrepareNewProjectViewModel()
                                       : c.Vm->PrepareProjectPropertyViewModel(CurrentProject(c));
        if (!newProject) {
            // The demo was opened with its video's path in this build so that the player finds
            // it; the picture shows the video as the demo file names it, on any machine.
            form->SetReferenceVideo(DemoProject::VideoFileName);
        }
        const QString title = Localized(newProject ? "LangRes_Dlg_NewProject" : "LangRes_Dlg_ProjectProperties");
        DialogPtr dialog = c.Vm->BuildProjectPropertyMsgBox(title, view, form);
        // The dialog is built from both objects, so both are kept.
        return PreparedDialog{dialog, {form, view}};
    });
}

CurveEditorViewModel& Editor(const CaptureContext& context)
{
    return context.Vm->CurveEditor();
}

// Throws when the editor has no track, so the factories can dereference the result without a check
// of their own.
const std::shared_ptr<DataTrack>& OpenTrack(const CaptureContext& context)
{
    const auto& track = Editor(context).DataTrack();
    if (!track) {
        throw InvalidOperationException("The curve editor has no open track.");
    }
    return track;
}

CaptureJob SimplifyDialogJob(const CaptureContext& context)
{
    // Row 5 is DemoProject::DirectRow, the one row stored sample by sample. It is written as a
    // plain number here and in the other Direct-mode jobs, so reordering the demo's rows means
    // changing them too.
    return DialogJob(context, QStringLiteral("simplify-dialog"), 5, [](const CaptureContext& c, DialogState&) {
        const auto& track = OpenTrack(c);
        auto model = std::make_shared<Simplifier::SimplifyViewModel>(track->Points(), track->Minimum(),
                                                                     track->Maximum());
        // Expanded so that the picture includes the advanced settings.
        model->SetIsAdvancedExpanded(true);
        return PreparedDialog{Editor(c).BuildSimplifyDialog(*model), {model}};
    });
}

CaptureJob OffsetYDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("offset-y-dialog"), 0, [](const CaptureContext& c, DialogState&) {
        // The value is set on the model only to give the picture something to show; no job accepts
        // its dialog, so the demo's curve is not changed through it.
        auto model = std::make_shared<OffsetYViewModel>();
        model->SetOffset(2);
        return PreparedDialog{Editor(c).BuildOffsetYDialog(*model), {model}};
    });
}

CaptureJob SmoothDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("smooth-dialog"), 5, [](const CaptureContext& c, DialogState&) {
        auto model = std::make_shared<SmoothViewModel>();
        return PreparedDialog{Editor(c).BuildSmoothDialog(*model), {model}};
    });
}

CaptureJob TimeScaleDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("time-scale-dialog"), 0, [](const CaptureContext& c, DialogState&) {
        auto model = std::make_shared<TimeScaleViewModel>();
        model->SetScalingFactor(150);
        return PreparedDialog{Editor(c).BuildTimeScaleDialog(*model), {model}};
    });
}

CaptureJob WaveformDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("waveform-dialog"), 0, [](const CaptureContext& c, DialogState&) {
        auto model = std::make_shared<EffectGeneratorViewModel>();
        model->SetKind(Effects::WaveformKinds::Impulse);
        // At 5 Hz one period lasts 0.2 s.
        model->SetFrequencyHz(5);
        return PreparedDialog{Editor(c).BuildEffectGeneratorDialog(*model), {model}};
    });
}

// The two clips the clip-library picture lists, "Bump" first.
void SaveDemoClips(const Clips::ClipLibrary& library)
{
    // DemoClips builds a new vector on each call, and Save gets a copy of each element that it may
    // modify.
    for (Clips::ClipStorage clip : DemoProject::DemoClips()) {
        library.Save(clip);
    }
}

CaptureJob ClipLibraryDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("clip-library-dialog"), 0, [](const CaptureContext& c, DialogState& state) {
        const auto& track = OpenTrack(c);
        // A new folder for each run keeps the user's own clips, and any left by an earlier run,
        // out of the picture. Its name is "Kelvarin-clips-" followed by 32 hex digits without
        // braces or dashes. It goes into the state before anything is written, so that Cleanup can
        // delete it even if saving a clip throws.
        state.ClipFolder = QDir(QDir::tempPath())
                               .filePath(QStringLiteral("Kelvarin-clips-") +
                                         QUuid::createUuid().toString(QUuid::Id128));
        const Clips::ClipLibrary library(state.ClipFolder);
        SaveDemoClips(library);
        // The callback returns an empty ClipPtr: this picture has no selected part of a curve to
        // offer as a new clip.
        auto model = std::make_shared<Clips::ClipLibraryViewModel>(library, track->EditMode(), true,
                                                                   [] { return Clips::ClipLibraryViewModel::ClipPtr(); });
        // Calling front() on an empty list would be undefined, and an empty library would make a
        // useless picture, so the job fails with a clear message instead.
        if (model->Clips().IsEmpty()) {
            throw InvalidOperationException("The temporary clip library lists no clip.");
        }
        model->SetSelectedClip(model->Clips().Items().front());
        return PreparedDialog{Editor(c).BuildClipLibraryDialog(*model), {model}};
    });
}

CaptureJob TrackMathDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("track-math-dialog"), 0, [](const CaptureContext& c, DialogState&) {
        // The sources come from the editor, so they depend on the row that is open, here row 0.
        auto model = std::make_shared<TrackMathViewModel>(Editor(c).TrackMathSources());
        model->SetOperation(TrackMathOperations::Add);
        model->SetFactor(0.5);
        return PreparedDialog{Editor(c).BuildTrackMathDialog(*model), {model}};
    });
}

CaptureJob MarkListDialogJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("mark-list-dialog"), std::nullopt, [](const CaptureContext& c, DialogState&) {
        // No row is passed to DialogJob, so it neither opens nor leaves an editor; one left open
        // by an earlier job is left here, so that the dialog stands over the plain window.
        LeaveEditor(c);
        Project::ProjectViewModel& project = CurrentProject(c);
        auto list = std::make_shared<MarkListViewModel>();
        // The list gets a plain pointer, so the project must stay open while the list is in use.
        // Without marks nothing is selected, which also avoids front() on an empty list.
        list->SetProject(&project);
        list->SetSelectedMark(project.Marks().IsEmpty() ? nullptr : project.Marks().Items().front());
        return PreparedDialog{c.Vm->BuildMarkListDialog(list), {list}};
    });
}

CaptureJob ImportCsvJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("import-csv"), std::nullopt, [](const CaptureContext& c, DialogState&) {
        const ScriptImportFlows& flows = c.Vm->ImportFlows();
        // Needs an open project; CurrentProject throws without one.
        auto model = flows.CreateImportCsvViewModel(CurrentProject(c));
        // A bare name: the dialog shows it, and reads it only if the working folder holds one.
        model->SetCsvFileName(QStringLiteral("demo.csv"));
        return PreparedDialog{flows.BuildImportCsvDialog(model), {model}};
    });
}

CaptureJob ImportIoScriptJob(const CaptureContext& context)
{
    return DialogJob(context, QStringLiteral("import-io-script"), std::nullopt, [](const CaptureContext& c, DialogState&) {
        auto model = std::make_shared<ImportIoScriptViewModel>();
        // The sample script is itself a language resource, so it is fetched on each run and
        // follows the language of the picture.
        model->SetIoScriptText(Localized("LangRes_IoScript_Sample"));
        return PreparedDialog{c.Vm->ImportFlows().BuildImportIoScriptDialog(model).Dialog, {model}};
    });
}

// --- The curve editor ---------------------------------------------------------------------

QFuture<QQuickItem*> ResizeWindow(CaptureContext context, int height)
{
    // Serves both directions: track-anatomy makes the window taller in Reach and restores the
    // usual height in Cleanup. The wait gives the layout time to follow before anything is
    // measured.
    CaptureManifest::SetCaptureSize(*context.Window, height);
    co_await Wait(WindowResizeMs);
    co_return Target(context);
}

CaptureJob TrackAnatomyJob(const CaptureContext& context)
{
    CaptureJob job = Job(QStringLiteral("track-anatomy"), ViewSettleMs);
    job.Reach = [context](std::stop_token) {
        LeaveEditor(context);
        return ResizeWindow(context, AnatomyWindowHeight);
    };
    // Also after a failed Reach, so the jobs after it see the usual window.
    job.Cleanup = [context](std::stop_token) {
        // ResizeWindow yields an item but Cleanup must return a future without a value; the empty
        // continuation drops the item and still passes an exception on.
        return ResizeWindow(context, CaptureManifest::CaptureHeight).then([](QQuickItem*) {});
    };
    job.Annotate = [context](std::stop_token) {
        // The row is the root of the search, so that names which other rows carry as well are
        // found in this one.
        QQuickItem* row = CaptureManifest::Find(Target(context), QStringLiteral("TrackRow"));
        return QtFuture::makeReadyFuture(CaptureManifest::Annotations(row, CaptureManifest::TrackAnatomyCallouts()));
    };
    job.Crop = CropAround(QStringLiteral("TrackRow"), 12, 4);
    return job;
}

QFuture<QQuickItem*> OpenEditorReady(CaptureContext context, qsizetype row)
{
    co_await OpenEditor(context, row);
    co_return co_await CaptureManifest::Ready(context);
}

CaptureJob CurveEditorJob(const CaptureContext& context)
{
    CaptureJob job = Job(QStringLiteral("curve-editor"), ViewSettleMs);
    job.Reach = [context](std::stop_token) { return OpenEditorReady(context, 0); };
    // Nothing here has to be waited for, so a finished future is enough.
    job.Cleanup = [context](std::stop_token) {
        LeaveEditor(context);
        return QtFuture::makeReadyFuture();
    };
    job.Annotate = CalloutsOnWindow(context, CaptureManifest::CurveEditorCallouts());
    job.Crop = CropAround(QStringLiteral("DataTracksRegion"), 12, 12);
    return job;
}

struct MarkBarState {
    // WasVisible has a meaning only while MarkBar is set; both are written anew by each Reach.
    QPointer<QQuickItem> MarkBar;
    bool WasVisible = true;
};

QFuture<QQuickItem*> ReachToolbar(CaptureContext context, qsizetype row, std::shared_ptr<MarkBarState> state)
{
    co_await OpenEditor(context, row);
    // Without the mark bar the toolbar sits right above the canvas, as the manual describes it.
    state->MarkBar =
        Quennick::ScreenshotKit::VisualTreeSearch::FindDescendant(Target(context), QStringLiteral("EditorMarkBar"));
    // A missing bar is no error, the picture is then taken as it is. The visibility has to be read
    // before the bar is hidden, and after the editor has opened, because isVisible also counts
    // hidden parents.
    if (state->MarkBar) {
        state->WasVisible = state->MarkBar->isVisible();
        state->MarkBar->setVisible(false);
    }
    co_return co_await CaptureManifest::Ready(context);
}

CaptureJob EditorToolbarJob(const CaptureContext& context, const QString& fileName, qsizetype row,
                            const QString& toolbarName, const QList<CalloutEntry>& table)
{
    auto state = std::make_shared<MarkBarState>();
    CaptureJob job = Job(fileName, ViewSettleMs);
    job.Reach = [context, row, state](std::stop_token) { return ReachToolbar(context, row, state); };
    // The bar is restored before the editor is left, so the next job that opens an editor finds it
    // as it was.
    job.Cleanup = [context, state](std::stop_token) {
        // The previous value rather than a fixed true: the bar's binding hides it without marks.
        if (state->MarkBar) {
            state->MarkBar->setVisible(state->WasVisible);
        }
        LeaveEditor(context);
        return QtFuture::makeReadyFuture();
    };
    job.Annotate = CalloutsOnWindow(context, table);
    // The 34 extra pixels of height make room for the callouts, which the toolbar tables place 22
    // pixels below the buttons.
    job.Crop = CropAround(toolbarName, 6, 34);
    return job;
}

struct CanvasState {
    QPointer<CurveCoreBase> Canvas;
};

QFuture<QQuickItem*> ReachBezierHandles(CaptureContext context, bool showMenu, std::shared_ptr<CanvasState> state)
{
    co_await OpenEditor(context, 0);
    QQuickItem* target = co_await CaptureManifest::Ready(context);
    // Looked up only after Ready, and kept in the state because Cleanup searches the canvas for
    // the menu.
    state->Canvas = CaptureManifest::Find<CurveCoreBase>(target, QStringLiteral("CurveCore448"));
    // An index outside the points, or a track without handles, selects nothing.
    state->Canvas->SelectControlPointAt(2);
    if (showMenu) {
        // The menu needs a selected point with handles and a thumb that shows it. If either is
        // missing, no menu opens and the picture is taken without it.
        if (const auto& point = state->Canvas->Input().HandlePoint()) {
            if (PointThumb* thumb = state->Canvas->ThumbOf(point.get())) {
                state->Canvas->ShowHandleModeMenu(thumb, false);
            }
        }
        co_await Wait(PopupOpenMs);
    }
    co_return target;
}

QFuture<void> CleanupBezierHandles(CaptureContext context, std::shared_ptr<CanvasState> state)
{
    if (state->Canvas) {
        // Searched by name because Reach does not keep the menu. The search finds nothing if the
        // canvas has none, as may be the case for the picture without the menu, so both jobs can
        // share this Cleanup.
        if (QObject* menu = state->Canvas->findChild<QObject*>(QStringLiteral("HandleModeMenu"))) {
            QMetaObject::invokeMethod(menu, "close");
        }
    }
    LeaveEditor(context);
    co_await Wait(PopupCloseMs);
}

CaptureJob BezierHandlesJob(const CaptureContext& context, const QString& fileName, bool showMenu)
{
    auto state = std::make_shared<CanvasState>();
    CaptureJob job = Job(fileName, ViewSettleMs);
    job.Reach = [context, showMenu, state](std::stop_token) { return ReachBezierHandles(context, showMenu, state); };
    job.Cleanup = [context, state](std::stop_token) { return CleanupBezierHandles(context, state); };
    // The menu needs space beyond the canvas, hence 140 extra pixels for that picture; the plain
    // one shows the canvas alone.
    job.Crop = CropAround(QStringLiteral("CurveCore448"), 0, showMenu ? 140 : 0);
    return job;
}

QFuture<QQuickItem*> ReachKinematicWarning(CaptureContext context)
{
    // Switched on before the editor opens, so that the whole wait of 3600 ms, in place of the
    // usual 500, is available to the analysis. Row 1 is DemoProject::LimitBreakingRow, the only
    // one that has a warning to show.
    context.Vm->SetIsKinematicLimitCheckEnabled(true);
    // The analysis runs on its own loop; the warnings need that long to appear.
    co_await OpenEditor(context, 1, KinematicAnalysisMs);
    co_return co_await CaptureManifest::Ready(context);
}

CaptureJob KinematicWarningJob(const CaptureContext& context)
{
    CaptureJob job = Job(QStringLiteral("kinematic-warning"), ViewSettleMs);
    job.Reach = [context](std::stop_token) { return ReachKinematicWarning(context); };
    job.Cleanup = [context](std::stop_token) {
        LeaveEditor(context);
        // The check goes off before the warnings are cleared; the other way round, an analysis
        // still running could fill them in again. The project is then tested directly instead of
        // through CurrentProject, which would throw in the middle of a Cleanup.
        context.Vm->SetIsKinematicLimitCheckEnabled(false);
        // Switching the check off keeps the last warnings on the tracks; without clearing them
        // the next language's pictures would show warnings that the first language's lack.
        if (const auto& project = context.Vm->CurrentProjectVM()) {
            for (const auto& track : project->DataTracks().Items()) {
                track->SetWarningRanges({});
            }
        }
        return QtFuture::makeReadyFuture();
    };
    job.Crop = CropAround(QStringLiteral("CurveCore448"), 0, 0);
    return job;
}

// --- Marks --------------------------------------------------------------------------------

struct MarkState {
    QPointer<QQuickItem> Mark;
};

bool IsMarkControl(const QQuickItem& item)
{
    // Qt names a type defined in QML after its file plus a suffix with a number, such as
    // "MarkControl_QMLTYPE_12". The number can differ between runs, so only the beginning is
    // compared.
    return QByteArray(item.metaObject()->className()).startsWith("MarkControl_QML");
}

// Searches depth first and tests each child before going into it. The root itself is not tested,
// and the result is null when no mark exists below it.
QQuickItem* FirstMarkControl(QQuickItem* root)
{
    for (QQuickItem* child : root->childItems()) {
        if (IsMarkControl(*child)) {
            return child;
        }
        if (QQuickItem* found = FirstMarkControl(child)) {
            return found;
        }
    }
    return nullptr;
}

QFuture<QQuickItem*> ReachMarkPopup(CaptureContext context, std::shared_ptr<MarkState> state)
{
    // Forgets the mark of the previous run, so that Cleanup does not act on it if this Reach fails
    // before it finds one.
    state->Mark = nullptr;
    LeaveEditor(context);
    QQuickItem* target = co_await CaptureManifest::Ready(context);
    state->Mark = FirstMarkControl(target);
    // A project without marks has no popup to show, so the job fails here rather than deliver a
    // picture of the bare bar.
    if (!state->Mark) {
        throw InvalidOperationException("演示项目里没有标记点, 这张图跳过.");
    }
    // Called by name, since the mark is known here only as a QQuickItem and has no C++ type with
    // this function.
    QMetaObject::invokeMethod(state->Mark, "showFlyout");
    co_await Wait(PopupOpenMs);
    co_return target;
}

QFuture<void> CloseMarkPopup(std::shared_ptr<MarkState> state)
{
    // Two things can be missing, the mark after a failed Reach and the flyout if it was never
    // created; in both cases only the wait is left.
    if (state->Mark) {
        if (QObject* flyout = state->Mark->findChild<QObject*>(QStringLiteral("MarkFlyout"))) {
            QMetaObject::invokeMethod(flyout, "close");
        }
    }
    co_await Wait(PopupCloseMs);
}

CaptureJob MarkPopupJob(const CaptureContext& context)
{
    auto state = std::make_shared<MarkState>();
    CaptureJob job = Job(QStringLiteral("mark-popup"), ViewSettleMs);
    job.Reach = [context, state](std::stop_token) { return ReachMarkPopup(context, state); };
    job.Cleanup = [state](std::stop_token) { return CloseMarkPopup(state); };
    // The bar alone is too low for the popup, so 150 pixels of height are added to take it in.
    job.Crop = CropAround(QStringLiteral("MarkBarView2842"), 12, 150);
    return job;
}

} // namespace

QList<CaptureJob> CaptureManifest::BuildJobs(const CaptureContext& context)
{
    // Checked once here because the jobs use both without a check. The jobs keep copies of the
    // context, so the window and the view model must outlive them.
    if (context.Vm == nullptr || context.Window == nullptr) {
        throw Quennick::CommonModule::ArgumentNullException("context");
    }
    // Building the list opens nothing; all work waits for the Reach functions. The order matters
    // in two places: main-window comes first, as it does not leave an editor, and tools-menu comes
    // before kinematic-warning, whose Cleanup switches the limit check off for both.
    return {
        MainWindowJob(context),
        MenuJob(context, QStringLiteral("file-menu"), QStringLiteral("MenuItemFile")),
        ProjectPropertyJob(context, QStringLiteral("new-project"), true),
        ProjectPropertyJob(context, QStringLiteral("project-properties"), false),
        OverviewCropJob(context, QStringLiteral("tracks-overview"), QStringLiteral("DataTracksRegion"), 12),
        TrackAnatomyJob(context),
        CurveEditorJob(context),
        EditorToolbarJob(context, QStringLiteral("curve-editor-toolbar"), 0, QStringLiteral("CommonToolBar"),
                         CommonToolBarCallouts()),
        BezierHandlesJob(context, QStringLiteral("bezier-handles"), false),
        BezierHandlesJob(context, QStringLiteral("bezier-handle-menu"), true),
        EditorToolbarJob(context, QStringLiteral("selection-toolbar"), 0, QStringLiteral("SelectionToolBar"),
                         SelectionToolBarCallouts()),
        EditorToolbarJob(context, QStringLiteral("direct-mode-toolbar"), 5, QStringLiteral("DirectModeToolBar"),
                         DirectModeToolBarCallouts()),
        SimplifyDialogJob(context),
        OffsetYDialogJob(context),
        SmoothDialogJob(context),
        TimeScaleDialogJob(context),
        WaveformDialogJob(context),
        ClipLibraryDialogJob(context),
        TrackMathDialogJob(context),
        OverviewCropJob(context, QStringLiteral("marks-bar"), QStringLiteral("MarkBarView2842"), 0),
        MarkPopupJob(context),
        MarkListDialogJob(context),
        ImportCsvJob(context),
        ImportIoScriptJob(context),
        ToolsMenuJob(context),
        KinematicWarningJob(context),
    };
}

} // namespace Kelvarin::DevTools::Screenshot
