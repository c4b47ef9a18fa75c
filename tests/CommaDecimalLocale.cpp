#include "CommaDecimalLocale.hpp"

#include <clocale>
#include <cstdlib>
#include <filesystem>

#include <fmt/format.h>
#include <stdlib.h>
#include <unistd.h>

namespace velto::test {

namespace {

constexpr const char* name = "de_DE.UTF-8";

bool decimalIsComma() {
    const std::lconv* conventions = std::localeconv();
    return conventions && conventions->decimal_point && std::string(conventions->decimal_point) == ",";
}

} // namespace

CommaDecimalLocale::CommaDecimalLocale() {
    if (const char* current = std::setlocale(LC_NUMERIC, nullptr)) {
        previous_ = current;
    }
    if (std::setlocale(LC_NUMERIC, name) && decimalIsComma()) {
        active_ = true;
        return;
    }
    char pattern[] = "/tmp/velto-locale-XXXXXX";
    if (!::mkdtemp(pattern)) {
        return;
    }
    folder_ = pattern;
    const std::string command =
        fmt::format("localedef -i de_DE -f UTF-8 '{}/{}' >/dev/null 2>&1", folder_, name);
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(folder_ + "/" + name)) {
        return;
    }
    ::setenv("LOCPATH", folder_.c_str(), 1);
    active_ = std::setlocale(LC_NUMERIC, name) && decimalIsComma();
}

CommaDecimalLocale::~CommaDecimalLocale() {
    std::setlocale(LC_NUMERIC, previous_.empty() ? "C" : previous_.c_str());
    if (!folder_.empty()) {
        ::unsetenv("LOCPATH");
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
}

} // namespace velto::test
