#pragma once
// Waits for several pieces of work that finish on their own: each piece gets a part to call when it is
// done, and the completion runs once, when the last part is called. Parts may be called from any thread
// (the completion runs on the thread of the last one) and in any order; calling a part again does nothing,
// so a piece that reports twice cannot end the wait early.

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velto {

class CompletionBarrier final {
public:
    using Part = std::function<void()>;

    // Splits completion into count parts; with none, the completion runs at once. Work written by a piece
    // before it calls its part is seen by the completion.
    static std::vector<Part> split(std::size_t count, std::function<void()> completion) {
        if (count == 0) {
            if (completion) {
                completion();
            }
            return {};
        }
        auto state = std::make_shared<State>(count, std::move(completion));
        std::vector<Part> parts;
        parts.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            parts.emplace_back([state, called = std::make_shared<std::atomic<bool>>(false)] {
                if (called->exchange(true)) {
                    return;
                }
                if (state->remaining.fetch_sub(1, std::memory_order_acq_rel) == 1 && state->completion) {
                    std::exchange(state->completion, nullptr)();
                }
            });
        }
        return parts;
    }

private:
    struct State {
        State(std::size_t count, std::function<void()> done)
            : remaining(count), completion(std::move(done)) {}
        std::atomic<std::size_t> remaining;
        std::function<void()> completion;
    };
};

} // namespace velto
