import QtQuick
import Kelvarin

// The warning before the open track leaves control-point editing for direct editing.
Item {
    DialogHelp.section: "dlg-switch-to-direct"

    implicitWidth: banner.implicitWidth
    implicitHeight: banner.implicitHeight

    Banner {
        id: banner

        objectName: "SwitchToDirectBanner"
        anchors.fill: parent
        kind: Banner.Warning
        contentAlignment: Qt.AlignHCenter
        contentMaximumWidth: Theme.switchTipContentWidth
        header: qsTrId("LangRes_Warn_IrreverseHeader")
        content: qsTrId("LangRes_Warn_SwitchToDirectContent")
    }
}
