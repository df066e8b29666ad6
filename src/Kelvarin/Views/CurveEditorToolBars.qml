pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The curve editor's three tool bars side by side: the common one (leaving the editor, track
// and history navigation, marks, view switches and the tools), the selection one and the one
// of Direct-mode tracks. Every control acts through the editor view model; toggles show a
// view-model switch and flip it when clicked. "Insert" switches overwrite and insert mode from
// anywhere in the window while the insert-mode button exists.
RowLayout {
    id: toolBars

    required property CurveEditorViewModel viewModel
    readonly property bool hasSelection: viewModel !== null && viewModel.isEditAreaSelected

    spacing: 0

    component Separator: ToolSeparator {
        focusPolicy: Qt.NoFocus
    }

    component ModeButton: EditorToolButton {
        id: modeButton
        property string textKey
        contentItem: Text {
            text: qsTrId(modeButton.textKey)
            font.bold: true
            color: Theme.foreground
            opacity: modeButton.enabled ? 1 : 0.4
            verticalAlignment: Text.AlignVCenter
        }
    }

    // An item of the easing menu: fills the selection with its kind of easing curve.
    component EasingItem: MenuItem {
        required property int kind
        required property string key
        readonly property DelegateCommand command: toolBars.viewModel ? toolBars.viewModel.easingConnectCommand : null
        objectName: "EasingItem" + kind
        text: qsTrId(key)
        // Reading canExecute makes the binding follow the command's state.
        enabled: command !== null && command.canExecute !== undefined && command.canExecuteWith(kind)
        onTriggered: command.execute(kind)
    }

    component SwitchButton: EditorToolButton {
        id: switchButton
        // The view-model switch this toggle shows; a click flips it.
        property bool switchedOn: false
        signal flipped()
        runsCommand: false
        checkable: false
        checked: switchedOn
        onClicked: flipped()
    }

    ToolBar {
        objectName: "CommonToolBar"
        Layout.margins: 4
        focusPolicy: Qt.NoFocus

        RowLayout {
            spacing: 0

            EditorToolButton {
                id: exitButton
                objectName: "ExitEditorButton"
                command: toolBars.viewModel ? toolBars.viewModel.requestExitEditingCommand : null
                toolTipKey: "LangRes_Tip_Back"
                Layout.minimumWidth: 120
                contentItem: Row {
                    spacing: 8
                    ToolIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        path: EditorIcons.close
                        color: Theme.exitEditorForeground
                    }
                    Text {
                        objectName: "ExitEditorText"
                        anchors.verticalCenter: parent.verticalCenter
                        text: toolBars.viewModel ? toolBars.viewModel.dataName : ""
                        color: Theme.exitEditorForeground
                    }
                }
            }
            Separator {}
            EditorToolButton {
                objectName: "PrevTrackButton"
                command: toolBars.viewModel ? toolBars.viewModel.pageUpCommand : null
                toolTipKey: "LangRes_Tip_PrevTrack"
                iconPath: EditorIcons.skip
                iconAngle: -90
            }
            EditorToolButton {
                objectName: "NextTrackButton"
                command: toolBars.viewModel ? toolBars.viewModel.pageDownCommand : null
                toolTipKey: "LangRes_Tip_NextTrack"
                iconPath: EditorIcons.skip
                iconAngle: 90
            }
            Separator {}
            EditorToolButton {
                objectName: "UndoButton"
                command: toolBars.viewModel ? toolBars.viewModel.undoCommand : null
                toolTipKey: "LangRes_Tip_Undo"
                iconPath: EditorIcons.undo
            }
            EditorToolButton {
                objectName: "RedoButton"
                command: toolBars.viewModel ? toolBars.viewModel.redoCommand : null
                toolTipKey: "LangRes_Tip_Redo"
                iconPath: EditorIcons.redo
            }
            Separator {}
            EditorToolButton {
                objectName: "AddMarkButton"
                command: toolBars.viewModel ? toolBars.viewModel.addMarkCommand : null
                toolTipKey: "LangRes_Tip_AddMark"
                iconPath: EditorIcons.pin
            }
            EditorToolButton {
                objectName: "PrevMarkButton"
                command: toolBars.viewModel ? toolBars.viewModel.gotoPreviousMarkCommand : null
                toolTipKey: "LangRes_Tip_PrevMark"
                iconPath: EditorIcons.previousMark
            }
            EditorToolButton {
                objectName: "NextMarkButton"
                command: toolBars.viewModel ? toolBars.viewModel.gotoNextMarkCommand : null
                toolTipKey: "LangRes_Tip_NextMark"
                iconPath: EditorIcons.nextMark
            }
            SwitchButton {
                objectName: "SnapToMarksToggle"
                switchedOn: toolBars.viewModel !== null && toolBars.viewModel.isSnapToMarks
                onFlipped: toolBars.viewModel.isSnapToMarks = !toolBars.viewModel.isSnapToMarks
                allowed: toolBars.viewModel !== null
                toolTipKey: "LangRes_Tip_SnapToMarks"
                iconPath: EditorIcons.magnet
            }
            Separator {}
            SwitchButton {
                objectName: "GridToggle"
                switchedOn: toolBars.viewModel !== null && toolBars.viewModel.isGridVisible
                onFlipped: toolBars.viewModel.isGridVisible = !toolBars.viewModel.isGridVisible
                allowed: toolBars.viewModel !== null
                toolTipKey: "LangRes_Tip_Grid"
                iconPath: EditorIcons.grid
            }
            Separator {}
            EditorToolButton {
                objectName: "InsertDelayButton"
                command: toolBars.viewModel ? toolBars.viewModel.insertDelayCommand : null
                toolTipKey: "LangRes_Tip_InsertDelay"
                iconPath: EditorIcons.insertDelay
            }
            EditorToolButton {
                objectName: "TimeScaleButton"
                command: toolBars.viewModel ? toolBars.viewModel.timeScaleCommand : null
                toolTipKey: "LangRes_Tip_TimeScale"
                iconPath: EditorIcons.horizontalDoubleArrow
            }
            EditorToolButton {
                objectName: "WaveformButton"
                command: toolBars.viewModel ? toolBars.viewModel.generateWaveformCommand : null
                toolTipKey: "LangRes_Tip_Waveform"
                iconPath: EditorIcons.sineWave
            }
            EditorToolButton {
                objectName: "AmplitudeScalingButton"
                command: toolBars.viewModel ? toolBars.viewModel.amplitudeScalingCommand : null
                visible: toolBars.viewModel !== null && toolBars.viewModel.canAmplitudeScaling
                toolTipKey: "LangRes_Tip_AmpScaling"
                iconPath: EditorIcons.percent
            }
            EditorToolButton {
                objectName: "OffsetYButton"
                command: toolBars.viewModel ? toolBars.viewModel.offsetYCommand : null
                toolTipKey: "LangRes_Tip_OffsetY"
                iconPath: EditorIcons.offsetY
            }
            SwitchButton {
                objectName: "InvertYToggle"
                switchedOn: toolBars.viewModel !== null && toolBars.viewModel.invertY
                onFlipped: toolBars.viewModel.invertY = !toolBars.viewModel.invertY
                allowed: toolBars.viewModel !== null
                toolTipKey: "LangRes_Tip_InvertY"
                iconPath: EditorIcons.opposedArrows
                iconAngle: 90
            }
            EditorToolButton {
                id: overlayButton
                objectName: "OverlayButton"
                runsCommand: false
                allowed: toolBars.viewModel !== null && toolBars.viewModel.hasOverlayChoices
                toolTipKey: "LangRes_Tip_Overlay"
                iconPath: EditorIcons.layers
                onClicked: overlayList.open()

                Popup {
                    id: overlayList
                    objectName: "OverlayList"
                    y: overlayButton.height
                    padding: 4

                    ListView {
                        implicitWidth: contentItem.childrenRect.width
                        implicitHeight: contentHeight
                        spacing: 8
                        interactive: false
                        model: toolBars.viewModel ? toolBars.viewModel.overlayChoices : null

                        // A new track rebuilds the choices; a delegate on its way out sees none.
                        delegate: CheckBox {
                            id: choiceBox
                            required property OverlayChoice modelData
                            objectName: "OverlayChoice"
                            text: choiceBox.modelData ? choiceBox.modelData.name : ""
                            onToggled: choiceBox.modelData.isSelected = checked
                            Binding on checked {
                                when: choiceBox.modelData !== null
                                value: choiceBox.modelData ? choiceBox.modelData.isSelected : false
                            }
                        }
                    }
                }
            }
            EditorToolButton {
                objectName: "TrackMathButton"
                command: toolBars.viewModel ? toolBars.viewModel.trackMathCommand : null
                toolTipKey: "LangRes_Tip_TrackMath"
                iconPath: EditorIcons.formula
            }
            ModeButton {
                objectName: "SwitchToDirectButton"
                command: toolBars.viewModel ? toolBars.viewModel.switchToDirectCommand : null
                visible: toolBars.viewModel !== null && toolBars.viewModel.canChangeToDirectMode
                toolTipKey: "LangRes_Tip_SwitchToDirect"
                textKey: "LangRes_Btn_DirectMode"
            }
            ModeButton {
                objectName: "SwitchToControlPointsButton"
                command: toolBars.viewModel ? toolBars.viewModel.switchToControlPointsCommand : null
                visible: toolBars.viewModel !== null && toolBars.viewModel.canSwitchToControlPoints
                toolTipKey: "LangRes_Tip_ControlPointsMode"
                textKey: "LangRes_Btn_ControlPointsMode"
            }
        }
    }

    ToolBar {
        objectName: "SelectionToolBar"
        Layout.margins: 4
        focusPolicy: Qt.NoFocus

        RowLayout {
            spacing: 0

            Separator {}
            EditorToolButton {
                objectName: "EraseButton"
                command: toolBars.viewModel ? toolBars.viewModel.eraseCommand : null
                allowed: toolBars.hasSelection
                toolTipKey: "LangRes_Tip_Erase"
                iconPath: EditorIcons.eraser
                iconMirrorY: true
            }
            EditorToolButton {
                objectName: "DeleteButton"
                command: toolBars.viewModel ? toolBars.viewModel.deleteCommand : null
                allowed: toolBars.hasSelection
                toolTipKey: "LangRes_Tip_Delete"
                iconPath: EditorIcons.wasteBin
            }
            Separator {}
            EditorToolButton {
                objectName: "CutButton"
                command: toolBars.viewModel ? toolBars.viewModel.cutCommand : null
                allowed: toolBars.hasSelection
                toolTipKey: "LangRes_Tip_Cut"
                iconPath: EditorIcons.scissors
            }
            EditorToolButton {
                objectName: "CopyButton"
                command: toolBars.viewModel ? toolBars.viewModel.copyCommand : null
                allowed: toolBars.hasSelection
                toolTipKey: "LangRes_Tip_Copy"
                iconPath: EditorIcons.copy
            }
            EditorToolButton {
                objectName: "PasteButton"
                command: toolBars.viewModel ? toolBars.viewModel.pasteCommand : null
                toolTipKey: "LangRes_Tip_Paste"
                iconPath: EditorIcons.clipboard
            }
            EditorToolButton {
                id: insertModeButton
                objectName: "InsertModeButton"
                command: toolBars.viewModel ? toolBars.viewModel.switchInsertModeCommand : null
                toolTipKey: "LangRes_Tip_OverwriteInsert"
                Layout.preferredWidth: 60
                contentItem: Text {
                    objectName: "InsertModeText"
                    text: toolBars.viewModel !== null && toolBars.viewModel.isInsertMode ? "INS" : "OVR"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: Theme.foreground
                    opacity: insertModeButton.enabled ? 1 : 0.4
                }

                // The button's hot key: window-wide while the button exists, unless a key
                // binding nearer the focus takes the key first.
                Shortcut {
                    sequence: "Insert"
                    context: Qt.WindowShortcut
                    enabled: insertModeButton.enabled
                    onActivated: insertModeButton.command.execute()
                }
            }
            Separator {}
            EditorToolButton {
                objectName: "ClipLibraryButton"
                command: toolBars.viewModel ? toolBars.viewModel.clipLibraryCommand : null
                toolTipKey: "LangRes_Tip_ClipLibrary"
                iconPath: EditorIcons.bookmarkCards
            }
        }
    }

    ToolBar {
        objectName: "DirectModeToolBar"
        Layout.margins: 4
        focusPolicy: Qt.NoFocus
        visible: toolBars.viewModel !== null && toolBars.viewModel.editMode === EditModes.Direct

        RowLayout {
            spacing: 0

            Separator {}
            EditorToolButton {
                id: easingButton
                objectName: "EasingButton"
                runsCommand: false
                allowed: toolBars.hasSelection
                toolTipKey: "LangRes_Tip_Easing"
                onClicked: easingMenu.popup(easingButton, 0, easingButton.height)
                contentItem: Text {
                    objectName: "EasingButtonText"
                    text: qsTrId("LangRes_Easing_Button")
                    color: Theme.foreground
                    opacity: easingButton.enabled ? 1 : 0.4
                    verticalAlignment: Text.AlignVCenter
                }

                Menu {
                    id: easingMenu
                    objectName: "EasingMenu"

                    EasingItem { kind: EasingKinds.Linear; key: "LangRes_Easing_Linear" }
                    EasingItem { kind: EasingKinds.EaseIn; key: "LangRes_Easing_EaseIn" }
                    EasingItem { kind: EasingKinds.EaseOut; key: "LangRes_Easing_EaseOut" }
                    EasingItem { kind: EasingKinds.EaseInOut; key: "LangRes_Easing_EaseInOut" }
                    EasingItem { kind: EasingKinds.Smooth; key: "LangRes_Easing_Smooth" }
                    EasingItem { kind: EasingKinds.Elastic; key: "LangRes_Easing_Elastic" }
                }
            }
            EditorToolButton {
                objectName: "SmoothButton"
                command: toolBars.viewModel ? toolBars.viewModel.smoothCommand : null
                toolTipKey: "LangRes_Tip_Smooth"
                iconPath: EditorIcons.smoothBand
            }
        }
    }
}
