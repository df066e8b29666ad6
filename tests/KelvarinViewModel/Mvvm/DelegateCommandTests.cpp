/*
 * Checks the synchronous command: its predicate, the signal that asks views to evaluate it again,
 * the reporting of a throwing action, and a slot that creates its command on demand. Toggle
 * supplies a property to observe and a second one that must not matter. The exception test swaps
 * the handler of a shared object, so it has to put that back before it ends.
 */
#include "KelvarinViewModel/Mvvm/DelegateCommand.h"

#include "Caldrevo/Core/ViewModelBase.h"
#include "Quennick/CommonModule/ExceptionHandler.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Kelvarin::Mvvm {
namespace {

class Toggle : public Caldrevo::Core::ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ IsOn WRITE SetIsOn NOTIFY isOnChanged)
    Q_PROPERTY(int other READ Other WRITE SetOther NOTIFY otherChanged)

public:
    bool IsOn() const { return m_isOn; }
    void SetIsOn(bool value) { SetProperty(m_isOn, value, {&Toggle::isOnChanged, u"IsOn"}); }
    int Other() const { return m_other; }
    void SetOther(int value) { SetProperty(m_other, value, {&Toggle::otherChanged, u"Other"}); }

signals:
    void isOnChanged();
    void otherChanged();

private:
    bool m_isOn = false;
    int m_other = 0;
};

TEST(DelegateCommand, ObservedProperty_ReEvaluatesCanExecute)
{
    Toggle toggle;
    DelegateCommand command([](const QVariant&) {}, [&](const QVariant&) { return toggle.IsOn(); });
    command.ObservesProperty(&toggle, &Toggle::isOnChanged);
    testing::MockFunction<void()> changed;
    QObject::connect(&command, &DelegateCommand::canExecuteChanged, [&] { changed.Call(); });

    // Three writes, one signal: Other is not observed, and the second SetIsOn(true) leaves the
    // value as it was.
    EXPECT_CALL(changed, Call()).Times(1);
    toggle.SetOther(5);
    toggle.SetIsOn(true);
    toggle.SetIsOn(true);

    EXPECT_TRUE(command.canExecute());
}

TEST(DelegateCommand, CanExecuteWith_PassesTheParameter)
{
    DelegateCommand command([](const QVariant&) {}, [](const QVariant& p) { return p.toInt() > 2; });
    EXPECT_FALSE(command.canExecuteWith(1));
    EXPECT_TRUE(command.canExecuteWith(3));
}

TEST(DelegateCommand, ThrowingAction_IsReportedNotThrown)
{
    std::string reported;
    // Default() is shared beyond this test and the lambda refers to the local string, so the
    // handler must be removed below, or a later report would write to a string that is gone.
    Quennick::CommonModule::ExceptionHandler::Default().SetHandler(
        [&](std::exception_ptr exception, std::string_view message) {
            reported = std::string(message) + ": " + Quennick::CommonModule::DescribeException(exception);
            return true;
        });
    DelegateCommand command([](const QVariant&) { throw std::runtime_error("file is locked"); });

    EXPECT_NO_THROW(command.execute());
    EXPECT_EQ(reported, "Command failed.: file is locked");
    Quennick::CommonModule::ExceptionHandler::Default().SetHandler({});
}

TEST(LazyCommand, CreatesOnFirstUseOnly)
{
    LazyCommand slot;
    int created = 0;
    auto create = [&] {
        ++created;
        return std::make_unique<DelegateCommand>([](const QVariant&) {});
    };
    DelegateCommand* first = slot.Get(create);
    // The same pointer and a count of 1 show that the second Get did not call the factory.
    EXPECT_EQ(slot.Get(create), first);
    EXPECT_EQ(created, 1);
}

} // namespace
} // namespace Kelvarin::Mvvm

#include "DelegateCommandTests.moc"
