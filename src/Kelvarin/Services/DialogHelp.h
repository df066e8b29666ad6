#pragma once
// Help for dialogs: a dialog view names its user-manual section on its root,
//   DialogHelp.section: "dlg-simplify"
// and the help button of the dialog box opens the manual there. How the manual is opened is
// installed at start-up (SetOpener), so that this stays free of the manual's files.
// UI thread.

#include "Kelvarin/Services/DialogHelpAttached.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace Kelvarin::Services {

class DialogHelp : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("DialogHelp only offers attached properties.")
    QML_ATTACHED(Kelvarin::Services::DialogHelpAttached)

public:
    // Opens the manual at the section, or at its beginning for none.
    using Opener = std::function<void(const std::optional<QString>& section)>;

    static DialogHelpAttached* qmlAttachedProperties(QObject* object);

    // The section the element names, or none (also for no element).
    static std::optional<QString> SectionOf(const QObject* element);
    // Opens the manual at the element's section through the opener; nothing when the element
    // names no section or no opener is installed. The opener reports its own failures.
    static void Open(const QObject* element);
    // Opens the manual at its beginning through the opener, if one is installed.
    static void OpenManual();

    static void SetOpener(Opener opener);
};

} // namespace Kelvarin::Services
