#pragma once
// Checks a view's bindings as a table, one row per bound element property: the row sets the
// source through the view model's own members, lets the event loop run, and expects the
// element's property to show the case's value; a two-way row then edits the element as the
// user would and expects the source to hold the value written back. Each view's tests add
// their own table of rows and a finder for the elements, and run it with CheckBindings.
// (Tests read element properties by name; the product binds through typed properties only.)
// UI thread.

#include "Kelvarin/WindowGrab.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace KelvarinTests {

struct BindingCase {
    QVariant Source;
    QVariant Shown;
};

struct BindingRow {
    // "<View>: <element> <property>", for the failure messages.
    std::string Name;
    // The element's objectName, as the view's finder resolves it.
    QString Element;
    const char* Property;
    std::function<void(const QVariant& value)> SetSource;
    std::vector<BindingCase> Cases;
    // Two-way rows only: the user's edit of the element, and the source's value afterwards.
    std::function<void(QObject& element, const QVariant& value)> Edit = {};
    std::function<QVariant()> ReadSource = {};
};

using ElementFinder = std::function<QObject*(const QString& name)>;

// Waits for each value to arrive, since some sources change through the event loop (a dialog
// fading in or out).
inline void CheckBindings(std::span<const BindingRow> rows, const ElementFinder& find)
{
    for (const BindingRow& row : rows) {
        QObject* element = find(row.Element);
        ASSERT_NE(element, nullptr) << row.Name;
        for (const BindingCase& c : row.Cases) {
            row.SetSource(c.Source);
            EXPECT_TRUE(ProcessEventsUntil([&] { return element->property(row.Property) == c.Shown; }))
                << row.Name << ": source " << c.Source.toString().toStdString() << " shows "
                << element->property(row.Property).toString().toStdString() << ", expected "
                << c.Shown.toString().toStdString();
        }
        if (!row.Edit) {
            continue;
        }
        for (const BindingCase& c : row.Cases) {
            row.Edit(*element, c.Shown);
            EXPECT_TRUE(ProcessEventsUntil([&] { return row.ReadSource() == c.Source; }))
                << row.Name << ": edit " << c.Shown.toString().toStdString() << " wrote "
                << row.ReadSource().toString().toStdString();
        }
    }
}

} // namespace KelvarinTests
