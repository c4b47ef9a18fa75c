#pragma once
// The launcher's list of the user scripts whose last run failed, newest first: each with its name, the
// failure's detail (two lines at most, the whole of it as the tooltip) and a button that dismisses it. It
// follows the failure log and takes no keyboard focus, so typing always reaches the search field. Main
// thread only.

#include "Launcher/LauncherMetrics.hpp"
#include "Support/ScriptFailureLog.hpp"

#include <QWidget>

#include <functional>

namespace velto {

class FailureBanner final : public QWidget {
public:
    explicit FailureBanner(ScriptFailureLog& log, QWidget* parent = nullptr);

    void setMetrics(const LauncherMetrics& metrics);
    // Told after the rows were rebuilt (the banner appears or goes with the log's entries).
    std::function<void()> onChange;

private:
    void rebuild();

    ScriptFailureLog& log_;
    LauncherMetrics metrics_;
};

} // namespace velto
