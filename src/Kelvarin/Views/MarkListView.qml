pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// The body of the mark list dialog: one row per mark of the project, in collection order, with
// its time, its title and its colour editable in place; focus entering a row selects its mark.
// Below, a hint and the button that deletes the selected mark.
Item {
    id: view

    required property MarkListViewModel viewModel
    DialogHelp.section: "dlg-mark-list"

    implicitWidth: Math.max(Theme.markListMinWidth, column.implicitWidth)
    implicitHeight: column.implicitHeight

    ColumnLayout {
        id: column
        anchors.fill: parent
        spacing: Theme.markListSpacing

        ListView {
            id: list
            objectName: "MarkList"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.markListHeight
            clip: true
            model: view.viewModel.project ? view.viewModel.project.marks : null
            currentIndex: -1
            highlightFollowsCurrentItem: false
            boundsBehavior: Flickable.StopAtBounds

            // The selection follows the view model, also when its command clears it.
            Connections {
                target: view.viewModel
                function onSelectedMarkChanged() {
                    list.currentIndex = list.rowOf(view.viewModel.selectedMark)
                }
            }

            function rowOf(mark: Mark): int {
                for (let row = 0; row < count; ++row) {
                    const item = itemAtIndex(row) as MarkListRow
                    if (item && item.mark === mark) {
                        return row
                    }
                }
                return -1
            }

            delegate: MarkListRow {
                required property Mark modelData
                mark: modelData
                width: ListView.view.width
                selected: ListView.isCurrentItem
                onFocusEntered: view.viewModel.selectedMark = modelData
            }
        }

        Text {
            objectName: "MarkListHint"
            Layout.fillWidth: true
            // Wraps at the list's width instead of widening the dialog to one long line.
            Layout.preferredWidth: Theme.markListMinWidth
            opacity: 0.7
            wrapMode: Text.Wrap
            color: Theme.foreground
            text: qsTrId("LangRes_MarkList_Hint")
        }

        Button {
            objectName: "MarkListDelete"
            Layout.alignment: Qt.AlignRight
            text: qsTrId("LangRes_MarkList_Delete")
            enabled: view.viewModel.deleteCommand.canExecute
            palette.buttonText: Theme.markBrush(MarkColors.Danger)
            onClicked: view.viewModel.deleteCommand.execute()
        }
    }
}
