import QtQuick
import QtQuick.Controls
import Kelvarin

// A table of a list's items in columns (DataGridColumn): a header row whose column edges can be
// dragged, star, auto and fixed widths, grid lines and a themed border. Double-click or F2 edits
// a cell whose column has an editing component, unless the grid is read-only; with editOnClick
// a single click does. Controls in display cells (check boxes) stay live either way, so a
// read-only grid's check boxes toggle. The cells' components get `viewModel` when it is set.
Control {
    id: grid

    property var model
    property list<DataGridColumn> columns
    property bool readOnly: false
    property bool horizontalGridLines: true
    property bool verticalGridLines: true
    property bool editOnClick: false
    // Handed to every cell component as its `viewModel` when set (the form the rows belong to).
    property QtObject viewModel: null

    property int currentRow: -1
    property int currentColumn: -1
    property int editingRow: -1
    property int editingColumn: -1

    // Pixel widths of the columns, in column order.
    readonly property var columnWidths: layoutColumns(availableWidth)
    readonly property real totalWidth: columnWidths.reduce((sum, width) => sum + width, 0)
    // What the columns need with star columns at their minimum; the grid's own width does not
    // feed back into it.
    readonly property real neededWidth: layoutColumns(0).reduce((sum, width) => sum + width, 0)
    // The width at which every star column, sharing as its star says, shows its widest header
    // and display cell whole. Built from what the headers and cells report, never from the
    // grid's own width.
    readonly property real naturalWidth: {
        const minimal = layoutColumns(0);
        let perStar = 0;
        let stars = 0;
        let fixed = 0;
        for (let index = 0; index < columns.length; ++index) {
            const column = columns[index];
            if (isStar(column)) {
                perStar = Math.max(perStar, column.autoWidth / starOf(column.width));
                stars += starOf(column.width);
            } else {
                fixed += minimal[index];
            }
        }
        // Whole pixels a star, as the shares are given out.
        return Math.max(neededWidth, fixed + Math.ceil(perStar) * stars);
    }

    function layoutColumns(available) {
        const widths = [];
        let stars = 0;
        let used = 0;
        for (let index = 0; index < columns.length; ++index) {
            const column = columns[index];
            let width = -1;
            if (column.userWidth >= 0) {
                width = column.userWidth;
            } else if (typeof column.width === "number") {
                width = column.width;
            } else if (!isStar(column)) {
                width = column.autoWidth;
            } else {
                stars += starOf(column.width);
            }
            width = width < 0 ? width : Math.max(column.minimumWidth, width);
            used += Math.max(0, width);
            widths.push(width);
        }
        const spare = Math.max(0, available - used);
        return widths.map((width, index) => width >= 0 ? width
                          : Math.max(columns[index].minimumWidth, Math.floor(spare * starOf(columns[index].width) / stars)));
    }

    // A column that shares the spare width: not dragged, not fixed, not "Auto".
    function isStar(column) {
        return column.userWidth < 0 && typeof column.width !== "number" && String(column.width).toLowerCase() !== "auto";
    }

    function starOf(width) {
        const factor = parseFloat(String(width));
        return isFinite(factor) && factor > 0 ? factor : 1;
    }

    function select(row, column) {
        if (editingRow !== row || editingColumn !== column) {
            endEdit();
        }
        currentRow = row;
        currentColumn = column;
        rows.forceActiveFocus(Qt.MouseFocusReason);
    }

    function beginEdit(row, column) {
        if (readOnly || column < 0 || column >= columns.length || !columns[column].editDelegate) {
            return;
        }
        currentRow = row;
        currentColumn = column;
        editingRow = row;
        editingColumn = column;
    }

    function endEdit() {
        if (editingRow < 0) {
            return;
        }
        editingRow = -1;
        editingColumn = -1;
        rows.forceActiveFocus(Qt.OtherFocusReason);
    }

    implicitWidth: Math.max(neededWidth, 100) + leftPadding + rightPadding
    implicitHeight: Theme.dataGridHeaderHeight + Math.max(1, rows.count) * Theme.dataGridRowHeight + topPadding + bottomPadding
    padding: 1

    background: Rectangle {
        color: Theme.inputBackground
        border.color: Theme.inputBorder
        border.width: 1
    }

    contentItem: rows

    ListView {
        id: rows

        objectName: "DataGridRows"
        clip: true
        model: grid.model
        contentWidth: grid.totalWidth
        flickableDirection: Flickable.AutoFlickIfNeeded
        boundsBehavior: Flickable.StopAtBounds
        headerPositioning: ListView.OverlayHeader
        activeFocusOnTab: true
        ScrollBar.vertical: ScrollBar {}
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F2 && grid.currentRow >= 0) {
                grid.beginEdit(grid.currentRow, grid.currentColumn);
                event.accepted = true;
            }
        }

        // The delegates below read the grid by its id; they are only ever made by this list.
        // qmllint disable unqualified
        header: Row {
            z: 2

            Repeater {
                model: grid.columns

                DataGridHeader {
                    required property DataGridColumn modelData
                    required property int index

                    objectName: "DataGridHeader" + index
                    column: modelData
                    gridLine: grid.verticalGridLines
                    width: grid.columnWidths[index] ?? 0
                    height: Theme.dataGridHeaderHeight
                }
            }
        }

        delegate: Rectangle {
            id: row

            required property var modelData
            required property int index

            width: Math.max(grid.totalWidth, rows.width)
            height: Theme.dataGridRowHeight
            color: index === grid.currentRow ? Theme.dataGridCurrentRow : "transparent"

            Row {
                height: parent.height

                Repeater {
                    model: grid.columns

                    DataGridCell {
                        required property DataGridColumn modelData
                        required property int index

                        objectName: "DataGridCell" + row.index + "_" + index
                        column: modelData
                        rowData: row.modelData
                        editing: grid.editingRow === row.index && grid.editingColumn === index
                        gridLine: grid.verticalGridLines
                        width: grid.columnWidths[index] ?? 0
                        height: row.height
                        viewModel: grid.viewModel
                        onClicked: grid.editOnClick && modelData.editDelegate && !grid.readOnly
                                   ? grid.beginEdit(row.index, index) : grid.select(row.index, index)
                        onDoubleClicked: grid.beginEdit(row.index, index)
                        onEditEnded: grid.endEdit()
                    }
                }
            }

            Rectangle {
                visible: grid.horizontalGridLines
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.dataGridLine
            }
        }
    }
}
