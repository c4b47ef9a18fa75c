#include "Platform/Sim/SimLocale.hpp"

namespace velto {

UserLocale SimLocale::current() const {
    std::lock_guard lock(mutex_);
    return locale_;
}

void SimLocale::set(UserLocale locale) {
    std::lock_guard lock(mutex_);
    locale_ = std::move(locale);
}

} // namespace velto
