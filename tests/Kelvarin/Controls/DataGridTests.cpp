/*
 * Drives a live DataGrid in a real window with simulated mouse and keyboard input, then checks
 * what the grid shows and what reached the model. The fixture builds the window from inline QML
 * before each test, and its helpers find headers and cells by object name and turn them into
 * points to click. Edits travel from a delegate into the row object, which the tests read back
 * directly. The tests cover column widths, resizing, cell editing and read-only mode. A QML
 * message collected along the way also fails the test.
 */
#include "Kelvarin/StartedApp.h"
#include "Kelvarin/WindowGrab.h"

#include "Kelvarin/Services/LocalizationService.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlListReference>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <algorithm>
#include <memory>

namespace KelvarinTests {
namespace {

// A grid of three rows with a star, a double star, an auto and a fixed column; the last two
// columns can be edited (a text box) or ticked (a check box in the display cell).
constexpr const char* DataGridQml = R"(
import QtQuick
import QtQuick.Controls
import Kelvarin
Window {
    id: window
    property alias grid: grid
    property list<QtObject> items: [
        QtObject { property string name: "alpha"; property string note: "first"; property bool ticked: false },
        QtObject { property string name: "beta"; property string note: "a rather longer note"; property bool ticked: false },
        QtObject { property string name: "gamma"; property string note: "third"; property bool ticked: true }
    ]
    width: 700; height: 260; color: Theme.dialogBackground
    DataGrid {
        id: grid
        objectName: "Grid"
        x: 10; y: 10; width: 602; height: 200
        model: window.items
        columns: [
            DataGridColumn {
                header: "One"
                width: "*"
                delegate: Label { required property var rowData; objectName: "Name"; text: rowData.name }
            },
            DataGridColumn {
                header: "Two"
                width: "2*"
                delegate: Label { required property var rowData; text: rowData.name.toUpperCase() }
            },
            DataGridColumn {
                header: "Note"
                width: "Auto"
                delegate: Label { required property var rowData; objectName: "Note"; text: rowData.note }
                editDelegate: TextField {
                    required property var rowData
                    objectName: "NoteEditor"
                    text: rowData.note
                    onTextEdited: rowData.note = text
                }
            },
            DataGridColumn {
                header: "Tick"
                width: 80
                horizontalAlignment: Qt.AlignHCenter
                delegate: CheckBox {
                    required property var rowData
                    objectName: "Tick"
                    checked: rowData.ticked
                    onToggled: rowData.ticked = checked
                }
            }
        ]
    }
}
)";

// Each test gets a fresh application, engine and window, so a resized column or an edited row from
// one test can't affect the next.
class DataGridTest : public testing::Test {
protected:
    // A failed ASSERT leaves only this method, but GoogleTest then skips the test body, so the
    // tests can use window without checking it for null.
    void SetUp() override
    {
        // The language is set before the QML is created, so the window is loaded with English
        // already chosen.
        Kelvarin::Services::LocalizationService::Instance().Initialize(QStringLiteral("en"));
        QQmlComponent component(&app.Engine);
        component.setData(DataGridQml, QUrl(QStringLiteral("qrc:/DataGridTests/DataGrid.qml")));
        // If the QML doesn't compile, create() returns null, the cast keeps it null, and the check
        // below prints the component's error text.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        ASSERT_NE(window, nullptr) << component.errorString().toStdString();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // An exposed window doesn't prove that the delegates exist yet. Row 2, column 3 is the
        // last cell of the three by four grid, so the tests start once it can be found.
        ASSERT_TRUE(ProcessEventsUntil([this] { return Cell(2, 3) != nullptr; }));
    }

    // Binding errors and similar QML messages don't stop a test by themselves, so they are checked
    // here and printed one per line.
    void TearDown() override { EXPECT_TRUE(app.QmlMessages.isEmpty()) << app.QmlMessages.join(u'\n').toStdString(); }

    QQuickItem* Grid() const { return FindItem(window->contentItem(), QStringLiteral("Grid")); }
    QQuickItem* Header(int column) const { return FindItem(Grid(), QStringLiteral("DataGridHeader%1").arg(column)); }
    // Cells are found by zero-based row and column: Cell(2, 3) looks for "DataGridCell2_3".
    QQuickItem* Cell(int row, int column) const
    {
        return FindItem(Grid(), QStringLiteral("DataGridCell%1_%2").arg(row).arg(column));
    }
    // Reads the model object itself through the window's items list, so a test can tell a value
    // written to the model from one that is only displayed.
    QObject* Row(int row) const
    {
        return QQmlListReference(window.get(), "items").at(row);
    }
    // QTest mouse calls take window coordinates, so the item's middle is mapped to the scene and
    // rounded to whole pixels.
    QPoint Centre(const QQuickItem* item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
    // Gives the order the user sees, not the declared one: each header is paired with its scene x,
    // and sorting the pairs puts the leftmost first.
    QList<QString> HeaderTextsLeftToRight() const
    {
        QList<std::pair<qreal, QString>> headers;
        for (int column = 0; column < 4; ++column) {
            // The header item's "column" property holds the DataGridColumn object, and the text is
            // that object's own header property.
            headers.append({Header(column)->mapToScene({0, 0}).x(),
                            Header(column)->property("column").value<QObject*>()->property("header").toString()});
        }
        std::sort(headers.begin(), headers.end());
        QList<QString> texts;
        for (const auto& header : headers) {
            texts << header.second;
        }
        return texts;
    }

    // Members are destroyed in reverse order, so the window goes before the app whose engine
    // created it. Keep app declared first.
    StartedApp app;
    std::unique_ptr<QQuickWindow> window;
};

TEST_F(DataGridTest, Widths_FixedAndAutoFirst_StarsShareTheRestByWeight)
{
    // The expected widths are worked out as the grid should do it: fixed and auto columns are
    // taken off first, then the stars split the rest 1 to 2. With an auto width of 160, the spare
    // is 600 - 80 - 160 = 360, giving 120 and 240.
    const qreal fixed = Header(3)->width();
    const qreal autoWidth = Header(2)->width();
    EXPECT_EQ(fixed, 80);
    // Row 1 holds the longest note, so its label sets the least width the auto column may have.
    QQuickItem* widestNote = FindItem(Cell(1, 2), QStringLiteral("Note"));
    ASSERT_NE(widestNote, nullptr);
    EXPECT_GE(autoWidth, widestNote->implicitWidth() + 16) << "the widest cell with its padding fits";
    // The test counts 600 of the grid's 602 pixels as room for columns.
    const qreal spare = 600 - fixed - autoWidth;
    // One pixel of tolerance lets the grid round a star width that doesn't divide evenly.
    EXPECT_NEAR(Header(0)->width(), spare / 3, 1);
    EXPECT_NEAR(Header(1)->width(), 2 * spare / 3, 1);
    for (int column = 0; column < 4; ++column) {
        // Cells must match their headers exactly in width and position, or columns would look
        // shifted against their titles.
        EXPECT_EQ(Cell(0, column)->width(), Header(column)->width()) << column;
        EXPECT_EQ(Cell(0, column)->mapToScene({0, 0}).x(), Header(column)->mapToScene({0, 0}).x()) << column;
    }
}

TEST_F(DataGridTest, DraggedColumnEdge_ResizesThatColumn_KeepsOrderAndRows)
{
    QQuickItem* handle = FindItem(Header(0), QStringLiteral("DataGridResizeHandle"));
    ASSERT_NE(handle, nullptr);
    const qreal before = Header(0)->width();
    const QPoint start = Centre(handle);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, start);
    // The pointer moves 10, 20, 30 and 40 pixels from the start, and the release repeats the last
    // point, so the whole drag is worth exactly 40.
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(window.get(), start + QPoint(10 * step, 0));
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, start + QPoint(40, 0));
    EXPECT_NEAR(Header(0)->width(), before + 40, 1);
    // The last row is checked too, since a resize has to reach the cells and not just the header.
    EXPECT_EQ(Cell(2, 0)->width(), Header(0)->width());
    EXPECT_EQ(HeaderTextsLeftToRight(), (QList<QString>{"One", "Two", "Note", "Tick"}));

    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(Header(1)));
    EXPECT_EQ(FindItem(Cell(0, 0), QStringLiteral("Name"))->property("text").toString(), "alpha")
        << "a header click sorts nothing";
    Grab(*window, QStringLiteral("DataGrid"));
}

TEST_F(DataGridTest, DoubleClick_EditsCellWithEditor_EnterCommitsAndShowsDisplayAgain)
{
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, Centre(Cell(0, 2)));
    QQuickItem* editor = FindItem(Cell(0, 2), QStringLiteral("NoteEditor"));
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasActiveFocus());
    // End puts the cursor behind the existing text and drops any selection, so the next key
    // appends: "first" becomes "first!".
    QTest::keyClick(window.get(), Qt::Key_End);
    QTest::keyClick(window.get(), '!');
    QTest::keyClick(window.get(), Qt::Key_Return);
    // The editor writes the note on every edit, so this value arrives with the '!' key. What
    // Return adds is the change back to the display, checked next.
    EXPECT_EQ(Row(0)->property("note").toString(), "first!");
    QQuickItem* note = nullptr;
    // The swap may need a few event rounds. Waiting for the label to exist and the editor to be
    // gone also leaves note pointing at the new label.
    ASSERT_TRUE(ProcessEventsUntil([&] {
        note = FindItem(Cell(0, 2), QStringLiteral("Note"));
        return note && !FindItem(Cell(0, 2), QStringLiteral("NoteEditor"));
    }));
    EXPECT_EQ(note->property("text").toString(), "first!");

    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, Centre(Cell(0, 0)));
    EXPECT_EQ(FindItem(Cell(0, 0), QStringLiteral("NoteEditor")), nullptr) << "a column without an editor";
}

TEST_F(DataGridTest, EditedCell_LosesFocus_EditingEnds)
{
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, Centre(Cell(1, 2)));
    ASSERT_NE(FindItem(Cell(1, 2), QStringLiteral("NoteEditor")), nullptr);
    // The click lands in another row, so it takes the focus from the editor and also makes row 2
    // current.
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(Cell(2, 0)));
    EXPECT_TRUE(ProcessEventsUntil([this] { return FindItem(Cell(1, 2), QStringLiteral("NoteEditor")) == nullptr; }));
    EXPECT_EQ(Grid()->property("currentRow").toInt(), 2);
}

TEST_F(DataGridTest, ReadOnly_NoCellEdits_CheckBoxesStillToggle)
{
    Grid()->setProperty("readOnly", true);
    QTest::mouseDClick(window.get(), Qt::LeftButton, {}, Centre(Cell(0, 2)));
    EXPECT_EQ(FindItem(Cell(0, 2), QStringLiteral("NoteEditor")), nullptr);
    // F2 is tried after the double click, so neither the mouse nor the key may open an editor.
    QTest::keyClick(window.get(), Qt::Key_F2);
    EXPECT_EQ(FindItem(Cell(0, 2), QStringLiteral("NoteEditor")), nullptr);

    // The check box belongs to the display delegate, not to an editDelegate, so readOnly doesn't
    // block it. Row 1 goes from false to true and row 2 from true to false, which covers both
    // directions.
    QQuickItem* tick = FindItem(Cell(1, 3), QStringLiteral("Tick"));
    ASSERT_NE(tick, nullptr);
    EXPECT_NEAR(Centre(tick).x(), Centre(Cell(1, 3)).x(), 1) << "centred in its cell";
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(tick));
    EXPECT_TRUE(Row(1)->property("ticked").toBool());
    QTest::mouseClick(window.get(), Qt::LeftButton, {}, Centre(FindItem(Cell(2, 3), QStringLiteral("Tick"))));
    EXPECT_FALSE(Row(2)->property("ticked").toBool());
}

} // namespace
} // namespace KelvarinTests
