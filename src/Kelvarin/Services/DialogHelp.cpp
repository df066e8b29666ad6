/*
 * Finds the manual section attached to a QML element and hands it to one process-wide opener
 * function. Open and OpenManual meet in the same helper, which does nothing until an opener is set
 * and reports the opener's exceptions instead of passing them on.
 */
#include "Kelvarin/Services/DialogHelp.h"

#include "Quennick/CommonModule/ExceptionHandler.h"

#include <QtQml/qqml.h>

namespace Kelvarin::Services {
namespace {

DialogHelp::Opener& OpenerSlot()
{
    static DialogHelp::Opener opener;
    return opener;
}

} // namespace

DialogHelpAttached* DialogHelp::qmlAttachedProperties(QObject* object)
{
    return new DialogHelpAttached(object);
}

std::optional<QString> DialogHelp::SectionOf(const QObject* element)
{
    if (!element) {
        return std::nullopt;
    }
    // Passing false looks up an existing attached object without creating one for an element that
    // has none.
    const auto* attached =
        qobject_cast<DialogHelpAttached*>(qmlAttachedPropertiesObject<DialogHelp>(element, false));
    if (!attached || !attached->HasSection()) {
        return std::nullopt;
    }
    return attached->Section();
}

namespace {

void OpenThroughOpener(const std::optional<QString>& section)
{
    if (!OpenerSlot()) {
        return;
    }
    try {
        OpenerSlot()(section);
    } catch (...) {
        Quennick::CommonModule::ExceptionHandler::Default().ReportCurrentException("Opening the user manual failed.");
    }
}

} // namespace

void DialogHelp::Open(const QObject* element)
{
    // An element without a section opens nothing, not even the manual as a whole.
    if (const std::optional<QString> section = SectionOf(element)) {
        OpenThroughOpener(section);
    }
}

void DialogHelp::OpenManual()
{
    OpenThroughOpener(std::nullopt);
}

void DialogHelp::SetOpener(Opener opener)
{
    OpenerSlot() = std::move(opener);
}

} // namespace Kelvarin::Services
