#pragma once
// What the view-model side needs of the application without depending on the UI toolkit:
// hooks that the application fills at start-up and at each language installation. Until a
// hook is filled every caller falls back to a plain behaviour, so models and tools run
// without a user interface.
//
// Thread-safe: any thread may read the hooks (the table is replaced whole, atomically) and
// subscribe to LanguageChanged while another thread replaces a hook.

#include "Quennick/CommonModule/CopyOnWrite.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QObject;

namespace KelvarinViewModel {

class CurrentPlatform {
public:
    using Action = std::function<void()>;
    using FindResourceHook = std::function<QVariant(const QString& key)>;
    using RunActionHook = std::function<void(Action action)>;
    using SetDataContextHook = std::function<void(QObject* view, QObject* dataContext)>;
    // No value when the active dictionary has no text for the key.
    using LocalizerHook = std::function<std::optional<QString>(const QString& key)>;

    struct Hooks {
        FindResourceHook FindResource;
        RunActionHook InvokeOnUIThread;
        RunActionHook PostToUIThread;
        SetDataContextHook SetDataContext;
        LocalizerHook Localizer;
    };

    CurrentPlatform() = delete;

    static void SetFindResource(FindResourceHook hook);
    static void SetInvokeOnUIThread(RunActionHook hook);
    static void SetPostToUIThread(RunActionHook hook);
    static void SetSetDataContext(SetDataContextHook hook);
    static void SetLocalizer(LocalizerHook hook);

    // The hooks as they are now; later replacements do not change the returned table.
    static std::shared_ptr<const Hooks> Current();

    // The text of a resource key, or the key itself when no localizer is installed or it
    // has no text for the key.
    static QString Loc(const QString& key);
    // The same for a key written in the source (UTF-8).
    static QString Loc(const char* key) { return Loc(QString::fromUtf8(key)); }

    // Queues the action for the UI thread; without a hook the action runs at once here.
    static void PostToUIThread(Action action);

    // Makes the data context the view's; without a hook the view keeps what it has.
    static void SetDataContext(QObject* view, QObject* dataContext);

    using LanguageChangedHandlers = Quennick::CommonModule::CopyOnWriteList<Action>;
    using SubscriptionId = LanguageChangedHandlers::Id;
    static SubscriptionId SubscribeLanguageChanged(Action handler);
    // Removing a handler that is not subscribed does nothing.
    static void UnsubscribeLanguageChanged(SubscriptionId id);
    // Raised by the localization service after it installed a language.
    static void RaiseLanguageChanged();

    // Empties every hook and handler; for tests.
    static void Reset();
};

} // namespace KelvarinViewModel
