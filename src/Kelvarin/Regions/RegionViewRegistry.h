#pragma once
// The start views of the named regions: for each region the functions that give its views,
// in registration order. A region shows them when it comes into being. UI thread.

#include "Kelvarin/Regions/RegionContent.h"

#include <QString>

#include <functional>
#include <map>
#include <vector>

namespace Kelvarin::Regions {

class RegionViewRegistry {
public:
    using ContentProvider = std::function<RegionContent()>;

    void RegisterViewWithRegion(const QString& regionName, ContentProvider provider)
    {
        m_views[regionName].push_back(std::move(provider));
    }

    // The providers registered for the region, first registered first.
    std::vector<ContentProvider> GetContents(const QString& regionName) const
    {
        const auto found = m_views.find(regionName);
        return found == m_views.end() ? std::vector<ContentProvider>() : found->second;
    }

private:
    std::map<QString, std::vector<ContentProvider>> m_views;
};

} // namespace Kelvarin::Regions
