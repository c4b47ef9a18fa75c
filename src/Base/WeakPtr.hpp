#pragma once
// Weak references for replies that may outlive their owner: a reply reaches its owner through a WeakPtr
// and does nothing once the owner is gone. Checked and dereferenced on the main thread only; copies may be
// made and destroyed on any thread.

#include <memory>

namespace velto {

template <class T> class WeakPtrFactory;

template <class T> class WeakPtr {
public:
    WeakPtr() = default;
    T* get() const { return alive_ && *alive_ ? object_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }

private:
    friend class WeakPtrFactory<T>;
    WeakPtr(std::shared_ptr<bool> alive, T* object) : alive_(std::move(alive)), object_(object) {}
    std::shared_ptr<bool> alive_;
    T* object_ = nullptr;
};

// A member of the owner, declared last so that it is destroyed first.
template <class T> class WeakPtrFactory {
public:
    explicit WeakPtrFactory(T* owner) : owner_(owner), alive_(std::make_shared<bool>(true)) {}
    ~WeakPtrFactory() { *alive_ = false; }
    WeakPtrFactory(const WeakPtrFactory&) = delete;
    WeakPtrFactory& operator=(const WeakPtrFactory&) = delete;

    WeakPtr<T> getWeakPtr() const { return WeakPtr<T>(alive_, owner_); }
    // Drops every WeakPtr handed out so far; later ones work again.
    void invalidateWeakPtrs() {
        *alive_ = false;
        alive_ = std::make_shared<bool>(true);
    }

private:
    T* owner_;
    std::shared_ptr<bool> alive_;
};

} // namespace velto
