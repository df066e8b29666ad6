#pragma once
// The clip library dialog: the saved clips, the clip chosen for pasting, and the commands that
// save the open track's selection as a clip and delete the chosen clip. Files written or
// deleted stay so whether the user then pastes or closes. Clips is read from the library
// once, at construction.
//
// A failing save or delete is reported by its command (never thrown into the view) and
// leaves the list, the choice and the typed name as they were before that step.
// UI thread only.

#include "Caldrevo/Core/Script/EditModes.h"
#include "Caldrevo/Core/ViewModelBase.h"
#include "KelvarinViewModel/Clips/ClipLibrary.h"
#include "KelvarinViewModel/Clips/ClipListModel.h"
#include "KelvarinViewModel/Clips/ClipStorage.h"
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"
#include "KelvarinViewModel/Mvvm/ObservableCollection.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace Kelvarin::Clips {

class ClipLibraryViewModel : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the curve editor for its clip library dialog.")

public:
    using ClipPtr = std::shared_ptr<ClipStorage>;
    using ClipCollection = Mvvm::ObservableCollection<ClipPtr>;
    // A new clip of the open track's selection, or none.
    using CaptureFunction = std::function<ClipPtr()>;

    ClipLibraryViewModel(ClipLibrary library, Caldrevo::Core::Script::EditModes mode, bool hasSelection,
                         CaptureFunction capture, QObject* parent = nullptr);

    ClipCollection& Clips() { return m_clips; }
    const ClipCollection& Clips() const { return m_clips; }

    const ClipPtr& SelectedClip() const { return m_selectedClip; }
    void SetSelectedClip(ClipPtr value);

    // The clips and the chosen one as the dialog's list shows them; -1 chooses none.
    Q_PROPERTY(Kelvarin::Clips::ClipListModel* clips READ ClipsModel CONSTANT)
    ClipListModel* ClipsModel() { return &m_clipsModel; }
    Q_PROPERTY(int selectedClipIndex READ SelectedClipIndex WRITE SetSelectedClipIndex NOTIFY selectedClipChanged)
    int SelectedClipIndex() const { return m_selectedClip ? static_cast<int>(m_clips.IndexOf(m_selectedClip)) : -1; }
    void SetSelectedClipIndex(int index);

    Q_PROPERTY(QString newClipName READ NewClipName WRITE SetNewClipName NOTIFY newClipNameChanged)
    const QString& NewClipName() const { return m_newClipName; }
    void SetNewClipName(const QString& value);

    // The open track has a selected range.
    Q_PROPERTY(bool hasSelection READ HasSelection CONSTANT)
    bool HasSelection() const { return m_hasSelection; }

    Q_PROPERTY(bool canPaste READ CanPaste NOTIFY canPasteChanged)
    bool CanPaste() const { return m_selectedClip && m_hasSelection && m_selectedClip->Mode == m_mode; }

    // The chosen clip was saved from the other edit mode and cannot be pasted into the track.
    Q_PROPERTY(bool isModeMismatch READ IsModeMismatch NOTIFY isModeMismatchChanged)
    bool IsModeMismatch() const { return m_selectedClip && m_selectedClip->Mode != m_mode; }

    Q_PROPERTY(bool canSave READ CanSave NOTIFY canSaveChanged)
    bool CanSave() const { return m_hasSelection && !m_newClipName.trimmed().isEmpty(); }

    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* saveCommand READ SaveCommand CONSTANT)
    Mvvm::DelegateCommand* SaveCommand();
    Q_PROPERTY(Kelvarin::Mvvm::DelegateCommand* deleteCommand READ DeleteCommand CONSTANT)
    Mvvm::DelegateCommand* DeleteCommand();

    // Saves the captured selection under the typed name (trimmed), in place of a listed clip
    // of that name in any letter case, selects it and clears the name. Nothing when the
    // capture gives no clip. Library errors are thrown.
    void Save();
    // Deletes the chosen clip's own file and takes it off the list. Library errors are thrown.
    void Delete();

signals:
    void newClipNameChanged();
    void canPasteChanged();
    void isModeMismatchChanged();
    void canSaveChanged();
    void selectedClipChanged();

private:
    // Listed clips other than `saved` that were read from the file the save just wrote over
    // no longer have a file of their own; deleting one of them must not remove the new clip.
    void ForgetOverwrittenFile(const ClipStorage& saved);

    ClipLibrary m_library;
    Caldrevo::Core::Script::EditModes m_mode;
    bool m_hasSelection;
    CaptureFunction m_capture;
    ClipCollection m_clips;
    ClipListModel m_clipsModel{m_clips};
    ClipPtr m_selectedClip;
    QString m_newClipName;
    Mvvm::LazyCommand m_saveCommand;
    Mvvm::LazyCommand m_deleteCommand;
};

} // namespace Kelvarin::Clips
