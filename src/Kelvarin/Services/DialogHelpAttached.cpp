/*
 * Stores a view's section and forwards the help button's calls to DialogHelp.
 */
#include "Kelvarin/Services/DialogHelpAttached.h"

#include "Kelvarin/Services/DialogHelp.h"

namespace Kelvarin::Services {

void DialogHelpAttached::SetSection(const QString& section)
{
    // A first set to an empty text still counts and signals: the texts are equal, but the flag is
    // not set yet.
    if (!m_hasSection || m_section != section) {
        m_section = section;
        m_hasSection = true;
        emit sectionChanged();
    }
}

bool DialogHelpAttached::hasSection(QObject* element) const
{
    return DialogHelp::SectionOf(element).has_value();
}

void DialogHelpAttached::open(QObject* element) const
{
    DialogHelp::Open(element);
}

} // namespace Kelvarin::Services
