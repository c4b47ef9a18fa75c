#pragma once
// The Caps Lock remap work: brings the system-wide remap in line with the capsLockIsHyper setting and
// records in ownsHyperMapping whether this program installed it. The work runs one job at a time, each
// deciding from the setting as it stands when its turn comes, so quick toggles settle on the last wish.
//
// Main thread only. Owned by the controller; the jobs reach it weakly, so it may go while one is pending.

#include "Base/SequenceChecker.hpp"
#include "Base/WeakPtr.hpp"
#include "Model/VeltoSettings.hpp"

#include <functional>
#include <optional>

namespace velto {

class RemapQueue final {
public:
    // afterEachJob runs when each job has ended, whatever it did (the controller reconfigures the key
    // listener there).
    RemapQueue(VeltoSettings& settings, std::function<void()> afterEachJob);
    RemapQueue(const RemapQueue&) = delete;
    RemapQueue& operator=(const RemapQueue&) = delete;

    // Queues one job unless the setting equals the value last acted on; the first call always acts.
    void apply();
    // Whether remap work is queued or running.
    bool isBusy() const;

private:
    void runNext();
    void job(std::function<void()> done);

    VeltoSettings& settings_;
    std::function<void()> afterEachJob_;
    std::optional<bool> applied_;
    bool running_ = false;
    int pending_ = 0;
    SequenceChecker sequence_;
    WeakPtrFactory<RemapQueue> weakFactory_{this};
};

} // namespace velto
