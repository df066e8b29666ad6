/*
 * Adds the compiled modules' import path before loading the main window, whose imports are
 * resolved during the load.
 */
#include "Kelvarin/QmlEngineSetup.h"

#include <QQmlApplicationEngine>
#include <QUrl>

namespace Kelvarin {

bool LoadMainWindow(QQmlApplicationEngine& engine)
{
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/Kelvarin/Main.qml")));
    return !engine.rootObjects().isEmpty();
}

} // namespace Kelvarin
