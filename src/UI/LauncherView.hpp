#pragma once
// The launcher's column: the search field bound to the central controller's query, with the inline
// completion drawn as ghost text after the typed text, then the failure banner and the result rows when
// they have something to show, each under a divider. It draws from the controller's state alone and
// turns the search field's keys into the controller's operations. The search field is the only thing in
// the panel that takes the keyboard, and Tab never moves the focus away from it. Main thread only.

#include "Launcher/LauncherKeys.hpp"
#include "Launcher/LauncherMetrics.hpp"
#include "Platform/Workspace.hpp"

#include <QLineEdit>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QFrame;

namespace velto {

class FailureBanner;
class IconCache;
class PanelSurface;
class ResultListView;
class ScriptFailureLog;
class SwitcherStrip;
class VeltoController;

class LauncherView final : public QWidget {
public:
    LauncherView(VeltoController& controller, ScriptFailureLog& failures, QWidget* parent = nullptr);
    ~LauncherView() override;

    QLineEdit* searchField() const;
    ResultListView* resultList() const { return list_; }
    FailureBanner* failureBanner() const { return banner_; }
    QFrame* failureDivider() const { return failureDivider_; }
    QFrame* resultDivider() const { return resultDivider_; }
    PanelSurface* surface() const { return surface_; }
    SwitcherStrip* strip() const { return strip_; }
    // The completion the field shows after the typed text; empty when none.
    QString ghostCompletion() const;

    // Where the pointer is, in global coordinates (the tests give their own).
    std::function<QPoint()> pointerPosition;
    std::optional<QPoint> pointerAnchor() const { return anchor_; }

    // One key press of the search field; answers whether it was handled.
    bool handleKey(const LauncherKeys::Press& press);

private:
    class SearchField;

    void applySettings();
    void stripChanged();
    // Takes its own copy: hiding empties the strip the application came from.
    void switchTo(RunningApp app);
    void relayout();
    void queryChanged();
    void resultsChanged();
    void presented();
    void anchorPointer();
    void perform(const LauncherKeys::Decision& decision);

    VeltoController& controller_;
    IconCache* icons_;
    SwitcherStrip* strip_;
    PanelSurface* surface_;
    QLabel* handle_;
    SearchField* field_;
    QFrame* failureDivider_;
    FailureBanner* banner_;
    QFrame* resultDivider_;
    ResultListView* list_;
    std::optional<QPoint> anchor_;
    bool isDraggingPanel_ = false;
    bool isSnapped_ = false;
};

} // namespace velto
