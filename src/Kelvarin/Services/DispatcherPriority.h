#pragma once
// Priorities of work queued for the UI thread; queued work of a higher priority runs first,
// work of one priority in the order it was queued.

#include <Qt>

namespace Kelvarin::Services {

enum class DispatcherPriority {
    // The dispatcher's default: the lowest foreground priority, below Normal.
    Default = Qt::LowEventPriority,
    Normal = Qt::NormalEventPriority,
};

} // namespace Kelvarin::Services
