// A view bound to the curve editor the way the editor view is: its state through typed
// properties, and its commands run with the parameters the key bindings and tool bars pass.
import QtQml
import Kelvarin.ViewModel

QtObject {
    id: root

    required property CurveEditorViewModel editor

    readonly property bool isDirect: root.editor.editMode === EditModes.Direct
    readonly property bool isInsertMode: root.editor.isInsertMode
    readonly property bool canPaste: root.editor.pasteCommand.canExecute
    readonly property bool canEase: root.editor.easingConnectCommand.canExecute

    function easeOut() {
        root.editor.easingConnectCommand.execute(EasingKinds.EaseOut)
    }

    function nudgeUp() {
        root.editor.nudgeCommand.execute("0,1")
    }

    function switchInsertMode() {
        root.editor.switchInsertModeCommand.execute()
    }

    function toControlPoints() {
        root.editor.editMode = EditModes.ControlPoints
    }
}
