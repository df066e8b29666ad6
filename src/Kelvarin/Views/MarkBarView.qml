pragma ComponentBehavior: Bound
import QtQuick
import Kelvarin
import Kelvarin.ViewModel

// The strip above the curve canvases on which the project's marks sit: one mark control per
// mark, at the mark's time for the canvases' zoom (scaleX, pixels per sample) and scroll offset
// (hScrollValue, pixels, 0 or negative), so a control's left edge lies on its mark's line below.
// Title, colour and time are kept in step with the mark both ways; the project records each
// change of a mark for undo. Drags and delete requests leave the bar as signals carrying the
// mark, for the hosts that redraw their canvases and the view that deletes marks.
Rectangle {
    id: bar

    property ObjectListModelBase marks: null
    property real hScrollValue: 0
    property real scaleX: 1

    signal markDragDelta(Mark mark)
    signal markDragCompleted(Mark mark)
    signal markDeleteRequested(Mark mark)

    // The control of that very mark object, or null.
    function findMarkControl(mark) {
        for (let i = 0; i < controls.count; ++i) {
            const control = controls.itemAt(i)
            if (control && control.mark === mark) {
                return control
            }
        }
        return null
    }

    implicitHeight: Theme.markBarHeight
    clip: true
    color: Theme.markBarBackground

    // Scrolling moves this one item; the controls keep their places inside it.
    Item {
        objectName: "MarkBarCanvas"
        x: bar.hScrollValue
        height: Theme.markBarHeight

        Repeater {
            id: controls
            model: bar.marks

            MarkControl {
                id: control
                required property Mark modelData
                readonly property Mark mark: modelData

                x: control.modelData ? control.modelData.x * bar.scaleX : 0
                // Binding elements, unlike plain bindings, survive the control's own writes. A
                // control being removed has lost its mark already.
                Binding {
                    when: control.modelData !== null
                    control.title: control.modelData ? control.modelData.title : ""
                }
                Binding {
                    when: control.modelData !== null
                    control.markColor: control.modelData ? control.modelData.color : MarkColors.Primary
                }
                onTitleChanged: if (control.modelData) control.modelData.title = control.title
                onMarkColorChanged: if (control.modelData) control.modelData.color = control.markColor

                onHThumbDragDelta: {
                    if (bar.scaleX > 0) {
                        control.modelData.x = control.dragLeft / bar.scaleX
                    }
                    bar.markDragDelta(control.modelData)
                }
                onHThumbDragCompleted: bar.markDragCompleted(control.modelData)
                onDeleteRequested: bar.markDeleteRequested(control.modelData)
            }
        }
    }
}
