#pragma once
// The texts of the link diagnostics' verdicts: the application's resource for the key when it
// has one ("{r}" marking line breaks), otherwise the built-in fallback.
// Stateless: any thread.

#include <QString>

namespace Caldrevo::Core::Diagnostics {

class DiagnosticText {
public:
    DiagnosticText() = delete;

    static QString Get(const QString& key, const QString& fallback);
};

} // namespace Caldrevo::Core::Diagnostics
