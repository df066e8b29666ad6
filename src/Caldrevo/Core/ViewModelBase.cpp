#include "Caldrevo/Core/ViewModelBase.h"

#include <QMetaMethod>
#include <QMetaProperty>

namespace Caldrevo::Core {

ViewModelBase::ViewModelBase(QObject* parent)
    : QObject(parent)
{
}

void ViewModelBase::RaisePropertyChanged(const char* propertyName)
{
    const QMetaObject* type = metaObject();
    const int index = type->indexOfProperty(propertyName);
    if (index >= 0) {
        const QMetaMethod notify = type->property(index).notifySignal();
        if (notify.isValid() && notify.parameterCount() == 0) {
            notify.invoke(this, Qt::DirectConnection);
        }
    }
    emit PropertyChanged(QString::fromLatin1(propertyName));
}

void ViewModelBase::RaisePropertyChanged(std::initializer_list<const char*> propertyNames)
{
    for (const char* name : propertyNames) {
        RaisePropertyChanged(name);
    }
}

} // namespace Caldrevo::Core
