#pragma once
// The user defaults on disk: one XML property list per domain, "<folder>/<domain>.plist". The standard
// domain is read once at start-up and written whole, atomically, on every change; other domains are read
// fresh on every call and never written. Main thread only; owned by the platform.
//
// A standard-domain file that exists but cannot be read as a property list is renamed aside to
// "<domain>.plist.corrupt-<UTC time>" (never overwritten, never deleted) and the domain starts empty. When
// even that rename fails the file is left where it is and never written over: changes then live in memory
// only, for this run.
//
// A failed write leaves the file as it was (the atomic replace guarantees it) but keeps the change in
// memory, so the program goes on seeing what it set; the next write that succeeds stores everything.
// Nothing is logged.

#include "Base/SequenceChecker.hpp"
#include "Platform/UserDefaults.hpp"

#include <string>

namespace velto {

class LinuxUserDefaults final : public UserDefaults {
public:
    // folder: where the domain files live ($XDG_CONFIG_HOME/velto); created on the first write.
    // standardDomain: the program's own domain ("app.velto.Velto").
    LinuxUserDefaults(std::string folder, std::string standardDomain);

    using UserDefaults::object;
    std::optional<PropertyValue> object(const std::string& key) const override;
    void set(const std::string& key, const PropertyValue& value) override;
    void remove(const std::string& key) override;
    void registerDefaults(const PropertyDictionary& defaults) override;
    std::optional<PropertyValue> object(const std::string& domain, const std::string& key) const override;

    // The file of a domain; empty when the name cannot be a file name in the folder ("", "..", "a/b",
    // hidden names).
    std::string domainPath(const std::string& domain) const;
    // Whether memory holds changes the file lacks (the last write failed, or the file could not be set
    // aside).
    bool hasUnsavedChanges() const { return unsaved_; }

private:
    SequenceChecker sequence_;
    void load();
    void persist();

    std::string folder_;
    std::string standardDomain_;
    PropertyDictionary stored_;
    PropertyDictionary registered_;
    bool writable_ = true;
    bool unsaved_ = false;
};

} // namespace velto
