#pragma once
// Drives the file pickers' real dialog as a user does: finds it, types a name into its name
// field and presses Enter, and answers the question it asks before it replaces a file.
// UI thread.

#include "Support/ProcessEventsUntil.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace KelvarinTests {

// The shown file picker dialog, or null.
inline QFileDialog* ShownFilePicker()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        if (dialog && dialog->isVisible() && dialog->objectName() == QLatin1String("FilePickerDialog")) {
            return dialog;
        }
    }
    return nullptr;
}

// Runs the event loop until a file picker shows; that picker, or null after the time.
inline QFileDialog* AwaitFilePicker()
{
    ProcessEventsUntil([] { return ShownFilePicker() != nullptr; });
    return ShownFilePicker();
}

inline QLineEdit* FileNameField(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Replaces the name field's text by typing `name`, then presses Enter.
inline void TypeNameAndEnter(QFileDialog& dialog, const QString& name)
{
    QLineEdit* field = FileNameField(dialog);
    if (!field) {
        ADD_FAILURE() << "The file dialog has no name field: it is the desktop's own, not Qt's.";
        return;
    }
    field->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, name);
    QTest::keyClick(field, Qt::Key_Return);
}

// What showed of the question asked while `act` ran: its text and its grab, empty when none
// came up.
struct AskedQuestion {
    QString Text;
    QImage Grab;
};

// Runs `act`, answering with `answer` the first question box that comes up meanwhile.
inline AskedQuestion AnswerQuestionDuring(const std::function<void()>& act, QMessageBox::StandardButton answer)
{
    AskedQuestion asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !asked.Text.isEmpty()) {
            return;
        }
        asked.Text = box->text();
        asked.Grab = box->grab().toImage();
        QTest::mouseClick(box->button(answer), Qt::LeftButton);
    });
    watch.start(20);
    act();
    QTest::qWait(50);
    return asked;
}

} // namespace KelvarinTests
