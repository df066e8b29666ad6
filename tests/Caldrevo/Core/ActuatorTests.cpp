/*
 * Checks the change notifications and starting values of Actuator and DOF. A table of setters runs
 * through one parameterized test that writes each value twice, and single tests cover NaN, the
 * typed signal and the initial state. Recorders are attached before the first write, so they
 * collect the names that the setters raise.
 */
#include "Caldrevo/Core/Actuator.h"
#include "Caldrevo/Core/DOF.h"

#include "Support/ParamName.h"
#include "Support/PropertyRecorder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace Caldrevo::Core {
namespace {

using KelvarinTests::PropertyRecorder;

// NaN compares unequal to everything, itself included; the Stroke tests below depend on this.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// One row of the table. Set receives both objects, so one signature serves the setters of either
// class, and each row ignores the object it doesn't need.
struct SetterCase {
    const char* Name;
    std::function<void(Actuator&, DOF&)> Set;
};

class SetterTest : public testing::TestWithParam<SetterCase> {};

// Each setter raises its own name once; the same value again raises nothing.
TEST_P(SetterTest, ChangeRaisesOnlyItsOwnNameOnce)
{
    // Both objects are recorded whichever one the row writes to, so a name raised on the other
    // object fails the test too.
    Actuator actuator;
    DOF dof;
    PropertyRecorder actuatorNames(actuator);
    PropertyRecorder dofNames(dof);
    GetParam().Set(actuator, dof);
    GetParam().Set(actuator, dof);
    QStringList names = actuatorNames.Names + dofNames.Names;
    // Exactly one name may remain after two equal writes. If SetTorque also raised "TorqueAbs", or
    // the second write raised "Torque" again, the list would have two entries and the test would
    // fail.
    EXPECT_EQ(names, QStringList{GetParam().Name});
}

// Each value must differ from the property's starting value, such as 275 against 0 or true against
// false; otherwise even the first write would raise nothing.
INSTANTIATE_TEST_SUITE_P(
    Properties, SetterTest,
    testing::Values(SetterCase{"MaxStroke", [](Actuator& a, DOF&) { a.SetMaxStroke(275); }},
                    SetterCase{"MaxStrokeVel", [](Actuator& a, DOF&) { a.SetMaxStrokeVel(500); }},
                    SetterCase{"Stroke", [](Actuator& a, DOF&) { a.SetStroke(12.5f); }},
                    SetterCase{"Torque", [](Actuator& a, DOF&) { a.SetTorque(-3); }},
                    SetterCase{"TorqueAbs", [](Actuator& a, DOF&) { a.SetTorqueAbs(3); }},
                    SetterCase{"AlarmCode", [](Actuator& a, DOF&) { a.SetAlarmCode(5); }},
                    SetterCase{"Speed", [](Actuator& a, DOF&) { a.SetSpeed(10); }},
                    SetterCase{"SpeedPercent", [](Actuator& a, DOF&) { a.SetSpeedPercent(2); }},
                    SetterCase{"DemandValue", [](Actuator&, DOF& d) { d.SetDemandValue(1.5f); }},
                    SetterCase{"ActualValue", [](Actuator&, DOF& d) { d.SetActualValue(-1.5f); }},
                    SetterCase{"ActualVelocity", [](Actuator&, DOF& d) { d.SetActualVelocity(4); }},
                    SetterCase{"ActualAccelerated", [](Actuator&, DOF& d) { d.SetActualAccelerated(8); }},
                    SetterCase{"IsActualValueValid", [](Actuator&, DOF& d) { d.SetIsActualValueValid(true); }}),
    KelvarinTests::ParamName);

TEST(Actuator, StrokeStartsNaN_FirstWriteOfZeroIsAChange)
{
    Actuator actuator;
    // Tested with isnan because an equality check against NaN fails even when the value is NaN.
    EXPECT_TRUE(std::isnan(actuator.Stroke()));
    PropertyRecorder names(actuator);
    actuator.SetStroke(0);
    EXPECT_EQ(names.Names, QStringList{"Stroke"});
}

TEST(Actuator, NaNWrittenOverNaN_CountsAsAChangeEachTime)
{
    Actuator actuator;
    PropertyRecorder names(actuator);
    actuator.SetStroke(NaN);
    actuator.SetStroke(NaN);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // two macro arguments.
    EXPECT_EQ(names.Names, (QStringList{"Stroke", "Stroke"}));
}

TEST(Actuator, Change_RaisesTheTypedNotifySignal)
{
    Actuator actuator;
    testing::MockFunction<void()> alarmChanged;
    QObject::connect(&actuator, &Actuator::alarmCodeChanged, [&] { alarmChanged.Call(); });
    // The expectation has to be set before the writes and is verified when the mock is destroyed
    // at the end of the test. A signal for the repeated 4 would be a second call and fail it.
    EXPECT_CALL(alarmChanged, Call()).Times(1);
    actuator.SetAlarmCode(4);
    actuator.SetAlarmCode(4);
}

TEST(Actuator, InitialValues)
{
    // Stroke is left out here because it starts as NaN and has its own test above.
    const Actuator actuator;
    EXPECT_EQ(actuator.MaxStroke(), 0);
    EXPECT_EQ(actuator.MaxStrokeVel(), 0);
    EXPECT_EQ(actuator.Torque(), 0);
    EXPECT_EQ(actuator.TorqueAbs(), 0);
    EXPECT_EQ(actuator.AlarmCode(), 0);
    EXPECT_EQ(actuator.Speed(), 0);
    EXPECT_EQ(actuator.SpeedPercent(), 0);
    const DOF dof;
    EXPECT_EQ(dof.DemandValue(), 0);
    EXPECT_EQ(dof.ActualValue(), 0);
    EXPECT_EQ(dof.ActualVelocity(), 0);
    EXPECT_EQ(dof.ActualAccelerated(), 0);
    EXPECT_FALSE(dof.IsActualValueValid());
}

} // namespace
} // namespace Caldrevo::Core
