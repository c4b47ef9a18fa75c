#pragma once
// The wall clock of the machine. Any thread; owned by the platform.

#include "Platform/Clock.hpp"

#include <chrono>

namespace velto {

class SystemClock final : public Clock {
public:
    std::chrono::system_clock::time_point now() const override { return std::chrono::system_clock::now(); }
};

} // namespace velto
