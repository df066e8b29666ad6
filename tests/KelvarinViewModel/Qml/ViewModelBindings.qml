// A view bound to the view models the way the application's views are: typed required
// properties, bindings to their properties, change handlers, enumerations by name, invokables
// and commands. The tests drive the view models from C++ and read the view back.
import QtQml
import Kelvarin.ViewModel

QtObject {
    id: root

    required property ProjectViewModel project
    required property DataTrack track
    required property CurveCoreViewModel canvas
    required property DataTracksViewModel tracks

    // A value the view writes into a view model, as a text box would.
    property string note: "written by the view"

    readonly property string dataName: root.track.dataName
    readonly property bool isRoll: root.track.function === Functions.Roll
    readonly property bool isDirect: root.track.editMode === EditModes.Direct
    readonly property bool isStrokePercent: root.project.motionMode === MotionModes.StrokePercent
    readonly property int pointsCount: root.project.pointsCount
    readonly property real scaleX: root.canvas.scaleX
    readonly property bool rulerVisible: root.tracks.isHorizontalRulerVisible
    readonly property bool canUndo: root.project.undoHistory.canUndo
    readonly property bool hasAudioPeaks: !root.project.audioPeaks.isNull

    property int dataNameChanges: 0
    property int timePosChanges: 0
    property int anyChangeChanges: 0

    property Connections trackConnections: Connections {
        target: root.track

        function onDataNameChanged() {
            root.dataNameChanges += 1
        }

        function onTimePosInSecondChanged() {
            root.timePosChanges += 1
        }
    }

    property Connections projectConnections: Connections {
        target: root.project

        function onAnyChangeChanged() {
            root.anyChangeChanges += 1
        }
    }

    // Declarations that write the view models, as a text box or a resized canvas would.
    property Binding descriptionBinding: Binding {
        target: root.track
        property: "description"
        value: root.note
    }

    property Binding widthBinding: Binding {
        target: root.canvas
        property: "width"
        value: 640
    }

    function zoomIn() {
        root.canvas.scaleXAdd(1)
    }

    function requestEditing() {
        root.tracks.requestEditingCommand.execute(root.canvas)
    }
}
