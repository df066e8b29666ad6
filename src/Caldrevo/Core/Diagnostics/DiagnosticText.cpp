/*
 * Looks a text up by key and turns each "{r}" in it into a line break; a missing key returns the
 * fallback unchanged.
 */
#include "Caldrevo/Core/Diagnostics/DiagnosticText.h"

#include "Caldrevo/Core/ResourcesProvider.h"

namespace Caldrevo::Core::Diagnostics {

QString DiagnosticText::Get(const QString& key, const QString& fallback)
{
    if (auto text = ResourcesProvider::GetText(key)) {
        return text->replace(QStringLiteral("{r}"), QStringLiteral("\n"));
    }
    return fallback;
}

} // namespace Caldrevo::Core::Diagnostics
