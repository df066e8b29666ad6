pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin

// The About box's content: icon, product name, the program's four-part version and the
// open-source packages the program is built on, each with its licence and home page.
Item {
    id: view

    // Name, licence text and home page of each credited package.
    readonly property list<var> credits: [
        ["Qt", "https://doc.qt.io/qt-6/licensing.html", "https://www.qt.io/"],
        ["mpv", "https://github.com/mpv-player/mpv/blob/master/Copyright", "https://mpv.io/"],
        ["FFmpeg", "https://ffmpeg.org/legal.html", "https://ffmpeg.org/"],
        ["RapidJSON", "https://github.com/Tencent/rapidjson/blob/master/license.txt", "https://rapidjson.org/"],
        ["spdlog", "https://github.com/gabime/spdlog/blob/v1.x/LICENSE", "https://github.com/gabime/spdlog"],
        ["{fmt}", "https://github.com/fmtlib/fmt/blob/master/LICENSE", "https://fmt.dev/"],
        ["Eigen", "https://www.mozilla.org/en-US/MPL/2.0/", "https://eigen.tuxfamily.org/"],
        ["Asio", "https://www.boost.org/LICENSE_1_0.txt", "https://think-async.com/Asio/"],
        ["zlib", "https://zlib.net/zlib_license.html", "https://zlib.net/"],
        ["Noto CJK", "https://github.com/notofonts/noto-cjk/blob/main/Sans/LICENSE", "https://github.com/notofonts/noto-cjk"]
    ]

    implicitWidth: Theme.aboutWidth
    implicitHeight: layout.implicitHeight

    ColumnLayout {
        id: layout

        anchors.fill: parent
        spacing: 0

        Image {
            objectName: "AppIcon"
            Layout.preferredWidth: Theme.aboutIconSize
            Layout.preferredHeight: Theme.aboutIconSize
            source: "qrc:/qt/qml/Kelvarin/Assets/icon.png"
            sourceSize.width: Theme.aboutIconSize
            sourceSize.height: Theme.aboutIconSize
            smooth: true
            antialiasing: true
        }
        TitleLabel {
            objectName: "TextBlockName"
            Layout.topMargin: Theme.aboutSpacing
            level: 4
            color: Theme.dialogForeground
            text: "Kelvarin"
        }
        Label {
            objectName: "LabelVersion"
            Layout.topMargin: Theme.aboutSpacing
            color: Theme.dialogForeground
            text: "Version:" + ProgramVersion.fileVersion
        }
        TitleLabel {
            objectName: "CreditsHeading"
            Layout.topMargin: Theme.aboutSpacing
            level: 4
            color: Theme.dialogForeground
            text: "Open Source Software:"
        }

        ScrollView {
            objectName: "Credits"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.aboutCreditsHeight
            Layout.topMargin: Theme.aboutCardSpacing
            clip: true
            contentWidth: availableWidth

            Column {
                width: parent.width
                spacing: Theme.aboutCardSpacing

                Repeater {
                    model: view.credits

                    CardBorder {
                        id: card

                        required property var modelData

                        objectName: "Credit_" + modelData[0]
                        shadow: true
                        width: parent.width - 4
                        height: cardRow.implicitHeight + 2 * Theme.aboutCardPadding

                        RowLayout {
                            id: cardRow

                            anchors.fill: parent
                            anchors.margins: Theme.aboutCardPadding
                            spacing: 0

                            Label {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                color: Theme.dialogForeground
                                text: card.modelData[0]
                            }
                            LinkButton {
                                objectName: "ShowLicense"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                horizontalAlignment: Text.AlignHCenter
                                text: "Show license"
                                url: card.modelData[1]
                            }
                            LinkButton {
                                objectName: "Homepage"
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                horizontalAlignment: Text.AlignRight
                                text: "Homepage"
                                url: card.modelData[2]
                            }
                        }
                    }
                }
            }
        }
    }
}
