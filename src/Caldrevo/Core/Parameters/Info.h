/*
 * Holds three firmware strings as a plain comparable value; JsonMembers ties each to its JSON name
 * for whatever map type the caller passes in.
 */
#pragma once
// A controller's firmware information from "Info.json".

#include <QString>

namespace Caldrevo::Core::Parameters {

struct Info {
    QString Version = QStringLiteral("");
    QString BuildTime = QStringLiteral("");
    QString McuID = QStringLiteral("");

    template <typename Map>
    static void JsonMembers(Map& map)
    {
        map("Version", &Info::Version);
        map("BuildTime", &Info::BuildTime);
        map("McuID", &Info::McuID);
    }

    friend bool operator==(const Info&, const Info&) = default;
};

} // namespace Caldrevo::Core::Parameters
