#pragma once
// Switches the process's C locale (what setlocale sets, as QCoreApplication does from LANG)
// for the life of the object and puts the previous one back afterwards. scripts/setup
// generates de_DE.UTF-8, whose decimal separator is a comma, for the tests that show that
// numbers in files do not depend on the locale.

#include <clocale>
#include <string>

namespace KelvarinTests {

class ScopedLocale {
public:
    explicit ScopedLocale(const char* name) : m_previous(std::setlocale(LC_ALL, nullptr))
    {
        m_applied = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~ScopedLocale() { std::setlocale(LC_ALL, m_previous.c_str()); }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

    // The locale was switched and its decimal separator is a comma.
    bool HasDecimalComma() const { return m_applied && std::localeconv()->decimal_point == std::string(","); }

private:
    std::string m_previous;
    bool m_applied = false;
};

} // namespace KelvarinTests
