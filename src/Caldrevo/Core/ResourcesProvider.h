#pragma once
// The device layer's way to localized texts: one hook that the application sets at start-up
// to a lookup in its UI resources. Until it is set, and whenever the lookup yields anything
// but text, callers use their own fallback.
// Thread-safe: the hook is replaced whole, atomically, and may be read from any thread.

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace Caldrevo::Core {

class ResourcesProvider {
public:
    using GetResourceHook = std::function<QVariant(const QString& key)>;

    ResourcesProvider() = delete;

    // The hook as it is now; an empty function when none is set.
    static std::shared_ptr<const GetResourceHook> GetResource();
    // Replaces the hook; an empty function removes it.
    static void SetGetResource(GetResourceHook hook);

    // The key's text, or none when no hook is set or its result is not text.
    static std::optional<QString> GetText(const QString& key);
};

} // namespace Caldrevo::Core
