import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import MessageBox.Views
import Kelvarin

// The look of every dialog: a box with the title, the help and close buttons, the message,
// a progress bar, the custom content and the button row. It fills its layer and places the
// box by the dialog's alignment; presses on the box stop at the box.
FocusScope {
    id: control

    required property MessageLayer messageLayer
    readonly property MessageBoxViewModel viewModel: messageLayer.viewModel

    // A position across the free space for an alignment (Left/Top 0, Center 1, Right/Bottom 2,
    // Stretch 3).
    function place(alignment: int, free: real): real {
        return alignment === 1 ? free / 2 : alignment === 2 ? free : 0
    }

    anchors.fill: parent

    Rectangle {
        id: box

        readonly property real freeWidth: control.width - 2 * Theme.dialogMargin
        readonly property real freeHeight: control.height - 2 * Theme.dialogMargin

        objectName: "CustomizeMessageBoxRootBorder"
        width: control.viewModel.horizontalAlignment === HorizontalAlignment.Stretch
               ? Math.min(freeWidth, control.viewModel.maxWidth)
               : Math.min(freeWidth, control.viewModel.maxWidth, content.implicitWidth + 2 * Theme.dialogPadding)
        height: control.viewModel.verticalAlignment === VerticalAlignment.Stretch
                ? Math.min(freeHeight, control.viewModel.maxHeight)
                : Math.min(freeHeight, control.viewModel.maxHeight, content.implicitHeight + 2 * Theme.dialogPadding)
        x: Theme.dialogMargin + control.place(control.viewModel.horizontalAlignment, freeWidth - width)
        y: Theme.dialogMargin + control.place(control.viewModel.verticalAlignment, freeHeight - height)
        radius: Theme.dialogRadius
        color: Theme.dialogBackground

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
        }

        ColumnLayout {
            id: content

            anchors.fill: parent
            anchors.margins: Theme.dialogPadding
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                spacing: 0

                Text {
                    objectName: "PART_Title"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    text: control.viewModel.title
                    color: Theme.dialogForeground
                    font.pixelSize: Theme.dialogTitleFontSize
                    font.weight: Font.Bold
                }

                Button {
                    id: helpButton

                    objectName: "PART_ButtonHelp"
                    Layout.preferredWidth: Theme.dialogHeaderButtonSize
                    Layout.preferredHeight: Theme.dialogHeaderButtonSize
                    Layout.alignment: Qt.AlignTop
                    visible: DialogHelp.hasSection(customContent.contentItem)
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    ToolTip.visible: hovered
                    ToolTip.text: qsTrId("LangRes_Tip_DialogHelp")
                    onClicked: DialogHelp.open(customContent.contentItem)
                    contentItem: Text {
                        text: "?"
                        color: Theme.dialogForeground
                        font.pixelSize: Theme.dialogHelpFontSize
                        font.weight: Font.Bold
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    background: Rectangle {
                        radius: Theme.dialogRadius
                        color: helpButton.hovered ? Theme.dialogHeaderButtonHover : "transparent"
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }

                Button {
                    id: closeButton

                    readonly property ButtonBehavior behavior: control.viewModel.closeButtonBehavior
                    // The cross is drawn around (148.74, 151.26) and about 135 units wide.
                    readonly property real crossUnit: Theme.dialogCrossSize / 135

                    objectName: "PART_ButtonClose"
                    Layout.preferredWidth: Theme.dialogHeaderButtonSize
                    Layout.preferredHeight: Theme.dialogHeaderButtonSize
                    Layout.alignment: Qt.AlignTop
                    visible: behavior.hasClickAction && behavior.isVisible
                    enabled: behavior.canExecute
                    focusPolicy: Qt.NoFocus
                    hoverEnabled: true
                    onClicked: behavior.click()
                    contentItem: Item {
                        Shape {
                            x: parent.width / 2 - 148.7375 * closeButton.crossUnit
                            y: parent.height / 2 - 151.2625 * closeButton.crossUnit
                            width: 220 * closeButton.crossUnit
                            height: 220 * closeButton.crossUnit
                            opacity: closeButton.enabled ? 1 : 0.5
                            // Smooth edges: this Qt has no curve renderer for shapes.
                            layer.enabled: true
                            layer.samples: 4

                            ShapePath {
                                scale: Qt.size(closeButton.crossUnit, closeButton.crossUnit)
                                strokeWidth: -1
                                fillColor: closeButton.hovered ? Theme.dialogDangerHover : Theme.dialogForeground

                                PathSvg {
                                    path: "M166.425 151.25L210.6125 195.45A12.5 12.5 0 1 1 192.9375 213.125L148.7375 168.9375L104.55 213.125A12.5 12.5 0 1 1 86.875 195.45L131.0625 151.2625L86.875 107.0625A12.5 12.5 0 1 1 104.55 89.3875L148.7375 133.575L192.9375 89.3875A12.5 12.5 0 1 1 210.6125 107.0625L166.425 151.2625z"
                                }
                            }
                        }
                    }
                    background: Rectangle {
                        radius: Theme.dialogRadius
                        color: closeButton.hovered ? Theme.dialogHeaderButtonHover : "transparent"
                    }

                    HoverHandler {
                        cursorShape: Qt.PointingHandCursor
                    }
                }
            }

            ColumnLayout {
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.margins: Theme.dialogBodyMargin
                Layout.minimumWidth: Theme.dialogBodyMinWidth
                spacing: 0

                Text {
                    objectName: "PART_MessageTextBlock"
                    Layout.fillWidth: true
                    Layout.topMargin: Theme.dialogMessageSpacing
                    Layout.bottomMargin: Theme.dialogMessageSpacing
                    // A word longer than the line runs past it rather than being split.
                    Layout.maximumWidth: box.freeWidth - 2 * (Theme.dialogPadding + Theme.dialogBodyMargin)
                    visible: text !== ""
                    text: control.viewModel.message
                    color: Theme.dialogForeground
                    font.pixelSize: Theme.dialogMessageFontSize
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                ProgressBar {
                    objectName: "PART_ProgressBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: Theme.dialogProgressHeight
                    indeterminate: control.viewModel.isIndeterminate
                    visible: control.viewModel.isProgressVisible
                    value: control.viewModel.progress
                }

                CustomizeContentPresenter {
                    id: customContent

                    readonly property int horizontal: control.viewModel.horizontalContentAlignment
                    readonly property int vertical: control.viewModel.verticalContentAlignment

                    objectName: "PART_CustomizeContentControl"
                    Layout.fillWidth: horizontal === HorizontalAlignment.Stretch
                    Layout.fillHeight: vertical === VerticalAlignment.Stretch
                    Layout.alignment: (horizontal === HorizontalAlignment.Left ? Qt.AlignLeft
                                       : horizontal === HorizontalAlignment.Right ? Qt.AlignRight : Qt.AlignHCenter)
                                      | (vertical === VerticalAlignment.Top ? Qt.AlignTop
                                         : vertical === VerticalAlignment.Bottom ? Qt.AlignBottom : Qt.AlignVCenter)
                    content: control.messageLayer.content
                    visible: contentItem !== null
                    focus: true
                }
            }

            RowLayout {
                objectName: "PART_ButtonsControl"
                Layout.alignment: Qt.AlignHCenter
                spacing: 0
                visible: control.viewModel.buttonBehaviors.count > 0

                Repeater {
                    model: control.viewModel.buttonBehaviors

                    DialogButton {
                        required property ButtonBehavior modelData

                        objectName: "MessageBoxButton"
                        caption: String(modelData.buttonContent)
                        // A literal caption: "&" is no mnemonic marker here.
                        text: caption.replace(/&/g, "&&")
                        isDefault: modelData.isDefault
                        warning: modelData.isWarning
                        enabled: modelData.canExecute
                        visible: modelData.hasClickAction && modelData.isVisible
                        focusPolicy: Qt.NoFocus
                        onClicked: {
                            // A field with a delayed write-back hands its text over when it loses
                            // the focus, so the action sees what the dialog shows and is taken
                            // only if that text still allows it.
                            forceActiveFocus(Qt.MouseFocusReason);
                            if (modelData.canExecute) {
                                modelData.click();
                            }
                        }
                    }
                }
            }
        }
    }
}
