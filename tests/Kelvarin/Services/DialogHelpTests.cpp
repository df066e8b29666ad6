/*
 * Checks how a dialog's help section gets from QML to whatever opens the manual. An item carries
 * the section as an attached property, SectionOf reads it back, and Open passes it to the function
 * installed with SetOpener. That function is shared by the whole process, so the fixture clears it
 * after each test.
 */
#include "Kelvarin/Services/DialogHelp.h"

#include <gtest/gtest.h>

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <memory>

namespace Kelvarin::Services {
namespace {

class DialogHelpTest : public testing::Test {
protected:
    void SetUp() override { engine.addImportPath("qrc:/qt/qml"); }
    // The opener in one test captures a local list by reference; left installed, it would refer to
    // a dead variable once that test ends.
    void TearDown() override { DialogHelp::SetOpener({}); }

    // Puts the imports in front of the snippet, so tests pass only the item itself. The caller
    // owns the object, and a QML error shows up as null with its text in the failure message.
    std::unique_ptr<QObject> Create(const QByteArray& qml)
    {
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Kelvarin\n" + qml, QUrl());
        std::unique_ptr<QObject> created(component.create());
        EXPECT_NE(created, nullptr) << component.errorString().toStdString();
        return created;
    }

    QQmlEngine engine;
};

// An explicitly empty section still counts as set and gives "", whereas an item without the
// property, or a null object, gives no value.
TEST_F(DialogHelpTest, SectionOf_SetSectionEmptySectionAndNone)
{
    const auto named = Create("Item { DialogHelp.section: \"dlg-time-scale\" }");
    const auto empty = Create("Item { DialogHelp.section: \"\" }");
    const auto plain = Create("Item {}");
    EXPECT_EQ(DialogHelp::SectionOf(named.get()), QString("dlg-time-scale"));
    EXPECT_EQ(DialogHelp::SectionOf(empty.get()), QString(""));
    EXPECT_EQ(DialogHelp::SectionOf(plain.get()), std::nullopt);
    EXPECT_EQ(DialogHelp::SectionOf(nullptr), std::nullopt);
}

TEST_F(DialogHelpTest, Open_WithSectionCallsTheOpener_WithoutDoesNothing_TheWholeManualHasNoSection)
{
    QStringList opened;
    // A missing section is recorded as "(start)", which tells opening the whole manual apart from
    // opening a section.
    DialogHelp::SetOpener([&](const std::optional<QString>& section) { opened << section.value_or(QStringLiteral("(start)")); });
    const auto named = Create("Item { DialogHelp.section: \"dlg-offset-y\" }");
    const auto plain = Create("Item {}");
    // These two calls must leave no trace: the final list holds just the named section and the
    // manual's start.
    DialogHelp::Open(plain.get());
    DialogHelp::Open(nullptr);
    DialogHelp::Open(named.get());
    DialogHelp::OpenManual();
    EXPECT_EQ(opened, QStringList({"dlg-offset-y", "(start)"}));
}

TEST_F(DialogHelpTest, FailingOpener_IsReportedNotThrown)
{
    // The exception must be caught within Open, so a missing manual cannot unwind into the caller.
    DialogHelp::SetOpener([](const std::optional<QString>&) { throw std::runtime_error("no manual"); });
    const auto named = Create("Item { DialogHelp.section: \"dlg-smooth\" }");
    EXPECT_NO_THROW(DialogHelp::Open(named.get()));
}

} // namespace
} // namespace Kelvarin::Services
