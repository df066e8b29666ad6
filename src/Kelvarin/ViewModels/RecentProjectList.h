#pragma once
// The recently opened project files, most recent first, for the File menu. Paths compare
// exactly: on this system two names that differ only in letter case are two files.

#include <QString>
#include <QStringList>

#include <utility>

namespace Kelvarin {

class RecentProjectList {
public:
    static constexpr qsizetype MaxEntries = 10;

    const QStringList& Items() const { return m_items; }
    // The list as the settings keep it, taken as it is.
    void Assign(QStringList items) { m_items = std::move(items); }
    // Moves the path to the top, or puts it there, and drops the oldest beyond MaxEntries.
    void Add(const QString& path);
    // False when the path is not in the list.
    bool Remove(const QString& path) { return m_items.removeOne(path); }
    void Clear() { m_items.clear(); }

private:
    QStringList m_items;
};

} // namespace Kelvarin
