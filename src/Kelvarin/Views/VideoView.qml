import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Kelvarin
import Kelvarin.ViewModel

// The reference-video panel: libmpv's picture with the timecode over its top-left corner and
// the speed, mute and volume controls over its bottom-left corner.
Item {
    id: thisVideoView
    objectName: "ThisVideoView"

    required property VideoViewModel viewModel

    MpvVideoSurface {
        anchors.fill: parent
        player: thisVideoView.viewModel
    }

    // Shown only by the manual screenshot tool, with a still frame in place of the picture.
    Rectangle {
        objectName: "VideoFrameOverlay"
        anchors.fill: parent
        color: Theme.videoBackground
        visible: false

        Image {
            objectName: "VideoFrameImage"
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
        }
    }

    Label {
        objectName: "TimecodeText"
        anchors.left: parent.left
        anchors.top: parent.top
        color: Theme.timecodeForeground
        font.family: FontFamilies.monospace
        // The rate with at most three decimals, as "25" or "23.976".
        text: thisVideoView.viewModel.timecodeText + "  @  " + Number(thisVideoView.viewModel.fps.toFixed(3)) + "  fps"
        background: Rectangle {
            color: Theme.timecodeBackground
        }
        ToolTip.text: qsTrId("LangRes_Tip_Timecode")
        ToolTip.visible: timecodeHover.hovered

        HoverHandler {
            id: timecodeHover
        }
    }

    RowLayout {
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        spacing: 0

        ComboBox {
            objectName: "SpeedComboBox"
            model: thisVideoView.viewModel.speedList
            // Found again once the list is in, and whenever the view model's speed changes.
            currentIndex: count > 0 ? find(thisVideoView.viewModel.speedText) : -1
            enabled: !thisVideoView.viewModel.isSpeedLocked
            palette.buttonText: Theme.speedForeground
            palette.text: Theme.speedForeground
            background: Rectangle {
                implicitWidth: Theme.speedSelectorWidth
                implicitHeight: Theme.speedSelectorHeight
                color: "transparent"
                border.width: 0
            }
            onActivated: thisVideoView.viewModel.speedText = currentText
        }

        Button {
            objectName: "MuteButton"
            flat: true
            palette.button: Theme.videoButtonHover
            enabled: thisVideoView.viewModel.toggleMuteCommand.canExecute
            onClicked: thisVideoView.viewModel.toggleMuteCommand.execute()
            contentItem: Item {
                implicitWidth: 16
                implicitHeight: 13

                // The loudspeaker drawn in its own 2..21 by 5..20 box, fitted uniformly.
                Shape {
                    x: (parent.width - 19 * scale) / 2 - 2 * scale
                    y: (parent.height - 15 * scale) / 2 - 5 * scale
                    scale: Math.min(parent.width / 19, parent.height / 15)
                    transformOrigin: Item.TopLeft

                    ShapePath {
                        fillColor: Theme.muteIconFill
                        strokeColor: "transparent"
                        PathSvg {
                            path: "M 21,12.5C 21,16.4741 17.909,19.7263 14,19.9836L 14,18.9811C 17.3562,18.7257 20,15.9216 20,12.5C 20,9.07839 17.3562,6.27427 14,6.01895L 14,5.0164C 17.909,5.2737 21,8.52588 21,12.5 Z M 18,12.5C 18,14.8163 16.25,16.7238 14,16.9725L 14,15.9646C 15.6961,15.7219 17,14.2632 17,12.5C 17,10.7368 15.6961,9.27807 14,9.03545L 14,8.02747C 16.25,8.27619 18,10.1837 18,12.5 Z M 15,12.5C 15,13.1531 14.5826,13.7087 14,13.9146L 14,11.0854C 14.5826,11.2913 15,11.8469 15,12.5 Z M 2,9L 6,9L 10,5L 12,5L 12,20L 10,20L 6,16L 2,16L 2,9 Z M 3,15L 6.41421,15L 10.4142,19L 11,19L 11,6.00001L 10.4142,6.00001L 6.41421,10L 3,10L 3,15 Z "
                        }
                    }
                }
            }
        }

        Slider {
            objectName: "VolumeSlider"
            Layout.preferredWidth: Theme.volumeSliderWidth
            Layout.leftMargin: 4
            Layout.alignment: Qt.AlignVCenter
            from: 0
            to: 100
            stepSize: 10
            snapMode: Slider.NoSnap
            value: thisVideoView.viewModel.volumeLevel
            onMoved: thisVideoView.viewModel.volumeLevel = value
            ToolTip.text: qsTrId("LangRes_Tip_Volume")
            ToolTip.visible: hovered
        }
    }
}
