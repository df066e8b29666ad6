pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// One track at full size: the tool bars, the audio waveform strip, the mark bar, the curve
// canvas with its value ruler, the time ruler and the scroll bar. One horizontal scroll offset
// drives all five strips: the bar shows −hScrollValue over 0..maxHScrollValue, the strips take
// the offset itself and the time ruler the bar's value.
// The view takes the keyboard focus when shown; its key bindings are tried before those of the
// enclosing views and the window, and a key none of them takes goes on.
Item {
    id: thisCurveEditorView
    objectName: "ThisCurveEditorView"

    required property CurveEditorViewModel viewModel
    readonly property CurveCoreViewModel canvasViewModel: viewModel ? viewModel.curveCoreViewModel : null
    readonly property ObjectListModelBase marks: viewModel && viewModel.parentProject ? viewModel.parentProject.marks : null
    readonly property ProjectViewModel project: viewModel ? viewModel.parentProject : null
    // The scroll bar's value, −hScrollValue of the canvas.
    readonly property real scrollValue: scrollAdapter.value
    // The mark added last, whose flyout opens once the event has been handled.
    property Mark addedMark: null

    // A mark's delete button was pressed; the main view removes the mark.
    signal markDeleteRequested(Mark mark)

    // Each time the view joins a window it takes the keyboard focus, so that its keys act at once.
    focus: true
    onWindowChanged: newWindow => {
        if (newWindow) {
            thisCurveEditorView.forceActiveFocus()
        }
    }
    Component.onCompleted: {
        if (thisCurveEditorView.Window.window) {
            thisCurveEditorView.forceActiveFocus()
        }
    }

    CurveEditorKeyBindings {
        id: keyBindings
        viewModel: thisCurveEditorView.viewModel
    }
    // A key the editor takes must not fire a window shortcut first.
    Keys.onShortcutOverride: event => event.accepted = keyBindings.canHandle(event.key, event.modifiers)
    Keys.onPressed: event => event.accepted = keyBindings.handle(event.key, event.modifiers)

    // Follows the view model: a new one takes the subscriptions from the old one.
    Connections {
        target: thisCurveEditorView.viewModel
        function onNavigatedTo() {
            curveCore.loadThumbsForAllControlPoints()
        }
        function onMarkAdded(mark: Mark) {
            thisCurveEditorView.addedMark = mark
            markFlyoutOpener.restart()
        }
    }

    Timer {
        id: markFlyoutOpener
        interval: 0
        onTriggered: {
            thisCurveEditorView.openMarkFlyout(thisCurveEditorView.addedMark)
            thisCurveEditorView.addedMark = null
        }
    }

    // Opens the new mark's editing flyout, so that it can be named at once; nothing when the
    // mark has no control.
    function openMarkFlyout(mark: Mark) {
        const control = mark ? editorMarkBar.findMarkControl(mark) : null
        if (control) {
            control.showFlyout()
        }
    }

    ScrollBarAdapter {
        id: scrollAdapter
        objectName: "HScrollBarAdapter"
        value: thisCurveEditorView.canvasViewModel ? -thisCurveEditorView.canvasViewModel.hScrollValue : 0
        maximum: thisCurveEditorView.canvasViewModel ? thisCurveEditorView.canvasViewModel.maxHScrollValue : 0
        viewportSize: curveCore.width
        onMoved: value => {
            if (thisCurveEditorView.canvasViewModel) {
                thisCurveEditorView.canvasViewModel.hScrollValue = -value
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        CurveEditorToolBars {
            objectName: "EditorToolbar"
            Layout.fillWidth: true
            viewModel: thisCurveEditorView.viewModel
        }

        GridLayout {
            objectName: "EditorBody"
            Layout.fillWidth: true
            Layout.fillHeight: true
            columns: 2
            rowSpacing: 0
            columnSpacing: 0

            WaveformBarView {
                id: editorWaveformBar
                objectName: "EditorWaveformBar"
                Layout.row: 0
                Layout.column: 1
                Layout.fillWidth: true
                Layout.preferredHeight: implicitHeight
                visible: thisCurveEditorView.project !== null && !thisCurveEditorView.project.audioPeaks.isNull
                scaleX: thisCurveEditorView.viewModel ? thisCurveEditorView.viewModel.scaleX : 1
                hScrollValue: -thisCurveEditorView.scrollValue
                offsetMs: thisCurveEditorView.project ? thisCurveEditorView.project.videoOffsetMs : 0
                Binding on peaks {
                    when: thisCurveEditorView.project !== null
                    value: thisCurveEditorView.project ? thisCurveEditorView.project.audioPeaks : undefined
                }
            }

            MarkBarView {
                id: editorMarkBar
                objectName: "EditorMarkBar"
                Layout.row: 1
                Layout.column: 1
                Layout.fillWidth: true
                visible: thisCurveEditorView.marks !== null && thisCurveEditorView.marks.count !== 0
                scaleX: thisCurveEditorView.viewModel ? thisCurveEditorView.viewModel.scaleX : 1
                marks: thisCurveEditorView.marks
                hScrollValue: -thisCurveEditorView.scrollValue
                // The canvas draws the marks' lines too, so it follows a dragged mark.
                onMarkDragDelta: curveCore.surface.Invalidate()
                onMarkDeleteRequested: mark => thisCurveEditorView.markDeleteRequested(mark)
            }

            VerticalRuler {
                objectName: "EditorVerticalRuler"
                Layout.row: 2
                Layout.column: 0
                Layout.preferredWidth: 55
                Layout.fillHeight: true
                viewMaxY: curveCore.currentViewMaxY
                viewMinY: curveCore.currentViewMinY
            }

            CurveCore {
                id: curveCore
                objectName: "CurveCore448"
                Layout.row: 2
                Layout.column: 1
                Layout.fillWidth: true
                Layout.fillHeight: true
                curveCoreViewModel: thisCurveEditorView.canvasViewModel
                marks: thisCurveEditorView.marks
                isGridVisible: thisCurveEditorView.viewModel ? thisCurveEditorView.viewModel.isGridVisible : false
                isSnapToMarks: thisCurveEditorView.viewModel ? thisCurveEditorView.viewModel.isSnapToMarks : false
            }

            HorizontalRuler {
                objectName: "EditorHorizontalRuler"
                Layout.row: 3
                Layout.column: 1
                Layout.fillWidth: true
                Layout.preferredHeight: 40
                scaleX: thisCurveEditorView.canvasViewModel ? thisCurveEditorView.canvasViewModel.scaleX : 1
                translateX: thisCurveEditorView.scrollValue
            }

            ScrollBar {
                objectName: "HScrollBar"
                Layout.row: 4
                Layout.column: 1
                Layout.fillWidth: true
                Layout.bottomMargin: 4
                orientation: Qt.Horizontal
                policy: ScrollBar.AlwaysOn
                focusPolicy: Qt.NoFocus
                position: scrollAdapter.position
                size: scrollAdapter.size
                onPositionChanged: scrollAdapter.onBarPositionChanged(position)
            }
        }
    }
}
