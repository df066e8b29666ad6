#pragma once
// The application started as the program starts it, on an empty data home, with every QML
// warning collected; the main window is shown once it is up.

#include "Kelvarin/App.h"

#include "Support/ScopedDataHome.h"

#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QStringList>

#include <memory>

namespace KelvarinTests {

class StartedApp {
public:
    StartedApp()
    {
        QObject::connect(&Engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& warnings) {
            for (const QQmlError& warning : warnings) {
                QmlMessages.append(warning.toString());
            }
        });
        Application.Initialize();
        Window = Kelvarin::App::TopLevel();
    }

    ScopedDataHome DataHome;
    QQmlApplicationEngine Engine;
    Kelvarin::App Application{Engine};
    QQuickWindow* Window = nullptr;
    QStringList QmlMessages;
};

} // namespace KelvarinTests
