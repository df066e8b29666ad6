#pragma once
// Pairs view types with the view models they are shown with. UI thread.

#include <QObject>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Kelvarin::Regions {

class ViewModelLocator {
public:
    using Provider = std::function<std::shared_ptr<QObject>()>;

    // Replaces an earlier pairing of the view type.
    void Pair(std::type_index viewType, Provider provider) { m_providers[viewType] = std::move(provider); }

    // The view model of a view of this type, or none when the view type has no pairing.
    std::shared_ptr<QObject> ViewModelFor(std::type_index viewType) const
    {
        const auto found = m_providers.find(viewType);
        return found == m_providers.end() ? nullptr : found->second();
    }

private:
    std::unordered_map<std::type_index, Provider> m_providers;
};

} // namespace Kelvarin::Regions
