#pragma once
// A motion controller's answer to discovery in its JSON form: its own endpoint, the host
// endpoint it is configured for, its TFTP port and family word, and how it takes sessions.
// A JSON null for a text member reads as a null QString, an absent member leaves it empty.

#include <QString>

#include <cstdint>

namespace Caldrevo::Core {

struct ControllerInfo {
    QString BaseIP = QStringLiteral("");
    std::int32_t BasePort = 0;
    QString HostIP = QStringLiteral("");
    std::int32_t HostPort = 0;
    std::int32_t TFTPPort = 0;
    QString ControllerType = QStringLiteral("");
    // Non-zero: the controller talks to any host endpoint. An integer in the answer, never
    // true or false.
    std::int32_t DynamicSession = 0;
    std::int32_t Coordinate = 0;
    std::int32_t DeviceType = 0;

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("BaseIP", &ControllerInfo::BaseIP);
        map("BasePort", &ControllerInfo::BasePort);
        map("HostIP", &ControllerInfo::HostIP);
        map("HostPort", &ControllerInfo::HostPort);
        map("TFTPPort", &ControllerInfo::TFTPPort);
        map("ControllerType", &ControllerInfo::ControllerType);
        map("DynamicSession", &ControllerInfo::DynamicSession);
        map("Coordinate", &ControllerInfo::Coordinate);
        map("DeviceType", &ControllerInfo::DeviceType);
    }

    friend bool operator==(const ControllerInfo&, const ControllerInfo&) = default;
};

} // namespace Caldrevo::Core
