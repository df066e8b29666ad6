#include "Caldrevo/Core/ViewModelBase.h"

namespace Caldrevo::Core {

ViewModelBase::ViewModelBase(QObject* parent)
    : QObject(parent)
{
}

void ViewModelBase::RaisePropertyChanged(const Change& change)
{
    if (change.m_signal != nullptr) {
        (this->*change.m_signal)();
    }
    // A view of the literal instead of a copy: the playback raises a name per track per frame.
    emit PropertyChanged(QString::fromRawData(change.m_name.data(), change.m_name.size()));
}

void ViewModelBase::RaisePropertyChanged(std::initializer_list<Change> changes)
{
    for (const Change& change : changes) {
        RaisePropertyChanged(change);
    }
}

} // namespace Caldrevo::Core
