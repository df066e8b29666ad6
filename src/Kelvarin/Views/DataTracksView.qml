pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// Every track of the project as a row (name and edit button, value ruler, curve canvas) under
// one time line, with the audio waveform strip and the mark bar above the rows and the time
// ruler and one scroll bar below them. The rows keep one horizontal zoom and scroll offset,
// whichever row changes them; the strips start where the canvases start and follow the first
// row, so x = 0 is the same instant everywhere.
Item {
    id: thisDataTracksView
    objectName: "ThisDataTracksView"

    required property DataTracksViewModel viewModel
    // The view model in use; a null one keeps the previous, whose edit command the rows reach.
    readonly property DataTracksViewModel dataTracksViewModel: rowSync.dataTracksViewModel
    readonly property ProjectViewModel project: dataTracksViewModel ? dataTracksViewModel.currentProjectVM : null
    readonly property ObjectListModelBase marks: project ? project.marks : null
    // Where the canvases start: the width of a row's name and value-ruler columns.
    readonly property int stripLeft: Theme.trackHeaderWidth + Theme.trackRulerWidth

    // A mark's delete button was pressed; the main view removes the mark.
    signal markDeleteRequested(Mark mark)

    // Each time the view joins a window or is given a project it takes the keyboard focus, so
    // that its keys act at once.
    focus: true
    onWindowChanged: newWindow => {
        if (newWindow) {
            thisDataTracksView.forceActiveFocus()
        }
    }
    onProjectChanged: {
        if (thisDataTracksView.project && thisDataTracksView.Window.window) {
            thisDataTracksView.forceActiveFocus()
        }
    }
    Component.onCompleted: {
        if (thisDataTracksView.Window.window) {
            thisDataTracksView.forceActiveFocus()
        }
    }

    TrackRowSync {
        id: rowSync
        objectName: "TrackRowSync"
        dataTracksViewModel: thisDataTracksView.viewModel
    }

    ScrollBarAdapter {
        id: scrollAdapter
        objectName: "HScrollBarAdapter"
        value: rowSync.scrollValue
        maximum: rowSync.maximum
        viewportSize: hScrollBar.width
        onMoved: value => rowSync.scrollByUser(value)
    }

    // The canvases of the rows, in row order.
    function canvases() {
        const found = []
        for (let i = 0; i < rows.count; ++i) {
            const row = rows.itemAt(i)
            if (row) {
                found.push(row.canvas)
            }
        }
        return found
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        WaveformBarView {
            objectName: "WaveformBar"
            Layout.fillWidth: true
            Layout.leftMargin: thisDataTracksView.stripLeft
            Layout.preferredHeight: implicitHeight
            visible: thisDataTracksView.project !== null && !thisDataTracksView.project.audioPeaks.isNull
            scaleX: rowSync.scaleX
            hScrollValue: -rowSync.scrollValue
            offsetMs: thisDataTracksView.project ? thisDataTracksView.project.videoOffsetMs : 0
            Binding on peaks {
                when: thisDataTracksView.project !== null
                value: thisDataTracksView.project ? thisDataTracksView.project.audioPeaks : undefined
            }
        }

        MarkBarView {
            objectName: "MarkBarView2842"
            Layout.fillWidth: true
            Layout.leftMargin: thisDataTracksView.stripLeft
            visible: thisDataTracksView.dataTracksViewModel !== null && thisDataTracksView.dataTracksViewModel.anyMarks
            scaleX: rowSync.scaleX
            marks: thisDataTracksView.marks
            hScrollValue: -rowSync.scrollValue
            // Every canvas draws the marks' lines, so all of them follow a dragged mark.
            onMarkDragDelta: {
                for (const canvas of thisDataTracksView.canvases()) {
                    canvas.surface.Invalidate()
                }
            }
            onMarkDeleteRequested: mark => thisDataTracksView.markDeleteRequested(mark)
        }

        Item {
            id: itemsControl
            objectName: "ItemsControl"
            Layout.fillWidth: true
            Layout.fillHeight: true

            Column {
                anchors.fill: parent

                Repeater {
                    id: rows
                    model: thisDataTracksView.dataTracksViewModel ? thisDataTracksView.dataTracksViewModel.curveCoreViewModelList : null

                    TrackRow {
                        width: itemsControl.width
                        // All rows share the height equally.
                        height: itemsControl.height / Math.max(1, rows.count)
                        editCommand: thisDataTracksView.dataTracksViewModel ? thisDataTracksView.dataTracksViewModel.requestEditingCommand : null
                        marks: thisDataTracksView.marks
                    }
                }
            }
        }

        HorizontalRuler {
            objectName: "HorizontalRuler"
            Layout.fillWidth: true
            Layout.leftMargin: thisDataTracksView.stripLeft
            Layout.preferredHeight: 40
            Layout.minimumWidth: 100
            visible: thisDataTracksView.dataTracksViewModel !== null && thisDataTracksView.dataTracksViewModel.isHorizontalRulerVisible
            scaleX: rowSync.scaleX
            translateX: scrollAdapter.value
        }

        ScrollBar {
            id: hScrollBar
            objectName: "HScrollBar23487"
            Layout.fillWidth: true
            Layout.leftMargin: thisDataTracksView.stripLeft
            Layout.bottomMargin: 4
            visible: thisDataTracksView.dataTracksViewModel !== null && thisDataTracksView.dataTracksViewModel.isHorizontalRulerVisible
            orientation: Qt.Horizontal
            policy: ScrollBar.AlwaysOn
            focusPolicy: Qt.NoFocus
            position: scrollAdapter.position
            size: scrollAdapter.size
            onPositionChanged: scrollAdapter.onBarPositionChanged(position)
        }
    }
}
