#pragma once
// The application started as the program starts it, on an empty data home, with every QML
// warning collected; the main window is shown once it is up. The motion-platform panel's
// controller search sees no network interface, so a test never searches the network.

#include "Kelvarin/App.h"
#include "Kelvarin/CompositionContainerExtension.h"

#include "KelvarinViewModel/ConnectViewModel.h"
#include "MessageBox/Shared/MessageBoxManager.h"
#include "Quennick/CommonModule/DeviceIoContext.h"

#include "Support/OfflineConnectEnvironment.h"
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
        Application.CreateContainer();
        Application.Container().RegisterInstance(std::make_shared<Kelvarin::ConnectViewModelEnvironment>(
            OfflineConnectEnvironment(Quennick::CommonModule::DeviceIoContext::Default(),
                                      MessageBox::Shared::MessageBoxManager::Default())));
        Window = Application.CreateShell();
        Application.OnInitialized();
        Window->show();
    }

    ScopedDataHome DataHome;
    QQmlApplicationEngine Engine;
    Kelvarin::App Application{Engine};
    QQuickWindow* Window = nullptr;
    QStringList QmlMessages;
};

} // namespace KelvarinTests
