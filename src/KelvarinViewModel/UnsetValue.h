#pragma once
// The answer of a resource lookup that found nothing: a distinguished value that is not null
// (a null value means there was nothing to look in).

#include <QMetaType>
#include <QVariant>

namespace KelvarinViewModel {

struct UnsetValue {
    bool operator==(const UnsetValue&) const = default;

    static QVariant Marker() { return QVariant::fromValue(UnsetValue{}); }
    static bool Is(const QVariant& value) { return value.metaType() == QMetaType::fromType<UnsetValue>(); }
};

} // namespace KelvarinViewModel
