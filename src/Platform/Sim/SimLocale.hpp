#pragma once
// The simulated user locale. Thread-safe (read from the runners).

#include "Platform/LocaleService.hpp"

#include <mutex>

namespace velto {

class SimLocale final : public LocaleService {
public:
    UserLocale current() const override;
    void set(UserLocale locale);

private:
    mutable std::mutex mutex_;
    UserLocale locale_;
};

} // namespace velto
