#pragma once
// Observation without polling: a value with subscribers that hear of real changes only, a signal for
// events, and the RAII subscription both hand out. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velto {

// Ends its subscription when destroyed or reset. Safe to outlive what it subscribes to.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) {
            cancel();
        }
    }
    bool isActive() const { return static_cast<bool>(cancel_); }

private:
    std::function<void()> cancel_;
};

template <class... Args> class Signal {
public:
    using Handler = std::function<void(const Args&...)>;

    Signal() : slots_(std::make_shared<Slots>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    [[nodiscard]] Subscription connect(Handler handler) {
        auto id = slots_->nextId++;
        slots_->entries.push_back({id, std::make_shared<Handler>(std::move(handler))});
        std::weak_ptr<Slots> weak = slots_;
        return Subscription([weak, id] {
            if (auto slots = weak.lock()) {
                std::erase_if(slots->entries, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Handlers connected or disconnected while emitting take effect from the next emission; a handler
    // disconnected during this one is not called.
    void emit(const Args&... args) const {
        auto snapshot = slots_->entries;
        for (auto& entry : snapshot) {
            bool stillConnected = false;
            for (auto& e : slots_->entries) {
                if (e.id == entry.id) {
                    stillConnected = true;
                    break;
                }
            }
            if (stillConnected) {
                (*entry.handler)(args...);
            }
        }
    }

    std::size_t connectionCount() const { return slots_->entries.size(); }

private:
    struct Entry {
        std::uint64_t id;
        std::shared_ptr<Handler> handler;
    };
    struct Slots {
        std::uint64_t nextId = 1;
        std::vector<Entry> entries;
    };
    std::shared_ptr<Slots> slots_;
};

// A value whose subscribers are told only when a new value differs from the old one by ==. An owner that
// keeps invariants over its value (a clamp, a cursor) hands out `const Observable<T>&`: readers get the
// value and may subscribe, only the owner sets it.
template <class T> class Observable {
public:
    Observable() = default;
    explicit Observable(T initial) : value_(std::move(initial)) {}
    Observable(const Observable&) = delete;
    Observable& operator=(const Observable&) = delete;

    const T& get() const { return value_; }
    const T& operator()() const { return value_; }

    // Returns true when the value changed (and subscribers were told).
    bool set(T newValue) {
        if (newValue == value_) {
            return false;
        }
        value_ = std::move(newValue);
        changed_.emit(value_);
        return true;
    }

    // Subscribing changes nothing the readers see, so it is open to whoever holds the value read-only.
    [[nodiscard]] Subscription subscribe(std::function<void(const T&)> handler) const {
        return changed_.connect(std::move(handler));
    }

private:
    T value_{};
    mutable Signal<T> changed_;
};

} // namespace velto
