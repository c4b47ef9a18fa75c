#include "Index/Debouncer.hpp"

#include "Platform/Platform.hpp"

namespace velto {

void Debouncer::schedule(std::function<void()> action) {
    pending_.cancel();
    pending_ = platform().executor().postDelayed(delay_, std::move(action));
}

} // namespace velto
