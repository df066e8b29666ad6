/*
 * Exercises the container adapter that joins explicit registrations with the roots of the
 * composition behind it. Requests go through Resolve, and the tests look at the identity of what
 * comes back: one shared object for singletons and instances, a new one for views and dialogs.
 * Requests that cannot be met must throw an InvalidOperationException whose text names the type
 * and key. Validate takes the opposite route, resolving nothing for the caller and listing where
 * the registrations disagree with the composition. The fixture gives each test its own container,
 * so no registration carries over.
 */
#include "Kelvarin/Composition.h"
#include "Kelvarin/CompositionContainerExtension.h"
#include "Kelvarin/Services/UiDispatcherService.h"
#include "Kelvarin/Views/InsertDelayView.h"
#include "Kelvarin/Views/NoDataView.h"

#include "KelvarinViewModel/DataTrack.h"
#include "KelvarinViewModel/DataTracksViewModel.h"
#include "KelvarinViewModel/Mvvm/EventAggregator.h"
#include "KelvarinViewModel/Services/IDispatcherService.h"

#include "MessageBox/Views/CustomView.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <gtest/gtest.h>

namespace Kelvarin {
namespace {

using Quennick::CommonModule::InvalidOperationException;

// Serves two roles: a contradicting implementation in the Validate test, and a type nobody has
// registered in the table of unresolvable requests.
class OtherDispatcher : public Services::IDispatcherService {
public:
    void Post(std::function<void()>) override {}
};

// A type the composition has no root for. It can be resolved through a factory or a registered
// instance, but mapping it to itself is not enough, as the TypeMappedToItself case shows.
struct Unbuildable {
    int Value = 0;
};

class CompositionContainerExtensionTest : public testing::Test {
protected:
    // Gives the text of the failure for a type known only at run time, which is why it calls
    // ResolveCore and not the Resolve template. When nothing is thrown it returns a plain phrase,
    // so the caller's prefix check fails with a readable message.
    std::string MessageOf(std::type_index type, const Mvvm::IContainerProvider::Name& name)
    {
        try {
            container.ResolveCore(type, name);
        } catch (const InvalidOperationException& error) {
            return error.what();
        }
        return "no exception";
    }

    CompositionContainerExtension container;
};

TEST_F(CompositionContainerExtensionTest, EachContainerInterface_ResolvesToTheAdapterItself)
{
    // The container is cast to the same base that was asked for, because the interface parts of
    // one object may sit at different addresses.
    EXPECT_EQ(container.Resolve<Mvvm::IContainerProvider>().get(), static_cast<Mvvm::IContainerProvider*>(&container));
    EXPECT_EQ(container.Resolve<Mvvm::IContainerRegistry>().get(), static_cast<Mvvm::IContainerRegistry*>(&container));
    EXPECT_EQ(container.Resolve<Mvvm::IContainerExtension>().get(), static_cast<Mvvm::IContainerExtension*>(&container));
}

TEST_F(CompositionContainerExtensionTest, ViewByName_TwoRequestsGiveTwoViews)
{
    container.RegisterForNavigation<Views::NoDataView>(QStringLiteral("NoDataView"));

    const auto first = container.Resolve<Regions::ViewDescriptor>(QStringLiteral("NoDataView"));
    const auto second = container.Resolve<Regions::ViewDescriptor>(QStringLiteral("NoDataView"));

    // Both pointers are still held at this point, so the second view cannot have reused the
    // address of a freed first one, and different pointers do mean different objects.
    EXPECT_NE(first, second);
    EXPECT_NE(dynamic_cast<Views::NoDataView*>(first.get()), nullptr);
}

TEST_F(CompositionContainerExtensionTest, DialogByName_GivesNewCustomContentOfTheView)
{
    // Registering a dialog stores the view type, but resolving its name gives a CustomView that
    // carries the view's QML source. It is requested as QObject, and the cast below recovers the
    // concrete type.
    container.RegisterDialog<Views::InsertDelayView>(QStringLiteral("InsertDelayView"));

    const auto first = container.Resolve<QObject>(QStringLiteral("InsertDelayView"));
    const auto second = container.Resolve<QObject>(QStringLiteral("InsertDelayView"));

    EXPECT_NE(first, second);
    auto* content = qobject_cast<MessageBox::Views::CustomView*>(first.get());
    ASSERT_NE(content, nullptr);
    // A temporary view supplies the expected source, so the test does not repeat the QML path.
    EXPECT_EQ(content->Source(), Views::InsertDelayView().Source());
    EXPECT_EQ(content->ViewModelObject(), nullptr) << "the dialog's builder gives the view model";
    // This name was not registered as a dialog, and an unknown name must throw instead of giving
    // an empty pointer.
    EXPECT_THROW(container.Resolve<QObject>(QStringLiteral("TimeScaleView")), InvalidOperationException);
}

TEST_F(CompositionContainerExtensionTest, GetRegistrationType_ByKeyOrByTheViewTypesShortName)
{
    // The key differs from the view's class name on purpose, so the two lookups below cannot
    // succeed by the same route. An unknown name gives nullopt here, where Resolve would throw.
    container.RegisterDialog<Views::NoDataView>(QStringLiteral("Placeholder"));

    EXPECT_EQ(container.GetRegistrationType(QStringLiteral("Placeholder")), std::type_index(typeid(Views::NoDataView)));
    EXPECT_EQ(container.GetRegistrationType(QStringLiteral("NoDataView")), std::type_index(typeid(Views::NoDataView)));
    EXPECT_EQ(container.GetRegistrationType(QStringLiteral("Nothing")), std::nullopt);
}

TEST_F(CompositionContainerExtensionTest, SingletonFactory_CalledOnceThenCached)
{
    int calls = 0;
    // The count is raised before the object is made, so the first product holds Value 1. A second
    // run of the factory would leave calls at 2 and give a different pointer, failing both checks.
    container.RegisterSingleton<Unbuildable>(std::function<std::shared_ptr<Unbuildable>()>([&] {
        ++calls;
        return std::make_shared<Unbuildable>(Unbuildable{calls});
    }));

    const auto first = container.Resolve<Unbuildable>();
    const auto second = container.Resolve<Unbuildable>();

    EXPECT_EQ(first, second);
    EXPECT_EQ(calls, 1);
}

TEST_F(CompositionContainerExtensionTest, Instance_ReturnedAsRegisteredAndByResolveInstance)
{
    auto instance = std::make_shared<Unbuildable>(Unbuildable{5});
    container.RegisterInstance(instance);

    EXPECT_EQ(container.Resolve<Unbuildable>(), instance);
    // ResolveInstance is a separate entry point and must find the very object that Resolve
    // returns, not a copy of it.
    EXPECT_EQ(container.ResolveInstance<Unbuildable>(), instance);
}

TEST_F(CompositionContainerExtensionTest, ResolveInstance_NoneRegistered_InvalidOperationNamingTheType)
{
    try {
        container.ResolveInstance<Unbuildable>();
        FAIL() << "no exception";
    } catch (const InvalidOperationException& error) {
        // This message opens with the short type name followed by a space, unlike a failed
        // Resolve, which opens with the fully qualified name.
        EXPECT_TRUE(std::string(error.what()).starts_with("Unbuildable ")) << error.what();
    }
}

TEST_F(CompositionContainerExtensionTest, CompositionRoot_BuiltByTheCompositionWithoutRegistration)
{
    // Nothing has been registered in this test, so the request falls through to the composition.
    // Asking again must give the same object, since both types here are shared roots.
    const auto aggregator = container.Resolve<Mvvm::EventAggregator>();

    EXPECT_EQ(aggregator, container.Resolve<Mvvm::EventAggregator>());
    EXPECT_EQ(container.Resolve<DataTracksViewModel>(), container.Resolve<DataTracksViewModel>());
}

TEST_F(CompositionContainerExtensionTest, TypeMappingToAnotherType_ResolvesTheImplementation)
{
    // The mapping leads from one interface to another, not to a concrete class. Resolving the
    // alias therefore takes a second lookup, for IContainerExtension, which ends at the adapter
    // itself.
    container.Register<Mvvm::IContainerProvider, Mvvm::IContainerExtension>(QStringLiteral("Alias"));

    EXPECT_EQ(container.Resolve<Mvvm::IContainerProvider>(QStringLiteral("Alias")).get(),
              static_cast<Mvvm::IContainerProvider*>(&container));
}

// One failing request and how its message begins. A Key of nullopt means a request by type alone,
// and the expected text then has no part in brackets for the key.
struct UnresolvableCase {
    const char* Name;
    std::type_index Type;
    Mvvm::IContainerProvider::Name Key;
    std::string Expected;
};

// Takes the parameter through WithParamInterface because the base fixture already derives from
// testing::Test; TestWithParam would bring in a second Test base.
class CompositionContainerExtensionUnresolvable : public CompositionContainerExtensionTest,
                                                  public testing::WithParamInterface<UnresolvableCase> {
};

TEST_P(CompositionContainerExtensionUnresolvable, InvalidOperationWithTheDiagnostic)
{
    // With one view registered by name, the MissingView case fails because of its key and not
    // because the container knows no views.
    container.RegisterForNavigation<Views::NoDataView>(QStringLiteral("NoDataView"));
    container.Register<Unbuildable, Unbuildable>();
    const std::string message = MessageOf(GetParam().Type, GetParam().Key);

    EXPECT_TRUE(message.starts_with(GetParam().Expected)) << message;
    // Only the start and the closing full stop are fixed, which leaves the advice in between free
    // to change.
    EXPECT_TRUE(message.ends_with("。")) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositionContainerExtensionUnresolvable,
    testing::Values(
        UnresolvableCase{"UnregisteredType", typeid(OtherDispatcher), std::nullopt,
                         "无法解析 Kelvarin::(anonymous namespace)::OtherDispatcher："},
        UnresolvableCase{"TypeMappedToItself", typeid(Unbuildable), std::nullopt,
                         "无法解析 Kelvarin::(anonymous namespace)::Unbuildable："},
        UnresolvableCase{"UnregisteredName", typeid(Regions::ViewDescriptor), QStringLiteral("MissingView"),
                         "无法解析 Kelvarin::Regions::ViewDescriptor (键 'MissingView')："},
        // The empty name is a name of its own, not the null name.
        UnresolvableCase{"EmptyName", typeid(Mvvm::EventAggregator), QString(""),
                         "无法解析 Kelvarin::Mvvm::EventAggregator (键 '')："}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CompositionContainerExtensionTest, Diagnostic_SuggestsARootNamedAfterTheType)
{
    // The diagnostic is built by a static function, so its wording can be checked without a
    // container or a failed request. For Unbuildable it proposes a root bearing the same short
    // name.
    const QString text = CompositionContainerExtension::BuildDiagnostic(typeid(Unbuildable), std::nullopt);

    EXPECT_TRUE(text.contains(QStringLiteral("Unbuildable、根名 \"Unbuildable\""))) << text.toStdString();
}

TEST_F(CompositionContainerExtensionTest, Validate_AgreeingRegistrations_NoLines)
{
    // Each registration repeats what the composition does: a shared view model, the dispatcher
    // with its own implementation, and a view. Agreement gives an empty list, which is how callers
    // recognise success.
    container.RegisterSingleton<DataTracksViewModel>();
    container.RegisterSingleton<Services::IDispatcherService, Services::UiDispatcherService>();
    container.RegisterForNavigation<Views::NoDataView>();

    EXPECT_TRUE(container.Validate().isEmpty()) << container.Validate().join('\n').toStdString();
}

TEST_F(CompositionContainerExtensionTest, Validate_ContradictingRegistrations_OneLineOfEachKindLifetimeFirst)
{
    // The dispatcher is registered first, yet its line is expected second. The report is thus
    // ordered by kind of contradiction, lifetimes ahead of implementations, and not by
    // registration.
    container.RegisterSingleton<Services::IDispatcherService, OtherDispatcher>();
    container.RegisterSingleton<DataTrack>();

    const QStringList lines = container.Validate();

    ASSERT_EQ(lines.size(), 2) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[生命周期] DataTrack "))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("[实现不一致] IDispatcherService "))) << lines[1].toStdString();
    // The line has to name both sides, the registered type and the one the composition uses, so
    // that a reader can tell which to change.
    EXPECT_TRUE(lines[1].contains(QStringLiteral("OtherDispatcher"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].contains(QStringLiteral("UiDispatcherService"))) << lines[1].toStdString();
}

} // namespace
} // namespace Kelvarin
