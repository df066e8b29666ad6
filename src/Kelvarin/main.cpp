/*
 * Pulls in the statically linked QML plugins, then hands over to Program::Main.
 */
#include "Kelvarin/Program.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvarinPlugin)
Q_IMPORT_QML_PLUGIN(Kelvarin_ViewModelPlugin)
Q_IMPORT_QML_PLUGIN(MessageBox_ViewsPlugin)

int main(int argc, char** argv)
{
    return Kelvarin::Program::Main(argc, argv);
}
