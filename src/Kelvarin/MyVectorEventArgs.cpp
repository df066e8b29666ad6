/*
 * Stores the data of one thumb event and signals the cancel flag only when its value really
 * changes.
 */
#include "Kelvarin/MyVectorEventArgs.h"

namespace Kelvarin {

MyVectorEventArgs::MyVectorEventArgs(QPointF vector, std::optional<PointerData> pointer)
    : m_vector(vector)
    , m_pointer(pointer)
{
}

void MyVectorEventArgs::SetCancel(bool value)
{
    if (value != m_cancel) {
        m_cancel = value;
        emit cancelChanged();
    }
}

} // namespace Kelvarin
