/*
 * Moves a path to the front by removing its first match, prepending it and cutting the tail.
 */
#include "Kelvarin/ViewModels/RecentProjectList.h"

namespace Kelvarin {

void RecentProjectList::Add(const QString& path)
{
    m_items.removeOne(path);
    m_items.prepend(path);
    // Ten paths plus a new one make eleven, and the last is cut.
    if (m_items.size() > MaxEntries) {
        m_items.resize(MaxEntries);
    }
}

} // namespace Kelvarin
