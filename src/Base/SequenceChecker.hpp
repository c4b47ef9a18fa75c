#pragma once
// Catches a main-thread object touched from another thread, where the bug would otherwise show up as a
// rare corruption far from its cause. The check is compiled in debug and sanitizer builds only; in
// optimised builds the checker is empty and costs nothing.

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace velto {

#if !defined(NDEBUG) || defined(VELTO_SEQUENCE_CHECKS)
class SequenceChecker {
public:
    SequenceChecker() : owner_(std::this_thread::get_id()) {}

    // Aborts with the caller's name when called from a thread other than the one that made the object
    // (or that last re-bound it with detach()).
    void check(const char* where) const {
        if (owner_ == std::thread::id{}) {
            owner_ = std::this_thread::get_id();
            return;
        }
        if (owner_ != std::this_thread::get_id()) {
            std::fprintf(stderr, "velto: %s called off its owning thread\n", where);
            std::abort();
        }
    }

    // The next check binds the object to whichever thread makes it: for objects built on one thread and
    // handed to another before first use.
    void detach() { owner_ = std::thread::id{}; }

private:
    mutable std::thread::id owner_;
};
#else
class SequenceChecker {
public:
    void check(const char*) const {}
    void detach() {}
};
#endif

} // namespace velto

// At the entry of a main-thread object's operations: VELTO_CHECK_SEQUENCE(checker_);
#define VELTO_CHECK_SEQUENCE(checker) (checker).check(__func__)
