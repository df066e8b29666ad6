import QtQuick
import QtQuick.Controls
import Kelvarin

// One cell of a DataGrid row: builds the column's display or editing component for the row's
// item, places it with the grid's padding and reports its display width to its column. Editing
// is asked to end on Enter, Escape or Tab and when the focus leaves the cell for anything but a
// popup the editor opened (a combo box's list). An editor may offer commit() and revert():
// Enter, Tab and focus loss call commit(), Escape calls revert() to drop what was typed.
FocusScope {
    id: cell

    clip: true
    required property DataGridColumn column
    required property var rowData
    property bool editing: false
    property bool gridLine: true
    property Item content: null
    property QtObject viewModel: null

    signal clicked()
    signal doubleClicked()
    signal editEnded()

    readonly property real wantedWidth: content ? content.implicitWidth + 2 * Theme.dataGridCellPadding : 0

    function build() {
        if (content) {
            content.destroy();
            content = null;
        }
        const component = editing ? column.editDelegate : column.delegate;
        // A row on its way out has no item any more.
        if (!component || rowData === null || rowData === undefined) {
            return;
        }
        const properties = { rowData: cell.rowData };
        if (viewModel) {
            properties.viewModel = viewModel;
        }
        const item = component.createObject(cell, properties);
        if (!item) {
            return;
        }
        const padding = Theme.dataGridCellPadding;
        const centred = column.horizontalAlignment === Qt.AlignHCenter;
        if (editing) {
            item.width = Qt.binding(() => Math.max(0, cell.width - 2 * padding));
        }
        item.x = Qt.binding(() => centred && !editing ? Math.round((cell.width - item.width) / 2) : padding);
        item.y = Qt.binding(() => Math.round((cell.height - item.height) / 2));
        content = item;
        if (editing) {
            item.focus = true;
            cell.forceActiveFocus(Qt.MouseFocusReason);
        }
    }

    function finishEdit(keep: bool) {
        const action = keep ? "commit" : "revert";
        if (content && typeof content[action] === "function") {
            content[action]();
        }
        editEnded();
    }

    function insidePopup(item) {
        for (let up = item; up; up = up.parent) {
            if (up === Overlay.overlay) {
                return true;
            }
        }
        return false;
    }

    onEditingChanged: build()
    onRowDataChanged: build()
    // An editor spans the cell it is given, so only the display measures the content.
    onWantedWidthChanged: if (!editing && wantedWidth > column.autoWidth) column.autoWidth = wantedWidth
    onActiveFocusChanged: if (!activeFocus && editing) focusCheck.restart()

    Keys.onPressed: event => {
        if (editing && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Escape
                        || event.key === Qt.Key_Tab)) {
            cell.finishEdit(event.key !== Qt.Key_Escape);
            event.accepted = true;
        }
    }
    Component.onCompleted: build()

    // The focus may pass through the cell's own items before it settles, so where it went is
    // looked at once the event that moved it is over.
    Timer {
        id: focusCheck

        interval: 0
        onTriggered: {
            if (cell.editing && !cell.activeFocus && !cell.insidePopup(cell.Window.activeFocusItem)) {
                cell.finishEdit(true);
            }
        }
    }

    // Below the content, so a check box or button in a cell takes its own clicks.
    MouseArea {
        anchors.fill: parent
        z: -1
        onClicked: cell.clicked()
        onDoubleClicked: cell.doubleClicked()
    }

    Rectangle {
        visible: cell.gridLine
        anchors.right: parent.right
        width: 1
        height: parent.height
        color: Theme.dataGridLine
    }
}
