/*
 * Turns manual connection records into JSON and back: Write emits the members of a live record,
 * and MakeRecord builds a record from the arguments a read has collected.
 */
#include "Caldrevo/Core/ManuallyAddedDeviceConnectionInfoJson.h"

namespace Caldrevo::Core {

std::shared_ptr<ManuallyAddedDeviceConnectionInfo> ManuallyAddedDeviceConnectionInfoArguments::MakeRecord() const
{
    auto record = std::make_shared<ManuallyAddedDeviceConnectionInfo>(HostIP, HostPort, MotionBaseIP, MotionBasePort, TFTPPort);
    // The constructor takes only the five endpoint values, so these three are set afterwards,
    // before anyone else holds the record.
    record->SetMotionControllerType(MotionControllerType);
    record->SetCoordinate(Coordinate);
    record->SetDeviceType(DeviceType);
    return record;
}

} // namespace Caldrevo::Core

namespace Quennick::CommonModule {

void JsonValue<std::shared_ptr<Caldrevo::Core::ManuallyAddedDeviceConnectionInfo>>::Write(
    JsonWriter& writer, const std::shared_ptr<Record>& record)
{
    // An empty pointer becomes JSON null, which Read turns back into an empty pointer.
    if (!record) {
        writer.Null();
        return;
    }
    writer.StartObject();
    writer.Key("HostIP");
    WriteJsonValue(writer, record->HostIP());
    writer.Key("HostPort");
    WriteJsonValue(writer, record->HostPort());
    writer.Key("MotionBaseIP");
    WriteJsonValue(writer, record->MotionBaseIP());
    writer.Key("MotionBasePort");
    WriteJsonValue(writer, record->MotionBasePort());
    writer.Key("MotionControllerType");
    WriteJsonValue(writer, record->MotionControllerType());
    writer.Key("TFTPPort");
    WriteJsonValue(writer, record->TFTPPort());
    // Written for other readers of the file: this and ToolTip are computed by the record, so
    // JsonMembers does not map them for reading.
    writer.Key("DynamicSession");
    WriteJsonValue(writer, record->DynamicSession());
    writer.Key("Coordinate");
    WriteJsonValue(writer, record->Coordinate());
    writer.Key("DeviceType");
    WriteJsonValue(writer, record->DeviceType());
    writer.Key("ToolTip");
    WriteJsonValue(writer, record->ToolTip());
    writer.EndObject();
}

} // namespace Quennick::CommonModule
