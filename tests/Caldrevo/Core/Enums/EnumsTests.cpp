/*
 * Pins the numeric value and exact name of the message ids, command words and states. Each test
 * passes a list of pairs to one shared helper, which casts the number to the enumeration and
 * compares the result of MemberName. A final test covers numbers that must have no name.
 */
#include "Caldrevo/Core/Enums/eCommandWord.h"
#include "Caldrevo/Core/Enums/eMessageID.h"
#include "Caldrevo/Core/Enums/eState.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace Caldrevo::Core::Enums {
namespace {

// The value is kept in the enumeration's underlying type, so braces reject a constant that doesn't
// fit it.
template <typename Enum>
struct Member {
    std::underlying_type_t<Enum> Value;
    std::string_view Name;
};

// Callers must name the enumeration, because it can't be deduced from nested braces. Only listed
// values are checked, so a new member goes unnoticed until it is added to its list.
template <typename Enum>
void ExpectMembers(const std::vector<Member<Enum>>& members)
{
    for (const auto& member : members) {
        EXPECT_EQ(MemberName(static_cast<Enum>(member.Value)), member.Name) << member.Value;
    }
}

// The ids are not contiguous: 105 is skipped between 104 and 106, and the last test checks that it
// has no name.
TEST(Enums, MessageIds_ValuesAndNames)
{
    ExpectMembers<eMessageID>({{1, "msgid_connect_request"}, {2, "msgid_disconnect_request"}, {11, "msgid_request_ack"},
                               {12, "msgid_request_nack"}, {99, "msgid_SystemReset"}, {100, "DOF_CommandData"},
                               {101, "Actuator_CommandData"}, {102, "Washout_CommandData"}, {103, "Playback_CommandData"},
                               {104, "ActuatorFollowUp_CommandData"}, {106, "PTP"}, {107, "Sine"}, {108, "ActuatorSine"},
                               {109, "Maintenance"}, {255, "msgid_broadcast"}});
}

TEST(Enums, CommandWords_ValuesAndNames)
{
    ExpectMembers<eCommandWord>({{0, "COMMAND_NULL"}, {1, "COMMAND_Neutral"}, {2, "COMMAND_Run"}, {3, "COMMAND_Descend"},
                                 {4, "COMMAND_Off"}, {5, "COMMAND_Hold"}, {6, "COMMAND_FilePlay"}, {7, "COMMAND_PowerUp"},
                                 {8, "COMMAND_FaultReset"}, {9, "COMMAND_Emergency"}, {10, "COMMAND_ActuatorFollowUp"},
                                 {11, "COMMAND_Zeroing"}, {12, "COMMAND_HomeRecord"}, {13, "COMMAND_Maintain"}});
}

TEST(Enums, States_ValuesAndNames)
{
    ExpectMembers<eState>({{0, "STATE_OFF"}, {1, "STATE_PoweredUp"}, {2, "STATE_Zeroing"}, {3, "STATE_Origin"},
                           {4, "STATE_Ascending"}, {5, "STATE_Neutral"}, {6, "STATE_Running"}, {7, "STATE_MovingToNeutral"},
                           {8, "STATE_ActuatorToNeutral"}, {9, "STATE_Descending"}, {10, "STATE_Holding"},
                           {11, "STATE_Fault"}, {12, "STATE_Emergency"}, {13, "STATE_PoweringUp"}, {14, "STATE_Inhibited"},
                           {15, "STATE_Resetting"}, {16, "STATE_ActuatorFollowUp"}, {17, "STATE_ActuatorToSettled"},
                           {18, "STATE_Frozen"}, {19, "STATE_FaultResetting"}, {20, "STATE_Maintenance"}});
}

// 14 and 21 come right after the last command word and the last state. A member added there must
// move these limits as well as extend its list.
TEST(Enums, ValuesNamingNoMember_HaveNoName)
{
    EXPECT_EQ(MemberName(eMessageID{0}), std::nullopt);
    EXPECT_EQ(MemberName(eMessageID{105}), std::nullopt);
    EXPECT_EQ(MemberName(eCommandWord{14}), std::nullopt);
    EXPECT_EQ(MemberName(eState{21}), std::nullopt);
}

} // namespace
} // namespace Caldrevo::Core::Enums
