#pragma once
// The keyboards' input devices as the input-device event tap reads them: the keyboards (and pointers) there
// now and those plugged in later, each one's events, and the exclusive grab that keeps its keys from the
// desktop until they are written again. The reader calls its sink on a thread of its own; grab and
// hasKeysDown may be called from any thread. Owned by the input-device tap.

#include <linux/input.h>

#include <string>

namespace velto {

using InputDeviceId = int;

// A keyboard is taken and its keys written again; a pointer is only watched, for its button presses.
enum class InputDeviceKind { keyboard, pointer };

class InputDeviceReader {
public:
    class Sink {
    public:
        virtual ~Sink() = default;
        // A device to listen to: present at start or plugged in since.
        virtual void deviceAdded(InputDeviceId device, InputDeviceKind kind, const std::string& name) = 0;
        virtual void deviceRemoved(InputDeviceId device) = 0;
        // One record as the device sent it.
        virtual void deviceEvent(InputDeviceId device, const input_event& event) = 0;
        // Called at least every tenth of a second while the reader runs, events or none.
        virtual void tick() = 0;
    };

    virtual ~InputDeviceReader() = default;
    // Starts reading: the keyboards present now are reported first. False when it cannot read at all.
    virtual bool start(Sink& sink) = 0;
    // Stops reading and releases every grab; the sink is not called once this returns.
    virtual void stop() = 0;
    // Takes or releases the device for this process alone; false when the system refused.
    virtual bool grab(InputDeviceId device, bool exclusive) = 0;
    // Whether any key of the device is held down right now.
    virtual bool hasKeysDown(InputDeviceId device) = 0;
};

} // namespace velto
