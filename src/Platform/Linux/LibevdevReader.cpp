#include "Platform/Linux/LibevdevReader.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <libevdev/libevdev.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <vector>

namespace velto {

namespace {

constexpr int tickMilliseconds = 100;

bool hasLetters(libevdev* evdev) {
    for (unsigned code : {KEY_A, KEY_Z, KEY_Q, KEY_M, KEY_ENTER, KEY_SPACE}) {
        if (!libevdev_has_event_code(evdev, EV_KEY, code)) {
            return false;
        }
    }
    return true;
}

} // namespace

LibevdevReader::LibevdevReader(std::string ownDeviceName, std::string folder)
    : ownName_(std::move(ownDeviceName)), folder_(std::move(folder)) {}

LibevdevReader::~LibevdevReader() {
    stop();
}

std::optional<InputDeviceKind> LibevdevReader::kindOf(const Abilities& abilities) {
    // A keyboard with a pointer on the same device would lose its pointer to a grab that only writes keys:
    // it is watched as a pointer.
    if (abilities.pointer && abilities.buttons) {
        return InputDeviceKind::pointer;
    }
    if (abilities.letters && !abilities.pointer) {
        return InputDeviceKind::keyboard;
    }
    return std::nullopt;
}

bool LibevdevReader::start(Sink& sink) {
    if (thread_.joinable()) {
        return true;
    }
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0 ||
        inotify_add_watch(inotify_, folder_.c_str(), IN_CREATE | IN_ATTRIB | IN_DELETE) < 0) {
        stop();
        return false;
    }
    scan(sink);
    thread_ = std::thread([this, &sink] { run(sink); });
    return true;
}

void LibevdevReader::stop() {
    if (thread_.joinable()) {
        std::uint64_t one = 1;
        [[maybe_unused]] auto written = write(wake_, &one, sizeof one);
        thread_.join();
    }
    std::lock_guard lock(mutex_);
    for (auto& [id, device] : devices_) {
        ioctl(device.fd, EVIOCGRAB, 0);
        libevdev_free(device.evdev);
        close(device.fd);
    }
    devices_.clear();
    for (int* fd : {&inotify_, &wake_}) {
        if (*fd >= 0) {
            close(*fd);
            *fd = -1;
        }
    }
}

bool LibevdevReader::grab(InputDeviceId id, bool exclusive) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) {
        return false;
    }
    return ioctl(it->second.fd, EVIOCGRAB, exclusive ? 1 : 0) == 0 || !exclusive;
}

bool LibevdevReader::hasKeysDown(InputDeviceId id) {
    std::lock_guard lock(mutex_);
    auto it = devices_.find(id);
    if (it == devices_.end()) {
        return false;
    }
    std::array<unsigned char, KEY_CNT / 8 + 1> keys{};
    if (ioctl(it->second.fd, EVIOCGKEY(keys.size()), keys.data()) < 0) {
        return false;
    }
    for (auto byte : keys) {
        if (byte) {
            return true;
        }
    }
    return false;
}

void LibevdevReader::scan(Sink& sink) {
    DIR* dir = opendir(folder_.c_str());
    if (!dir) {
        return;
    }
    std::vector<std::string> paths;
    while (dirent* entry = readdir(dir)) {
        if (std::strncmp(entry->d_name, "event", 5) == 0) {
            paths.push_back(folder_ + "/" + entry->d_name);
        }
    }
    closedir(dir);
    for (const auto& path : paths) {
        openDevice(sink, path);
    }
}

void LibevdevReader::openDevice(Sink& sink, const std::string& path) {
    {
        std::lock_guard lock(mutex_);
        for (const auto& [id, device] : devices_) {
            if (device.path == path) {
                return;
            }
        }
    }
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return; // not ours to read, or gone already
    }
    libevdev* evdev = nullptr;
    if (libevdev_new_from_fd(fd, &evdev) < 0) {
        close(fd);
        return;
    }
    Abilities abilities;
    abilities.letters = hasLetters(evdev);
    abilities.pointer = libevdev_has_event_type(evdev, EV_REL) || libevdev_has_event_type(evdev, EV_ABS);
    abilities.buttons = libevdev_has_event_code(evdev, EV_KEY, BTN_LEFT);
    const char* name = libevdev_get_name(evdev);
    std::string deviceName = name ? name : path;
    const auto kind = kindOf(abilities);
    if (!kind || deviceName == ownName_) {
        libevdev_free(evdev);
        close(fd);
        return;
    }
    InputDeviceId id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextId_++;
        devices_[id] = {fd, evdev, path};
    }
    sink.deviceAdded(id, *kind, deviceName);
}

void LibevdevReader::closeDevice(Sink& sink, InputDeviceId id) {
    {
        std::lock_guard lock(mutex_);
        auto it = devices_.find(id);
        if (it == devices_.end()) {
            return;
        }
        libevdev_free(it->second.evdev);
        close(it->second.fd);
        devices_.erase(it);
    }
    sink.deviceRemoved(id);
}

void LibevdevReader::readDevice(Sink& sink, InputDeviceId id) {
    libevdev* evdev = nullptr;
    {
        std::lock_guard lock(mutex_);
        auto it = devices_.find(id);
        if (it == devices_.end()) {
            return;
        }
        evdev = it->second.evdev; // read on this thread alone; only this thread frees it
    }
    unsigned flags = LIBEVDEV_READ_FLAG_NORMAL;
    for (;;) {
        input_event event{};
        int status = libevdev_next_event(evdev, flags, &event);
        if (status == LIBEVDEV_READ_STATUS_SYNC) {
            // Events were dropped: the resynchronising records bring the state up to date.
            flags = LIBEVDEV_READ_FLAG_SYNC;
            sink.deviceEvent(id, event);
            continue;
        }
        if (status == -EAGAIN && flags == LIBEVDEV_READ_FLAG_SYNC) {
            flags = LIBEVDEV_READ_FLAG_NORMAL;
            continue;
        }
        if (status == LIBEVDEV_READ_STATUS_SUCCESS) {
            sink.deviceEvent(id, event);
            continue;
        }
        if (status != -EAGAIN) {
            closeDevice(sink, id); // unplugged
        }
        return;
    }
}

void LibevdevReader::run(Sink& sink) {
    for (;;) {
        std::vector<pollfd> fds = {{wake_, POLLIN, 0}, {inotify_, POLLIN, 0}};
        std::vector<InputDeviceId> ids;
        {
            std::lock_guard lock(mutex_);
            for (const auto& [id, device] : devices_) {
                fds.push_back({device.fd, POLLIN, 0});
                ids.push_back(id);
            }
        }
        int ready = poll(fds.data(), fds.size(), tickMilliseconds);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        if (fds[0].revents) {
            return;
        }
        if (fds[1].revents & POLLIN) {
            alignas(inotify_event) char buffer[4096];
            ssize_t length = 0;
            while ((length = read(inotify_, buffer, sizeof buffer)) > 0) {
                for (char* p = buffer; p < buffer + length;) {
                    auto* change = reinterpret_cast<inotify_event*>(p);
                    if (change->len && std::strncmp(change->name, "event", 5) == 0 &&
                        (change->mask & (IN_CREATE | IN_ATTRIB))) {
                        // Created before udev gives it its group: it is tried again when its mode changes.
                        openDevice(sink, folder_ + "/" + change->name);
                    }
                    p += sizeof(inotify_event) + change->len;
                }
            }
        }
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const short revents = fds[i + 2].revents;
            if (revents & POLLIN) {
                readDevice(sink, ids[i]);
            } else if (revents & (POLLHUP | POLLERR | POLLNVAL)) {
                closeDevice(sink, ids[i]);
            }
        }
        sink.tick();
    }
}

} // namespace velto
