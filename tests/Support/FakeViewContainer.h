#pragma once
// A container for tests that hands out views by registered name, as the program's container
// does for its dialog views: a new opaque object for each resolution, named after the name it
// was registered under. Anything else, or an unknown name, is an invalid operation.
// Keeps every view it made, so tests can look at what a dialog was given.

#include "KelvarinViewModel/Mvvm/IContainerProvider.h"
#include "Quennick/CommonModule/Exceptions.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <memory>
#include <vector>

namespace KelvarinTests {

class FakeViewContainer : public Kelvarin::Mvvm::IContainerProvider {
public:
    void Register(const QString& name) { m_names.insert(name); }
    void Unregister(const QString& name) { m_names.remove(name); }

    Kelvarin::Mvvm::ResolvedObject Resolve(std::type_index type, const Name& name) override
    {
        if (type != typeid(QObject) || !name || !m_names.contains(*name)) {
            throw Quennick::CommonModule::InvalidOperationException("Nothing is registered under that name.");
        }
        auto view = std::make_shared<QObject>();
        view->setObjectName(*name);
        m_resolved.push_back(view);
        return Kelvarin::Mvvm::ResolvedObject::Of(std::move(view));
    }
    using IContainerProvider::Resolve;

    const std::vector<std::shared_ptr<QObject>>& Resolved() const { return m_resolved; }

private:
    QSet<QString> m_names;
    std::vector<std::shared_ptr<QObject>> m_resolved;
};

} // namespace KelvarinTests
