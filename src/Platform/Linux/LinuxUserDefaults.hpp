#pragma once
// The user defaults on disk: one XML property list per domain, "<folder>/<domain>.plist". The standard
// domain is read once at start-up and written whole, atomically, on every change; other domains are read
// fresh on every call and never written. Main thread only; owned by the platform.
//
// A standard-domain file that was read whole but is no property list (or is over the size cap) is renamed
// aside to "<domain>.plist.corrupt-<UTC time>" (never overwritten, never deleted) and the domain starts
// empty. A file that could not be read at all (descriptors exhausted, an I/O error, no permission) may be
// good: it stays where it is and is never written over, and the run goes on with the registered defaults.
// So does a file whose rename aside fails. Changes then live in memory only, for this run.
//
// Several instances may write at once (during a relaunch the old one may still be quitting): every write
// takes a lock on the folder, reads the file as it is now, lays over it the keys this process changed and
// replaces it atomically, so no instance loses another's keys. Temporary files left by writers that died
// mid-write are removed at load. A value the file cannot hold (a text with U+0000 or invalid UTF-8) is
// refused by set, which then changes nothing.
//
// A failed write leaves the file as it was (the atomic replace guarantees it) but keeps the change in
// memory, so the program goes on seeing what it set; the next write that succeeds stores everything.
// Nothing is logged.

#include "Base/SequenceChecker.hpp"
#include "Platform/UserDefaults.hpp"

#include <set>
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
    // Keys set or removed since the last write that succeeded: what a write lays over the file.
    std::set<std::string> changed_;
    bool writable_ = true;
    bool unsaved_ = false;
};

} // namespace velto
