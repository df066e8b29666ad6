/*
 * Keeps one process-wide hook in a copy-on-write holder and turns its answers into optional text.
 */
#include "Caldrevo/Core/ResourcesProvider.h"

#include "Quennick/CommonModule/CopyOnWrite.h"

namespace Caldrevo::Core {
namespace {

Quennick::CommonModule::CopyOnWrite<ResourcesProvider::GetResourceHook>& Hook()
{
    // Constructed on the first call, so code that runs during static initialisation can already
    // use it.
    static Quennick::CommonModule::CopyOnWrite<ResourcesProvider::GetResourceHook> hook;
    return hook;
}

} // namespace

std::shared_ptr<const ResourcesProvider::GetResourceHook> ResourcesProvider::GetResource()
{
    return Hook().Load();
}

void ResourcesProvider::SetGetResource(GetResourceHook hook)
{
    Hook().Store(std::move(hook));
}

std::optional<QString> ResourcesProvider::GetText(const QString& key)
{
    // Holding this snapshot keeps the function alive through the call, even if SetGetResource
    // replaces it meanwhile.
    const auto hook = GetResource();
    if (!*hook) {
        return std::nullopt;
    }
    const QVariant value = (*hook)(key);
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value.toString();
}

} // namespace Caldrevo::Core
