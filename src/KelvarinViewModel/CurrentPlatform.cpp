/*
 * Keeps one process-wide table of application hooks and one list of language handlers, and routes
 * static calls through them. Setters replace one hook in the table; callers take the current
 * table, test the hook they need and fall back when it is empty. Language handlers are called
 * directly on the thread that raises the change.
 */
#include "KelvarinViewModel/CurrentPlatform.h"

namespace KelvarinViewModel {
namespace {

// A function-local static is built on first use, so a hook can be set even during the start-up of
// other static objects.
Quennick::CommonModule::CopyOnWrite<CurrentPlatform::Hooks>& HookTable()
{
    static Quennick::CommonModule::CopyOnWrite<CurrentPlatform::Hooks> table;
    return table;
}

CurrentPlatform::LanguageChangedHandlers& LanguageChangedSubscribers()
{
    static CurrentPlatform::LanguageChangedHandlers handlers;
    return handlers;
}

// A hook is replaced as a whole; the other hooks of the table stay as they are.
template <typename Member, typename Hook>
void ReplaceHook(Member member, Hook hook)
{
    HookTable().Update([&](CurrentPlatform::Hooks& hooks) { hooks.*member = hook; });
}

} // namespace

void CurrentPlatform::SetFindResource(FindResourceHook hook)
{
    ReplaceHook(&Hooks::FindResource, std::move(hook));
}

void CurrentPlatform::SetInvokeOnUIThread(RunActionHook hook)
{
    ReplaceHook(&Hooks::InvokeOnUIThread, std::move(hook));
}

void CurrentPlatform::SetPostToUIThread(RunActionHook hook)
{
    ReplaceHook(&Hooks::PostToUIThread, std::move(hook));
}

void CurrentPlatform::SetSetDataContext(SetDataContextHook hook)
{
    ReplaceHook(&Hooks::SetDataContext, std::move(hook));
}

void CurrentPlatform::SetLocalizer(LocalizerHook hook)
{
    ReplaceHook(&Hooks::Localizer, std::move(hook));
}

std::shared_ptr<const CurrentPlatform::Hooks> CurrentPlatform::Current()
{
    return HookTable().Load();
}

QString CurrentPlatform::Loc(const QString& key)
{
    // Holding the table in a local keeps the tested hook and the called hook the same, even if
    // another thread replaces it in between.
    const auto hooks = Current();
    if (!hooks->Localizer) {
        return key;
    }
    return hooks->Localizer(key).value_or(key);
}

void CurrentPlatform::PostToUIThread(Action action)
{
    const auto hooks = Current();
    if (hooks->PostToUIThread) {
        hooks->PostToUIThread(std::move(action));
    } else {
        // Without a hook the action has finished before this call returns, so callers cannot count
        // on it being deferred.
        action();
    }
}

void CurrentPlatform::SetDataContext(QObject* view, QObject* dataContext)
{
    const auto hooks = Current();
    if (hooks->SetDataContext) {
        hooks->SetDataContext(view, dataContext);
    }
}

CurrentPlatform::SubscriptionId CurrentPlatform::SubscribeLanguageChanged(Action handler)
{
    return LanguageChangedSubscribers().Add(std::move(handler));
}

void CurrentPlatform::UnsubscribeLanguageChanged(SubscriptionId id)
{
    LanguageChangedSubscribers().Remove(id);
}

void CurrentPlatform::RaiseLanguageChanged()
{
    // The loop holds the list it fetched, so a handler may subscribe or unsubscribe during the
    // round.
    const auto handlers = LanguageChangedSubscribers().Items();
    for (const auto& handler : *handlers) {
        handler.entry();
    }
}

void CurrentPlatform::Reset()
{
    HookTable().Store(Hooks{});
    LanguageChangedSubscribers().RemoveIf([](const auto&) { return true; });
}

} // namespace KelvarinViewModel
