/*
 * Drives the clip library dialog: it loads the clips once, tracks the chosen clip and the typed
 * name, and runs the save and delete commands. Save and Delete go to the library first and touch
 * the list afterwards, so an exception from the library leaves list and choice alone. Clips are
 * shared pointers, and the choice is one of the pointers in the list.
 */
#include "KelvarinViewModel/Clips/ClipLibraryViewModel.h"

#include <QFileInfo>

#include <algorithm>

namespace Kelvarin::Clips {

ClipLibraryViewModel::ClipLibraryViewModel(ClipLibrary library, Caldrevo::Core::Script::EditModes mode,
                                           bool hasSelection, CaptureFunction capture, QObject* parent)
    : ViewModelBase(parent)
    , m_library(std::move(library))
    , m_mode(mode)
    , m_hasSelection(hasSelection)
    , m_capture(std::move(capture))
{
    for (ClipStorage& clip : m_library.Load()) {
        m_clips.Add(std::make_shared<ClipStorage>(std::move(clip)));
    }
}

void ClipLibraryViewModel::SetSelectedClip(ClipPtr value)
{
    SetProperty(m_selectedClip, std::move(value),
                {{&ClipLibraryViewModel::canPasteChanged, u"CanPaste"},
                 {&ClipLibraryViewModel::isModeMismatchChanged, u"IsModeMismatch"},
                 Change(u"DeleteCommand"),
                 {&ClipLibraryViewModel::selectedClipChanged, u"SelectedClip"}});
}

void ClipLibraryViewModel::SetSelectedClipIndex(int index)
{
    // Any index outside the list, -1 included, clears the choice.
    SetSelectedClip(index >= 0 && index < m_clips.Count() ? m_clips.At(index) : nullptr);
}

void ClipLibraryViewModel::SetNewClipName(const QString& value)
{
    SetProperty(m_newClipName, value,
                {{&ClipLibraryViewModel::canSaveChanged, u"CanSave"},
                 Change(u"SaveCommand"),
                 {&ClipLibraryViewModel::newClipNameChanged, u"NewClipName"}});
}

Mvvm::DelegateCommand* ClipLibraryViewModel::SaveCommand()
{
    return m_saveCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>([this](const QVariant&) { Save(); },
                                                               [this](const QVariant&) { return CanSave(); });
        command->ObservesProperty(this, &ClipLibraryViewModel::canSaveChanged);
        return command;
    });
}

Mvvm::DelegateCommand* ClipLibraryViewModel::DeleteCommand()
{
    return m_deleteCommand.Get([this] {
        auto command = std::make_unique<Mvvm::DelegateCommand>(
            [this](const QVariant&) { Delete(); }, [this](const QVariant&) { return m_selectedClip != nullptr; });
        command->ObservesProperty(this, &ClipLibraryViewModel::selectedClipChanged);
        return command;
    });
}

void ClipLibraryViewModel::Save()
{
    // An empty std::function would throw when called, so it counts as giving no clip.
    const ClipPtr clip = m_capture ? m_capture() : nullptr;
    if (!clip) {
        return;
    }
    clip->Name = m_newClipName.trimmed();
    m_library.Save(*clip);
    // Needs the SourcePath that the library's Save has just set.
    ForgetOverwrittenFile(*clip);
    const auto sameName = std::find_if(m_clips.begin(), m_clips.end(), [&](const ClipPtr& listed) {
        return listed->Name.compare(clip->Name, Qt::CaseInsensitive) == 0;
    });
    if (sameName != m_clips.end()) {
        // The new clip takes over the old one's row: saving "wave" replaces a listed "Wave" where
        // it stands. Other names go to the end, whatever their place in path order.
        m_clips.Set(sameName - m_clips.begin(), clip);
    } else {
        m_clips.Add(clip);
    }
    // Chosen only once it is in the list, so that SelectedClipIndex can find its row.
    SetSelectedClip(clip);
    SetNewClipName(QString());
}

void ClipLibraryViewModel::Delete()
{
    if (!m_selectedClip) {
        return;
    }
    m_library.Delete(*m_selectedClip);
    // The choice is still needed here to find the entry, so it is cleared last.
    m_clips.Remove(m_selectedClip);
    SetSelectedClip(nullptr);
}

void ClipLibraryViewModel::ForgetOverwrittenFile(const ClipStorage& saved)
{
    const QFileInfo written(saved.SourcePath);
    for (const ClipPtr& listed : m_clips) {
        // Clips with different names can share a file: after "a:b", saving "a/b" writes "a_b.json"
        // again, and the listed "a:b" loses its file.
        if (listed.get() != &saved && !listed->SourcePath.isEmpty() && QFileInfo(listed->SourcePath) == written) {
            // With an empty path the library's Delete returns early, so such a clip just leaves
            // the list.
            listed->SourcePath.clear();
        }
    }
}

} // namespace Kelvarin::Clips
