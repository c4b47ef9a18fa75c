#pragma once
// Wall-clock time (dates that are stored or shown). Steady time for intervals is Executor::now. Any thread.

#include <chrono>

namespace velto {

class Clock {
public:
    virtual ~Clock() = default;
    virtual std::chrono::system_clock::time_point now() const = 0;
};

} // namespace velto
