#pragma once
// Where a dialog box sits down the overlay, or its custom content down the dialog body.
// The view side maps each member to the toolkit's alignment of the same name.

#include <QObject>

#include <cstdint>

namespace MessageBox::Shared {

// The inline namespace gives the enumeration a meta-object of its own, so views read its
// members by name; C++ names it as before.
inline namespace VerticalAlignmentEnum {
Q_NAMESPACE

enum class VerticalAlignment : std::int32_t {
    Top = 0,
    Center = 1,
    Bottom = 2,
    Stretch = 3,
};
Q_ENUM_NS(VerticalAlignment)

} // namespace VerticalAlignmentEnum

} // namespace MessageBox::Shared
