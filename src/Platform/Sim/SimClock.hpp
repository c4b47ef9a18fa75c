#pragma once
// The simulated wall clock. Test thread only.

#include "Platform/Clock.hpp"
#include "Platform/Sim/SimExecutor.hpp"

#include <chrono>
#include <cstdint>

namespace velto {

// Wall time that moves with the simulated executor.
class SimClock final : public Clock {
public:
    explicit SimClock(const SimExecutor& executor) : executor_(executor) {}
    std::chrono::system_clock::time_point now() const override;
    // Sets the wall time now (the executor's time is kept; later advances move both).
    void setNow(std::chrono::system_clock::time_point now);

private:
    const SimExecutor& executor_;
    std::chrono::system_clock::time_point base_ =
        std::chrono::system_clock::time_point(std::chrono::seconds(1'800'000'000));
    std::int64_t baseSteady_ = 0;
    bool anchored_ = false;
};

} // namespace velto
