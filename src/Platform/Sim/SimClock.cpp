#include "Platform/Sim/SimClock.hpp"

namespace velto {

std::chrono::system_clock::time_point SimClock::now() const {
    auto steady = executor_.now();
    auto origin = anchored_ ? baseSteady_ : 0;
    return base_ +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(Nanoseconds(steady - origin));
}

void SimClock::setNow(std::chrono::system_clock::time_point now) {
    base_ = now;
    baseSteady_ = executor_.now();
    anchored_ = true;
}

} // namespace velto
