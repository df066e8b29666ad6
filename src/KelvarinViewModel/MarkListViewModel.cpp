/*
 * Joins a project's marks to a selection and a delete command. The marks are not copied: they are
 * reached through the current project at each use. The selection is a shared pointer, while QML
 * hands over a plain one that is looked up among the marks first.
 */
#include "KelvarinViewModel/MarkListViewModel.h"

#include "KelvarinViewModel/Project/ProjectViewModel.h"

#include <algorithm>

namespace Kelvarin {

MarkListViewModel::MarkListViewModel(QObject* parent)
    : ViewModelBase(parent)
{
}

void MarkListViewModel::SetProject(Project::ProjectViewModel* value)
{
    SetProperty(m_project, value, {&MarkListViewModel::projectChanged, u"Project"});
}

Mvvm::ObservableCollection<MarkListViewModel::MarkPtr>* MarkListViewModel::Marks() const
{
    return m_project ? &m_project->Marks() : nullptr;
}

void MarkListViewModel::SetSelectedMark(MarkPtr value)
{
    SetProperty(m_selectedMark, std::move(value), {{&MarkListViewModel::hasSelectionChanged, u"HasSelection"},
                                                   Change(u"DeleteCommand"),
                                                   {&MarkListViewModel::selectedMarkChanged, u"SelectedMark"}});
}

void MarkListViewModel::SetSelectedMarkObject(Mark* value)
{
    MarkPtr found;
    if (const auto* marks = Marks(); marks != nullptr && value != nullptr) {
        const auto it = std::find_if(marks->begin(), marks->end(), [value](const MarkPtr& mark) { return mark.get() == value; });
        if (it != marks->end()) {
            // Shares ownership with the collection's own entry; a new shared_ptr made from the raw
            // pointer would be a second owner and delete the mark twice.
            found = *it;
        }
    }
    SetSelectedMark(std::move(found));
}

Mvvm::DelegateCommand* MarkListViewModel::DeleteCommand()
{
    return m_deleteCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>(
            [this](const QVariant&) {
                if (!m_selectedMark) {
                    return;
                }
                if (auto* marks = Marks()) {
                    marks->Remove(m_selectedMark);
                }
                // Comes after the removal, since clearing the selection drops the pointer that
                // tells Remove which mark to take out.
                SetSelectedMark(nullptr);
            },
            [this](const QVariant&) { return HasSelection(); });
        command->ObservesProperty(this, &MarkListViewModel::selectedMarkChanged);
        return command;
    });
}

} // namespace Kelvarin
