#pragma once
// Puts the C library's numbers under a locale whose decimal separator is a comma (German), as a user's
// locale is once the application object exists, for the life of the object. The locale is the system's
// de_DE.UTF-8 where it is installed, otherwise one compiled with localedef into a temporary folder (the
// "locales" package provides the sources). isActive() says whether either worked.

#include <string>

namespace velto::test {

class CommaDecimalLocale {
public:
    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    bool isActive() const { return active_; }

private:
    std::string previous_;
    std::string folder_;
    bool active_ = false;
};

} // namespace velto::test
