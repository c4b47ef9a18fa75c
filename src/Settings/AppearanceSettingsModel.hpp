#pragma once
// What the Appearance settings pane shows and does: the launcher's surface, compact mode, the font size with
// its sample, the result count and the reset of the launcher's position. Glass and the font size only write
// (the launcher draws them when it next draws); compact mode and the result count refresh the rows after
// writing. The pane keeps nothing of its own: every text and state is read from the settings when asked.
//
// Main thread only. Owned by the pane's widget; the controller outlives it.

#include "Base/Observable.hpp"
#include "Launcher/LauncherMetrics.hpp"
#include "Settings/SettingsFollowUps.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace velto {

class VeltoController;
class VeltoSettings;

class AppearanceSettingsModel final {
public:
    static constexpr double defaultFontSize = 16;
    static constexpr double minimumFontSize = 12;
    static constexpr double maximumFontSize = 24;
    static constexpr std::int64_t minimumResults = 3;
    static constexpr std::int64_t maximumResults = 15;

    static constexpr const char* appearanceHeader = "Appearance";
    static constexpr const char* appearanceFooter = "Everything in the launcher scales from this one size.";
    static constexpr const char* resultsHeader = "Results";
    static constexpr const char* positionHeader = "Position";
    static constexpr const char* positionExplanation =
        "Drag the search icon to move the launcher. It snaps to the horizontal centre and to a quarter, half "
        "or three quarters down the screen.";

    explicit AppearanceSettingsModel(VeltoController& controller);
    AppearanceSettingsModel(VeltoController& controller, SettingsFollowUps followUps);
    AppearanceSettingsModel(const AppearanceSettingsModel&) = delete;
    AppearanceSettingsModel& operator=(const AppearanceSettingsModel&) = delete;

    VeltoSettings& settings() const;

    // "16 pt": the whole part of the font size; "– pt" for one that has none.
    std::string fontSizeLabel() const;
    bool canResetFontSize() const;
    // "Show 8 results".
    std::string resultsLabel() const;
    // Whether the stepper can go down or up from the stored count.
    bool canShowFewer() const;
    bool canShowMore() const;
    bool canResetPosition() const;
    // The sizes of the sample, the launcher's own for the font size.
    LauncherMetrics sampleMetrics() const;

    void setUsesGlass(bool on);
    void setStartsCompact(bool on);
    void setFontSize(double size);
    void resetFontSize();
    // Held within 3 to 15, as the stepper offers them.
    void setMaximumResults(std::int64_t count);
    void resetPosition();

    // Told after any setting the pane shows has changed, whoever changed it.
    Signal<> changed;

private:
    VeltoController& controller_;
    SettingsFollowUps followUps_;
    std::vector<Subscription> subscriptions_;
};

} // namespace velto
