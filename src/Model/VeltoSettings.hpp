#pragma once
// The application's one store of user preferences. Every property is held in memory and observable; each
// but launchAtLogin is mirrored in the user defaults under a key equal to its name, and launchAtLogin
// mirrors the login-item registration. Reading happens once, at creation: missing or unreadable stored
// values give the defaults, and nothing is written back until a property is assigned. Every assignment
// writes its key, also when the value is unchanged; readers hear only of real changes. The store checks
// nothing and calls nobody: whatever must follow a change is done by whoever assigned it.
//
// Main thread only. Created once, by the controller, and kept for the life of the process.

#include "Base/Observable.hpp"
#include "Base/SequenceChecker.hpp"
#include "Hotkey/KeyCombo.hpp"
#include "Model/Activation.hpp"
#include "Model/Bang.hpp"
#include "Model/CommandTabPosition.hpp"
#include "Model/PanelPlacement.hpp"
#include "Model/URLAlias.hpp"
#include "Model/WebSearchEngine.hpp"
#include "Platform/UserDefaults.hpp"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace velto {

class VeltoSettings final {
public:
    // One property: its value, its readers, and how an assignment is persisted.
    template <class T> class Setting final {
    public:
        Setting(const Setting&) = delete;
        Setting& operator=(const Setting&) = delete;

        const std::string& key() const { return key_; }
        const T& get() const { return value_; }
        const T& operator()() const { return value_; }

        // An assignment: stores the value, tells the readers when it differs from the old one, then
        // persists it, in every case. Answers whether it changed.
        bool set(T value) {
            VELTO_CHECK_SEQUENCE(sequence_);
            const bool changed = !(value == value_);
            value_ = std::move(value);
            if (changed) {
                changed_.emit(value_);
            }
            persist_(key_, value_);
            return changed;
        }

        // An in-place change (append to a list, edit one element, remove one): counts as an assignment of
        // the whole value that always tells the readers.
        template <class Change> void update(Change&& change) {
            VELTO_CHECK_SEQUENCE(sequence_);
            T value = value_;
            std::forward<Change>(change)(value);
            value_ = std::move(value);
            changed_.emit(value_);
            persist_(key_, value_);
        }

        [[nodiscard]] Subscription subscribe(std::function<void(const T&)> handler) {
            VELTO_CHECK_SEQUENCE(sequence_);
            return changed_.connect(std::move(handler));
        }

    private:
        friend class VeltoSettings;
        using Persist = std::function<void(const std::string& key, const T& value)>;

        Setting(std::string key, T initial, Persist persist, const SequenceChecker& sequence)
            : key_(std::move(key)), value_(std::move(initial)), persist_(std::move(persist)),
              sequence_(sequence) {}

        std::string key_;
        T value_;
        Persist persist_;
        // The store's: every property lives on the store's thread.
        const SequenceChecker& sequence_;
        Signal<T> changed_;
    };

    // The number of rows listed is held within 0 and this, whatever maximumResults holds.
    static constexpr std::int64_t maximumResultsLimit = 1000;

    // Registers the defaults in the store and reads every property; writes nothing and cannot fail.
    explicit VeltoSettings(UserDefaults& defaults);
    VeltoSettings(const VeltoSettings&) = delete;
    VeltoSettings& operator=(const VeltoSettings&) = delete;

    // The store, shared with the usage store and the query history.
    UserDefaults& defaults() const { return defaults_; }

private:
    // Declared first: the properties check against it, and the defaults are registered before any property
    // reads its key.
    SequenceChecker sequence_;
    UserDefaults& defaults_;

public:
    // In the order they are read.
    Setting<Activation> activation;
    Setting<KeyCombo> keyCombo;
    Setting<std::optional<KeyCombo>> glyphCombo;
    Setting<bool> capsLockIsHyper;
    Setting<bool> ownsHyperMapping;
    Setting<PanelPlacement> panelPlacement;
    Setting<WebSearchEngine> searchEngine;
    // Folders the user added to the application scan, as file-system paths.
    Setting<std::vector<std::string>> extraDirectories;
    Setting<std::int64_t> maximumResults;
    Setting<double> fontSize;
    Setting<bool> usesGlass;
    Setting<bool> startsCompact;
    Setting<bool> showsAppSwitcher;
    Setting<double> switcherIconSize;
    Setting<bool> switcherHasBackground;
    Setting<bool> replacesCommandTab;
    Setting<double> commandTabIconSize;
    Setting<CommandTabPosition> commandTabPosition;
    Setting<bool> includesSystemCommands;
    Setting<bool> includesShortcuts;
    // These three follow includesSystemCommands (as read at start-up) until they are first assigned.
    Setting<bool> includesSettingsPanes;
    Setting<bool> includesAudioOutputs;
    Setting<bool> includesRunningApps;
    Setting<bool> includesScripts;
    Setting<bool> includesMenuItems;
    Setting<std::vector<Bang>> bangs;
    Setting<std::vector<URLAlias>> urlAliases;
    // Whether the application opens at login: the login item's real registration. A registration or removal
    // that fails sets it back to the real status (readers hear both changes).
    Setting<bool> launchAtLogin;

    // The folders scanned for applications, as paths: the system's, the home folder's, then the user's own,
    // each once (compared with "." and ".." resolved and trailing slashes dropped, links not followed).
    std::vector<std::string> searchDirectories() const;
    // The number of rows the launcher lists: maximumResults held within 0 and maximumResultsLimit. The
    // setting itself keeps what was stored or assigned.
    std::int64_t resultCount() const;

private:
    static UserDefaults& registeringDefaults(UserDefaults& defaults);
    template <class T> Setting<T> bind(const char* key, T fallback);
    void applyLaunchAtLogin(bool enabled);
};

} // namespace velto
