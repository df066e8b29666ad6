/*
 * Answers a request for a type and an optional name from stored instances first, then from the
 * composition if there is no name, and last from registered factories and type mappings.
 * ResolveCore applies that order, and Build leads back into it when a mapping names another type.
 * The registration maps share one mutex, which is held for lookups and inserts but released before
 * anything is built, because building can ask this container for more. Validate compares the
 * registrations with what the composition really gives and returns the disagreements as text.
 */
#include "Kelvarin/CompositionContainerExtension.h"

#include "Kelvarin/CannotResolveException.h"
#include "Kelvarin/Composition.h"

#include "MessageBox/Views/CustomView.h"

#include <functional>

namespace Kelvarin {

using Quennick::CommonModule::InvalidOperationException;

namespace {

// Takes a void pointer, so the caller must first cast to the exact interface it registers. With
// several base classes, each interface can sit at a different address.
std::shared_ptr<void> Unowned(void* object)
{
    return std::shared_ptr<void>(std::shared_ptr<void>(), object);
}

} // namespace

std::size_t CompositionContainerExtension::KeyHash::operator()(const Key& key) const
{
    const std::size_t typeHash = std::hash<std::type_index>()(key.Type);
    // A key without a name hashes as its type alone. The added 1 separates a name whose hash is 0
    // from no name: 0 * 31 + 1 changes the lowest bit of the type's hash.
    return key.KeyName ? typeHash ^ (qHash(*key.KeyName) * 31 + 1) : typeHash;
}

CompositionContainerExtension::CompositionContainerExtension()
{
    // The container answers for itself under each of its interfaces.
    RegisterInstance(typeid(Mvvm::IContainerExtension),
                     {Unowned(static_cast<Mvvm::IContainerExtension*>(this)), typeid(CompositionContainerExtension)});
    // Stored instances are looked up before the composition, so this entry answers requests for
    // IContainerProvider made here, not the composition's own row for it.
    RegisterInstance(typeid(Mvvm::IContainerProvider),
                     {Unowned(static_cast<Mvvm::IContainerProvider*>(this)), typeid(CompositionContainerExtension)});
    RegisterInstance(typeid(Mvvm::IContainerRegistry),
                     {Unowned(static_cast<Mvvm::IContainerRegistry*>(this)), typeid(CompositionContainerExtension)});
}

CompositionContainerExtension::~CompositionContainerExtension() = default;

void CompositionContainerExtension::RegisterTypeMapping(std::type_index service, std::type_index implementation,
                                                        UpCast upCast, const Name& name)
{
    const std::lock_guard lock(m_storesMutex);
    const Key key{service, name};
    // The flag is true only for a new key, so the order list holds no duplicates. Registering A to
    // B, then C to D, then A to E leaves the order A, C, with A now leading to E.
    if (m_typeMappings.insert_or_assign(key, Mapping{implementation, upCast}).second) {
        m_mappingOrder.push_back(key);
    }
}

void CompositionContainerExtension::RegisterSingletonType(std::type_index service, std::type_index implementation,
                                                          UpCast upCast)
{
    RegisterTypeMapping(service, implementation, upCast, std::nullopt);
    // Taken only after RegisterTypeMapping has returned, since that method locks the same mutex
    // itself.
    const std::lock_guard lock(m_storesMutex);
    if (m_singletonKeys.insert({service, std::nullopt}).second) {
        m_singletonOrder.push_back({service, std::nullopt});
    }
}

// The factory is only stored here. ResolveCore keeps its first result as an instance, and it is
// not consulted at all for a type the composition can build.
void CompositionContainerExtension::RegisterSingletonFactory(std::type_index type, Factory factory)
{
    const std::lock_guard lock(m_storesMutex);
    m_factories.insert_or_assign(Key{type, std::nullopt}, std::move(factory));
    if (m_singletonKeys.insert({type, std::nullopt}).second) {
        m_singletonOrder.push_back({type, std::nullopt});
    }
}

void CompositionContainerExtension::RegisterInstance(std::type_index type, Mvvm::ResolvedObject instance)
{
    const std::lock_guard lock(m_storesMutex);
    m_instances.insert_or_assign(Key{type, std::nullopt}, std::move(instance));
}

void CompositionContainerExtension::RegisterDialogContent(const QString& name)
{
    // The view is looked up when the content is requested, not now, so its registration may follow
    // this one. Named keys are not entered as singletons here, so each request makes a new
    // CustomView.
    Factory content = [this, name] {
        const QUrl source = ResolveCore(typeid(Regions::ViewDescriptor), name).As<Regions::ViewDescriptor>()->Source();
        // The object is later read through a key for QObject, so the stored address must be that
        // of the QObject part.
        return Mvvm::ResolvedObject::Of(
            std::static_pointer_cast<QObject>(std::make_shared<MessageBox::Views::CustomView>(source, nullptr)));
    };
    const std::lock_guard lock(m_storesMutex);
    m_factories.insert_or_assign(Key{typeid(QObject), name}, std::move(content));
}

Mvvm::ResolvedObject CompositionContainerExtension::ResolveCore(std::type_index type, const Name& name)
{
    const Key key{type, name};
    {
        const std::lock_guard lock(m_storesMutex);
        if (const auto found = m_instances.find(key); found != m_instances.end()) {
            return found->second;
        }
    }
    // The composition knows types only, so a named request must skip it or the name would be
    // ignored.
    if (!name) {
        Mvvm::ResolvedObject built;
        if (TryComposition(type, built)) {
            return built;
        }
    }
    Mvvm::ResolvedObject result = Build(type, name);

    const std::lock_guard lock(m_storesMutex);
    if (m_singletonKeys.contains(key)) {
        // Two threads may both have built the object, as Build runs unlocked. The first to arrive
        // here is kept, and the second caller receives that one instead of its own.
        return m_instances.try_emplace(key, std::move(result)).first->second;
    }
    return result;
}

// A factory or a type mapping, in the order the resolution rules give them for a request with
// and without a name.
Mvvm::ResolvedObject CompositionContainerExtension::Build(std::type_index type, const Name& name)
{
    // Copies are taken under the lock, so they stay usable after it is released even if a
    // registration is replaced meanwhile.
    std::optional<Mapping> mapping;
    Factory factory;
    {
        const std::lock_guard lock(m_storesMutex);
        if (const auto found = m_typeMappings.find({type, name}); found != m_typeMappings.end()) {
            mapping = found->second;
        }
        if (const auto found = m_factories.find({type, name}); found != m_factories.end()) {
            factory = found->second;
        }
    }
    // With a name the mapping goes before the factory; without one the factory goes first. The
    // cast changes the address to the service's type, while ExactType still tells which
    // implementation was built.
    if (mapping && name) {
        Mvvm::ResolvedObject implementation = ResolveCore(mapping->Implementation, std::nullopt);
        return {mapping->Cast(implementation.Object), implementation.ExactType};
    }
    if (factory) {
        return factory();
    }
    // A type mapped to itself must not be followed without a name: ResolveCore would return here
    // with the same request and never end.
    if (mapping && mapping->Implementation != type) {
        Mvvm::ResolvedObject implementation = ResolveCore(mapping->Implementation, std::nullopt);
        return {mapping->Cast(implementation.Object), implementation.ExactType};
    }
    throw InvalidOperationException(BuildDiagnostic(type, name).toStdString());
}

bool CompositionContainerExtension::TryComposition(std::type_index type, Mvvm::ResolvedObject& object)
{
    // Empty means the composition has not been asked about this type yet; otherwise it holds the
    // remembered answer.
    std::optional<bool> buildable;
    {
        const std::lock_guard lock(m_storesMutex);
        if (const auto found = m_compositionCache.find(type); found != m_compositionCache.end()) {
            buildable = found->second;
        }
    }
    if (buildable) {
        if (*buildable) {
            // Only the answer is cached, never the object, so types built per request still yield
            // a new one.
            object = TheComposition().Resolve(type);
        }
        return *buildable;
    }
    try {
        object = TheComposition().Resolve(type);
    } catch (const InvalidOperationException&) {
        const std::lock_guard lock(m_storesMutex);
        m_compositionCache.try_emplace(type, false);
        return false;
    }
    const std::lock_guard lock(m_storesMutex);
    m_compositionCache.try_emplace(type, true);
    return true;
}

// Looks at stored instances only and builds nothing, so the instance has to be registered
// beforehand.
Mvvm::ResolvedObject CompositionContainerExtension::ResolveInstance(std::type_index type)
{
    const std::lock_guard lock(m_storesMutex);
    if (const auto found = m_instances.find({type, std::nullopt}); found != m_instances.end()) {
        return found->second;
    }
    throw InvalidOperationException(
        (ShortName(type) + QStringLiteral(" 的实例尚未由框架注册，Composition 无法使用它。")).toStdString());
}

std::optional<std::type_index> CompositionContainerExtension::GetRegistrationType(const QString& key) const
{
    const std::lock_guard lock(m_storesMutex);
    // Explicit names are searched in full before class names, so a registered name wins over a
    // class that happens to be called the same. Within each pass the earliest registration wins.
    for (const Key& mappingKey : m_mappingOrder) {
        if (mappingKey.KeyName && *mappingKey.KeyName == key) {
            return m_typeMappings.at(mappingKey).Implementation;
        }
    }
    for (const Key& mappingKey : m_mappingOrder) {
        const std::type_index implementation = m_typeMappings.at(mappingKey).Implementation;
        if (ShortName(implementation) == key) {
            return implementation;
        }
    }
    return std::nullopt;
}

Regions::RegionContent CompositionContainerExtension::ResolveView(const QString& name)
{
    const Mvvm::ResolvedObject view = ResolveCore(typeid(Regions::ViewDescriptor), name);
    // The view model is chosen by the implementation's type, since every view is requested under
    // the same ViewDescriptor type.
    return {view.As<Regions::ViewDescriptor>()->Source(), m_viewModelLocator.ViewModelFor(view.ExactType)};
}

QStringList CompositionContainerExtension::Validate()
{
    // Works on copies because the checks below lock the same mutex and really build objects,
    // singletons included.
    std::vector<Key> singletons;
    std::vector<std::pair<Key, Mapping>> mappings;
    {
        const std::lock_guard lock(m_storesMutex);
        singletons = m_singletonOrder;
        for (const Key& key : m_mappingOrder) {
            mappings.emplace_back(key, m_typeMappings.at(key));
        }
    }

    QStringList lines;
    for (const Key& key : singletons) {
        Mvvm::ResolvedObject first;
        if (key.KeyName || IsUiElement(key.Type) || !TryComposition(key.Type, first)) {
            continue;
        }
        // The first object is still held during the comparison, so a new one cannot reuse its
        // address and pass for the same.
        const Mvvm::ResolvedObject second = TheComposition().Resolve(key.Type);
        if (first.Object.get() != second.Object.get()) {
            const QString type = ShortName(key.Type);
            lines << QStringLiteral("[生命周期] %1 注册为单例，但 Composition 每次请求都新建实例；请在 Composition 的设置中把 %1 声明为单例。")
                         .arg(type);
        }
    }
    for (const auto& [key, mapping] : mappings) {
        Mvvm::ResolvedObject built;
        if (key.KeyName || key.Type == mapping.Implementation || IsUiElement(key.Type)
            || IsUiElement(mapping.Implementation) || !TryComposition(key.Type, built)) {
            continue;
        }
        if (built.ExactType != mapping.Implementation) {
            lines << QStringLiteral("[实现不一致] %1 注册的实现是 %2，但 Composition 给出的是 %3；请在 Composition 的设置中把 %1 绑定到 %2。")
                         .arg(ShortName(key.Type), ShortName(mapping.Implementation), ShortName(built.ExactType));
        }
    }
    return lines;
}

QString CompositionContainerExtension::BuildDiagnostic(std::type_index type, const Name& name)
{
    QString text = QStringLiteral("无法解析 ") + Composition::QualifiedName(type);
    if (name) {
        text += QStringLiteral(" (键 '") + *name + QStringLiteral("')");
    }
    const QString shortName = ShortName(type);
    text += QStringLiteral("：生成的容器是封闭的编译期容器，没有用反射构建未注册具体类型的后备。请在 Composition 的设置中为它添加根，例如根类型 %1、根名 \"%1\"。")
                .arg(shortName);
    return text;
}

Composition& CompositionContainerExtension::TheComposition()
{
    // Created on first use, once even when several threads arrive together. The composition's
    // constructor does not call back here, which would block inside call_once.
    std::call_once(m_compositionCreated, [this] { m_composition = std::make_unique<Composition>(this); });
    return *m_composition;
}

bool CompositionContainerExtension::IsUiElement(std::type_index type)
{
    return type == typeid(Regions::ViewDescriptor) || Composition::IsViewRoot(type);
}

QString CompositionContainerExtension::ShortName(std::type_index type)
{
    const QString full = Composition::QualifiedName(type);
    const qsizetype separator = full.lastIndexOf(QStringLiteral("::"));
    // For "Kelvarin::Views::MainView" the last separator is at 15, so the text from 17 on,
    // "MainView", is returned. A name without a separator is returned whole.
    return separator < 0 ? full : full.mid(separator + 2);
}

} // namespace Kelvarin
