#pragma once
// The view model of the stacked track list: one curve canvas view model per track of the shown
// project, in track order, kept in step with the project's track collection (an inserted,
// moved or removed track inserts, moves or removes its canvas; the others stay as they are).
// Moves the play cursor of every track together, pages the view forward during playback and
// passes a request to edit a track on to the main view model.
// UI thread only. The event aggregator outlives it.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/CurveCoreViewModel.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/Disposable.h"
#include "KelvarinViewModel/Mvvm/ObjectListModel.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"
#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Kelvarin {

namespace Mvvm {
class EventAggregator;
}

class DataTracksViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made once by the application.")

public:
    using ProjectPtr = std::shared_ptr<Project::ProjectViewModel>;
    using CanvasList = Mvvm::ObjectListModel<CurveCoreViewModel>;
    using MarkCollection = Mvvm::ObservableCollection<std::shared_ptr<Mark>>;

    // A cursor move smaller than this is not shown, so a playback frame that does not move the
    // time redraws nothing.
    static constexpr double TimePosTolerance = 1e-4;
    // Seeks from a canvas are copied to the other tracks when they move more than this.
    static constexpr double SeekTolerance = 0.001;

    explicit DataTracksViewModel(Mvvm::EventAggregator& eventAggregator, QObject* parent = nullptr);
    ~DataTracksViewModel() override;

    const ProjectPtr& CurrentProjectVM() const { return m_currentProjectVM; }
    Q_PROPERTY(Kelvarin::Project::ProjectViewModel* currentProjectVM READ CurrentProjectVMObject NOTIFY
                   currentProjectVMChanged)
    Project::ProjectViewModel* CurrentProjectVMObject() const { return m_currentProjectVM.get(); }
    // Mirrors the project's tracks into the canvas list. The canvases of the previous project
    // stay until the new project's first synchronisation, and stay when there is no new one.
    void SetCurrentProjectVM(ProjectPtr value);

    CanvasList& CurveCoreViewModelList() { return m_curveCoreViewModelList; }
    const CanvasList& CurveCoreViewModelList() const { return m_curveCoreViewModelList; }
    // Rows hold CurveCoreViewModel objects under the role "modelData".
    Q_PROPERTY(QAbstractListModel* curveCoreViewModelList READ CurveCoreViewModelListModel CONSTANT)
    QAbstractListModel* CurveCoreViewModelListModel() { return &m_curveCoreViewModelList; }

    // The shown project's marks, else an empty collection.
    const MarkCollection& Marks() const;
    Q_PROPERTY(bool anyMarks READ AnyMarks NOTIFY anyMarksChanged)
    bool AnyMarks() const { return !Marks().IsEmpty(); }
    Q_PROPERTY(bool isHorizontalRulerVisible READ IsHorizontalRulerVisible NOTIFY isHorizontalRulerVisibleChanged)
    bool IsHorizontalRulerVisible() const;
    Q_PROPERTY(double scaleX READ ScaleX NOTIFY scaleXChanged)
    // The first canvas's zoom, or 1 without canvases.
    double ScaleX() const;

    // Shows the project with the first row at zoom 1, scrolled to the start.
    void ApplyProject(ProjectPtr project);
    // Restores the zoom and scroll of the first row (the others follow it in the view).
    void ApplyScrollState(double scaleX, double hScroll);
    // Moves every track's cursor to `seconds` and pages the first row forward one width when
    // the cursor reaches its right edge.
    void SetTimePos(double seconds);
    // Publishes OnRequestEditing with the canvas; nothing for a null canvas (a command
    // parameter that is not a canvas).
    void RequestEditing(CurveCoreViewModel* canvas);
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* requestEditingCommand READ RequestEditingCommand CONSTANT)
    Mvvm::DelegateCommand* RequestEditingCommand();

signals:
    void currentProjectVMChanged();
    void anyMarksChanged();
    void isHorizontalRulerVisibleChanged();
    void scaleXChanged();
    void marksChanged();
    void dataTracksChanged();

private:
    void OnManualSeek(CurveCoreViewModel* canvas);

    Mvvm::EventAggregator& m_eventAggregator;
    MarkCollection m_emptyMarks;
    ProjectPtr m_currentProjectVM;
    CanvasList m_curveCoreViewModelList;
    Mvvm::LazyCommand m_requestEditingCommand;
    // After the list and the project, so that they end first.
    Mvvm::Disposable m_mirrorSubscription;
    Mvvm::Disposable m_marksSubscription;
    Mvvm::Disposable m_tracksSubscription;
};

} // namespace Kelvarin
