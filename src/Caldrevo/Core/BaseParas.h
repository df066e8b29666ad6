#pragma once
// A device's parameter set as one parameter reader gathers it from the controller's files
// (JSON over TFTP) or binary replies (UDP), and the quantities the clients derive from it.
// Lengths in mm, angles in degrees; a velocity or acceleration limit of 0 means none was
// given. A field whose file was not read keeps its initial value. Created, filled and then
// owned by one thread at a time. The limits and the hardware file's values are held in their
// own records, whose members are the parameter set's members of the same names.

#include "Caldrevo/Core/DataStruct/GeneralParameters.h"
#include "Caldrevo/Core/DataStruct/HardwareParameters.h"
#include "Caldrevo/Core/DeviceCodes/DeviceCodeTable.h"
#include "Caldrevo/Core/Parameters/GeneralParas.h"
#include "Caldrevo/Core/Parameters/Hardware.h"
#include "Caldrevo/Core/Parameters/Info.h"
#include "Caldrevo/Core/kinematic/MotionLimits.h"
#include "Caldrevo/Core/kinematic/PlatformGeometry.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>

namespace Caldrevo::Core::kinematic {
class StructureData;
}

namespace Caldrevo::Core {

struct BaseParas : kinematic::MotionLimits, Parameters::Hardware {
    QString Version = QStringLiteral("");
    QString BuildTime = QStringLiteral("");
    QString McuID = QStringLiteral("");
    std::shared_ptr<const DeviceCodes::DeviceCodeTable> FaultCodes = DeviceCodes::DeviceCodeTable::Empty();
    std::shared_ptr<const DeviceCodes::DeviceCodeTable> WarningCodes = DeviceCodes::DeviceCodeTable::Empty();
    // The serial number as decimal text; none until a general file or reply was read.
    std::optional<QString> SN;
    float HomeOffset = 0;
    float TopOffset = 0;
    float MaxPitch = 0;
    float MinPitch = 0;
    float MaxRoll = 0;
    float MinRoll = 0;
    float MaxYaw = 0;
    float MinYaw = 0;
    float MaxSway = 0;
    float MinSway = 0;
    float MaxSurge = 0;
    float MinSurge = 0;
    float MaxHeave = 0;
    float MinHeave = 0;

    // The joint angles of the six-actuator platform in radians: the six base joints, then
    // the six joints of the moving platform.
    static constexpr std::array<float, 12> JointAnglesRad{
        static_cast<float>(-2 * std::numbers::pi / 3), static_cast<float>(-2 * std::numbers::pi / 3), 0.0f, 0.0f,
        static_cast<float>(2 * std::numbers::pi / 3),  static_cast<float>(2 * std::numbers::pi / 3),
        static_cast<float>(std::numbers::pi),          static_cast<float>(-std::numbers::pi / 3),
        static_cast<float>(-std::numbers::pi / 3),     static_cast<float>(std::numbers::pi / 3),
        static_cast<float>(std::numbers::pi / 3),      static_cast<float>(std::numbers::pi)};

    // The values of each file or reply, copied as soon as it has been read.
    void Fill(const Parameters::GeneralParas& general);
    void Fill(const Parameters::Hardware& hardware);
    void Fill(const Parameters::Info& info);
    void Fill(const DataStruct::GeneralParameters& general);
    void Fill(const DataStruct::HardwareParameters& hardware);

    const kinematic::MotionLimits& Limits() const { return *this; }
    // The six-actuator geometry: the sides and the leg range.
    kinematic::PlatformGeometry Geometry() const;

    // The usable stroke: Stroke - HomeOffset - TopOffset.
    float MaxStroke() const;
    // The leg length fully retracted and fully extended as far as the offsets allow; their
    // difference is MaxStroke.
    float ActuatorShortest() const;
    float ActuatorLongest() const;
    // SN as an unsigned 32-bit number; 0 when there is none or it is not one.
    std::uint32_t SerialNumber() const;

    bool IsSixActuatorPlatform() const { return DeviceType == 0 || DeviceType == 1; }
    // Sets the six-actuator geometry up from the sides, the leg range and JointAnglesRad and
    // returns true; for another DeviceType leaves it as it is and returns false.
    bool InitStructureData(kinematic::StructureData& structure) const;
};

} // namespace Caldrevo::Core
