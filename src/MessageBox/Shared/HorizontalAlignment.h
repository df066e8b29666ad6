#pragma once
// Where a dialog box sits across the overlay, or its custom content across the dialog body.
// The view side maps each member to the toolkit's alignment of the same name.

#include <QObject>

#include <cstdint>

namespace MessageBox::Shared {

// The inline namespace gives the enumeration a meta-object of its own, so views read its
// members by name; C++ names it as before.
inline namespace HorizontalAlignmentEnum {
Q_NAMESPACE

enum class HorizontalAlignment : std::int32_t {
    Left = 0,
    Center = 1,
    Right = 2,
    Stretch = 3,
};
Q_ENUM_NS(HorizontalAlignment)

} // namespace HorizontalAlignmentEnum

} // namespace MessageBox::Shared
