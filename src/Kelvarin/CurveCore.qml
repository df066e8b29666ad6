import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The curve canvas of one track: the drawing underneath, then a layer that scrolls with the
// view and holds the hover thumb, the start and current time lines and the edit-area band.
CurveCoreBase {
    id: thisCurveCore
    objectName: "ThisCurveCore"

    readonly property DataTrack track: curveCoreViewModel ? curveCoreViewModel.dataTrack : null

    surface: skElement
    canvasLayer: canvasLayer
    hoverThumb: pointThumb

    Item {
        id: borderRoot
        objectName: "BorderRoot9863"
        anchors.fill: parent
        clip: true
        ToolTip.visible: thisCurveCore.toolTipText.length > 0
        ToolTip.text: thisCurveCore.toolTipText
        ToolTip.delay: 0

        SkElement {
            id: skElement
            objectName: "SkElement0132"
            anchors.fill: parent
        }

        Item {
            id: canvasLayer
            objectName: "Canvas4481"
            x: thisCurveCore.curveCoreViewModel ? thisCurveCore.curveCoreViewModel.hScrollValue : 0
            width: thisCurveCore.curveCoreViewModel ? thisCurveCore.curveCoreViewModel.scaledDataLength : 0
            height: parent.height

            PointThumb {
                id: pointThumb
                objectName: "PointThumb"
                visible: false
            }

            Rectangle {
                objectName: "StartTimeLine"
                x: thisCurveCore.track ? thisCurveCore.track.rectangleStartTimePosX : 0
                width: 1
                height: canvasLayer.height
                color: thisCurveCore.startTimeLineColor
                antialiasing: false
            }

            Rectangle {
                objectName: "CurrentTimeLine"
                x: thisCurveCore.track ? thisCurveCore.track.rectangleCurrentTimePosX : 0
                width: 1
                height: canvasLayer.height
                color: thisCurveCore.currentTimeLineColor
                antialiasing: false
            }

            Rectangle {
                objectName: "EditAreaBand"
                x: thisCurveCore.curveCoreViewModel ? thisCurveCore.curveCoreViewModel.editAreaLeft : 0
                width: thisCurveCore.curveCoreViewModel ? thisCurveCore.curveCoreViewModel.editAreaWidth : 0
                height: canvasLayer.height
                color: thisCurveCore.editAreaColor
                visible: thisCurveCore.track ? thisCurveCore.track.isEditAreaVisible : false
            }
        }
    }
}
