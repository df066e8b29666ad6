/*
 * Checks when ViewModelBase raises change notifications and in which order, using a small model
 * with one property computed from two others. A setter hands the new value to SetProperty, which
 * raises the property's own change only if the value differs and reports that back, so that the
 * setter can raise the dependent label afterwards. Tests record the notifications as a list or
 * count them with a mock, and the parameterised ones fix what counts as a difference for
 * floating-point numbers and for functions.
 */
#include "Caldrevo/Core/ViewModelBase.h"

#include "Support/ParamName.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QStringList>

#include <functional>
#include <limits>

namespace Caldrevo::Core {
namespace {

// A model with a stored number, a stored text and a computed property that depends on both.
class Sample : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(double value READ Value WRITE SetValue NOTIFY valueChanged)
    Q_PROPERTY(QString name READ Name WRITE SetName NOTIFY nameChanged)
    Q_PROPERTY(QString label READ Label NOTIFY labelChanged)

public:
    double Value() const { return m_value; }
    void SetValue(double value)
    {
        // The label is raised only after SetProperty has stored the new value, so a handler that
        // reads Label then sees the up-to-date text. An unchanged value returns false and leaves
        // the label silent too.
        if (SetProperty(m_value, value, {&Sample::valueChanged, u"Value"})) {
            RaisePropertyChanged(LabelChange());
        }
    }
    QString Name() const { return m_name; }
    void SetName(const QString& name)
    {
        if (SetProperty(m_name, name, {&Sample::nameChanged, u"Name"})) {
            RaisePropertyChanged(LabelChange());
        }
    }
    QString Label() const { return m_name + QString::number(m_value); }
    void SetAction(std::function<void()> action)
    {
        // The result is ignored because the label does not depend on the action.
        SetProperty(m_action, std::move(action), {&Sample::actionChanged, u"Action"});
    }
    // This change carries a name but no typed signal, so only PropertyChanged can report it.
    void RaiseNameOnly() { RaisePropertyChanged(Change(u"NotAProperty")); }
    void RaiseLabelAndName() { RaisePropertyChanged({LabelChange(), {&Sample::nameChanged, u"Name"}}); }

signals:
    void valueChanged();
    void nameChanged();
    void labelChanged();
    void actionChanged();

private:
    // Shared by both setters and RaiseLabelAndName, so that the label's signal and name are paired
    // in one place.
    static Change LabelChange() { return {&Sample::labelChanged, u"Label"}; }

    double m_value = 0;
    QString m_name;
    std::function<void()> m_action;
};

// Every notification of a sample in arrival order: a NOTIFY signal as "<name>!", a
// PropertyChanged as the bare name.
struct NotificationLog {
    // The lambdas keep a pointer to this log and have no context object that would end the
    // connections. The log must therefore stay at its address for as long as the sample raises
    // anything.
    explicit NotificationLog(Sample& sample)
    {
        QObject::connect(&sample, &ViewModelBase::PropertyChanged, [this](const QString& name) { names.append(name); });
        QObject::connect(&sample, &Sample::valueChanged, [this] { names.append("Value!"); });
        QObject::connect(&sample, &Sample::nameChanged, [this] { names.append("Name!"); });
        QObject::connect(&sample, &Sample::labelChanged, [this] { names.append("Label!"); });
    }
    QStringList names;
};

// For each property the typed signal comes before PropertyChanged, and the dependent label follows
// once both notifications of the value are out.
TEST(ViewModelBase, Setter_RaisesOwnNameThenDependentsInOrder)
{
    Sample sample;
    NotificationLog log(sample);

    sample.SetValue(2.5);

    EXPECT_EQ(log.names, (QStringList{"Value!", "Value", "Label!", "Label"}));
}

struct EqualCase {
    const char* name;
    double stored;
    double assigned;
    bool raises;
};

class ViewModelBaseEquality : public testing::TestWithParam<EqualCase> {};

TEST_P(ViewModelBaseEquality, RaisesOnlyWhenValueDiffers)
{
    const EqualCase& c = GetParam();
    Sample sample;
    // The starting value is set before the mock is connected, so its own notifications are not
    // counted.
    sample.SetValue(c.stored);
    testing::MockFunction<void(const QString&)> changed;
    QObject::connect(&sample, &ViewModelBase::PropertyChanged, [&](const QString& name) { changed.Call(name); });

    // Times(0) makes a notification an error in the cases that must stay silent. Once expectations
    // exist, a call with some other name fails as well.
    EXPECT_CALL(changed, Call(QString("Value"))).Times(c.raises ? 1 : 0);
    EXPECT_CALL(changed, Call(QString("Label"))).Times(c.raises ? 1 : 0);
    sample.SetValue(c.assigned);
}

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The outcomes follow the == of floating-point numbers. -0.0 equals 0.0 and raises nothing,
// whereas NaN is unequal even to itself, so assigning NaN over NaN raises again.
INSTANTIATE_TEST_SUITE_P(Values, ViewModelBaseEquality,
                         testing::Values(EqualCase{"Equal", 1.5, 1.5, false}, EqualCase{"Different", 1.5, 2.0, true},
                                         EqualCase{"NegativeZero", 0.0, -0.0, false},
                                         EqualCase{"StoredNaNNeverEqual", NaN, NaN, true},
                                         EqualCase{"NaNReplacesNumber", 1.0, NaN, true},
                                         EqualCase{"NumberReplacesNaN", NaN, 1.0, true}),
                         KelvarinTests::ParamName);

struct FunctionCase {
    const char* name;
    bool storedEmpty;
    bool assignedEmpty;
    bool raises;
};

class ViewModelBaseFunction : public testing::TestWithParam<FunctionCase> {};

// Two std::function objects can't be compared with each other, only tested for being empty. Empty
// to empty is thus the single case known to be unchanged, and setting the same function again has
// to raise.
TEST_P(ViewModelBaseFunction, RaisesUnlessOldAndNewAreBothEmpty)
{
    const FunctionCase& c = GetParam();
    const std::function<void()> function = [] {};
    Sample sample;
    sample.SetAction(c.storedEmpty ? nullptr : function);
    testing::MockFunction<void(const QString&)> changed;
    QObject::connect(&sample, &ViewModelBase::PropertyChanged, [&](const QString& name) { changed.Call(name); });

    EXPECT_CALL(changed, Call(QString("Action"))).Times(c.raises ? 1 : 0);
    sample.SetAction(c.assignedEmpty ? nullptr : function);
}

INSTANTIATE_TEST_SUITE_P(Functions, ViewModelBaseFunction,
                         testing::Values(FunctionCase{"EmptyToEmpty", true, true, false},
                                         FunctionCase{"EmptyToFunction", true, false, true},
                                         FunctionCase{"SameFunctionAgain", false, false, true},
                                         FunctionCase{"FunctionToEmpty", false, true, true}),
                         KelvarinTests::ParamName);

// The second "Pitch" is a separately built string, so silence shows that contents are compared.
// "pitch" differs only in case and still counts as a change.
TEST(ViewModelBase, StringSetter_ComparesOrdinally)
{
    Sample sample;
    sample.SetName("Pitch");
    NotificationLog log(sample);

    sample.SetName("Pitch");
    EXPECT_TRUE(log.names.isEmpty());

    sample.SetName("pitch");
    EXPECT_EQ(log.names, (QStringList{"Name!", "Name", "Label!", "Label"}));
}

TEST(ViewModelBase, RaiseWithoutHandlersOrTypedSignal_DoesNothingElse)
{
    Sample sample;
    // Nothing is connected yet, so this covers a raise that has no receivers.
    EXPECT_NO_FATAL_FAILURE(sample.SetValue(3));
    NotificationLog log(sample);

    sample.RaiseNameOnly();

    // A typed signal would have left an entry ending in "!", so the bare name shows that none was
    // emitted.
    EXPECT_EQ(log.names, (QStringList{"NotAProperty"}));
}

// The label is given first here, the reverse of what a setter does, so the result shows the
// caller's order and not a fixed one.
TEST(ViewModelBase, RaisingSeveralNames_RaisesEachInTheOrderGiven)
{
    Sample sample;
    NotificationLog log(sample);

    sample.RaiseLabelAndName();

    EXPECT_EQ(log.names, (QStringList{"Label!", "Label", "Name!", "Name"}));
}

} // namespace
} // namespace Caldrevo::Core

#include "ViewModelBaseTests.moc"
