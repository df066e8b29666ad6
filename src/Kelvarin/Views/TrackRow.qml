pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// One row of the stacked track view: the track's name with its function and description as a
// tooltip and a button that opens the track in the editor, the value ruler, and the canvas.
Item {
    id: trackRowItem

    required property CurveCoreViewModel modelData
    property DelegateCommand editCommand: null
    property ObjectListModelBase marks: null
    readonly property CurveCoreBase canvas: curveCore
    readonly property DataTrack track: modelData ? modelData.dataTrack : null

    RowLayout {
        objectName: "TrackRow"
        anchors.fill: parent
        anchors.bottomMargin: 2
        spacing: 0
        enabled: trackRowItem.track !== null && trackRowItem.track.isEnabled

        Item {
            Layout.preferredWidth: Theme.trackHeaderWidth
            Layout.fillHeight: true

            Label {
                id: trackName
                objectName: "TrackNameText"
                property ToolTip toolTip: null
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: trackRowItem.track ? trackRowItem.track.dataName : ""
                elide: Text.ElideRight
                color: Theme.foreground

                HoverHandler {
                    id: nameHover
                    onHoveredChanged: {
                        if (nameHover.hovered && !trackName.toolTip) {
                            trackName.toolTip = nameToolTip.createObject(trackName) as ToolTip
                        }
                    }
                }
                // Made at the first hover: a project has many rows, and few names are hovered.
                Component {
                    id: nameToolTip
                    ToolTip {
                        parent: trackName
                        visible: nameHover.hovered
                        delay: 0
                        contentItem: Column {
                            Text {
                                text: trackRowItem.track ? trackRowItem.track.functionString : ""
                                font.pixelSize: 16
                            }
                            Text {
                                text: trackRowItem.track ? trackRowItem.track.description : ""
                                visible: text.length > 0
                            }
                        }
                    }
                }
            }

            ToolButton {
                objectName: "TrackEditButton"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                padding: 4
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                focusPolicy: Qt.NoFocus
                enabled: trackRowItem.editCommand !== null && trackRowItem.editCommand.canExecute
                onClicked: trackRowItem.editCommand.execute(trackRowItem.modelData)
                contentItem: ToolIcon {
                    path: EditorIcons.expand
                    color: Theme.foreground
                }
            }
        }

        VerticalRuler {
            objectName: "TrackVerticalRuler"
            Layout.preferredWidth: Theme.trackRulerWidth
            Layout.fillHeight: true
            // The canvas's limits to one decimal.
            viewMaxY: Math.round(curveCore.currentViewMaxY * 10) / 10
            viewMinY: Math.round(curveCore.currentViewMinY * 10) / 10
        }

        CurveCore {
            id: curveCore
            objectName: "CurveCore0294"
            Layout.fillWidth: true
            Layout.fillHeight: true
            curveCoreViewModel: trackRowItem.modelData
            marks: trackRowItem.marks
        }
    }
}
