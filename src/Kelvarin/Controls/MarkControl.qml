pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Kelvarin
import Kelvarin.ViewModel

// One time mark: a flag in the mark's colour labelled with its title. A click on the flag opens
// the edit flyout (delete, title, colour); the grip at its left drags it along the time axis.
// The control knows no mark: its host keeps title and colour in step with the mark and places
// the control, also while it is dragged (dragLeft is where the drag wants it).
Item {
    id: control

    property string title
    property int markColor: MarkColors.Primary
    // The left position asked for by the latest drag step: the left at the press plus the
    // steps, never below 0.
    property real dragLeft: 0
    readonly property bool flyoutOpen: control.flyout !== null && control.flyout.opened
    // The title when the flyout last opened; Escape goes back to it.
    property string savedTitle
    // The edit flyout, made when it first opens: a long project has many marks, and few are
    // edited.
    property Popup flyout: null

    signal deleteRequested()
    signal hThumbDragDelta()
    signal hThumbDragCompleted()

    implicitWidth: header.implicitWidth
    implicitHeight: header.implicitHeight

    function showFlyout() {
        if (!control.flyout) {
            control.flyout = flyoutComponent.createObject(control) as Popup
        }
        control.flyout.open()
    }

    // The colour a radio button's tag names; Primary for any other tag.
    function colorOfTag(tag) {
        switch (tag) {
        case "Secondary": return MarkColors.Secondary
        case "Tertiary": return MarkColors.Tertiary
        case "Information": return MarkColors.Information
        case "Success": return MarkColors.Success
        case "Warning": return MarkColors.Warning
        case "Danger": return MarkColors.Danger
        default: return MarkColors.Primary
        }
    }

    HoverHandler { id: hover }

    MarkHeaderButton {
        id: header
        objectName: "PART_HeaderButton"
        title: control.title
        markColor: control.markColor
        onClicked: control.showFlyout()
    }

    Component {
        id: flyoutComponent
        Popup {
            id: flyoutPopup
            objectName: "MarkFlyout"
            parent: control
            y: header.height
            padding: Theme.markFlyoutPadding
            // Escape is the title box's: it restores the title before closing, which the
            // popup's own Escape handling would pre-empt.
            closePolicy: Popup.CloseOnPressOutside
            onOpened: {
                control.savedTitle = control.title
                focusTitle.start()
            }
            // The keys go to the title box only once it has selected its text on the next
            // opening.
            onClosed: content.titleBox.focus = false

            background: Rectangle {
                color: Theme.cardBackground
                border.color: Theme.cardBorder
                radius: Theme.cardRadius
            }

            MarkFlyoutContent {
                id: content
                title: control.title
                markColor: control.markColor
                onDeleteRequested: control.deleteRequested()
                onTagPicked: tag => control.markColor = control.colorOfTag(tag)
                Keys.onEscapePressed: event => {
                    control.title = control.savedTitle
                    flyoutPopup.close()
                    event.accepted = true
                }
            }

            // Focus and selection wait until the flyout's content is shown.
            Timer {
                id: focusTitle
                interval: 0
                onTriggered: {
                    content.titleBox.forceActiveFocus()
                    content.titleBox.selectAll()
                }
            }

            Connections {
                target: content.titleBox
                function onTextEdited() {
                    control.title = content.titleBox.text
                }
                function onAccepted() {
                    control.title = content.titleBox.text
                    flyoutPopup.close()
                }
            }
        }
    }

    MarkPanGrip {
        objectName: "PART_PanThumb"
        markHovered: hover.hovered
        onDragStarted: control.dragLeft = control.x
        onDragDelta: dx => {
            control.dragLeft = Math.max(0, control.dragLeft + dx)
            control.hThumbDragDelta()
        }
        onDragCompleted: control.hThumbDragCompleted()
    }
}
