import QtQuick

// One column of a DataGrid. `width` is "Auto" (the widest header or cell seen so far), "*" or
// "n*" (a share of the width the other columns leave) or a number of pixels; a column the user
// has dragged keeps the dragged width. `delegate` draws a row's cell and `editDelegate`, when
// given, replaces it while the cell is edited; both components declare
// `required property <type> rowData`, the row's item.
QtObject {
    property string header
    property var width: "*"
    property real minimumWidth: 24
    property int horizontalAlignment: Qt.AlignLeft
    property Component delegate
    property Component editDelegate

    // Kept by the grid.
    property real autoWidth: 0
    property real userWidth: -1
}
