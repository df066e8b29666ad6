import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvarin
import Kelvarin.ViewModel

// One row of the mark list: the mark's time, its title and its colour, the last two edited in
// place; every keystroke renames the mark.
Rectangle {
    id: row

    required property Mark mark
    property bool selected: false

    // Focus went to the row's title box or colour box.
    signal focusEntered()

    implicitHeight: layout.implicitHeight + 2 * Theme.markListRowPadding
    color: selected ? Theme.markListSelection : "transparent"

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.margins: Theme.markListRowPadding
        spacing: Theme.markListColumnSpacing

        Text {
            objectName: "MarkTime"
            Layout.preferredWidth: Theme.markListTimeWidth
            Layout.alignment: Qt.AlignVCenter
            text: row.mark.timeText
            font.family: "monospace"
            color: Theme.foreground
        }
        TextField {
            id: titleBox
            objectName: "MarkTitle"
            Layout.fillWidth: true
            text: row.mark.title
            onTextEdited: row.mark.title = text
            onActiveFocusChanged: if (activeFocus) row.focusEntered()
        }
        ComboBox {
            id: colorBox
            objectName: "MarkColor"
            Layout.preferredWidth: Theme.markListColorWidth
            // In the order of the MarkColors values, so an index is the colour.
            model: [qsTrId("LangRes_MarkList_ColorPrimary"), qsTrId("LangRes_MarkList_ColorSecondary"),
                    qsTrId("LangRes_MarkList_ColorTertiary"), qsTrId("LangRes_MarkList_ColorInformation"),
                    qsTrId("LangRes_MarkList_ColorSuccess"), qsTrId("LangRes_MarkList_ColorWarning"),
                    qsTrId("LangRes_MarkList_ColorDanger")]
            currentIndex: row.mark.color
            onActivated: index => row.mark.color = index
            onActiveFocusChanged: if (activeFocus) row.focusEntered()
        }
    }
}
