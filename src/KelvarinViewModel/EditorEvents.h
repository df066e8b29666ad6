#pragma once
// The events through which canvases, the track list, the editor, the kinematic analysis and
// the main view model tell each other about edits, seeks, pages, editing requests and loop
// changes without holding references to one another.

#include "KelvarinViewModel/Mvvm/PubSubEvent.h"

namespace Kelvarin {
class DataTrack;
class CurveCoreViewModel;
namespace Project {
class ProjectViewModel;
}

class OnControlPointAdded : public Mvvm::PubSubEvent<DataTrack*> {};
class OnControlPointRemoved : public Mvvm::PubSubEvent<DataTrack*> {};
class OnControlPointsCleared : public Mvvm::PubSubEvent<DataTrack*> {};
class OnDataChanged : public Mvvm::PubSubEvent<DataTrack*> {};
class OnPageUpEvent : public Mvvm::PubSubEvent<DataTrack*> {};
class OnPageDownEvent : public Mvvm::PubSubEvent<DataTrack*> {};
class OnRequestExitEditingEvent : public Mvvm::PubSubEvent<DataTrack*> {};
class OnManualSeekTimePos : public Mvvm::PubSubEvent<CurveCoreViewModel*> {};
class OnRequestEditing : public Mvvm::PubSubEvent<CurveCoreViewModel*> {};
class OnPlaybackLoopChanged : public Mvvm::PubSubEvent<Project::ProjectViewModel*> {};

} // namespace Kelvarin
