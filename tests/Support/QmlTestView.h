#pragma once
// A test view loaded from the tests' QML module in an engine of its own, keeping every warning
// the engine raises so that a test can fail on any of them.

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantMap>

#include <memory>

namespace KelvarinTests {

class QmlTestView {
public:
    // Loads the component at the qrc URL with its initial properties.
    testing::AssertionResult Load(const QString& url, const QVariantMap& properties)
    {
        m_engine = std::make_unique<QQmlEngine>();
        QObject::connect(m_engine.get(), &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                m_warnings.append(warning.toString());
            }
        });
        m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_engine.get(), QUrl(url));
        // Creating from a component that failed to load would crash inside Qt 6.4.
        if (!component.isReady()) {
            return testing::AssertionFailure() << component.errorString().toStdString();
        }
        m_root.reset(component.createWithInitialProperties(properties));
        if (m_root == nullptr) {
            return testing::AssertionFailure() << component.errorString().toStdString();
        }
        return testing::AssertionSuccess();
    }

    QObject* Root() const { return m_root.get(); }

    testing::AssertionResult NoWarnings() const
    {
        if (m_warnings.isEmpty()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << m_warnings.join('\n').toStdString();
    }

private:
    // Made by Load, so that a test skipped before it starts no engine thread.
    std::unique_ptr<QQmlEngine> m_engine;
    QStringList m_warnings;
    std::unique_ptr<QObject> m_root;
};

} // namespace KelvarinTests
