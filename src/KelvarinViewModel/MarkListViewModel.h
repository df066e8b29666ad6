#pragma once
// The view model of the mark list dialog: the project's live marks, the selected one and the
// command that deletes it (the deletion is recorded for undo by the project).
// UI thread only.

#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Mark.h"
#include "KelvarinViewModel/MarkColors.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <array>
#include <memory>

namespace Kelvarin {

namespace Project {
class ProjectViewModel;
}

class MarkListViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the application for the mark list dialog.")
    Q_MOC_INCLUDE("KelvarinViewModel/Project/ProjectViewModel.h")

public:
    using MarkPtr = std::shared_ptr<Mark>;

    // Every colour, in the order of their numbers.
    static constexpr std::array<MarkColors, 7> Colors{MarkColors::Primary, MarkColors::Secondary, MarkColors::Tertiary,
                                                      MarkColors::Information, MarkColors::Success, MarkColors::Warning,
                                                      MarkColors::Danger};

    explicit MarkListViewModel(QObject* parent = nullptr);

    Q_PROPERTY(Kelvarin::Project::ProjectViewModel* project READ Project WRITE SetProject NOTIFY projectChanged)
    Project::ProjectViewModel* Project() const { return m_project; }
    void SetProject(Project::ProjectViewModel* value);
    // The project's marks themselves; null without a project.
    Mvvm::ObservableCollection<MarkPtr>* Marks() const;

    const MarkPtr& SelectedMark() const { return m_selectedMark; }
    void SetSelectedMark(MarkPtr value);
    Q_PROPERTY(Kelvarin::Mark* selectedMark READ SelectedMarkObject WRITE SetSelectedMarkObject NOTIFY
                   selectedMarkChanged)
    Mark* SelectedMarkObject() const { return m_selectedMark.get(); }
    // Selects the project's mark that is `value`; none when it is not one of them.
    void SetSelectedMarkObject(Mark* value);
    Q_PROPERTY(bool hasSelection READ HasSelection NOTIFY hasSelectionChanged)
    bool HasSelection() const { return m_selectedMark != nullptr; }

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* deleteCommand READ DeleteCommand CONSTANT)
    // Removes the selected mark from the project and clears the selection.
    Mvvm::DelegateCommand* DeleteCommand();

signals:
    void selectedMarkChanged();
    void hasSelectionChanged();
    void projectChanged();

private:
    QPointer<Project::ProjectViewModel> m_project;
    MarkPtr m_selectedMark;
    Mvvm::LazyCommand m_deleteCommand;
};

} // namespace Kelvarin
