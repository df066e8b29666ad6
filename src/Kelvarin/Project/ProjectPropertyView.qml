pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The new-project and project-properties form: reference video and offset, author, notes,
// script length, motion mode, the track table, the platform's limits and geometry and the
// turntable's limits, with the form's error line below. Every value is the form's; the checks
// run when the box's OK is pressed.
Item {
    id: view

    required property ProjectPropertyViewModel viewModel
    DialogHelp.section: "dlg-project-properties"
    objectName: "ThisProjectPropertyView"

    readonly property int formMinWidth: 960
    readonly property int fieldWidth: 200
    readonly property int iconSize: 16

    function indexOfMotionMode(items: list<motionModeItem>, mode: int): int {
        for (let index = 0; index < items.length; ++index) {
            if (items[index].value === mode) {
                return index;
            }
        }
        return -1;
    }

    implicitWidth: Math.min(content.width + scroller.rightPadding, maximumWidth)
    implicitHeight: Math.min(content.implicitHeight, maximumHeight)
    // The box never grows past the window; the form scrolls inside it.
    readonly property real maximumWidth: Window.window ? Window.window.width - 2 * Theme.dialogBodyMargin - 40 : 1e6
    readonly property real maximumHeight: Window.window ? Window.window.height - 2 * Theme.dialogMargin - boxChromeHeight : 1e6
    // The box's title, button row and margins around the form.
    readonly property int boxChromeHeight: 160

    // Two label, box and unit triples a row, 80 apart; labels and boxes share the spare width.
    component ParameterGrid: GridLayout {
        Layout.fillWidth: true
        columns: 7
        columnSpacing: 16
        rowSpacing: 8
    }
    component UnitText: Label {
        Layout.alignment: Qt.AlignVCenter
        color: Theme.dialogForeground
        textFormat: Text.PlainText
    }
    component ParamLabel: UnitText {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
    }
    component LimitBox: NumericUpDown {
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        valueType: NumericUpDown.Float
    }
    // Spans its grid; enabled as its command allows, following it while the form is open.
    component ReadButton: Button {
        required property DelegateCommand command

        Layout.columnSpan: 7
        Layout.alignment: Qt.AlignHCenter
        enabled: command.canExecute
        onClicked: command.execute()
    }

    ScrollView {
        id: scroller

        objectName: "FormScroller"
        anchors.fill: parent
        contentWidth: content.width
        contentHeight: content.implicitHeight
        // The vertical bar is drawn over the content's right edge; the units there stay clear.
        rightPadding: content.implicitHeight > view.maximumHeight ? ScrollBar.vertical.width : 0
        clip: true

        ColumnLayout {
            id: content

            // Where the window is narrower than the form's natural width the form squeezes its
            // fields, and below its minimum it scrolls. Room is kept for the vertical bar.
            width: Math.max(view.formMinWidth, Math.min(implicitWidth, view.maximumWidth - scroller.ScrollBar.vertical.width))
            spacing: Theme.formRowSpacing

            FormLayout {
                id: form

                objectName: "ProjectPropertyForm"
                Layout.fillWidth: true
                Layout.minimumWidth: view.formMinWidth

                FormLabel { text: qsTrId("LangRes_Label_ReferenceVideo") }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    DelayedTextField {
                        objectName: "ReferenceVideo"
                        Layout.fillWidth: true
                        rightRadius: 0
                        value: view.viewModel.referenceVideo
                        onCommitted: text => view.viewModel.referenceVideo = text
                    }
                    Button {
                        id: browse

                        objectName: "BrowseReferenceVideo"
                        Layout.fillHeight: true
                        enabled: view.viewModel.pickReferenceVideoCommand.canExecute
                        onClicked: view.viewModel.pickReferenceVideoCommand.execute()
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: qsTrId("LangRes_Tip_Browse")
                        contentItem: ToolIcon {
                            path: "M2,8 A1,1 0 1,0 4,8 A1,1 0 1,0 2,8 M7,8 A1,1 0 1,0 9,8 A1,1 0 1,0 7,8"
                                  + " M12,8 A1,1 0 1,0 14,8 A1,1 0 1,0 12,8"
                            color: Theme.dialogForeground
                        }
                        background: CornerRectangle {
                            implicitWidth: 36
                            color: browse.down ? Theme.inputBorder : Theme.dataGridHeaderBackground
                            topRightRadius: 3
                            bottomRightRadius: 3
                        }
                    }
                }

                FormLabel { text: qsTrId("LangRes_Label_VideoOffset") }
                NumericUpDown {
                    objectName: "VideoOffset"
                    Layout.preferredWidth: view.fieldWidth
                    Layout.alignment: Qt.AlignLeft
                    valueType: NumericUpDown.Int
                    step: 10
                    unit: "ms"
                    emptyValue: 0
                    value: view.viewModel.videoOffsetMs
                    onValueModified: value => view.viewModel.videoOffsetMs = value
                    ToolTip.visible: offsetHover.hovered && Window.window !== null
                    ToolTip.delay: 500
                    ToolTip.text: qsTrId("LangRes_Tip_VideoOffset")

                    HoverHandler { id: offsetHover }
                }

                FormLabel { text: qsTrId("LangRes_Label_Author") }
                TextField {
                    objectName: "Author"
                    Layout.preferredWidth: 300
                    Layout.alignment: Qt.AlignLeft
                    selectByMouse: true
                    color: Theme.dialogForeground
                    text: view.viewModel.author
                    onTextEdited: view.viewModel.author = text
                }

                FormLabel { text: qsTrId("LangRes_Label_Notes") }
                ScrollView {
                    objectName: "NotesScroller"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 56
                    Layout.maximumHeight: 120
                    Layout.preferredHeight: notes.implicitHeight

                    TextArea {
                        id: notes

                        objectName: "Notes"
                        // The notes wrap to the width the form gives them; their own width must
                        // not follow the wrapped text, which follows the width (a binding loop).
                        implicitWidth: view.fieldWidth
                        wrapMode: TextEdit.Wrap
                        selectByMouse: true
                        color: Theme.dialogForeground
                        text: view.viewModel.notes
                        onTextChanged: if (text !== view.viewModel.notes) view.viewModel.notes = text
                        background: Rectangle {
                            color: Theme.inputBackground
                            radius: 3
                            border.width: 1
                            border.color: notes.activeFocus ? Theme.inputFocusBorder : Theme.inputBorder
                        }
                    }
                }

                FormLabel {
                    text: qsTrId("LangRes_Label_ScriptTimeLength")
                    required: true
                }
                DurationBox {
                    objectName: "TimeLength"
                    Layout.preferredWidth: view.fieldWidth
                    Layout.alignment: Qt.AlignLeft
                    value: view.viewModel.timeLengthMs
                    onValueModified: value => view.viewModel.timeLengthMs = value
                }

                FormLabel {
                    text: qsTrId("LangRes_Label_MotionMode")
                    required: true
                }
                ComboBox {
                    objectName: "MotionMode"
                    Layout.preferredWidth: view.fieldWidth
                    Layout.alignment: Qt.AlignLeft
                    model: view.viewModel.motionModeItems
                    textRole: "displayName"
                    currentIndex: view.indexOfMotionMode(view.viewModel.motionModeItems, view.viewModel.motionMode)
                    onActivated: index => view.viewModel.selectedMotionModeItem = view.viewModel.motionModeItems[index]
                    delegate: ItemDelegate {
                        required property motionModeItem modelData

                        width: ListView.view.width
                        text: modelData.displayName
                    }
                }

                FormLabel {
                    text: qsTrId("LangRes_Label_DataTracks")
                    required: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.formRowSpacing

                    ProjectTrackGrid {
                        objectName: "DataTrackGrid"
                        Layout.fillWidth: true
                        form: view.viewModel
                    }
                    Button {
                        objectName: "AddDataTrack"
                        Layout.preferredWidth: 160
                        Layout.alignment: Qt.AlignHCenter
                        enabled: view.viewModel.addNewDataTrackCommand.canExecute
                        onClicked: view.viewModel.addNewDataTrackCommand.execute()
                        contentItem: Item {
                            implicitHeight: view.iconSize

                            ToolIcon {
                                anchors.centerIn: parent
                                path: "M8,2 L8,14 M2,8 L14,8"
                                color: Theme.dialogForeground
                            }
                        }
                    }
                }

                FormLabel { text: qsTrId("LangRes_Label_MotionPlatformParams") }
                ParameterGrid {
                    objectName: "PlatformParameters"

                    ParamLabel { text: qsTrId("LangRes_Param_MaxAngVel") }
                    LimitBox {
                        objectName: "MaxAngVel"
                        value: view.viewModel.maxAngVel
                        onValueModified: value => view.viewModel.maxAngVel = value
                    }
                    UnitText { text: "°/s" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_MaxAngAcc") }
                    LimitBox {
                        objectName: "MaxAngAcc"
                        value: view.viewModel.maxAngAcc
                        onValueModified: value => view.viewModel.maxAngAcc = value
                    }
                    UnitText { text: "°/s²" }

                    ParamLabel { text: qsTrId("LangRes_Param_MaxLinearVel") }
                    LimitBox {
                        objectName: "MaxLinearVel"
                        value: view.viewModel.maxLinearVel
                        onValueModified: value => view.viewModel.maxLinearVel = value
                    }
                    UnitText { text: "mm/s" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_MaxLinearAcc") }
                    LimitBox {
                        objectName: "MaxLinearAcc"
                        value: view.viewModel.maxLinearAcc
                        onValueModified: value => view.viewModel.maxLinearAcc = value
                    }
                    UnitText { text: "mm/s²" }

                    ParamLabel { text: qsTrId("LangRes_Param_MaxStrokeVel") }
                    LimitBox {
                        objectName: "MaxStrokeVel"
                        value: view.viewModel.maxStrokeVel
                        onValueModified: value => view.viewModel.maxStrokeVel = value
                    }
                    UnitText { text: "mm/s" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_MaxStrokeAcc") }
                    LimitBox {
                        objectName: "MaxStrokeAcc"
                        value: view.viewModel.maxStrokeAcc
                        onValueModified: value => view.viewModel.maxStrokeAcc = value
                    }
                    UnitText { text: "mm/s²" }

                    ParamLabel { text: qsTrId("LangRes_Param_BaseLongSide") }
                    LimitBox {
                        objectName: "BaseLongSide"
                        value: view.viewModel.baseLongSide
                        onValueModified: value => view.viewModel.baseLongSide = value
                    }
                    UnitText { text: "mm" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_BaseShortSide") }
                    LimitBox {
                        objectName: "BaseShortSide"
                        value: view.viewModel.baseShortSide
                        onValueModified: value => view.viewModel.baseShortSide = value
                    }
                    UnitText { text: "mm" }

                    ParamLabel { text: qsTrId("LangRes_Param_MotionLongSide") }
                    LimitBox {
                        objectName: "MotionLongSide"
                        value: view.viewModel.motionLongSide
                        onValueModified: value => view.viewModel.motionLongSide = value
                    }
                    UnitText { text: "mm" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_MotionShortSide") }
                    LimitBox {
                        objectName: "MotionShortSide"
                        value: view.viewModel.motionShortSide
                        onValueModified: value => view.viewModel.motionShortSide = value
                    }
                    UnitText { text: "mm" }

                    ParamLabel { text: qsTrId("LangRes_Param_ActuatorShortest") }
                    LimitBox {
                        objectName: "ActuatorShortest"
                        value: view.viewModel.actuatorShortest
                        onValueModified: value => view.viewModel.actuatorShortest = value
                    }
                    UnitText { text: "mm" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_ActuatorLongest") }
                    LimitBox {
                        objectName: "ActuatorLongest"
                        value: view.viewModel.actuatorLongest
                        onValueModified: value => view.viewModel.actuatorLongest = value
                    }
                    UnitText { text: "mm" }

                    ReadButton {
                        objectName: "ReadFromMotionPlatform"
                        command: view.viewModel.readFromMotionPlatformCommand
                        text: qsTrId("LangRes_Btn_ReadFromMotionPlatform")
                    }
                }

                FormLabel { text: qsTrId("LangRes_Label_TurntableParams") }
                ParameterGrid {
                    objectName: "TurntableParameters"

                    ParamLabel { text: qsTrId("LangRes_Param_MaxAngVel") }
                    LimitBox {
                        objectName: "TurntableMaxAngVel"
                        value: view.viewModel.turntableMaxAngVel
                        onValueModified: value => view.viewModel.turntableMaxAngVel = value
                    }
                    UnitText { text: "°/s" }
                    Item { Layout.preferredWidth: 80 }
                    ParamLabel { text: qsTrId("LangRes_Param_MaxAngAcc") }
                    LimitBox {
                        objectName: "TurntableMaxAngAcc"
                        value: view.viewModel.turntableMaxAngAcc
                        onValueModified: value => view.viewModel.turntableMaxAngAcc = value
                    }
                    UnitText { text: "°/s²" }

                    ReadButton {
                        objectName: "ReadFromTurntable"
                        command: view.viewModel.readFromTurntableCommand
                        text: qsTrId("LangRes_Btn_ReadFromTurntable")
                    }
                }
            }

            Label {
                objectName: "ErrorMsg"
                Layout.alignment: Qt.AlignHCenter
                color: Theme.dangerForeground
                textFormat: Text.PlainText
                text: view.viewModel.errorMsg
            }
        }
    }
}
