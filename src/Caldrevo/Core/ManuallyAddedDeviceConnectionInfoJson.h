#pragma once
// The JSON form of a manual connection record, held as a shared pointer (the record is a
// QObject): ten members written in order, HostIP, HostPort, MotionBaseIP, MotionBasePort,
// MotionControllerType, TFTPPort, DynamicSession, Coordinate, DeviceType, ToolTip. Reading
// fills the constructor's arguments from the members of the same names (TFTPPort 69 when
// absent), constructs the record and then sets MotionControllerType, Coordinate and
// DeviceType; DynamicSession, ToolTip, Title and CanRemove in a file are skipped. JSON null
// is no record. Lists of records are arrays of this form.

#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfo.h"
#include "Quennick/CommonModule/JsonValue.h"

#include <memory>

namespace Caldrevo::Core {

// The values a manual record is made from, as they are read.
struct ManuallyAddedDeviceConnectionInfoArguments {
    QString HostIP;
    std::int32_t HostPort = 0;
    QString MotionBaseIP;
    std::int32_t MotionBasePort = 0;
    MotionControllerTypes MotionControllerType = MotionControllerTypes::STM32;
    std::int32_t TFTPPort = ManuallyAddedDeviceConnectionInfo::DefaultTftpPort;
    std::int32_t Coordinate = 0;
    std::int32_t DeviceType = 0;

    std::shared_ptr<ManuallyAddedDeviceConnectionInfo> MakeRecord() const;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        using Arguments = ManuallyAddedDeviceConnectionInfoArguments;
        map("HostIP", &Arguments::HostIP);
        map("HostPort", &Arguments::HostPort);
        map("MotionBaseIP", &Arguments::MotionBaseIP);
        map("MotionBasePort", &Arguments::MotionBasePort);
        map("MotionControllerType", &Arguments::MotionControllerType);
        map("TFTPPort", &Arguments::TFTPPort);
        map("Coordinate", &Arguments::Coordinate);
        map("DeviceType", &Arguments::DeviceType);
    }
};

} // namespace Caldrevo::Core

template <>
struct Quennick::CommonModule::JsonValue<std::shared_ptr<Caldrevo::Core::ManuallyAddedDeviceConnectionInfo>> {
    using Record = Caldrevo::Core::ManuallyAddedDeviceConnectionInfo;
    using Arguments = Caldrevo::Core::ManuallyAddedDeviceConnectionInfoArguments;

    static void Write(JsonWriter& writer, const std::shared_ptr<Record>& record);

    template <typename Commit>
    static void Read(JsonReader& reader, const JsonToken& first, Commit&& commit)
    {
        if (first.Type == JsonToken::Kind::Null) {
            commit(std::shared_ptr<Record>());
            return;
        }
        JsonValue<Arguments>::Read(reader, first, [outer = std::forward<Commit>(commit)](Arguments&& arguments) mutable {
            outer(arguments.MakeRecord());
        });
    }
};
