#pragma once
// Loads the application's QML the same way for the program and for the UI tests.

class QQmlApplicationEngine;

namespace Kelvarin {

// Makes the compiled "Kelvarin" module importable from every QML file, including those in
// sub-folders, and creates the main window. Returns false when the window was not created.
bool LoadMainWindow(QQmlApplicationEngine& engine);

} // namespace Kelvarin
