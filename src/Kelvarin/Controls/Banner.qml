import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// A strip in the colours of its kind, with the kind's icon, a header and a text. A closable
// banner shows its own close button, which hides it.
Rectangle {
    id: banner

    enum Kind { Information, Success, Warning, Danger }

    property int kind: Banner.Information
    property bool showIcon: true
    property bool closable: false
    property string header: ""
    property string content: ""
    property int contentAlignment: Qt.AlignLeft
    // The text wraps beyond this width.
    property real contentMaximumWidth: 100000

    readonly property color accent: kind === Banner.Warning ? Theme.bannerWarningIcon
                                    : kind === Banner.Danger ? Theme.bannerDangerIcon
                                    : kind === Banner.Success ? Theme.bannerSuccessIcon : Theme.bannerInformationIcon

    implicitWidth: row.implicitWidth + 2 * Theme.bannerPadding
    implicitHeight: row.implicitHeight + 2 * Theme.bannerPadding
    radius: Theme.bannerRadius
    color: kind === Banner.Warning ? Theme.bannerWarningBackground
           : kind === Banner.Danger ? Theme.bannerDangerBackground
           : kind === Banner.Success ? Theme.bannerSuccessBackground : Theme.bannerInformationBackground
    border.width: 1
    border.color: kind === Banner.Warning ? Theme.bannerWarningBorder
                  : kind === Banner.Danger ? Theme.bannerDangerBorder
                  : kind === Banner.Success ? Theme.bannerSuccessBorder : Theme.bannerInformationBorder

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: Theme.bannerPadding
        spacing: 10

        Rectangle {
            objectName: "BannerIcon"
            Layout.alignment: Qt.AlignTop
            visible: banner.showIcon
            implicitWidth: Theme.bannerIconSize
            implicitHeight: Theme.bannerIconSize
            radius: width / 2
            color: banner.accent

            Text {
                anchors.centerIn: parent
                text: banner.kind === Banner.Success ? "✓" : banner.kind === Banner.Information ? "i" : "!"
                color: "white"
                font.bold: true
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Label {
                objectName: "BannerHeader"
                Layout.fillWidth: true
                visible: text !== ""
                text: banner.header
                color: Theme.dialogForeground
                font.bold: true
                font.pixelSize: Theme.bannerHeaderFontSize
                horizontalAlignment: banner.contentAlignment
            }
            Label {
                objectName: "BannerContent"
                Layout.fillWidth: true
                Layout.maximumWidth: banner.contentMaximumWidth
                visible: text !== ""
                text: banner.content
                color: Theme.dialogForeground
                wrapMode: Text.Wrap
                horizontalAlignment: banner.contentAlignment
            }
        }

        DialogCloseButton {
            objectName: "BannerClose"
            Layout.alignment: Qt.AlignTop
            visible: banner.closable
            onClicked: banner.visible = false
        }
    }
}
