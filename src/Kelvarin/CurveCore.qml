pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// The curve canvas of one track: the drawing underneath, then a layer that scrolls with the
// view and holds the hover thumb, the start and current time lines and the edit-area band
// (the control-point thumbs and Bezier handles are put on it from C++), and the handle menu.
CurveCoreBase {
    id: thisCurveCore
    objectName: "ThisCurveCore"

    readonly property DataTrack track: curveCoreViewModel ? curveCoreViewModel.dataTrack : null
    // The point's handle menu, made at its first use: every row of the track view has a canvas,
    // and most never show the menu.
    property Menu handleModeMenu: null

    surface: skElement
    canvasLayer: canvasLayer
    hoverThumb: pointThumb

    onHandleModeMenuRequested: position => {
        if (!thisCurveCore.handleModeMenu) {
            thisCurveCore.handleModeMenu = handleMenuComponent.createObject(thisCurveCore) as Menu
        }
        thisCurveCore.handleModeMenu.popup(position.x, position.y)
    }

    Item {
        id: borderRoot
        objectName: "BorderRoot9863"
        anchors.fill: parent
        clip: true
        // A thumb's own tooltip before the warning range under it.
        ToolTip.visible: thisCurveCore.thumbToolTipText.length > 0 || thisCurveCore.toolTipText.length > 0
        ToolTip.text: thisCurveCore.thumbToolTipText.length > 0 ? thisCurveCore.thumbToolTipText : thisCurveCore.toolTipText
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

    Component {
        id: handleMenuComponent
        Menu {
            objectName: "HandleModeMenu"
            parent: thisCurveCore

            // Ticks the mode of the point the menu is shown for.
            onAboutToShow: {
                if (thisCurveCore.handleMenuModesEnabled) {
                    for (const item of [autoItem, alignedItem, freeItem, vectorItem])
                        item.checked = item.mode === thisCurveCore.handleMenuMode
                }
            }

            ActionGroup {
                id: handleModeGroup
            }

            component ModeItem: MenuItem {
                id: modeItem
                required property int mode
                required property CurveCoreBase canvas
                checkable: true
                enabled: modeItem.canvas.handleMenuModesEnabled
                onTriggered: modeItem.canvas.applyHandleMode(modeItem.mode)
            }
            ModeItem {
                id: autoItem
                canvas: thisCurveCore
                ActionGroup.group: handleModeGroup
                objectName: "HandleAutoItem"
                mode: HandleModes.Auto
                text: qsTrId("LangRes_Handle_Auto")
            }
            ModeItem {
                id: alignedItem
                canvas: thisCurveCore
                ActionGroup.group: handleModeGroup
                objectName: "HandleAlignedItem"
                mode: HandleModes.Aligned
                text: qsTrId("LangRes_Handle_Aligned")
            }
            ModeItem {
                id: freeItem
                canvas: thisCurveCore
                ActionGroup.group: handleModeGroup
                objectName: "HandleFreeItem"
                mode: HandleModes.Free
                text: qsTrId("LangRes_Handle_Free")
            }
            ModeItem {
                id: vectorItem
                canvas: thisCurveCore
                ActionGroup.group: handleModeGroup
                objectName: "HandleVectorItem"
                mode: HandleModes.Vector
                text: qsTrId("LangRes_Handle_Vector")
            }
            MenuSeparator {
                enabled: thisCurveCore.handleMenuModesEnabled
            }
            MenuItem {
                objectName: "HandleDeleteItem"
                text: qsTrId("LangRes_Menu_DeleteControlPoint")
                enabled: thisCurveCore.handleMenuDeleteEnabled
                onTriggered: thisCurveCore.deleteMenuPoint()
            }
        }
    }
}
