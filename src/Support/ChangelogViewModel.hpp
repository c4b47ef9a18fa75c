#pragma once
// What the release-notes window shows: a loading phase, the releases with their rendered notes and the mark
// on the installed one, or why there are none with the way to try again. The window only draws this. It
// loads the feed once, when first shown, and again only on "Try Again". Main thread; owned by the window.

#include "Base/Observable.hpp"
#include "Base/WeakPtr.hpp"
#include "Support/AppcastNotes.hpp"
#include "Support/RichText.hpp"

#include <optional>
#include <string>
#include <vector>

namespace velto {

class ChangelogViewModel final {
public:
    static constexpr int releaseLimit = 5;
    static constexpr const char* failureTitle = "Couldn't load the release notes";
    static constexpr const char* tryAgainTitle = "Try Again";
    static constexpr const char* noReleasesMessage = "The feed has no releases in it.";
    static constexpr const char* noFeedMessage = "No update feed is configured.";
    static constexpr const char* noNotesText = "No release notes for this version.";
    static constexpr const char* installedTag = "installed";

    struct Entry {
        std::string id;
        std::string title;                   // "Velto 2.1"
        bool isInstalled = false;            // its version is the installed one, exactly
        std::optional<std::string> dateText; // day, abbreviated month and year in the user's locale
        std::optional<RichText> notes;       // none: the release has no notes (noNotesText is shown)
        bool operator==(const Entry&) const = default;
    };

    enum class Kind { loading, loaded, failed };
    struct Phase {
        Kind kind = Kind::loading;
        std::vector<Entry> entries; // loaded: never empty
        std::string message;        // failed: shown verbatim
        bool operator==(const Phase&) const = default;
    };

    // installedVersion: the running program's short version, none when it has none.
    explicit ChangelogViewModel(std::optional<std::string> installedVersion);
    ChangelogViewModel(const ChangelogViewModel&) = delete;
    ChangelogViewModel& operator=(const ChangelogViewModel&) = delete;

    Observable<Phase> phase;

    // The window came on screen: loads while the phase is loading and no load is under way.
    void appear();
    // Back to loading at once, then loads again.
    void tryAgain();
    // Opens a link of the notes in the default browser or mail program, when it is one that may be opened.
    void openLink(const std::string& url);

    const std::optional<std::string>& installedVersion() const { return installedVersion_; }

private:
    void load();
    Entry entry(const AppcastNotes::Release& release) const;

    std::optional<std::string> installedVersion_;
    bool isLoading_ = false;
    WeakPtrFactory<ChangelogViewModel> weakFactory_{this};
};

} // namespace velto
