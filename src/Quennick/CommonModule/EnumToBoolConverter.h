#pragma once
// Binding value converter: whether the value is the enumeration value given as the parameter
// (same enumeration type, same value); the reverse instance negates that. When either is not
// an enumeration value, both instances give false. Nothing converts back.

#include <QVariant>

namespace Quennick::CommonModule {

class EnumToBoolConverter {
public:
    static const EnumToBoolConverter& Default()
    {
        static const EnumToBoolConverter instance(false);
        return instance;
    }
    static const EnumToBoolConverter& ReverseInstance()
    {
        static const EnumToBoolConverter instance(true);
        return instance;
    }

    bool Convert(const QVariant& value, const QVariant& parameter) const
    {
        if (!IsEnumeration(value) || !IsEnumeration(parameter)) {
            return false;
        }
        const bool equal = value.metaType() == parameter.metaType() && value.toLongLong() == parameter.toLongLong();
        return equal != m_reverse;
    }

private:
    explicit EnumToBoolConverter(bool reverse) : m_reverse(reverse) {}

    static bool IsEnumeration(const QVariant& value)
    {
        return value.metaType().flags().testFlag(QMetaType::IsEnumeration);
    }

    bool m_reverse;
};

} // namespace Quennick::CommonModule
