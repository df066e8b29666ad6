/*
 * Appends each emitted name to a public list, in order and repeats included, from construction
 * until the destructor disconnects.
 */
#pragma once
// Records the names a model raises through PropertyChanged while the recorder lives.

#include "Caldrevo/Core/ViewModelBase.h"

#include <QObject>
#include <QStringList>

namespace KelvarinTests {

class PropertyRecorder {
public:
    // Without a context object the lambda runs directly on the emitting thread, and the list has
    // no lock.
    explicit PropertyRecorder(Caldrevo::Core::ViewModelBase& model)
        : m_connection(QObject::connect(&model, &Caldrevo::Core::ViewModelBase::PropertyChanged,
                                        [this](const QString& name) { Names << name; }))
    {
    }
    // The lambda captures this, so a model outliving the recorder would otherwise append to a
    // destroyed list.
    ~PropertyRecorder() { QObject::disconnect(m_connection); }
    PropertyRecorder(const PropertyRecorder&) = delete;
    PropertyRecorder& operator=(const PropertyRecorder&) = delete;

    QStringList Names;

private:
    QMetaObject::Connection m_connection;
};

} // namespace KelvarinTests
