#pragma once
// One decoded service-data reply as its listeners receive it: the reply's hex text and the
// message code it carried.

#include <QString>

#include <cstdint>

namespace Caldrevo::Core {

struct SDOMessage {
    QString Text = QStringLiteral("");
    std::int32_t MessageCode = 0;
};

} // namespace Caldrevo::Core
